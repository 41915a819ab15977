// Drawings as ASCII DXF (version AC1024, UTF-8).
//
// What the host writes: HEADER ($ACADVER, $HANDSEED, the current layer and
// colour, units; the RGB value of a true current colour in
// $ZCHOST_CECOLOR_RGB, since a header variable holds one value), CLASSES
// (one record per custom class of the drawing's entities and their custom
// parents, from the class descriptors), TABLES
// (VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD),
// BLOCKS (model space, paper space and the drawing's blocks with their
// entities, a paper-space layout other than the active "*Paper_Space" with
// its own), ENTITIES (model and active paper space), OBJECTS (the root
// dictionary, the group dictionary with the groups, the layouts).
//
// An entity is written as its DXF name, its handle (5) and its block (330),
// then its data exactly as its dxfOutFields writes it. The host adds to the
// common data: 67 for paper space, and the proxy graphics (see
// ProxyGraphics.h) as 92 and 310 groups at the end of the "AcDbEntity"
// part. Handles of the drawing's objects are theirs; the objects that only
// the file has (tables, block begin and end, layouts) get handles from the
// drawing's handle seed on. Reading takes $HANDSEED as the drawing's seed,
// moved past every handle of the file's own records, which the drawing
// keeps (ZcDbKeptData) with their handles: what the host does not use
// (header variables, class records, tables and their records, block begin
// and end records, objects) is written back in its place and order with the host's own
// merged in (its header variables, classes, layers, blocks, the group
// dictionary and groups, one record each), and the host's defaults only for
// what the file did not have (the file's root dictionary gains an
// "ACAD_GROUP" entry where it had none, a kept table head its handle). An
// erased object's handle is not given out again, and a second round trip
// writes the same file.
//
// A group's record keeps what else it held (its application groups, its
// flags, its extended data: groupDataFault in DxfText.h).
//
// Kept data of a class no module provides goes back as it was read: its
// DXF groups unchanged (its application groups, 102, such as its extension
// dictionary and reactors, before its block's 330; an entity that its
// class reads loses them, and OPEN says so), or, when it was read from the binary format, its
// common data followed by the subclass "ZcHostDwgData" holding the DWG
// filer's byte form (90 its byte count, 310 hex chunks).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "BinaryFormat.h"
#include "Drawing.h"
#include "DrawingImage.h"
#include "DxfText.h"
#include "zc/db.h"

namespace host {

inline constexpr const char* kDxfVersion = "AC1024";
// The sections the host reads, in the order it writes them. Another (a
// preview picture, another program's own) is kept unread (ZcDbKeptData's
// sections) and written back after the one it followed.
inline constexpr const char* kDxfSections[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
// The section of a preview picture, which holds nothing of the drawing: it
// is kept unread without a note.
inline constexpr const char* kDxfPreviewSection = "THUMBNAILIMAGE";
bool isReadDxfSection(std::string_view name);
inline constexpr const wchar_t* kDwgDataSubclass = L"ZcHostDwgData";
// The handles of the records among `groups` (each record's first 5 or 105
// after its 0 group): those of a section kept unread, or of the records a
// header without its end took in, which the drawing gives to nothing else.
std::vector<std::uint64_t> recordHandles(std::span<const ZcDbKeptGroup> groups);
// The same rule group by group, for a reader of its own: fed every group in
// order, it gives a record's handle at the group that is it.
class RecordHandleRule {
 public:
  std::optional<std::uint64_t> next(int code, std::string_view value);

 private:
  bool recordStart_ = false;
};

// Into `sink` as it is encoded; false with a message as writeBinaryDrawing.
bool writeDxfDrawing(const ZcDbDatabase* db, ByteSink& sink, SaveSummary& summary, std::wstring& error);
// The same without the entities: the structure a drawing of these classes
// (customClassesOf) has in DXF.
bool writeDxfStructure(const ZcDbDatabase* db, const std::vector<ClassUse>& classes, ByteSink& sink,
                       std::wstring& error);
// What a drawing of these classes (which keep their names:
// classesKeepTheirNames) states of itself in DXF, its header and its class
// records, as the DXF reader gives them back of that file: written and
// read as records, no text between.
void dxfHeaderAndClasses(const ZcDbDatabase* db, const std::vector<ClassUse>& classes, ZcDbKeptRecord& header,
                         std::vector<ZcDbKeptRecord>& classRecords);
// Whether a drawing's kept data (ZcDbKeptData) is what the DXF reader gives:
// no record out of its shape, value of two lines, handle the reader does not
// read or name it refuses, nor two block records under one handle. Both
// readers refuse what is not, so that what OPEN accepts in either format,
// SAVE writes back readable. `why` names what
// is refused by name (nothing for a record out of its shape).
bool keptDataSound(const ZcDbKeptData& kept, std::wstring& why);
// Each block record under the handle of one before it in the kept tables
// (as earlier releases saved a file whose spaces shared one) takes a new
// handle, said among the image's notes: the one the file gives its block
// elsewhere where nothing else has it, else one past every handle of the
// image. What else names the old handle names the first. Gives the records
// that took one.
struct MovedBlockRecord {
  std::wstring name;  // folded
  std::uint64_t was = 0, now = 0;
};
std::vector<MovedBlockRecord> newHandlesForSharedBlockRecords(DrawingImage& image);

// Calls `visit` with each run of groups a drawing keeps of its file, in the
// order a save writes them: the header, class records, tables, blocks' ends,
// objects, extended data, groups' data and sections kept unread.
template <class Kept, class Visit>
void forEachKeptRecord(Kept& kept, Visit&& visit) {
  visit(kept.header);
  for (auto& record : kept.classes) visit(record);
  for (auto& table : kept.tables) {
    visit(table.head);
    for (auto& record : table.records) visit(record);
  }
  for (auto& block : kept.blocks) {
    visit(block.begin);
    visit(block.end);
  }
  for (auto& record : kept.objects) visit(record);
  for (auto& [handle, xdata] : kept.extendedData) visit(xdata);
  for (auto& [handle, data] : kept.groups) visit(data);
  for (auto& section : kept.sections) visit(section.groups);
}
// The type (its 0 group) of the record a file holds under `handle` that is
// no dictionary of its objects: the first kept object of it, else another
// kept record of it (by the readers' rule of a record's handle), else
// `drawings(handle)`, the drawing's own record of it (a layer, a block, an
// entity, a group), empty for none. Nothing where a dictionary has it, or
// nothing does: a root dictionary's group entry names the groups'
// dictionary only so.
template <class Drawings>
std::optional<std::wstring> recordOtherThanDictionary(const ZcDbKeptData& kept, std::uint64_t handle,
                                                      Drawings&& drawings) {
  // The type of the first record among `groups` under the handle (`one`:
  // `groups` are one record).
  const auto under = [handle](const ZcDbKeptRecord& groups, bool one = false) -> std::optional<std::string_view> {
    std::string_view type;
    RecordHandleRule rule;
    for (const ZcDbKeptGroup& group : groups) {
      if (group.code == 0) type = group.value;
      if (const auto h = rule.next(group.code, group.value)) {
        if (*h == handle) return type;
        if (one) break;
      }
    }
    return std::nullopt;
  };
  for (const ZcDbKeptRecord& record : kept.objects)
    if (const auto type = under(record, true))
      return *type == "DICTIONARY" ? std::nullopt : std::optional(decodeDxfText(*type));
  std::optional<std::wstring> found;
  forEachKeptRecord(kept, [&](const ZcDbKeptRecord& record) {
    if (const auto type = found ? std::nullopt : under(record)) found = decodeDxfText(*type);
  });
  return found ? found : drawings(handle);
}
// A value of kept data that its group code's type does not read (a real
// that is no number, for which other programs refuse the whole file, such
// as an earlier release kept as it was) is made 0, as OPEN reads either
// format: the mender counts them for what OPEN says.
class ValueMender {
 public:
  void mend(ZcDbKeptRecord& record);
  void mend(ZcDbKeptData& kept);
  // Empty where nothing was made 0.
  std::wstring note() const;

 private:
  std::size_t count_ = 0;
  std::wstring first_;  // why the first was
};
// A header variable whose name lacks its leading "$" (which other programs
// refuse the whole file for, and no reader of the host reads) goes, with
// its values; what went is said, empty where none did.
std::wstring dropHeaderVariablesWithoutMark(ZcDbKeptRecord& header);
// False with a message (naming the line where it can) for a file that is
// not DXF, is damaged or ends early.
bool readDxfDrawing(std::string_view text, DrawingImage& image, std::wstring& error);

}  // namespace host
