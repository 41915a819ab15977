// ASCII DXF at the level of groups: writing group/value lines, the DXF filer
// that writes an object's data as text, reading a file into groups, and
// turning groups back into the typed items of the platform's DXF filer.
//
// Values: texts are UTF-8 with control characters in caret form ("^J" for a
// line feed, "^ " for a caret); a file's own text encoding is turned into
// UTF-8 once, when its groups are read (decodeDxfFileText). Reals in the shortest form that reads back
// bit for bit, points as their x, y and z groups (code, code + 10,
// code + 20).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DrawingImage.h"
#include "zc/filer.h"
#include "zc/ge.h"

namespace host {

std::string encodeDxfText(std::wstring_view text);
std::wstring decodeDxfText(std::string_view text);
// Whether `name` can stand as an entity's type (its 0 group): not empty, not
// the name of a record of the file's structure (SECTION, ENDBLK, EOF, ...),
// without control characters or surrounding spaces.
bool isEntityTypeName(std::wstring_view name);
// A real as DXF writes it: round-trip exact, always with a decimal point
// or exponent; with `precision` >= 0, that many decimal places.
std::string dxfRealText(double value, int precision = -1);
// Whether `code` is the x group of a point (its y and z follow at +10, +20).
bool isDxfPointCode(int code);
// Whether group `code` names another object by its handle (owners,
// pointers, a handle among extended data).
bool isHandleReference(int code);
// The value of a kept record's first group of `code`, empty without one.
std::string_view keptValue(const ZcDbKeptRecord& record, int code);
// A LAYER record's colour index (group 62) as read: 1-255, negative for a
// layer that is off; nothing for a value that is none of these.
std::optional<int> layerColorIndexOf(std::string_view value);

class DxfWriter {
 public:
  void group(int code, std::string_view value);
  void group(int code, const std::wstring& value) { group(code, encodeDxfText(value)); }
  void group(int code, const wchar_t* value) { group(code, encodeDxfText(value)); }
  void integer(int code, long long value);
  void real(int code, double value, int precision = -1);
  void point(int code, const ZcGePoint3d& p, int precision = -1);
  void handle(int code, std::uint64_t value);
  // Binary data as group `lengthCode` (the byte count) and `dataCode`
  // groups of hex chunks (at most 127 bytes each).
  void binary(int lengthCode, int dataCode, const std::vector<std::uint8_t>& bytes);

  const std::string& text() const { return text_; }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// What in a kept entity's DXF data (the groups after its handle and owner)
// would not read back from a file as it is, named; empty when nothing: a
// group 0, which ends the entity; a value of more than one line; a handle
// first (after paired application groups, which go back before the owner),
// which a reader takes for the entity's own; in
// the "AcDbEntity" part, the groups the host places there (paper space,
// proxy graphics); the subclass of the binary format's data.
std::wstring dxfDataFault(std::span<const DxfItem> items);

// The DXF filer through which an entity writes its data into the file. It
// places what the host adds to the common entity data: the paper-space flag
// right after the "AcDbEntity" marker and the proxy graphics at the end of
// that part, before the next subclass marker.
class DxfTextFiler : public ZcDbDxfFiler {
 public:
  explicit DxfTextFiler(DxfWriter& writer) : writer_(writer) {}

  void beginEntity(bool paperSpace, const std::vector<std::uint8_t>* proxyGraphics);
  // Writes what is still pending (graphics of data without a further
  // subclass).
  void endEntity();
  // A group as a file holds it, written unchanged (kept data of a proxy).
  void writeRaw(const DxfItem& item);

  Zcad::ErrorStatus filerStatus() const override { return status_; }
  void setFilerStatus(Zcad::ErrorStatus status) override;
  void resetFilerStatus() override { status_ = Zcad::eOk; }

  // The filer writes only; reads find nothing.
  Zcad::ErrorStatus readItem(resbuf* item) override;
  Zcad::ErrorStatus readResBuf(resbuf* item) override { return readItem(item); }
  void pushBackItem() override {}
  bool atSubclassData(const wchar_t*) override { return false; }
  bool atEOF() override { return true; }

  Zcad::ErrorStatus writeItem(const resbuf& item) override;
  Zcad::ErrorStatus writeString(int groupCode, const wchar_t* value) override;
  Zcad::ErrorStatus writeDouble(int groupCode, double value, int precision = kDfltPrec) override;
  Zcad::ErrorStatus writePoint3d(int groupCode, const ZcGePoint3d& value, int precision = kDfltPrec) override;
  Zcad::ErrorStatus writeInt16(int groupCode, std::int16_t value) override;
  Zcad::ErrorStatus writeInt32(int groupCode, std::int32_t value) override;
  Zcad::ErrorStatus writeBool(int groupCode, bool value) override;

 private:
  bool accepts(int groupCode, ZcDb::DxfValueType type);
  void beforeGroup(int groupCode, std::string_view value);
  void flushGraphics();

  DxfWriter& writer_;
  Zcad::ErrorStatus status_ = Zcad::eOk;
  bool paperSpace_ = false;
  const std::vector<std::uint8_t>* graphics_ = nullptr;
  bool inEntityPart_ = false;
};

// A DXF file as groups, their values views of the text. Fails (with a
// message naming the line) on a group code that is not a number, and when
// the file ends inside a group. `plainText`, where given, tells whether the
// text is ASCII without a backslash: nothing in it for decodeDxfFileText.
bool readDxfGroups(std::string_view text, std::vector<DxfGroup>& groups, std::wstring& error,
                   bool* plainText = nullptr);

// The groups' values, as readDxfGroups gives them (views of one text, in
// order), as UTF-8, the host's own text. A file before AC1021
// holds its text in the code page its header's $DWGCODEPAGE names; a later
// one in UTF-8 (what the host writes). A value that is no UTF-8 is read in
// the code page the file names, in any version (a program may have written
// its code page's bytes into a later file). A file before AC1021 that names
// none is in the session's code page (ANSI_1250 in a Polish session, else
// ANSI_1252): where any of its values is no UTF-8, all of them are read in
// it. Any file stands a character outside its code page as "\U+XXXX" (four
// hex digits); such an escape of an ASCII character, a backslash or caret
// among them, is left as written, so that no decoded value makes an escape
// of its own. A value that changes is held in `store`, which the groups must
// not outlive. Names an earlier release saved with U+FFFD are read back as
// NameMend in DxfText.cpp tells. Returns what OPEN says, empty where all of
// it read as the file states: the values that are no UTF-8 and the code
// page they were read in, a code page the host does not know (its text then
// read as UTF-8), bytes that no code page reads (each kept as U+FFFD), the
// names read back or kept. `error`, where given, is set where the file names
// one record of a table (a group in the group dictionary) twice, once in
// UTF-8 and once in its code page.
std::wstring decodeDxfFileText(std::vector<DxfGroup>& groups, std::deque<std::string>& store,
                               std::wstring* error = nullptr);
// Groups written into a DXF file in this order (its sections' starts and
// ends among them), their values as decodeDxfFileText gives them back of
// it: nothing changes where all are ASCII without a backslash.
void decodeAsDxfFileText(const std::vector<ZcDbKeptGroup*>& groups);
// What the binary format keeps of DXF (kept records, an entity's or a
// group's DXF data) as the DXF reader gives it: UTF-8, escapes decoded. A
// file saved before the DXF reader decoded a file's text may hold a code
// page's bytes or escapes as that file had them: a value that is no UTF-8
// is read in the code page the kept header names, or the default one, and
// the names of its own records that such a release saved with U+FFFD are
// read back as decodeDxfFileText reads them. Returns what OPEN says of it,
// empty where all of it is UTF-8.
std::wstring keptTextToUtf8(DrawingImage& image);

// Text a user wrote (a line of a script) as the host's: itself where it is
// UTF-8, else read in the session's code page (zcHostCodePage); nothing
// where neither reads it, so that no character of it is a guess.
std::optional<std::wstring> userText(std::string_view text);

// Typed items for the platform's DXF filer from groups as a file has them:
// the y and z groups of a point join its x group (missing ones are 0).
// False, with a message, for a value its group code's type cannot read.
bool dxfItemsToFiler(std::span<const DxfItem> items, ZcDbMemoryDxfFiler& filer, std::wstring& error);
bool dxfItemsToFiler(std::span<const DxfGroup> items, ZcDbMemoryDxfFiler& filer, std::wstring& error);

// Checks each group whose code has a type that its value reads as that
// type (groups of codes the platform does not type are taken as they are).
bool checkDxfValues(const std::vector<DxfItem>& items, std::wstring& error);

// The group code of an entity's application groups ("{ACAD_XDICTIONARY"
// up to "}", "{ACAD_REACTORS" ...), which stand before its owner and data.
inline constexpr int kApplicationGroup = 102;
// How many groups at the start of `items` are application groups, each
// opened and closed (none where the first does not close).
std::size_t leadingApplicationGroups(std::span<const DxfItem> items);
std::size_t leadingApplicationGroups(std::span<const DxfGroup> items);

inline constexpr int kSubclassMarker = 100;
inline constexpr int kDxfComment = 999;

// A group's record (GROUP): its subclass, its description, its flags (an
// unnamed group, a selectable one) and each member's handle.
inline constexpr const char* kGroupSubclass = "AcDbGroup";
inline constexpr int kGroupDescription = 300;
inline constexpr int kGroupUnnamedFlag = 70;
inline constexpr int kGroupSelectableFlag = 71;
inline constexpr int kGroupMember = 340;
// What a group's record holds besides what the drawing's group states (all
// but its type, handle, owner, first subclass marker, first description and
// members) is kept with it as read: its application groups first, its
// extended data last. Empty where a GROUP record written of it reads back
// so, else what DXF would make of it.
std::wstring groupDataFault(std::span<const DxfItem> items);

// The entities that hang on another in a run of entities (the ENTITIES
// section, a block): a block reference whose attributes follow (group 66
// not 0) takes only attributes up to its SEQEND, a POLYLINE only vertices.
// DXF readers take the run so, and refuse another entity in between.
inline constexpr int kAttributesFollow = 66;
class DxfEntityRun {
 public:
  // The next entity of the run; false where it cannot stand there.
  bool next(std::string_view type, std::string_view attributesFollow);
  // What was expected where `next` gave false.
  std::wstring expected() const;
  // Whether an owner's members run (the next entity is one, or its SEQEND).
  bool open() const { return !member_.empty(); }
  std::string_view owner() const { return owner_; }

 private:
  std::string_view owner_, member_;  // while an owner's members run
};

std::vector<std::uint8_t> hexToBytes(std::string_view hex, bool& ok);
// The same into the image's pages.
std::span<const std::uint8_t> hexToBytes(std::string_view hex, ImagePages& pages, bool& ok);

}  // namespace host
