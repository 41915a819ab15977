#include "DxfFormat.h"

#include <algorithm>
#include <new>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "Drawing.h"
#include "DxfText.h"
#include "EntityRun.h"
#include "EndingSignals.h"
#include "ProxyEntity.h"
#include "ProxyGraphics.h"
#include "Text.h"

namespace host {

namespace {

// The colour index of no colour (ZcCmEntityColor::colorIndex of kNone).
constexpr std::uint16_t kColorIndexNone = 257;
// The header variable of the current colour's RGB value (after $CECOLOR).
constexpr const char* kCurrentRgbVariable = "$ZCHOST_CECOLOR_RGB";

// ---------------------------------------------------------------- writing

// Colour index for a table record: a layer has a colour of its own (the
// builder and the readers give it no other).
int layerColorIndex(const ZcCmColor& color) {
  const int index = color.colorIndex();
  return index >= 1 && index <= 255 ? index : 7;
}

long long rgbOf(const ZcCmColor& color) { return (color.red() << 16) | (color.green() << 8) | color.blue(); }

// The host's own header variables: written from the drawing wherever the
// file had them, the others as the file had them.
constexpr const char* kHostVariables[] = {"$ACADVER", "$ACADMAINTVER", "$CLAYER", "$CECOLOR", kCurrentRgbVariable,
                                          "$HANDSEED"};
// Variables the host states for a drawing whose file did not.
constexpr const char* kDefaultVariables[] = {"$DWGCODEPAGE", "$INSBASE", "$INSUNITS", "$MEASUREMENT"};
// The tables a drawing file has, in their order.
constexpr const char* kTableNames[] = {"VPORT", "LTYPE",  "LAYER",    "STYLE",       "VIEW",
                                       "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};

bool isHostVariable(std::string_view name) {
  return std::any_of(std::begin(kHostVariables), std::end(kHostVariables),
                     [&](const char* v) { return name == v; });
}

// The value of a record's first group of `code`, empty without one.
std::string_view valueOf(const ZcDbKeptRecord& record, int code) { return keptValue(record, code); }

std::uint64_t handleIn(const ZcDbKeptRecord& record, int code) {
  return parseHex(trimmed(valueOf(record, code))).value_or(0);
}

std::wstring nameOf(const ZcDbKeptRecord& record) { return foldedCase(decodeDxfText(valueOf(record, 2))); }

// Layer 0 of a drawing, alone.
std::vector<LayerInfo> layerZeroOf(const ZcDbDatabase* db) {
  Opened<ZcDbLayerTable> table;
  ZcDbObjectId id;
  Opened<ZcDbLayerTableRecord> record;
  if (table.open(db->layerTableId(), ZcDb::kForRead) != Zcad::eOk || table->getAt(L"0", id) != Zcad::eOk ||
      record.open(id, ZcDb::kForRead) != Zcad::eOk)
    return {};
  return {{id, L"0", record->color()}};
}

// The groups written, as a DXF reader keeps them of the file (before its
// text is decoded): in one record, or a record from each 0 group on.
class KeptGroupsWriter {
 public:
  KeptGroupsWriter(std::vector<ZcDbKeptRecord>& records, bool recordEach) : records_(records), recordEach_(recordEach) {}
  void group(int code, std::string_view value) { put(code, std::string(value)); }
  void group(int code, const std::wstring& value) { put(code, encodeDxfText(value)); }
  void group(int code, const wchar_t* value) { put(code, encodeDxfText(value)); }
  void integer(int code, long long value) { put(code, std::to_string(value)); }
  void point(int code, const ZcGePoint3d& p) {
    put(code, dxfRealText(p.x));
    put(code + 10, dxfRealText(p.y));
    put(code + 20, dxfRealText(p.z));
  }
  void handle(int code, std::uint64_t value) { put(code, hexText(value)); }

 private:
  void put(int code, std::string value) {
    if (records_.empty() || (recordEach_ && code == 0)) records_.emplace_back();
    records_.back().push_back({code, std::move(value)});
  }

  std::vector<ZcDbKeptRecord>& records_;
  bool recordEach_;
};

class DxfDrawingWriter {
 public:
  DxfDrawingWriter(const ZcDbDatabase* db, ByteSink& sink, SaveSummary& summary, std::wstring& error,
                   const std::vector<ClassUse>* classes = nullptr)
      : db_(db), kept_(db->keptData()), sink_(sink), summary_(summary), error_(error), next_(db->handseed().value()),
        classes_(classes ? *classes : found_), entitiesToo_(!classes) {}

  bool write() {
    layers_ = layersOf(db_);
    if (entitiesToo_) found_ = customClassesOf(db_);
    if (!classesKeepTheirNames(classes_, error_)) return false;
    prepare();
    unreadSections("");
    header();
    unreadSections("HEADER");
    classes();
    unreadSections("CLASSES");
    tables();
    unreadSections("TABLES");
    if (!handOver() || !blocks()) return false;
    unreadSections("BLOCKS");
    if (!entities()) return false;
    unreadSections("ENTITIES");
    objects();
    unreadSections("OBJECTS");
    w_.group(0, "EOF");
    return handOver(true);
  }

  // The header and the class records as a DXF reader keeps them of this
  // writer's file (before the file's text is decoded), of the classes given
  // (which keep their names).
  void statedRecords(ZcDbKeptRecord& header, std::vector<ZcDbKeptRecord>& classes) {
    // The header and the classes need of the layers only layer 0's handle.
    layers_ = layerZeroOf(db_);
    prepare();
    std::vector<ZcDbKeptRecord> headerRecords;
    KeptGroupsWriter headerOut(headerRecords, false), classesOut(classes, true);
    headerVariables(headerOut);
    classRecords(classesOut);
    header = headerRecords.empty() ? ZcDbKeptRecord() : std::move(headerRecords.front());
  }

 private:
  void prepare() {
    blocks_ = blocksOf(db_);
    groups_ = groupsOf(db_);
    mapStructure();
    allocate();
  }

  bool handOver(bool all = false) { return host::handOver(w_.text(), sink_, error_, all); }

  // The file's sections that the host does not read, each after the one it
  // followed there.
  void unreadSections(std::string_view after) {
    for (const ZcDbKeptData::Section& section : kept_.sections) {
      if (section.after != after) continue;
      raw(section.groups);
      w_.group(0, "ENDSEC");
    }
  }

  std::uint64_t alloc() { return next_++; }

  // The handle an object of the drawing is written under: its own, or for
  // the drawing's structure (tables, layer 0, the spaces, the group
  // dictionary) the one the drawing's file gave it. Where the file's kept
  // records could hold the drawing's own handles, the structure that the
  // file did not have takes new ones.
  std::uint64_t out(ZcDbObjectId id) const {
    const auto found = structure_.find(id);
    return found != structure_.end() ? found->second : id.handle().value();
  }

  void mapStructure() {
    std::vector<ZcDbObjectId> ids = {db_->layerTableId(), db_->blockTableId(), db_->groupDictionaryId()};
    // Of the file's layers and blocks, those of the structure alone: layer
    // 0 and the spaces (whose names begin with '*').
    std::map<std::wstring, std::uint64_t> layerHandles, blockHandles;
    for (const ZcDbKeptData::Table& table : kept_.tables) {
      const std::string_view type = valueOf(table.head, 2);
      if (type == "LAYER") {
        keptLayers_ = &table;
        structure_[db_->layerTableId()] = handleIn(table.head, 5);
        for (const ZcDbKeptRecord& r : table.records)
          if (valueOf(r, 2).size() == 1 && nameOf(r) == L"0") layerHandles[L"0"] = handleIn(r, 5);
      } else if (type == "BLOCK_RECORD") {
        keptBlockRecords_ = &table;
        structure_[db_->blockTableId()] = handleIn(table.head, 5);
        for (const ZcDbKeptRecord& r : table.records)
          if (valueOf(r, 2).starts_with('*')) blockHandles[nameOf(r)] = handleIn(r, 5);
      }
    }
    for (const LayerInfo& layer : layers_) {
      if (layer.name != L"0") continue;
      ids.push_back(layer.id);
      if (const auto found = layerHandles.find(L"0"); found != layerHandles.end()) structure_[layer.id] = found->second;
    }
    // The spaces a new drawing has; the blocks of other layouts are the
    // drawing's own, made under handles of their own, which follow their
    // blocks' order and precede their entities'.
    for (const BlockInfo& block : blocks_) {
      if (!block.isModelSpace && !isActivePaperSpace(block)) continue;
      ids.push_back(block.id);
      if (const auto found = blockHandles.find(foldedCase(block.name)); found != blockHandles.end())
        structure_[block.id] = found->second;
    }
    // The group dictionary is the root dictionary's (last) "ACAD_GROUP"
    // entry; the root is the first dictionary without an owner, as the
    // reader finds them.
    for (const ZcDbKeptRecord& record : kept_.objects) {
      if (valueOf(record, 0) != "DICTIONARY" || handleIn(record, 330) != 0) continue;
      keptRoot_ = &record;
      std::wstring key;
      std::uint64_t entry = 0;
      for (const ZcDbKeptGroup& group : record) {
        if (group.code == 3) key = decodeDxfText(group.value);
        if ((group.code == 350 || group.code == 360) && key == L"ACAD_GROUP")
          entry = parseHex(trimmed(group.value)).value_or(0);
      }
      // An entry that names the root itself or another record than a
      // dictionary (as a DXF library may write it) names no group
      // dictionary: the root gains one of the host's.
      rootNamesGroups_ = entry != 0 && entry != handleIn(record, 5) &&
                         !recordOtherThanDictionary(kept_, entry, [&](std::uint64_t h) { return drawingRecord(h, ids); });
      if (rootNamesGroups_) structure_[db_->groupDictionaryId()] = entry;
      break;
    }
    for (auto it = structure_.begin(); it != structure_.end();)
      it = it->second == 0 ? structure_.erase(it) : std::next(it);
    // A handle the file names without a record of it (a group dictionary
    // it does not have) is given out with the structure, so the handle
    // seed passes it, as it will when the file is read again.
    for (const auto& [id, handle] : structure_)
      if (handle >= next_ && handle < ZcDbDatabase::kMaxHandseed) next_ = handle + 1;
    if (kept_.empty()) return;
    for (ZcDbObjectId id : ids)
      if (!structure_.count(id)) structure_[id] = alloc();
    for (std::size_t i = 0; i < kept_.entityOrder.size(); ++i) rank_.emplace(kept_.entityOrder[i], i);
  }

  // The type of the drawing's own record that a save writes under `handle`
  // (the structure in `ids` as far as it has its file's handle yet), empty
  // for none.
  std::optional<std::wstring> drawingRecord(std::uint64_t handle, const std::vector<ZcDbObjectId>& ids) const {
    const auto under = [&](ZcDbObjectId id) {
      const auto found = structure_.find(id);
      if (found != structure_.end()) return found->second == handle;
      return std::find(ids.begin(), ids.end(), id) == ids.end() && id.handle().value() == handle;
    };
    for (const LayerInfo& layer : layers_)
      if (under(layer.id)) return L"LAYER";
    for (const BlockInfo& block : blocks_)
      if (under(block.id)) return L"BLOCK_RECORD";
    for (const GroupInfo& group : groups_)
      if (under(group.id)) return L"GROUP";
    ZcDbObjectId id;
    Opened<ZcDbObject> object;
    if (db_->getZcDbObjectId(id, ZcDbHandle(handle)) == Zcad::eOk && object.open(id, ZcDb::kForRead) == Zcad::eOk &&
        ZcDbEntity::cast(object.get()))
      return std::wstring(object->isA()->name());
    return std::nullopt;
  }

  const ZcDbKeptData::Table* keptTable(std::string_view name) const {
    for (const ZcDbKeptData::Table& table : kept_.tables)
      if (valueOf(table.head, 2) == name) return &table;
    return nullptr;
  }
  const ZcDbKeptData::Block* keptBlock(const std::wstring& name) const {
    const std::wstring folded = foldedCase(name);
    for (const ZcDbKeptData::Block& block : kept_.blocks)
      if (nameOf(block.begin) == folded) return &block;
    return nullptr;
  }

  // Handles of what the host writes of its own where the file had none.
  void allocate() {
    if (!keptTable("VPORT")) {
      vportTable_ = alloc();
      vportActive_ = alloc();
    }
    if (!keptTable("LTYPE")) {
      ltypeTable_ = alloc();
      for (auto& h : linetypes_) h = alloc();
    }
    if (!keptTable("STYLE")) {
      styleTable_ = alloc();
      styleStandard_ = alloc();
    }
    if (!keptTable("VIEW")) viewTable_ = alloc();
    if (!keptTable("UCS")) ucsTable_ = alloc();
    if (!keptTable("APPID")) {
      appidTable_ = alloc();
      appidAcad_ = alloc();
    }
    if (!keptTable("DIMSTYLE")) {
      dimstyleTable_ = alloc();
      dimstyleStandard_ = alloc();
    }
    if (kept_.objects.empty()) {
      rootDictionary_ = alloc();
      layoutDictionary_ = alloc();
      modelLayout_ = alloc();
      paperLayout_ = alloc();
    } else if (!keptRoot_) {
      rootDictionary_ = alloc();
    }
    for (const BlockInfo& b : blocks_)
      if (!keptBlock(b.name)) blockEnds_[b.id] = {alloc(), alloc()};
  }

  std::wstring currentLayerName() const {
    Opened<ZcDbLayerTableRecord> layer;
    CString name(L"0");
    if (layer.open(db_->clayer(), ZcDb::kForRead) == Zcad::eOk) layer->getName(name);
    return name.str();
  }

  // One of the host's variables (nothing for the RGB value of a current
  // colour that is not a true colour).
  template <class Out>
  void hostVariable(Out& out, std::string_view name) {
    if (name == "$ACADVER") {
      out.group(9, "$ACADVER");
      out.group(1, kDxfVersion);
    } else if (name == "$ACADMAINTVER") {
      out.group(9, "$ACADMAINTVER");
      out.integer(70, 6);
    } else if (name == "$CLAYER") {
      out.group(9, "$CLAYER");
      out.group(8, currentLayerName());
    } else if (name == "$CECOLOR") {
      out.group(9, "$CECOLOR");
      out.integer(62, db_->cecolor().colorIndex());  // 257 for none, as the reader takes it
    } else if (name == kCurrentRgbVariable) {
      // A header variable holds one value: the RGB value of a true colour
      // has one of its own, which other readers pass over.
      const ZcCmColor& cecolor = db_->cecolor();
      if (cecolor.colorMethod() != ZcCm::kByTrueColor) return;
      out.group(9, kCurrentRgbVariable);
      out.integer(420, rgbOf(cecolor));
    } else if (name == "$HANDSEED") {
      out.group(9, "$HANDSEED");
      out.handle(5, next_);
    }
  }

  template <class Out>
  void defaultVariable(Out& out, std::string_view name) {
    out.group(9, name);
    if (name == "$DWGCODEPAGE") out.group(3, "ANSI_1252");
    else if (name == "$INSBASE") out.point(10, ZcGePoint3d());
    else if (name == "$INSUNITS") out.integer(70, 4);  // millimetres
    else if (name == "$MEASUREMENT") out.integer(70, 1);  // metric
  }

  void header() {
    w_.group(0, "SECTION");
    w_.group(2, "HEADER");
    headerVariables(w_);
    w_.group(0, "ENDSEC");
  }

  template <class Out>
  void headerVariables(Out& out) {
    if (kept_.header.empty()) {
      static const char* const kOrder[] = {"$ACADVER", "$ACADMAINTVER", "$DWGCODEPAGE", "$INSBASE",
                                           "$CLAYER",  "$CECOLOR",      kCurrentRgbVariable, "$INSUNITS",
                                           "$MEASUREMENT", "$HANDSEED"};
      for (const char* name : kOrder) {
        if (isHostVariable(name)) hostVariable(out, name);
        else defaultVariable(out, name);
      }
    } else {
      std::set<std::string_view> written;
      bool skipping = false;
      for (const ZcDbKeptGroup& group : kept_.header) {
        // A host variable's values end at the next variable, or at a record
        // the header took in, which is kept.
        if (group.code == 0) skipping = false;
        if (group.code == 9) {
          skipping = isHostVariable(group.value);
          if (skipping && written.insert(group.value).second) hostVariable(out, group.value);
          if (skipping) continue;
          written.insert(group.value);
        }
        if (!skipping) out.group(group.code, group.value);
      }
      for (const char* name : kHostVariables)
        if (!written.count(name)) hostVariable(out, name);
      for (const char* name : kDefaultVariables)
        if (!written.count(name)) defaultVariable(out, name);
    }
  }

  // The file's classes in their order, each the drawing's own where it has
  // that class (by DXF name or name), then the drawing's others. DXF keeps
  // no class's parent: an order that followed the parents would change once
  // the drawing is read back.
  void classes() {
    w_.group(0, "SECTION");
    w_.group(2, "CLASSES");
    classRecords(w_);
    w_.group(0, "ENDSEC");
  }

  template <class Out>
  void classRecords(Out& out) {
    std::vector<char> written(classes_.size(), 0);
    std::vector<std::wstring> dxfNames;
    for (const ClassUse& use : classes_) dxfNames.push_back(foldedCase(writtenDxfName(use.record)));
    // The drawing states a class's names, flags, instances and kind; what
    // else the file's record of it held (its 280, 102 groups, extended
    // data) goes back in its place, the fields it lacked before its
    // extended data.
    static constexpr int kFields[] = {1, 2, 3, 90, 91, 280, 281};
    auto classRecord = [&](std::size_t i, const ZcDbKeptRecord* kept) {
      if (std::exchange(written[i], 1)) return;
      const ClassUse& use = classes_[i];
      const auto field = [&](int code) {
        switch (code) {
          case 1: out.group(1, writtenDxfName(use.record)); break;
          case 2: out.group(2, use.record.name); break;
          case 3: out.group(3, use.record.appName); break;
          case 90: out.integer(90, use.record.proxyFlags); break;
          case 91: out.integer(91, static_cast<long long>(use.instances)); break;
          case 280: out.integer(280, 0); break;
          default: out.integer(281, use.record.isEntity ? 1 : 0); break;
        }
      };
      const auto holds = [kept](int code) {
        return kept && std::any_of(kept->begin() + 1, kept->end(), [code](const ZcDbKeptGroup& g) { return g.code == code; });
      };
      const auto lacking = [&] {
        for (int code : kFields)
          if (!holds(code)) field(code);
      };
      out.group(0, "CLASS");
      if (!kept) return lacking();
      unsigned stated = 0;  // of kFields, by position
      bool extendedData = false;
      for (auto it = kept->begin() + 1; it != kept->end(); ++it) {
        if (it->code >= kExtendedDataStart && !std::exchange(extendedData, true)) lacking();
        const auto at = std::find(std::begin(kFields), std::end(kFields), it->code);
        const unsigned bit = 1u << (at - std::begin(kFields));
        const bool own = it->code != 280 && at != std::end(kFields);
        if (own && !(std::exchange(stated, stated | bit) & bit)) field(it->code);
        else out.group(it->code, it->value);
      }
      if (!extendedData) lacking();
    };
    for (const ZcDbKeptRecord& record : kept_.classes) {
      const std::wstring dxfName = foldedCase(decodeDxfText(valueOf(record, 1)));
      const std::wstring name = decodeDxfText(valueOf(record, 2));
      std::size_t own = 0;
      while (own < classes_.size() && dxfNames[own] != dxfName && classes_[own].record.name != name)
        ++own;
      if (own < classes_.size()) classRecord(own, &record);
      else raw(out, record);
    }
    for (std::size_t i = 0; i < classes_.size(); ++i) classRecord(i, nullptr);
  }

  void tableStart(const char* name, std::uint64_t handle, std::size_t count) {
    w_.group(0, "TABLE");
    w_.group(2, name);
    w_.handle(5, handle);
    w_.handle(330, 0);
    w_.group(100, "AcDbSymbolTable");
    w_.integer(70, static_cast<long long>(count));
  }
  void recordStart(const char* type, const char* subclass, std::uint64_t handle, std::uint64_t table,
                   int handleCode = 5) {
    w_.group(0, type);
    w_.handle(handleCode, handle);
    w_.handle(330, table);
    w_.group(100, "AcDbSymbolTableRecord");
    w_.group(100, subclass);
  }

  void raw(const ZcDbKeptRecord& record) { raw(w_, record); }
  template <class Out>
  static void raw(Out& out, const ZcDbKeptRecord& record) {
    for (const ZcDbKeptGroup& group : record) out.group(group.code, group.value);
  }

  // A kept table's head, its record count that of the drawing's records,
  // its handle the one its records' owner groups name (after its name
  // where the file gave it none).
  void keptTableStart(const ZcDbKeptData::Table& table, std::uint64_t handle, std::size_t count) {
    bool handleWritten = false;
    bool hasHandle = false;
    for (const ZcDbKeptGroup& group : table.head) hasHandle = hasHandle || group.code == 5;
    for (const ZcDbKeptGroup& group : table.head) {
      if (group.code == 70) {
        w_.integer(70, static_cast<long long>(count));
      } else if (group.code == 5 && !handleWritten) {
        w_.handle(5, handle);
        handleWritten = true;
      } else {
        w_.group(group.code, group.value);
        if (group.code == 2 && !hasHandle && !handleWritten) {
          w_.handle(5, handle);
          handleWritten = true;
        }
      }
    }
  }

  // A kept record of a layer or block, with what the drawing states of it
  // now: its handle, table, name and (`color`) colour.
  void mergedRecord(const ZcDbKeptRecord& record, std::uint64_t handle, std::uint64_t table, const std::wstring& name,
                    const ZcCmColor* color) {
    bool ownerWritten = false, colorWritten = false;
    const ZcDbKeptGroup* index = nullptr;
    std::optional<long long> rgb;
    bool hasHandle = false;
    for (const ZcDbKeptGroup& group : record) {
      if (group.code == 62) index = &group;
      if (group.code == 420) rgb = parseInteger(group.value, 0, 0xFFFFFF);
      hasHandle = hasHandle || group.code == 5;
    }
    // A layer is off where its index is negative; the index that stands
    // beside an unchanged true colour stays as the file had it.
    const bool off = index && index->value.find('-') != std::string::npos;
    auto writeColor = [&] {
      if (!color || colorWritten) return;
      colorWritten = true;
      if (index && color->colorMethod() == ZcCm::kByTrueColor && rgb == rgbOf(*color))
        w_.group(62, index->value);
      else
        w_.integer(62, layerColorIndex(*color) * (off ? -1 : 1));
      colorDetails(*color);
    };
    for (const ZcDbKeptGroup& group : record) {
      switch (group.code) {
        case 0:
          w_.group(group.code, group.value);
          // The record is the drawing's own now: it has the drawing's
          // handle, which what it owns refers to, though the file gave none.
          if (!hasHandle) w_.handle(5, handle);
          break;
        case 5:
          w_.handle(5, handle);
          break;
        case 330:
          if (ownerWritten) w_.group(group.code, group.value);
          else w_.handle(330, table);
          ownerWritten = true;
          break;
        case 2:
          w_.group(2, name);
          break;
        case 62:
          if (color) writeColor();
          else w_.group(group.code, group.value);
          break;
        case 420:
        case 430:
          if (!color) w_.group(group.code, group.value);
          break;
        case 6:
        case 370:
          writeColor();  // before the linetype, where a layer's colour goes
          w_.group(group.code, group.value);
          break;
        default:
          w_.group(group.code, group.value);
          break;
      }
    }
    writeColor();
  }

  // The true colour and colour-book name of a colour, after its index.
  void colorDetails(const ZcCmColor& color) {
    if (color.colorMethod() == ZcCm::kByTrueColor) w_.integer(420, rgbOf(color));
    if (color.hasNames()) w_.group(430, color.dxfNamesText().str());
  }

  // The start of a table whose records the host writes, the file's own
  // where it kept one; its kept records by folded name, to merge with the
  // host's.
  std::map<std::wstring, const ZcDbKeptRecord*> mergedTableStart(const ZcDbKeptData::Table* keptTable,
                                                                 const char* name, std::uint64_t table,
                                                                 std::size_t count) {
    std::map<std::wstring, const ZcDbKeptRecord*> kept;
    if (keptTable) {
      for (const ZcDbKeptRecord& r : keptTable->records) kept.emplace(nameOf(r), &r);
      keptTableStart(*keptTable, table, count);
    } else {
      tableStart(name, table, count);
    }
    return kept;
  }

  void layerTable() {
    const std::uint64_t table = out(db_->layerTableId());
    const auto kept = mergedTableStart(keptLayers_, "LAYER", table, layers_.size());
    for (const LayerInfo& layer : layers_) {
      if (const auto found = kept.find(foldedCase(layer.name)); found != kept.end()) {
        mergedRecord(*found->second, out(layer.id), table, layer.name, &layer.color);
        continue;
      }
      recordStart("LAYER", "AcDbLayerTableRecord", out(layer.id), table);
      w_.group(2, layer.name);
      w_.integer(70, 0);
      w_.integer(62, layerColorIndex(layer.color));
      colorDetails(layer.color);
      w_.group(6, "Continuous");
      w_.integer(370, -3);
    }
    w_.group(0, "ENDTAB");
  }

  void blockRecordTable() {
    const std::uint64_t table = out(db_->blockTableId());
    const auto kept = mergedTableStart(keptBlockRecords_, "BLOCK_RECORD", table, blocks_.size());
    for (const BlockInfo& block : blocks_) {
      if (const auto found = kept.find(foldedCase(block.name)); found != kept.end()) {
        mergedRecord(*found->second, out(block.id), table, block.name, nullptr);
        continue;
      }
      recordStart("BLOCK_RECORD", "AcDbBlockTableRecord", out(block.id), table);
      w_.group(2, block.name);
      w_.handle(340, block.isModelSpace ? modelLayout_ : block.isPaperSpace ? paperLayout_ : 0);
      w_.integer(70, 0);
      w_.integer(280, 1);
      w_.integer(281, 0);
    }
    w_.group(0, "ENDTAB");
  }

  void ownTable(std::string_view name) {
    if (name == "VPORT") {
      tableStart("VPORT", vportTable_, 1);
      recordStart("VPORT", "AcDbViewportTableRecord", vportActive_, vportTable_);
      w_.group(2, "*Active");
      w_.integer(70, 0);
      w_.point(10, ZcGePoint3d(0.0, 0.0, 0.0));
      w_.point(11, ZcGePoint3d(1.0, 1.0, 0.0));
      w_.point(12, ZcGePoint3d(0.0, 0.0, 0.0));
      w_.point(13, ZcGePoint3d(0.0, 0.0, 0.0));
      w_.point(14, ZcGePoint3d(10.0, 10.0, 0.0));
      w_.point(15, ZcGePoint3d(10.0, 10.0, 0.0));
      w_.point(16, ZcGePoint3d(0.0, 0.0, 1.0));
      w_.point(17, ZcGePoint3d(0.0, 0.0, 0.0));
      w_.real(40, 1000.0);
      w_.real(41, 1.5);
      w_.real(42, 50.0);
    } else if (name == "LTYPE") {
      static const char* const kLinetypes[][2] = {{"ByBlock", ""}, {"ByLayer", ""}, {"Continuous", "Solid line"}};
      tableStart("LTYPE", ltypeTable_, 3);
      for (std::size_t i = 0; i < 3; ++i) {
        recordStart("LTYPE", "AcDbLinetypeTableRecord", linetypes_[i], ltypeTable_);
        w_.group(2, kLinetypes[i][0]);
        w_.integer(70, 0);
        w_.group(3, kLinetypes[i][1]);
        w_.integer(72, 65);
        w_.integer(73, 0);
        w_.real(40, 0.0);
      }
    } else if (name == "LAYER") {
      layerTable();
      return;
    } else if (name == "STYLE") {
      tableStart("STYLE", styleTable_, 1);
      recordStart("STYLE", "AcDbTextStyleTableRecord", styleStandard_, styleTable_);
      w_.group(2, "Standard");
      w_.integer(70, 0);
      w_.real(40, 0.0);
      w_.real(41, 1.0);
      w_.real(50, 0.0);
      w_.integer(71, 0);
      w_.real(42, 2.5);
      w_.group(3, "txt");
      w_.group(4, "");
    } else if (name == "VIEW") {
      tableStart("VIEW", viewTable_, 0);
    } else if (name == "UCS") {
      tableStart("UCS", ucsTable_, 0);
    } else if (name == "APPID") {
      tableStart("APPID", appidTable_, 1);
      recordStart("APPID", "AcDbRegAppTableRecord", appidAcad_, appidTable_);
      w_.group(2, "ACAD");
      w_.integer(70, 0);
    } else if (name == "DIMSTYLE") {
      tableStart("DIMSTYLE", dimstyleTable_, 1);
      w_.group(100, "AcDbDimStyleTable");
      w_.integer(71, 0);
      recordStart("DIMSTYLE", "AcDbDimStyleTableRecord", dimstyleStandard_, dimstyleTable_, 105);
      w_.group(2, "Standard");
      w_.integer(70, 0);
    } else if (name == "BLOCK_RECORD") {
      blockRecordTable();
      return;
    }
    w_.group(0, "ENDTAB");
  }

  // The file's tables in their order (the layers and blocks as the drawing
  // has them), then those of the host's that the file did not have.
  void tables() {
    w_.group(0, "SECTION");
    w_.group(2, "TABLES");
    for (const ZcDbKeptData::Table& table : kept_.tables) {
      const std::string_view name = valueOf(table.head, 2);
      if (name == "LAYER" || name == "BLOCK_RECORD") {
        if (&table == keptLayers_ || &table == keptBlockRecords_) ownTable(name);
        continue;
      }
      raw(table.head);
      for (const ZcDbKeptRecord& record : table.records) raw(record);
      w_.group(0, "ENDTAB");
    }
    for (const char* name : kTableNames)
      if (!keptTable(name)) ownTable(name);
    w_.group(0, "ENDSEC");
  }

  bool blocks() {
    w_.group(0, "SECTION");
    w_.group(2, "BLOCKS");
    for (const BlockInfo& block : blocks_) {
      const std::uint64_t owner = out(block.id);
      const ZcDbKeptData::Block* kept = keptBlock(block.name);
      // The head the host writes of a block's BLOCK and ENDBLK records.
      const auto recordHead = [&](const char* type, std::uint64_t handle, const char* subclass) {
        w_.group(0, type);
        w_.handle(5, handle);
        w_.handle(330, owner);
        w_.group(100, "AcDbEntity");
        if (block.isPaperSpace) w_.integer(67, 1);
        w_.group(8, "0");
        w_.group(100, subclass);
      };
      if (kept) {
        ownedRecord(kept->begin, owner);
      } else {
        recordHead("BLOCK", blockEnds_[block.id].first, "AcDbBlockBegin");
        w_.group(2, block.name);
        w_.integer(70, 0);
        w_.point(10, ZcGePoint3d());
        w_.group(3, block.name);
        w_.group(1, "");
      }
      if (!block.isModelSpace && !isActivePaperSpace(block) && !entitiesOfBlock(block)) return false;
      if (kept) {
        ownedRecord(kept->end, owner);
      } else {
        recordHead("ENDBLK", blockEnds_[block.id].second, "AcDbBlockEnd");
      }
    }
    w_.group(0, "ENDSEC");
    return true;
  }

  // A kept record whose first 330 group names its owner.
  void ownedRecord(const ZcDbKeptRecord& record, std::uint64_t owner) {
    bool ownerWritten = false;
    for (const ZcDbKeptGroup& group : record) {
      if (group.code == 330 && !ownerWritten) {
        w_.handle(330, owner);
        ownerWritten = true;
      } else {
        w_.group(group.code, group.value);
      }
    }
  }

  // Model space and the active paper space have their entities here; a
  // reader looks for another layout's in its block.
  static bool isActivePaperSpace(const BlockInfo& block) {
    return block.isPaperSpace && equalNoCase(block.name, L"*Paper_Space");
  }

  bool entities() {
    w_.group(0, "SECTION");
    w_.group(2, "ENTITIES");
    for (const BlockInfo& block : blocks_)
      if (block.isModelSpace && !entitiesOfBlock(block)) return false;
    for (const BlockInfo& block : blocks_)
      if (isActivePaperSpace(block) && !entitiesOfBlock(block)) return false;
    w_.group(0, "ENDSEC");
    return true;
  }

  bool entityAt(ZcDbObjectId id, const BlockInfo& block) {
    Opened<ZcDbEntity> entity;
    const Zcad::ErrorStatus opened = entity.open(id, ZcDb::kForRead);
    if (opened != Zcad::eOk) {
      error_ = L"entity " + hexTextW(id.handle().value()) + L" does not open: " + zcadErrorStatusText(opened);
      return false;
    }
    return entityOf(*entity.get(), block) && handOver();
  }

  // In the order the drawing's file had them (an attribute after its block
  // reference, before its end), the others after them as the block has
  // them.
  bool entitiesOfBlock(const BlockInfo& block) {
    if (!entitiesToo_) return true;
    if (rank_.empty()) return forEachEntity(block.id, [&](ZcDbObjectId id) { return entityAt(id, block); });
    std::vector<ZcDbObjectId> ids;
    forEachEntity(block.id, [&](ZcDbObjectId id) {
      ids.push_back(id);
      return true;
    });
    auto rankOf = [&](ZcDbObjectId id) {
      const auto found = rank_.find(id.handle().value());
      return found != rank_.end() ? found->second : rank_.size();
    };
    std::stable_sort(ids.begin(), ids.end(), [&](ZcDbObjectId a, ZcDbObjectId b) { return rankOf(a) < rankOf(b); });
    for (ZcDbObjectId id : ids)
      if (!entityAt(id, block)) return false;
    return true;
  }

  bool entityOf(ZcDbEntity& entity, const BlockInfo& block) {
    const EntityFiling filing = entityFiling(entity);
    if (filing == EntityFiling::kNothing) {
      ++summary_.skipped;
      return true;
    }
    if (filing == EntityFiling::kPlatform) {
      error_ = L"entity " + hexTextW(entity.handle().value()) + L" (" + entity.isA()->name() +
               L") is one of the platform's own entities, which this host does not file";
      return false;
    }
    DxfTextFiler filer(w_);
    Zcad::ErrorStatus es = Zcad::eOk;
    // A grid's graphics are encoded into one buffer kept for the next.
    graphics_.clear();
    const std::vector<std::uint8_t>* graphics = &graphics_;
    std::wstring dxfName;
    const HostProxyEntity* proxy = HostProxyEntity::cast(&entity);
    switch (filing) {
      case EntityFiling::kCustom:
        dxfName = dxfNameOf(*entity.isA());
        captureProxyGraphics(entity, graphics_);
        break;
      case EntityFiling::kProxy:
        dxfName = proxy->dxfName();
        graphics = &proxy->graphics();
        break;
      case EntityFiling::kNothing:
      case EntityFiling::kPlatform:
        break;
    }
    if (!isEntityTypeName(dxfName)) {
      error_ = L"entity " + hexTextW(entity.handle().value()) + L" has no usable entity type name (\"" + dxfName +
               L"\")";
      return false;
    }
    w_.group(0, dxfName);
    w_.handle(5, entity.handle().value());
    // A kept entity's application groups (its extension dictionary, its
    // reactors) stand before its owner, as the reader takes them.
    std::span<const DxfItem> keptData;
    if (filing == EntityFiling::kProxy && proxy->data().kind == Payload::Kind::kDxf) keptData = proxy->data().dxf;
    const std::size_t applicationGroups = leadingApplicationGroups(keptData);
    for (const DxfItem& item : keptData.first(applicationGroups)) w_.group(item.code, item.value);
    const auto owner = kept_.entityOwners.find(entity.handle().value());
    w_.handle(330, owner != kept_.entityOwners.end() ? owner->second : out(block.id));
    filer.beginEntity(block.isPaperSpace, graphics);
    try {
      switch (filing) {
        case EntityFiling::kCustom:
          es = entity.dxfOutFields(&filer);
          break;
        case EntityFiling::kProxy:
          if (proxy->data().kind == Payload::Kind::kDxf) {
            for (const DxfItem& item : keptData.subspan(applicationGroups)) filer.writeRaw(item);
          } else {
            es = entity.ZcDbEntity::dxfOutFields(&filer);
            filer.writeString(100, kDwgDataSubclass);
            w_.binary(90, 310, proxy->data().dwg);
          }
          ++summary_.proxies;
          break;
        case EntityFiling::kNothing:
        case EntityFiling::kPlatform:
          break;
      }
    } catch (const std::bad_alloc&) {
      throw;  // memory, not the entity: the caller says so
    } catch (...) {
      es = Zcad::eInvalidInput;
    }
    filer.endEntity();
    // A kept entity's extended data is among its kept groups.
    if (filing == EntityFiling::kCustom) {
      if (const auto xdata = kept_.extendedData.find(entity.handle().value()); xdata != kept_.extendedData.end())
        raw(xdata->second);
    }
    if (es == Zcad::eOk) es = filer.filerStatus();
    if (es != Zcad::eOk) {
      error_ = L"entity " + hexTextW(entity.handle().value()) + L" (" + entity.isA()->name() +
               L") does not file: " + zcadErrorStatusText(es);
      return false;
    }
    ++summary_.entities;
    return true;
  }

  // The name a class's entities are written under, made once a writing.
  const std::wstring& dxfNameOf(const ZcRxClass& cls) {
    auto it = dxfNames_.find(&cls);
    if (it == dxfNames_.end()) it = dxfNames_.emplace(&cls, writtenDxfName(classRecordOf(cls))).first;
    return it->second;
  }

  void dictionary(std::uint64_t handle, std::uint64_t owner,
                  const std::vector<std::pair<std::wstring, std::uint64_t>>& entries) {
    w_.group(0, "DICTIONARY");
    w_.handle(5, handle);
    w_.handle(330, owner);
    w_.group(100, "AcDbDictionary");
    w_.integer(281, 1);
    for (const auto& [key, value] : entries) {
      w_.group(3, key);
      w_.handle(350, value);
    }
  }

  void layout(std::uint64_t handle, const char* name, int tab, std::uint64_t block) {
    w_.group(0, "LAYOUT");
    w_.handle(5, handle);
    w_.handle(330, layoutDictionary_);
    w_.group(100, "AcDbPlotSettings");
    w_.group(1, "");
    w_.group(2, "none_device");
    w_.group(4, "");
    w_.group(6, "");
    for (int code = 40; code <= 47; ++code) w_.real(code, 0.0);
    w_.real(48, 0.0);
    w_.real(49, 0.0);
    w_.real(140, 0.0);
    w_.real(141, 0.0);
    w_.real(142, 1.0);
    w_.real(143, 1.0);
    w_.integer(70, 688);
    w_.integer(72, 1);
    w_.integer(73, 0);
    w_.integer(74, 5);
    w_.group(7, "");
    w_.integer(75, 16);
    w_.integer(76, 0);
    w_.integer(77, 2);
    w_.integer(78, 300);
    w_.real(147, 1.0);
    w_.real(148, 0.0);
    w_.real(149, 0.0);
    w_.group(100, "AcDbLayout");
    w_.group(1, name);
    w_.integer(70, 1);
    w_.integer(71, tab);
    w_.point(10, ZcGePoint3d(0.0, 0.0, 0.0));
    w_.point(11, ZcGePoint3d(420.0, 297.0, 0.0));
    w_.point(12, ZcGePoint3d(0.0, 0.0, 0.0));
    w_.point(14, ZcGePoint3d(0.0, 0.0, 0.0));
    w_.point(15, ZcGePoint3d(0.0, 0.0, 0.0));
    w_.real(146, 0.0);
    w_.point(13, ZcGePoint3d(0.0, 0.0, 0.0));
    w_.point(16, ZcGePoint3d(1.0, 0.0, 0.0));
    w_.point(17, ZcGePoint3d(0.0, 1.0, 0.0));
    w_.integer(76, 1);
    w_.handle(330, block);
  }

  void groupDictionary(std::uint64_t handle, std::uint64_t owner) {
    std::vector<std::pair<std::wstring, std::uint64_t>> entries;
    for (const GroupInfo& group : groups_) entries.push_back({group.key, out(group.id)});
    dictionary(handle, owner, entries);
  }

  // The file's group dictionary with the drawing's groups for its entries,
  // in the place of its first (before its extended data where it had
  // none): its reactors and all else it held stay.
  void keptGroupDictionary(const ZcDbKeptRecord& record) {
    const auto entries = [this] {
      for (const GroupInfo& group : groups_) {
        w_.group(3, group.key);
        w_.handle(350, out(group.id));
      }
    };
    bool written = false;
    for (const ZcDbKeptGroup& group : record) {
      const bool entry = group.code == 3 || group.code == 350 || group.code == 360;
      if ((entry || group.code >= kExtendedDataStart) && !std::exchange(written, true)) entries();
      if (!entry) w_.group(group.code, group.value);
    }
    if (!written) entries();
  }

  // The file's root dictionary with an "ACAD_GROUP" entry of `groups`: its
  // last entry, so that it is the one a reader takes and every handle
  // before it keeps its key (after the last handle, or where there is
  // none, before the extended data).
  void rootNamingGroups(const ZcDbKeptRecord& root, std::uint64_t groups) {
    const auto isEntry = [](const ZcDbKeptGroup& g) { return g.code == 350 || g.code == 360; };
    const auto lastEntry = std::find_if(root.rbegin(), root.rend(), isEntry);
    const auto at = lastEntry != root.rend()
                        ? lastEntry.base()
                        : std::find_if(root.begin(), root.end(),
                                       [](const ZcDbKeptGroup& g) { return g.code >= kExtendedDataStart; });
    for (auto it = root.begin(); it != root.end(); ++it) {
      if (it == at) {
        w_.group(3, "ACAD_GROUP");
        w_.handle(350, groups);
      }
      w_.group(it->code, it->value);
    }
    if (at == root.end()) {
      w_.group(3, "ACAD_GROUP");
      w_.handle(350, groups);
    }
  }

  // The file's objects in their order, the group dictionary and the groups
  // as the drawing has them; a drawing made here has the host's own.
  void objects() {
    w_.group(0, "SECTION");
    w_.group(2, "OBJECTS");
    const std::uint64_t groups = out(db_->groupDictionaryId());
    if (kept_.objects.empty()) {
      dictionary(rootDictionary_, 0, {{L"ACAD_GROUP", groups}, {L"ACAD_LAYOUT", layoutDictionary_}});
      groupDictionary(groups, rootDictionary_);
      dictionary(layoutDictionary_, rootDictionary_, {{L"Layout1", paperLayout_}, {L"Model", modelLayout_}});
      std::uint64_t modelSpace = 0, paperSpace = 0;
      for (const BlockInfo& b : blocks_) {
        if (b.isModelSpace) modelSpace = out(b.id);
        if (b.isPaperSpace && !paperSpace) paperSpace = out(b.id);
      }
      layout(modelLayout_, "Model", 0, modelSpace);
      layout(paperLayout_, "Layout1", 1, paperSpace);
    } else {
      // The groups keep their names only where the root names their
      // dictionary: the file's root gets the entry, a file without a root
      // one of the host's.
      bool groupsWritten = false;
      if (!keptRoot_) dictionary(rootDictionary_, 0, {{L"ACAD_GROUP", groups}});
      for (const ZcDbKeptRecord& record : kept_.objects) {
        // The dictionary the reader took for the groups', not another
        // record under its handle.
        if (valueOf(record, 0) == "DICTIONARY" && handleIn(record, 5) == groups && !groupsWritten) {
          keptGroupDictionary(record);
          groupsWritten = true;
        } else if (&record == keptRoot_ && !rootNamesGroups_) {
          rootNamingGroups(record, groups);
        } else {
          raw(record);
        }
      }
      if (!groupsWritten) groupDictionary(groups, keptRoot_ ? handleIn(*keptRoot_, 5) : rootDictionary_);
    }
    for (const GroupInfo& group : groups_) groupRecord(group, groups);
    w_.group(0, "ENDSEC");
  }

  // A group as the drawing has it, with what else its file's record held:
  // its application groups before its owner, its flags (where it stated
  // them) after its description, its extended data after its members.
  void groupRecord(const GroupInfo& group, std::uint64_t dictionary) {
    static const ZcDbKeptRecord kNothingKept;
    const auto found = kept_.groups.find(group.id.handle().value());
    const std::span<const ZcDbKeptGroup> kept(found != kept_.groups.end() ? found->second : kNothingKept);
    const std::size_t lead = leadingApplicationGroups(kept);
    const auto tail = std::find_if(kept.begin() + static_cast<std::ptrdiff_t>(lead), kept.end(),
                                   [](const ZcDbKeptGroup& g) { return g.code >= kExtendedDataStart; });
    const std::span<const ZcDbKeptGroup> middle(kept.begin() + static_cast<std::ptrdiff_t>(lead), tail);
    const auto states = [&middle](int code) {
      return std::any_of(middle.begin(), middle.end(), [code](const ZcDbKeptGroup& g) { return g.code == code; });
    };
    w_.group(0, "GROUP");
    w_.handle(5, out(group.id));
    for (const ZcDbKeptGroup& item : kept.first(lead)) w_.group(item.code, item.value);
    w_.handle(330, dictionary);
    w_.group(kSubclassMarker, kGroupSubclass);
    w_.group(kGroupDescription, group.description);
    // An anonymous group's key starts with '*'.
    if (!states(kGroupUnnamedFlag))
      w_.integer(kGroupUnnamedFlag, !group.key.empty() && group.key.front() == L'*' ? 1 : 0);
    if (!states(kGroupSelectableFlag)) w_.integer(kGroupSelectableFlag, 1);
    for (const ZcDbKeptGroup& item : middle) w_.group(item.code, item.value);
    for (std::uint64_t member : group.members) w_.handle(kGroupMember, member);
    for (const ZcDbKeptGroup& item : std::span<const ZcDbKeptGroup>(tail, kept.end())) w_.group(item.code, item.value);
  }

  const ZcDbDatabase* db_;
  const ZcDbKeptData& kept_;
  ByteSink& sink_;
  SaveSummary& summary_;
  std::wstring& error_;
  DxfWriter w_;
  std::uint64_t next_;
  std::vector<LayerInfo> layers_;
  std::vector<BlockInfo> blocks_;
  std::vector<ClassUse> found_;          // of the entities, where none are given
  const std::vector<ClassUse>& classes_;  // those given, or found_
  std::vector<GroupInfo> groups_;
  std::uint64_t vportTable_ = 0, vportActive_ = 0, ltypeTable_ = 0, styleTable_ = 0, styleStandard_ = 0;
  std::uint64_t linetypes_[3] = {};
  std::uint64_t viewTable_ = 0, ucsTable_ = 0, appidTable_ = 0, appidAcad_ = 0;
  std::uint64_t dimstyleTable_ = 0, dimstyleStandard_ = 0;
  std::uint64_t rootDictionary_ = 0, layoutDictionary_ = 0, modelLayout_ = 0, paperLayout_ = 0;
  std::map<ZcDbObjectId, std::pair<std::uint64_t, std::uint64_t>> blockEnds_;
  std::vector<std::uint8_t> graphics_;
  std::unordered_map<const ZcRxClass*, std::wstring> dxfNames_;
  std::map<ZcDbObjectId, std::uint64_t> structure_;
  const ZcDbKeptData::Table* keptLayers_ = nullptr;
  const ZcDbKeptData::Table* keptBlockRecords_ = nullptr;
  const ZcDbKeptRecord* keptRoot_ = nullptr;  // the file's root dictionary
  bool rootNamesGroups_ = false;              // by its "ACAD_GROUP" entry
  std::unordered_map<std::uint64_t, std::size_t> rank_;  // in the file's entity order
  bool entitiesToo_;  // else the structure only, of the classes given
};

}  // namespace

void ValueMender::mend(ZcDbKeptRecord& record) {
  std::wstring why;
  if (checkDxfValues(record, why)) return;
  std::vector<DxfItem> one(1);
  for (ZcDbKeptGroup& group : record) {
    one[0] = group;
    if (checkDxfValues(one, why)) continue;
    // Its control characters in caret form, as DXF writes them.
    if (count_++ == 0)
      first_ = L"group " + std::to_wstring(group.code) + L" \"" + wide(encodeDxfText(wide(group.value))) + L"\"";
    group.value = "0";
  }
}

void ValueMender::mend(ZcDbKeptData& kept) {
  forEachKeptRecord(kept, [this](ZcDbKeptRecord& record) { mend(record); });
}

std::wstring ValueMender::note() const {
  if (count_ == 0) return {};
  if (count_ == 1)
    return L"1 value of the data it keeps for other programs is not of its group code's type (" + first_ +
           L"): it is made 0, as other programs read no file holding it";
  return std::to_wstring(count_) + L" values of the data it keeps for other programs are not of their group code's "
         L"type (the first: " + first_ + L"): each is made 0, as other programs read no file holding one";
}

std::wstring dropHeaderVariablesWithoutMark(ZcDbKeptRecord& header) {
  std::wstring first;
  std::size_t count = 0;
  bool dropping = false;  // the values of a variable that goes
  std::erase_if(header, [&](const ZcDbKeptGroup& group) {
    if (group.code == 9) {
      dropping = !group.value.starts_with('$');
      if (dropping && count++ == 0) first = L"\"" + decodeDxfText(group.value) + L"\"";
    } else if (group.code == 0) {
      dropping = false;  // a record the header took in
    }
    return dropping;
  });
  if (count == 0) return {};
  if (count == 1)
    return L"header variable " + first + L" has no \"$\" before its name: it is left out, as other programs read no "
           L"file holding it";
  return std::to_wstring(count) + L" header variables have no \"$\" before their names (the first: " + first +
         L"): they are left out, as other programs read no file holding one";
}

std::optional<std::uint64_t> RecordHandleRule::next(int code, std::string_view value) {
  // A header variable (9) after a record the header took in is none of it:
  // its value is the variable's.
  if (code == 0 || code == 9) recordStart_ = code == 0;
  if ((code != 5 && code != 105) || !std::exchange(recordStart_, false)) return std::nullopt;
  return parseHex(trimmed(value));
}

std::vector<std::uint64_t> recordHandles(std::span<const ZcDbKeptGroup> groups) {
  std::vector<std::uint64_t> handles;
  RecordHandleRule rule;
  for (const ZcDbKeptGroup& group : groups)
    if (const auto handle = rule.next(group.code, group.value)) handles.push_back(*handle);
  return handles;
}

bool isReadDxfSection(std::string_view name) {
  return std::any_of(std::begin(kDxfSections), std::end(kDxfSections), [&](const char* s) { return name == s; });
}

bool writeDxfDrawing(const ZcDbDatabase* db, ByteSink& sink, SaveSummary& summary, std::wstring& error) {
  if (!db) {
    error = L"there is no drawing";
    return false;
  }
  DxfDrawingWriter writer(db, sink, summary, error);
  return writer.write();
}

bool writeDxfStructure(const ZcDbDatabase* db, const std::vector<ClassUse>& classes, ByteSink& sink,
                       std::wstring& error) {
  SaveSummary summary;
  DxfDrawingWriter writer(db, sink, summary, error, &classes);
  return writer.write();
}

void dxfHeaderAndClasses(const ZcDbDatabase* db, const std::vector<ClassUse>& classes, ZcDbKeptRecord& header,
                         std::vector<ZcDbKeptRecord>& classRecords) {
  std::string unused;
  StringSink sink(unused);
  SaveSummary summary;
  std::wstring error;
  DxfDrawingWriter writer(db, sink, summary, error, &classes);
  writer.statedRecords(header, classRecords);
  // The file's text as the reader decodes it, its sections around them.
  ZcDbKeptGroup section{0, "SECTION"}, headerName{2, "HEADER"}, classesName{2, "CLASSES"}, end{0, "ENDSEC"},
      eof{0, "EOF"};
  std::vector<ZcDbKeptGroup*> file = {&section, &headerName};
  for (ZcDbKeptGroup& group : header) file.push_back(&group);
  file.insert(file.end(), {&end, &section, &classesName});
  for (ZcDbKeptRecord& record : classRecords)
    for (ZcDbKeptGroup& group : record) file.push_back(&group);
  file.insert(file.end(), {&end, &eof});
  decodeAsDxfFileText(file);
}

// ---------------------------------------------------------------- reading

namespace {

// A table is kept by its name, its first name group: one without (or named
// as its end) has no records a reader could tell from its end, and one
// holding a NUL is not the name its records' type is read as.
std::wstring tableNameFault(std::string_view type) {
  if (type.empty() || type == "ENDTAB") return L"a table without a name";
  if (type.find('\0') != std::string_view::npos) return L"a table name holding a NUL character";
  return {};
}

// Kept data reads back from DXF as it was: each record one of its kind,
// a value one line, the handles the DXF reader reads (and the writer does
// not give) readable.
bool readableHandle(const ZcDbKeptGroup& group) { return parseHex(trimmed(group.value)).has_value(); }

bool soundRecord(const ZcDbKeptRecord& record, std::string_view type) {
  if (record.empty() || record.front().code != 0 || (!type.empty() && record.front().value != type)) return false;
  for (std::size_t i = 0; i < record.size(); ++i)
    if ((i > 0 && record[i].code == 0) || record[i].value.find('\n') != std::string::npos) return false;
  return true;
}

// The first handle (5, or 105 of a dimension style) of a record.
bool firstHandleReadable(const ZcDbKeptRecord& record) {
  for (const ZcDbKeptGroup& group : record)
    if (group.code == 5 || group.code == 105) return readableHandle(group);
  return true;
}

// Those of `code` after the first `skip` of them.
bool handlesReadable(const ZcDbKeptRecord& record, int code, std::size_t skip = 0) {
  for (const ZcDbKeptGroup& group : record) {
    if (group.code != code) continue;
    if (skip > 0) --skip;
    else if (!readableHandle(group)) return false;
  }
  return true;
}

}  // namespace

bool keptDataSound(const ZcDbKeptData& kept, std::wstring& why) {
  for (const ZcDbKeptGroup& group : kept.header)
    if (group.value.find('\n') != std::string::npos || (group.code == 0 && group.value == "ENDSEC")) return false;
  // A DXF reader refuses two class records under one DXF name, and a
  // record naming its class twice.
  std::set<std::wstring> classNames;
  for (const ZcDbKeptRecord& record : kept.classes) {
    if (!soundRecord(record, "CLASS")) return false;
    std::wstring dxfName;
    int dxfNames = 0, names = 0;
    for (const ZcDbKeptGroup& group : record) {
      if (group.code == 1) {
        dxfName = decodeDxfText(group.value);
        ++dxfNames;
      }
      names += group.code == 2;
    }
    if (dxfNames > 1 || names > 1) {
      why = L"a class record with two names of one kind";
      return false;
    }
    if (!dxfName.empty() && !classNames.insert(foldedCase(dxfName)).second) return false;
  }
  std::map<std::uint64_t, const ZcDbKeptRecord*> blockRecords;  // of every block record table
  for (const ZcDbKeptData::Table& table : kept.tables) {
    if (!soundRecord(table.head, "TABLE") || !firstHandleReadable(table.head)) return false;
    const std::string_view type = keptValue(table.head, 2);
    why = tableNameFault(type);
    if (!why.empty()) return false;
    // The drawing's own layers and blocks are written over theirs.
    const bool merged = type == "LAYER" || type == "BLOCK_RECORD";
    for (const ZcDbKeptRecord& record : table.records) {
      if (!soundRecord(record, type) || (!merged && !firstHandleReadable(record))) return false;
      // A block record's handle is its block's: under one handle, two
      // would be one block.
      if (type == "BLOCK_RECORD") {
        const std::uint64_t handle = parseHex(trimmed(keptValue(record, 5))).value_or(0);
        if (const auto [first, added] = blockRecords.emplace(handle, &record); handle != 0 && !added) {
          why = L"block records " + decodeDxfText(keptValue(*first->second, 2)) + L" and " +
                decodeDxfText(keptValue(record, 2)) + L" under one handle, " + hexTextW(handle);
          return false;
        }
      }
      // Its colour index goes back beside the layer's unchanged true colour.
      if (type != "LAYER") continue;
      for (const ZcDbKeptGroup& group : record)
        if (group.code == 62 && !layerColorIndexOf(group.value)) {
          std::wstring name;
          for (const ZcDbKeptGroup& named : record)
            if (named.code == 2) name = decodeDxfText(named.value);
          why = L"layer " + name + L" with the colour index " + wide(group.value) + L", not a layer colour";
          return false;
        }
    }
  }
  for (const ZcDbKeptData::Block& block : kept.blocks) {
    if (!soundRecord(block.begin, "BLOCK") || !firstHandleReadable(block.begin) || !handlesReadable(block.begin, 330, 1))
      return false;
    if (!soundRecord(block.end, "ENDBLK") || !firstHandleReadable(block.end)) return false;
  }
  for (const ZcDbKeptRecord& record : kept.objects) {
    if (!soundRecord(record, {}) || record.front().value == "ENDSEC" || record.front().value == "GROUP") return false;
    const ZcDbKeptGroup* owner = nullptr;
    for (const ZcDbKeptGroup& group : record)
      if (group.code == 330 && !owner) owner = &group;
    if (!handlesReadable(record, 5) || (owner && !readableHandle(*owner))) return false;
    if (record.front().value == "DICTIONARY" && (!handlesReadable(record, 350) || !handlesReadable(record, 360)))
      return false;
  }
  for (const auto& [handle, xdata] : kept.extendedData) {
    for (const ZcDbKeptGroup& group : xdata)
      if (group.code < kExtendedDataStart || group.value.find('\n') != std::string::npos) return false;
  }
  // A section goes back after the one it followed, under a name that DXF
  // reads as no other, up to its end.
  for (const ZcDbKeptData::Section& section : kept.sections) {
    const ZcDbKeptRecord& groups = section.groups;
    if (groups.size() < 2 || groups[0] != ZcDbKeptGroup{0, "SECTION"} || groups[1].code != 2 ||
        isReadDxfSection(groups[1].value) || (!section.after.empty() && !isReadDxfSection(section.after)))
      return false;
    for (const ZcDbKeptGroup& group : groups)
      if (group.value.find('\n') != std::string::npos || group == ZcDbKeptGroup{0, "ENDSEC"}) return false;
  }
  return true;
}

namespace {

// The handle a block record's layout (its 340) names as its block record's
// (the 330 of its "AcDbLayout" part), 0 for none.
std::uint64_t handleItsLayoutNames(const ZcDbKeptData& kept, const ZcDbKeptRecord& record) {
  const std::uint64_t layout = parseHex(trimmed(keptValue(record, 340))).value_or(0);
  if (layout == 0) return 0;
  for (const ZcDbKeptRecord& object : kept.objects) {
    if (keptValue(object, 0) != "LAYOUT" || parseHex(trimmed(keptValue(object, 5))).value_or(0) != layout) continue;
    bool inLayout = false;
    for (const ZcDbKeptGroup& group : object) {
      if (group.code == 100) inLayout = group.value == "AcDbLayout";
      if (inLayout && group.code == 330) return parseHex(trimmed(group.value)).value_or(0);
    }
    return 0;
  }
  return 0;
}

}  // namespace

std::vector<MovedBlockRecord> newHandlesForSharedBlockRecords(DrawingImage& image) {
  std::vector<MovedBlockRecord> moved;
  std::set<std::uint64_t> used;  // the file's handles, once asked
  std::uint64_t last = 0;
  // Of every block record table: a file may hold more than one.
  std::map<std::uint64_t, const ZcDbKeptRecord*> first;
  for (ZcDbKeptData::Table& table : image.kept.tables) {
    if (keptValue(table.head, 2) != "BLOCK_RECORD") continue;
    for (ZcDbKeptRecord& record : table.records) {
      const std::uint64_t handle = parseHex(trimmed(keptValue(record, 5))).value_or(0);
      const auto [had, added] = first.emplace(handle, &record);
      if (handle == 0 || added) continue;
      if (used.empty()) {
        // The seed's and those of what the image keeps; the records'.
        if (image.handseed > 0) used.insert(image.handseed - 1);
        forEachKeptRecord(image.kept, [&used](const ZcDbKeptRecord& kept) {
          for (std::uint64_t h : recordHandles(kept)) used.insert(h);
        });
        last = *used.rbegin();
        for (const ObjectRecord& o : image.objects) last = std::max(last, o.handle);
      }
      const std::wstring name = decodeDxfText(keptValue(record, 2));
      const std::wstring folded = foldedCase(name);
      // The handle the file gives its block elsewhere (the binary format's
      // block of its name, else its layout's reference) where nothing else
      // has it, else one past them all.
      std::uint64_t now = 0;
      for (const ObjectRecord& o : image.objects)
        if (o.kind == ObjectRecord::Kind::kBlock && o.handle != handle && foldedCase(o.name) == folded) now = o.handle;
      if (now == 0) now = handleItsLayoutNames(image.kept, record);
      const auto taken = [&](std::uint64_t h) {
        return used.count(h) || std::any_of(image.objects.begin(), image.objects.end(), [&](const ObjectRecord& o) {
                 return o.handle == h && (o.kind != ObjectRecord::Kind::kBlock || foldedCase(o.name) != folded);
               });
      };
      if (now == 0 || now >= ZcDbDatabase::kMaxHandseed || taken(now)) {
        if (last + 1 >= ZcDbDatabase::kMaxHandseed) break;  // none is left: keptDataSound refuses it
        now = ++last;
      }
      used.insert(now);
      image.notes.push_back(L"block record " + name + L" had the handle of block record " +
                            decodeDxfText(keptValue(*had->second, 2)) + L", " + hexTextW(handle) +
                            L": it has a new one, " + hexTextW(now));
      for (ZcDbKeptGroup& group : record)
        if (group.code == 5) {
          group.value = hexText(now);
          break;
        }
      moved.push_back({folded, handle, now});
      if (now < ZcDbDatabase::kMaxHandseed) image.handseed = std::max(image.handseed, now + 1);
    }
  }
  return moved;
}

namespace {

// Walks the groups of a file section by section; every failure names the
// line it met.
class DxfDrawingReader {
 public:
  DxfDrawingReader(const std::vector<DxfGroup>& groups, DrawingImage& image, std::wstring& error)
      : g_(groups), image_(image), error_(error) {}

  bool read() {
    if (g_.empty()) return fail(L"it is empty");
    bool ended = false;
    std::string_view after;  // the last section read
    while (pos_ < g_.size()) {
      const DxfGroup& group = g_[pos_];
      if (group.code == kDxfComment) {
        ++pos_;
        continue;
      }
      if (group.code != 0) return failAt(group, L"a section was expected");
      if (group.value == "EOF") {
        ended = true;
        ++pos_;
        break;
      }
      if (group.value != "SECTION") return failAt(group, L"a section was expected");
      ++pos_;
      if (pos_ >= g_.size() || g_[pos_].code != 2) return truncatedOr(L"a section without its name");
      const std::string_view name = g_[pos_++].value;
      bool ok = false;
      if (name == "HEADER") ok = header();
      else if (name == "CLASSES") ok = classes();
      else if (name == "TABLES") ok = tables();
      else if (name == "BLOCKS") ok = blocks();
      else if (name == "ENTITIES") ok = entitySection();
      else if (name == "OBJECTS") ok = objects();
      else ok = unreadSection(after);
      if (!ok) return false;
      if (isReadDxfSection(name)) after = name;
    }
    if (!ended) return fail(L"it ends before its end marker (EOF): it is truncated");
    sharedBlockRecordsApart();
    // What it keeps is held to the rules the binary reader holds it to.
    if (std::wstring why; !keptDataSound(image_.kept, why))
      return fail(L"it is damaged (" + (why.empty() ? L"a record out of its shape" : why) + L")");
    resolveGroups();
    resolveHandseed();
    // Other readers take an owner's attributes or vertices in a run (which
    // earlier releases did not always write).
    return mendEntityRuns(image_, error_);
  }

 private:
  bool fail(const std::wstring& message) {
    error_ = message;
    return false;
  }

  // A block record under the handle of one before it takes a new one, and
  // so do the block and the entities that were its.
  void sharedBlockRecordsApart() {
    if (shared_.empty()) return;
    for (const MovedBlockRecord& moved : newHandlesForSharedBlockRecords(image_))
      for (const SharedHandle& shared : shared_) {
        if (shared.handle != moved.was || shared.name != moved.name) continue;
        image_.objects[shared.record].handle = moved.now;
        for (std::size_t entity : shared.entities) image_.objects[entity].owner = moved.now;
      }
  }

  // The block record under a handle one before it had, of this name.
  std::size_t sharedRecord(std::uint64_t handle, std::wstring_view name) const {
    const std::wstring folded = foldedCase(name);
    for (std::size_t i = 0; i < shared_.size(); ++i)
      if (shared_[i].handle == handle && shared_[i].name == folded) return i;
    return kNoShared;
  }

  bool failAt(const DxfGroup& group, const std::wstring& message) {
    return fail(L"line " + std::to_wstring(group.line) + L": " + message);
  }
  bool truncatedOr(const std::wstring& message) {
    if (pos_ >= g_.size()) return fail(L"it ends inside a section: it is truncated");
    return failAt(g_[pos_], message);
  }
  // By the whole value: a name holding a NUL is not the name before it.
  bool atZero(std::string_view value) const {
    return pos_ < g_.size() && g_[pos_].code == 0 && g_[pos_].value == value;
  }

  // The groups of one record: from a 0 group up to the next.
  std::span<const DxfGroup> record() {
    const std::size_t first = pos_++;
    while (pos_ < g_.size() && g_[pos_].code != 0) ++pos_;
    return {g_.data() + first, pos_ - first};
  }

  bool handleOf(const DxfGroup& group, std::uint64_t& handle) {
    const auto h = parseHex(trimmed(group.value));
    if (!h) return failAt(group, L"\"" + wide(group.value) + L"\" is not a handle");
    handle = *h;
    return true;
  }

  bool endOfSection() {
    if (pos_ >= g_.size()) return fail(L"it ends inside a section: it is truncated");
    ++pos_;  // ENDSEC
    return true;
  }

  // Kept as it is, from its start (its 0 and 2 groups, just read).
  bool unreadSection(std::string_view after) {
    const std::size_t start = pos_ - 2;
    while (pos_ < g_.size() && !atZero("ENDSEC")) ++pos_;
    if (pos_ >= g_.size()) return endOfSection();
    image_.kept.sections.push_back({std::string(after), keptRecord({g_.data() + start, pos_ - start})});
    // Its records' handles stay theirs: the handle seed passes them.
    for (std::uint64_t handle : recordHandles(image_.kept.sections.back().groups)) fileOnly_.push_back(handle);
    const std::string_view name = g_[start + 1].value;
    if (name != kDxfPreviewSection)
      image_.notes.push_back(L"section " + decodeDxfText(name) +
                             L" is not one this host reads: it is kept unread and saved back as it was");
    return endOfSection();
  }

  bool header() {
    std::optional<long long> currentRgb;
    while (pos_ < g_.size() && !atZero("ENDSEC")) {
      const DxfGroup& group = g_[pos_++];
      image_.kept.header.push_back(item(group));
      if (group.code != 9) continue;
      if (pos_ >= g_.size()) break;
      const DxfGroup& value = g_[pos_];
      if (group.value == "$CLAYER" && value.code == 8) {
        image_.currentLayer = decodeDxfText(value.value);
      } else if (group.value == "$CECOLOR" && value.code == 62) {
        if (!currentColor()) return false;
      } else if (group.value == kCurrentRgbVariable && value.code == 420) {
        currentRgb = parseInteger(value.value, 0, 0xFFFFFF);
        if (!currentRgb) return failAt(value, L"not a colour");
      } else if (group.value == "$HANDSEED" && value.code == 5) {
        // It counts the file's own objects too (tables, block ends): at
        // least one past every handle the drawing gave out.
        if (!handleOf(value, image_.handseed)) return false;
      }
    }
    // A header without its end takes in the records up to the next end of
    // a section, which go back in it: their handles stay theirs.
    for (std::uint64_t handle : recordHandles(image_.kept.header)) fileOnly_.push_back(handle);
    if (currentRgb) {
      ZcCmColor color;
      color.setRGB(static_cast<std::uint8_t>(*currentRgb >> 16), static_cast<std::uint8_t>(*currentRgb >> 8),
                   static_cast<std::uint8_t>(*currentRgb));
      image_.currentColor = color;
    }
    return endOfSection();
  }

  // $CECOLOR: 62 the index (256 by layer, 0 by block, 257 none).
  bool currentColor() {
    const DxfGroup& group = g_[pos_];
    const auto index = parseInteger(group.value, 0, 257);
    if (!index) return failAt(group, L"not a current colour");
    ZcCmColor color;
    if (*index == ZcCm::kColorIndexByLayer) color.setColorMethod(ZcCm::kByLayer);
    else if (*index == ZcCm::kColorIndexByBlock) color.setColorMethod(ZcCm::kByBlock);
    else if (*index == kColorIndexNone) color.setColorMethod(ZcCm::kNone);
    else color.setColorIndex(static_cast<std::uint16_t>(*index));
    image_.currentColor = color;
    return true;
  }

  bool classes() {
    while (pos_ < g_.size() && !atZero("ENDSEC")) {
      if (!atZero("CLASS")) return failAt(g_[pos_], L"a class record was expected");
      ClassRecord c;
      const std::span<const DxfGroup> items = record();
      const DxfGroup& start = items.front();
      bool dxfNamed = false, named = false;
      std::set<int> stated;
      for (const DxfGroup& group : items) {
        // A class is found by its names: one of each, or a reader could
        // take it for another class than the one written back.
        if ((group.code == 1 && std::exchange(dxfNamed, true)) || (group.code == 2 && std::exchange(named, true)))
          return failAt(group, L"a class record with two names of one kind");
        // Of a field given twice, the first is the class's, as SAVE writes
        // the drawing's in its place and the others as they were.
        if (!stated.insert(group.code).second) continue;
        switch (group.code) {
          case 1: c.dxfName = decodeDxfText(group.value); break;
          case 2: c.name = decodeDxfText(group.value); break;
          case 3: c.appName = decodeDxfText(group.value); break;
          case 90: c.proxyFlags = static_cast<int>(parseInteger(group.value, -2147483648LL, 4294967295LL).value_or(0)); break;
          case 281: c.isEntity = parseInteger(group.value, -32768, 32767).value_or(1) != 0; break;
          default: break;
        }
      }
      // An entity finds its class by its DXF name: two would make it
      // another class's when written back.
      if (const ClassRecord* seen = image_.classWithDxfName(c.dxfName))
        return failAt(start, L"classes " + seen->name + L" and " + c.name + L" share the DXF name " + c.dxfName);
      image_.classes.push_back(std::move(c));
      image_.kept.classes.push_back(keptRecord(items));
    }
    return endOfSection();
  }

  bool tables() {
    while (pos_ < g_.size() && !atZero("ENDSEC")) {
      if (!atZero("TABLE")) return failAt(g_[pos_], L"a table was expected");
      std::string type;
      const std::span<const DxfGroup> table = record();
      // Its name is its first name group, as the writer reads it back.
      for (const DxfGroup& group : table)
        if (group.code == 2) {
          type = group.value;
          break;
        }
      if (const std::wstring fault = tableNameFault(type); !fault.empty()) return failAt(table.front(), fault);
      if (!noteFileOnly(table)) return false;
      ZcDbKeptData::Table& kept = image_.kept.tables.emplace_back();
      kept.head = keptRecord(table);
      while (pos_ < g_.size() && !atZero("ENDTAB")) {
        if (!atZero(type)) return failAt(g_[pos_], L"a " + wide(type) + L" record was expected");
        const std::span<const DxfGroup> items = record();
        kept.records.push_back(keptRecord(items));
        if (type == "LAYER" && !layer(items)) return false;
        if (type == "BLOCK_RECORD" && !blockRecord(items)) return false;
        if (type != "LAYER" && type != "BLOCK_RECORD" && !noteFileOnly(items)) return false;
      }
      if (pos_ >= g_.size()) return fail(L"it ends inside a table: it is truncated");
      ++pos_;  // ENDTAB
    }
    return endOfSection();
  }

  bool layer(std::span<const DxfGroup> items) {
    ObjectRecord o;
    o.kind = ObjectRecord::Kind::kLayer;
    o.color.setColorIndex(ZcCm::kColorIndexWhite);
    const DxfGroup* names = nullptr;  // after the colour, which clears them
    if (!recordHandle(items, o.handle)) return false;
    for (const DxfGroup& group : items) {
      switch (group.code) {
        case 2:
          o.name = decodeDxfText(group.value);
          break;
        case 62: {
          const auto index = layerColorIndexOf(group.value);
          if (!index) return failAt(group, L"not a layer colour");
          o.color.setColorIndex(static_cast<std::uint16_t>(*index < 0 ? -*index : *index));
          break;
        }
        case 420: {
          const auto rgb = parseInteger(group.value, 0, 0xFFFFFF);
          if (!rgb) return failAt(group, L"not a colour");
          o.color.setRGB(static_cast<std::uint8_t>(*rgb >> 16), static_cast<std::uint8_t>(*rgb >> 8),
                         static_cast<std::uint8_t>(*rgb));
          break;
        }
        case 430:
          names = &group;
          break;
        default:
          break;
      }
    }
    if (names && o.color.setNamesFromDxfText(decodeDxfText(names->value).c_str()) != Zcad::eOk)
      return failAt(*names, L"not a colour name");
    image_.objects.push_back(std::move(o));
    return true;
  }

  // The block record a block or an entity names by `handle`: the one of
  // that handle, else the one that states it after its own.
  std::uint64_t blockRecordOf(std::uint64_t handle) const {
    if (laterHandles_.empty() || blockHandles_.count(handle)) return handle;
    const auto found = laterHandles_.find(handle);
    return found != laterHandles_.end() ? found->second : handle;
  }

  // A table record's handle: its first, as RecordHandleRule takes it
  // (every one of them a handle).
  bool recordHandle(std::span<const DxfGroup> items, std::uint64_t& handle) {
    RecordHandleRule rule;
    for (const DxfGroup& group : items) {
      std::uint64_t another = 0;
      if (group.code == 5 && !handleOf(group, another)) return false;
      if (const auto h = rule.next(group.code, group.value)) handle = *h;
    }
    return true;
  }

  bool blockRecord(std::span<const DxfGroup> items) {
    ObjectRecord o;
    o.kind = ObjectRecord::Kind::kBlock;
    if (!recordHandle(items, o.handle)) return false;
    std::vector<std::uint64_t> others;  // its later handle groups
    for (const DxfGroup& group : items) {
      if (group.code == 2) o.name = decodeDxfText(group.value);
      if (group.code != 5) continue;
      if (const std::uint64_t h = parseHex(trimmed(group.value)).value_or(0);
          h != 0 && h != o.handle && std::find(others.begin(), others.end(), h) == others.end())
        others.push_back(h);
    }
    // What names a later one (its block, their entities) names the record,
    // where no record has that handle.
    if (!others.empty()) {
      std::wstring listed;
      for (std::uint64_t h : others) {
        laterHandles_.try_emplace(h, o.handle);
        listed += L", " + hexTextW(h);
      }
      image_.notes.push_back(L"block record " + o.name + L" states more than one handle (" + hexTextW(o.handle) +
                             listed + L"): it has the first, and what names another names it, where no other "
                             L"block record has that one");
    }
    blockRecords_[foldedCase(o.name)] = o.handle;
    if (!blockHandles_.insert(o.handle).second && o.handle != 0)
      shared_.push_back({o.handle, foldedCase(o.name), image_.objects.size(), {}});
    image_.objects.push_back(std::move(o));
    return true;
  }

  bool blocks() {
    while (pos_ < g_.size() && !atZero("ENDSEC")) {
      if (!atZero("BLOCK")) return failAt(g_[pos_], L"a block was expected");
      const std::span<const DxfGroup> begin = record();
      if (!noteFileOnly(begin)) return false;
      ZcDbKeptData::Block kept{keptRecord(begin), {}};
      std::uint64_t owner = 0;
      std::wstring name;
      for (const DxfGroup& group : begin) {
        if (group.code == 330 && !handleOf(group, owner)) return false;
        if (group.code == 2) name = decodeDxfText(group.value);
      }
      owner = blockRecordOf(owner);
      if (owner == 0) {
        const auto found = blockRecords_.find(foldedCase(name));
        if (found != blockRecords_.end()) owner = found->second;
      }
      // Its entities would land in model space and the block be lost.
      if (owner == 0)
        return failAt(begin.front(), L"block \"" + name +
                                         L"\" has no block record (blocks of DXF R12 and older are not read)");
      // The block of a record under another's handle is its own.
      sharedBlock_ = shared_.empty() ? kNoShared : sharedRecord(owner, name);
      // A drawing holds one block of a record: a second definition's
      // entities join the first's, and its own BLOCK and ENDBLK go.
      if (sharedBlock_ == kNoShared && !definedBlocks_.insert(owner).second)
        image_.notes.push_back(L"block \"" + name +
                               L"\" is defined twice: the entities of both are kept in one block, under the first's"
                               L" BLOCK and ENDBLK");
      while (pos_ < g_.size() && !atZero("ENDBLK") && !atZero("ENDSEC")) {
        if (!entity(owner)) return false;
      }
      sharedBlock_ = kNoShared;
      if (!atZero("ENDBLK")) return truncatedOr(L"a block without its end");
      const std::span<const DxfGroup> end = record();
      if (!noteFileOnly(end)) return false;
      kept.end = keptRecord(end);
      image_.kept.blocks.push_back(std::move(kept));
    }
    return endOfSection();
  }

  bool entitySection() {
    while (pos_ < g_.size() && !atZero("ENDSEC"))
      if (!entity(0)) return false;
    return endOfSection();
  }

  // The head of an entity's or a group's record, before its data: its
  // handle, its owner (the first 330 group) and its application groups
  // (102, which pair), into control_. The index of its first data group; 0
  // with the error set.
  std::size_t recordHead(std::span<const DxfGroup> items, std::uint64_t& handle, std::uint64_t& owner) {
    control_.clear();
    bool ownerSeen = false;
    int depth = 0;
    std::size_t i = 1;
    for (; i < items.size(); ++i) {
      const DxfGroup& group = items[i];
      if (group.code == kApplicationGroup) {
        if (!group.value.empty() && group.value.front() == '{') {
          ++depth;
        } else if (depth == 0) {
          failAt(group, L"a 102 group that closes none");
          return 0;
        } else {
          --depth;
        }
        control_.push_back(group);
      } else if (depth > 0) {
        control_.push_back(group);
      } else if (group.code == 5) {
        if (!handleOf(group, handle)) return 0;
      } else if (group.code == 330 && !ownerSeen) {
        if (!handleOf(group, owner)) return 0;
        ownerSeen = true;
      } else {
        break;
      }
    }
    if (depth > 0) {
      failAt(items.front(), L"a 102 group that does not close");
      return 0;
    }
    return i;
  }

  // One entity: its handle and its block before its data go to the host;
  // the rest is the entity's data (from the first subclass marker on; in a
  // file without markers, from the first other group on), after its
  // application groups (102, before its data), which pair.
  bool entity(std::uint64_t blockOwner) {
    stopIfEnding();
    const DxfGroup& start = g_[pos_];
    ObjectRecord o;
    o.kind = ObjectRecord::Kind::kEntity;
    o.dxfName = decodeDxfText(start.value);
    if (o.dxfName.empty()) return failAt(start, L"an entity without its type");
    const std::span<const DxfGroup> items = record();
    bool inEntityPart = false, paperSpace = false, dwgData = false;
    std::string& graphicsHex = graphicsHex_;
    std::string dwgHex;
    graphicsHex.clear();
    data_.clear();
    std::optional<long long> graphicsSize, dwgSize;
    const std::size_t dataStart = recordHead(items, o.handle, o.owner);
    if (dataStart == 0) return false;
    for (std::size_t i = dataStart; i < items.size(); ++i) {
      const DxfGroup& group = items[i];
      if (group.code == 100) {
        inEntityPart = group.value == "AcDbEntity";
        dwgData = group.value.size() == std::wcslen(kDwgDataSubclass) &&
                  std::equal(group.value.begin(), group.value.end(), kDwgDataSubclass);
        if (dwgData) continue;
      }
      if (dwgData) {
        if (group.code == 310) dwgHex += group.value;
        if (group.code == 90) dwgSize = parseInteger(group.value, 0, 0xFFFFFFFFLL);
        continue;
      }
      if (inEntityPart) {
        if (group.code == 67) {
          paperSpace = parseInteger(group.value, -32768, 32767).value_or(0) == 1;
          continue;
        }
        if (group.code == 92) {
          graphicsSize = parseInteger(group.value, 0, 0xFFFFFFFFLL);
          continue;
        }
        if (group.code == 310) {
          graphicsHex += group.value;
          continue;
        }
      }
      data_.push_back(group);
    }
    bool ok = true;
    if (!graphicsHex.empty()) o.proxyGraphics = hexToBytes(graphicsHex, image_.pages, ok);
    if (!ok || (graphicsSize && static_cast<std::size_t>(*graphicsSize) != o.proxyGraphics.size()))
      return failAt(start, L"the proxy graphics of entity " + hexTextW(o.handle) + L" are damaged");
    if (dwgData || !dwgHex.empty()) {
      o.data.dwgInImage = hexToBytes(dwgHex, image_.pages, ok);
      if (!ok || !dwgSize || static_cast<std::size_t>(*dwgSize) != o.data.dwgInImage.size())
        return failAt(start, L"the data of entity " + hexTextW(o.handle) + L" is damaged");
      o.data.kind = Payload::Kind::kDwg;
    } else {
      o.data.kind = Payload::Kind::kDxf;
      // An extension dictionary and reactors go back with the data.
      if (!control_.empty()) data_.insert(data_.begin(), control_.begin(), control_.end());
      o.data.dxfInImage = inPages(data_);
    }
    if (const ClassRecord* c = image_.classWithDxfName(o.dxfName)) o.className = c->name;
    // An entity owned by another (an attribute by its block reference)
    // lies in that one's block.
    o.owner = blockRecordOf(o.owner);
    if (o.owner != 0 && !blockHandles_.empty() && !blockHandles_.count(o.owner)) {
      o.entityOwner = o.owner;
      o.owner = 0;
    }
    if (o.owner == 0) o.owner = blockOwner;
    if (o.owner == 0) {
      const auto found = blockRecords_.find(foldedCase(paperSpace ? L"*Paper_Space" : L"*Model_Space"));
      if (found != blockRecords_.end()) o.owner = found->second;
    }
    // Of two block records under its owner's handle, the one whose block it
    // stands in, else the space its paper-space flag names.
    if (!shared_.empty() && o.entityOwner == 0) {
      std::size_t shared = sharedBlock_;
      if (shared == kNoShared || shared_[shared].handle != o.owner)
        shared = blockOwner == 0 ? sharedRecord(o.owner, paperSpace ? L"*Paper_Space" : L"*Model_Space") : kNoShared;
      if (shared != kNoShared) shared_[shared].entities.push_back(image_.objects.size());
    }
    image_.kept.entityOrder.push_back(o.handle);
    image_.objects.push_back(std::move(o));
    return true;
  }

  // Groups and their values copied into the image's pages: the file's text
  // and groups go before the drawing is built.
  std::span<const DxfGroup> inPages(const std::vector<DxfGroup>& groups) {
    std::size_t textSize = 0;
    for (const DxfGroup& group : groups) textSize += group.value.size();
    const std::span<DxfGroup> copied = image_.pages.take<DxfGroup>(groups.size());
    const std::span<char> text = image_.pages.take<char>(textSize);
    std::size_t at = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const std::string_view value = groups[i].value;
      if (!value.empty()) std::memcpy(text.data() + at, value.data(), value.size());
      copied[i] = {groups[i].code, std::string_view(text.data() + at, value.size()), groups[i].line};
      at += value.size();
    }
    return copied;
  }

  bool objects() {
    while (pos_ < g_.size() && !atZero("ENDSEC")) {
      const DxfGroup& start = g_[pos_];
      if (start.code != 0) return failAt(start, L"an object was expected");
      const std::string_view type = start.value;
      const std::span<const DxfGroup> items = record();
      if (type == "GROUP") {
        if (!group(items)) return false;
        continue;
      }
      std::uint64_t handle = 0, owner = 0;
      bool handleSeen = false, ownerSeen = false;
      for (const DxfGroup& group : items) {
        // Its handle is its first, as the writer and the builder take it.
        std::uint64_t another = 0;
        if (group.code == 5 && !handleOf(group, handleSeen ? another : handle)) return false;
        handleSeen = handleSeen || group.code == 5;
        if (group.code == 330 && !ownerSeen) {
          if (!handleOf(group, owner)) return false;
          ownerSeen = true;
        }
      }
      image_.kept.objects.push_back(keptRecord(items));
      // Its handle stays its own (a record the section took in of another
      // may have a 105 in its place).
      for (std::uint64_t kept : recordHandles(image_.kept.objects.back())) fileOnly_.push_back(kept);
      if (type == "DICTIONARY") {
        Dictionary d{handle, owner, {}};
        std::wstring key;
        for (const DxfGroup& group : items) {
          if (group.code == 3) key = decodeDxfText(group.value);
          if (group.code == 350 || group.code == 360) {
            std::uint64_t value = 0;
            if (!handleOf(group, value)) return false;
            d.entries.push_back({key, value});
          }
        }
        dictionaries_.push_back(std::move(d));
      }
    }
    return endOfSection();
  }

  // A group: its description and members; what else its record holds goes
  // with it (groupDataFault says how).
  bool group(std::span<const DxfGroup> items) {
    ObjectRecord o;
    o.kind = ObjectRecord::Kind::kGroup;
    std::uint64_t owner = 0;
    const std::size_t dataStart = recordHead(items, o.handle, owner);
    if (dataStart == 0) return false;
    std::vector<DxfItem>& kept = o.data.dxf;
    for (const DxfGroup& group : control_) kept.push_back(item(group));
    std::vector<DxfItem> extendedData;
    bool marked = false, described = false;
    for (const DxfGroup& group : items.subspan(dataStart)) {
      if (group.code >= kExtendedDataStart) {
        extendedData.push_back(item(group));
      } else if (group.code == kGroupMember) {
        std::uint64_t member = 0;
        if (!handleOf(group, member)) return false;
        o.members.push_back(member);
      } else if (group.code == kSubclassMarker && group.value == kGroupSubclass && !marked) {
        marked = true;
      } else if (group.code == kGroupDescription && !described) {
        o.description = decodeDxfText(group.value);
        described = true;
      } else {
        kept.push_back(item(group));
      }
    }
    kept.insert(kept.end(), extendedData.begin(), extendedData.end());
    if (!kept.empty()) o.data.kind = Payload::Kind::kDxf;
    image_.objects.push_back(std::move(o));
    return true;
  }

  // The handle of a record that only the file has (a table, a block's
  // begin and end, a dictionary, a layout), noted when it states one.
  bool noteFileOnly(std::span<const DxfGroup> items) {
    for (const DxfGroup& group : items) {
      if (group.code != 5 && group.code != 105) continue;
      std::uint64_t handle = 0;
      if (!handleOf(group, handle)) return false;
      fileOnly_.push_back(handle);
      break;
    }
    return true;
  }

  // The drawing's handle seed: $HANDSEED, past every handle of the file's
  // own records too, which the drawing keeps with their handles.
  void resolveHandseed() {
    std::uint64_t last = 0;
    for (std::uint64_t h : fileOnly_) last = std::max(last, h);
    if (last < ZcDbDatabase::kMaxHandseed) image_.handseed = std::max(image_.handseed, last + 1);
  }

  static DxfItem item(const DxfGroup& group) { return {group.code, std::string(group.value)}; }
  static ZcDbKeptRecord keptRecord(std::span<const DxfGroup> groups) {
    ZcDbKeptRecord record;
    record.reserve(groups.size());
    for (const DxfGroup& group : groups) record.push_back(item(group));
    return record;
  }

  // A group's key is its entry in the group dictionary ("ACAD_GROUP" of
  // the root dictionary).
  void resolveGroups() {
    std::uint64_t groupDictionary = 0;
    for (const Dictionary& d : dictionaries_) {
      if (d.owner != 0) continue;
      for (const auto& [key, value] : d.entries)
        if (key == L"ACAD_GROUP") groupDictionary = value;
      break;
    }
    const auto other = groupDictionary ? recordOtherThanDictionary(image_.kept, groupDictionary,
                                                                   [this](std::uint64_t h) { return imageRecord(h); })
                                       : std::nullopt;
    if (other)
      image_.notes.push_back(L"the root dictionary's ACAD_GROUP entry names record " + hexTextW(groupDictionary) +
                             L" (" + *other +
                             L"), which is no dictionary: it is kept, and the groups are saved in a dictionary of "
                             L"their own");
    for (const Dictionary& d : dictionaries_) {
      if (d.handle != groupDictionary) continue;
      for (ObjectRecord& o : image_.objects) {
        if (o.kind != ObjectRecord::Kind::kGroup) continue;
        for (const auto& [key, value] : d.entries)
          if (value == o.handle) o.name = key;
      }
    }
    // Flags a group's record states as SAVE writes those of a group that
    // states none are no more than the drawing's group: a drawing saved as
    // DXF and read again is the drawing it was.
    for (ObjectRecord& o : image_.objects) {
      if (o.kind != ObjectRecord::Kind::kGroup || o.data.kind != Payload::Kind::kDxf) continue;
      std::vector<DxfItem>& kept = o.data.dxf;
      const std::size_t lead = leadingApplicationGroups(kept);
      const std::string unnamed = !o.name.empty() && o.name.front() == L'*' ? "1" : "0";
      if (kept.size() < lead + 2 || kept[lead] != DxfItem{kGroupUnnamedFlag, unnamed} ||
          kept[lead + 1] != DxfItem{kGroupSelectableFlag, "1"} ||
          std::any_of(kept.begin() + static_cast<std::ptrdiff_t>(lead) + 2, kept.end(), [](const DxfItem& item) {
            return item.code == kGroupUnnamedFlag || item.code == kGroupSelectableFlag;
          }))
        continue;
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(lead), kept.begin() + static_cast<std::ptrdiff_t>(lead) + 2);
      if (kept.empty()) o.data.kind = Payload::Kind::kNone;
    }
  }

  // The type of the image's own record under `handle`, empty for none.
  std::optional<std::wstring> imageRecord(std::uint64_t handle) const {
    for (const ObjectRecord& o : image_.objects) {
      if (o.handle != handle) continue;
      switch (o.kind) {
        case ObjectRecord::Kind::kLayer: return L"LAYER";
        case ObjectRecord::Kind::kBlock: return L"BLOCK_RECORD";
        case ObjectRecord::Kind::kGroup: return L"GROUP";
        case ObjectRecord::Kind::kEntity: return o.dxfName;
      }
    }
    return std::nullopt;
  }

  struct Dictionary {
    std::uint64_t handle;
    std::uint64_t owner;
    std::vector<std::pair<std::wstring, std::uint64_t>> entries;
  };

  const std::vector<DxfGroup>& g_;
  DrawingImage& image_;
  std::wstring& error_;
  std::size_t pos_ = 0;
  std::map<std::wstring, std::uint64_t> blockRecords_;
  std::set<std::uint64_t> blockHandles_;
  std::unordered_map<std::uint64_t, std::uint64_t> laterHandles_;  // a block record's later handle groups: its own
  // Block records under the handle of one before them, with the records
  // that are theirs: their own and their entities'.
  struct SharedHandle {
    std::uint64_t handle = 0;
    std::wstring name;  // folded
    std::size_t record = 0;
    std::vector<std::size_t> entities;
  };
  static constexpr std::size_t kNoShared = static_cast<std::size_t>(-1);
  std::vector<SharedHandle> shared_;
  std::size_t sharedBlock_ = kNoShared;  // the one whose block is being read
  // The block records whose BLOCK has come, in either BLOCKS section.
  std::unordered_set<std::uint64_t> definedBlocks_;
  std::vector<Dictionary> dictionaries_;
  std::vector<std::uint64_t> fileOnly_;
  // An entity's groups and graphics on their way to the pages, reused.
  std::vector<DxfGroup> data_, control_;
  std::string graphicsHex_;
};

}  // namespace

bool readDxfDrawing(std::string_view text, DrawingImage& image, std::wstring& error) {
  std::vector<DxfGroup> groups;
  bool plainText = false;
  if (!readDxfGroups(text, groups, error, &plainText)) {
    error = L"it is damaged (" + error + L")";
    return false;
  }
  // Held until the image has copied what it keeps of them.
  std::deque<std::string> decoded;
  std::wstring textError;
  const std::wstring textNote = plainText ? std::wstring() : decodeDxfFileText(groups, decoded, &textError);
  if (!textError.empty()) {
    error = L"it is damaged (" + textError + L")";
    return false;
  }
  DrawingImage read;
  if (!textNote.empty()) read.notes.push_back(textNote);
  // What the image copies of the file is less than its text and groups:
  // one mapping, one record of each object at most.
  std::size_t decodedSize = 0;
  for (const std::string& value : decoded) decodedSize += value.size();
  read.pages.reserve(text.size() + decodedSize + groups.size() * sizeof(DxfGroup));
  read.objects.reserve(static_cast<std::size_t>(
      std::count_if(groups.begin(), groups.end(), [](const DxfGroup& group) { return group.code == 0; })));
  DxfDrawingReader reader(groups, read, error);
  if (!reader.read()) return false;
  image = std::move(read);
  return true;
}

}  // namespace host
