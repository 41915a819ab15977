#include "BinaryFormat.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "Bytes.h"
#include "Drawing.h"
#include "DrawingBuilder.h"
#include "DxfFormat.h"
#include "DxfText.h"
#include "EndingSignals.h"
#include "EntityRun.h"
#include "ProxyEntity.h"
#include "ProxyGraphics.h"
#include "Text.h"
#include "zc/filer.h"

namespace host {

namespace {

constexpr std::size_t kChecksumSize = 4;
// The least an object record takes (kind and handle).
constexpr std::size_t kSmallestObject = 9;
constexpr std::size_t kSmallestClass = 29;
// An entity's record: kind, handle, owner, three texts, data kind and two
// blobs, all empty.
constexpr std::size_t kSmallestEntity = 1 + 8 + 8 + 3 * 4 + 1 + 2 * 4;

void writeColor(ByteWriter& w, const ZcCmColor& color) {
  w.u32(color.color());
  w.text(utf8(color.colorName()));
  w.text(utf8(color.bookName()));
}

std::wstring describe(const ZcDbEntity& entity) {
  const ZcRxClass* cls = entity.isA();
  return L"entity " + hexTextW(entity.handle().value()) + L" (" + (cls ? cls->name() : L"?") + L")";
}

// A class's names as a record states them, converted once a writing.
struct ClassNames {
  std::string name, dxfName;
};
const ClassNames& namesOf(const ZcRxClass& cls, std::unordered_map<const ZcRxClass*, ClassNames>& known) {
  auto it = known.find(&cls);
  if (it == known.end()) it = known.emplace(&cls, ClassNames{utf8(cls.name()), utf8(cls.dxfName())}).first;
  return it->second;
}

// Passes the bytes on, with the running checksum of all it passed.
class ChecksummingSink final : public ByteSink {
 public:
  explicit ChecksummingSink(ByteSink& next) : next_(next) {}
  bool take(const void* data, std::size_t size, std::wstring& error) override {
    crc_ = zcCrc32(static_cast<const std::uint8_t*>(data), size, crc_);
    return next_.take(data, size, error);
  }
  std::uint32_t crc() const { return crc_; }

 private:
  ByteSink& next_;
  std::uint32_t crc_ = 0;
};

// Kept data: a record is a group count (uint32) and each group's code
// (int16) and value (string).
constexpr std::size_t kSmallestGroup = 2 + 4;

void writeRecord(ByteWriter& w, const ZcDbKeptRecord& record) {
  w.u32(static_cast<std::uint32_t>(record.size()));
  for (const ZcDbKeptGroup& group : record) {
    w.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(group.code)));
    w.text(group.value);
  }
}

ZcDbKeptRecord readRecord(ByteReader& r) {
  ZcDbKeptRecord record;
  const std::uint32_t n = r.count(kSmallestGroup);
  record.reserve(n);
  for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
    const auto code = static_cast<std::int16_t>(r.u16());
    record.push_back({code, r.text()});
  }
  return record;
}

// What `stated` states of the drawing itself (its header, its classes and
// its entities' order, as its DXF gives them) and the rest of `kept`.
void writeKept(ByteWriter& w, const ZcDbKeptData& kept, const ZcDbKeptData& stated, std::uint16_t version) {
  writeRecord(w, stated.header);
  w.u32(static_cast<std::uint32_t>(stated.classes.size()));
  for (const ZcDbKeptRecord& record : stated.classes) writeRecord(w, record);
  w.u32(static_cast<std::uint32_t>(kept.tables.size()));
  for (const ZcDbKeptData::Table& table : kept.tables) {
    writeRecord(w, table.head);
    w.u32(static_cast<std::uint32_t>(table.records.size()));
    for (const ZcDbKeptRecord& record : table.records) writeRecord(w, record);
  }
  w.u32(static_cast<std::uint32_t>(kept.blocks.size()));
  for (const ZcDbKeptData::Block& block : kept.blocks) {
    writeRecord(w, block.begin);
    writeRecord(w, block.end);
  }
  w.u32(static_cast<std::uint32_t>(kept.objects.size()));
  for (const ZcDbKeptRecord& record : kept.objects) writeRecord(w, record);
  w.u32(static_cast<std::uint32_t>(stated.entityOrder.size()));
  for (std::uint64_t handle : stated.entityOrder) w.u64(handle);
  w.u32(static_cast<std::uint32_t>(kept.extendedData.size()));
  for (const auto& [handle, record] : kept.extendedData) {
    w.u64(handle);
    writeRecord(w, record);
  }
  w.u32(static_cast<std::uint32_t>(kept.entityOwners.size()));
  for (const auto& [handle, owner] : kept.entityOwners) {
    w.u64(handle);
    w.u64(owner);
  }
  if (version < kGroupDataBinaryVersion) return;
  w.u32(static_cast<std::uint32_t>(kept.sections.size()));
  for (const ZcDbKeptData::Section& section : kept.sections) {
    w.text(section.after);
    writeRecord(w, section.groups);
  }
}

void readKept(ByteReader& r, ZcDbKeptData& kept, std::uint16_t version) {
  kept.header = readRecord(r);
  const std::uint32_t classes = r.count(4);
  for (std::uint32_t i = 0; i < classes && r.ok(); ++i) kept.classes.push_back(readRecord(r));
  const std::uint32_t tables = r.count(8);
  for (std::uint32_t i = 0; i < tables && r.ok(); ++i) {
    ZcDbKeptData::Table& table = kept.tables.emplace_back();
    table.head = readRecord(r);
    const std::uint32_t records = r.count(4);
    for (std::uint32_t k = 0; k < records && r.ok(); ++k) table.records.push_back(readRecord(r));
  }
  const std::uint32_t blocks = r.count(8);
  for (std::uint32_t i = 0; i < blocks && r.ok(); ++i) {
    ZcDbKeptRecord begin = readRecord(r);
    kept.blocks.push_back({std::move(begin), readRecord(r)});
  }
  const std::uint32_t objects = r.count(4);
  for (std::uint32_t i = 0; i < objects && r.ok(); ++i) kept.objects.push_back(readRecord(r));
  const std::uint32_t order = r.count(8);
  for (std::uint32_t i = 0; i < order && r.ok(); ++i) kept.entityOrder.push_back(r.u64());
  const std::uint32_t xdata = r.count(12);
  for (std::uint32_t i = 0; i < xdata && r.ok(); ++i) {
    const std::uint64_t handle = r.u64();
    kept.extendedData[handle] = readRecord(r);
  }
  const std::uint32_t owners = r.count(16);
  for (std::uint32_t i = 0; i < owners && r.ok(); ++i) {
    const std::uint64_t handle = r.u64();
    kept.entityOwners[handle] = r.u64();
  }
  if (version < kGroupDataBinaryVersion) return;
  const std::uint32_t sections = r.count(8);
  for (std::uint32_t i = 0; i < sections && r.ok(); ++i) {
    std::string after = r.text();
    kept.sections.push_back({std::move(after), readRecord(r)});
  }
}

// The order in which DXF has the entities: other blocks' entities, then
// model space's, then the active paper space's, each block's as the file's
// order `fileOrder` has them and the others after them. Empty where it is
// the handles' (in which a drawing makes them, and a file's order that is
// the handles' is not kept).
std::vector<std::uint64_t> entityOrderAsDxfHasIt(const std::vector<BlockInfo>& blocks,
                                                 const std::vector<std::uint64_t>& fileOrder) {
  // Model space's alone are then in the handles' order: a drawing of grids
  // is not walked for it.
  if (fileOrder.empty()) {
    bool elsewhere = false;
    for (const BlockInfo& b : blocks)
      if (!b.isModelSpace && !elsewhere)
        forEachEntity(b.id, [&elsewhere](ZcDbObjectId) {
          elsewhere = true;
          return false;
        });
    if (!elsewhere) return {};
  }
  std::unordered_map<std::uint64_t, std::size_t> rank;
  for (std::size_t i = 0; i < fileOrder.size(); ++i) rank.emplace(fileOrder[i], i);
  const auto activePaper = [](const BlockInfo& b) { return b.isPaperSpace && equalNoCase(b.name, L"*Paper_Space"); };
  std::vector<std::uint64_t> order;
  const auto add = [&](const BlockInfo& b) {
    const std::size_t first = order.size();
    forEachEntity(b.id, [&order](ZcDbObjectId id) {
      order.push_back(id.handle().value());
      return true;
    });
    const auto rankOf = [&rank](std::uint64_t h) {
      const auto found = rank.find(h);
      return found != rank.end() ? found->second : rank.size();
    };
    if (!rank.empty())
      std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
                       [&](std::uint64_t x, std::uint64_t y) { return rankOf(x) < rankOf(y); });
  };
  for (const BlockInfo& b : blocks)
    if (!b.isModelSpace && !activePaper(b)) add(b);
  for (const BlockInfo& b : blocks)
    if (b.isModelSpace) add(b);
  for (const BlockInfo& b : blocks)
    if (activePaper(b)) add(b);
  if (std::is_sorted(order.begin(), order.end())) order.clear();
  return order;
}

// The kept data and handle seed a drawing that keeps nothing has once
// saved as DXF and opened again: its structure as DXF, read back, and the
// order of its entities there.
bool structureAsDxfGivesIt(const ZcDbDatabase* db, const std::vector<ClassUse>& classes, ZcDbKeptData& kept,
                           std::uint64_t& handseed, std::wstring& error) {
  std::string text;
  StringSink sink(text);
  DrawingImage image;
  if (!writeDxfStructure(db, classes, sink, error) || !readDxfDrawing(text, image, error)) return false;
  OpenSummary summary;
  const DatabasePtr built = buildDrawing(std::move(image), summary, error, false);
  if (!built) return false;
  kept = std::move(built->keptData());
  handseed = std::max(handseed, built->handseed().value());
  kept.entityOrder = entityOrderAsDxfHasIt(blocksOf(db), db->keptData().entityOrder);
  return true;
}

}  // namespace

bool writeBinaryDrawing(const ZcDbDatabase* db, ByteSink& sink, SaveSummary& summary, std::wstring& error,
                        EntityGraphics graphics, DrawingStructure structure) {
  if (!db) {
    error = L"there is no drawing";
    return false;
  }
  // The object count comes before the records, which go out as they are
  // made: the entities that file are counted beforehand (one that does not
  // open fails the writing anyway).
  std::size_t filed = 0;
  const std::vector<ClassUse> classes = customClassesOf(db, &filed);
  if (!classesKeepTheirNames(classes, error)) return false;
  std::uint64_t handseed = db->handseed().value();
  // A drawing that keeps nothing gets the whole structure its DXF gives it.
  // One that keeps a file's gets what it states of itself there (its
  // header, its classes, its entities' order) as its DXF gives them, so
  // that it saves as the same file once opened again, also after a DXF on
  // the way; the handle seed stays its own, as a DXF passes no handle of
  // it. Its header and classes are made as records: what the DXF reader
  // gives back of them, without the text between.
  const bool keeps = !db->keptData().empty();
  ZcDbKeptData derived;
  const bool derive = structure == DrawingStructure::kAsDxfGivesIt;
  if (derive && keeps) {
    dxfHeaderAndClasses(db, classes, derived.header, derived.classes);
    derived.entityOrder = entityOrderAsDxfHasIt(blocksOf(db), db->keptData().entityOrder);
  } else if (derive && !structureAsDxfGivesIt(db, classes, derived, handseed, error)) {
    return false;
  }
  const ZcDbKeptData& kept = derive && !keeps ? derived : db->keptData();
  const ZcDbKeptData& stated = derive ? derived : kept;

  const std::vector<GroupInfo> groups = groupsOf(db);
  // The oldest version that holds the drawing, which earlier releases then
  // open: version 3 only for a group's kept data or a section kept unread.
  const bool groupData = std::any_of(groups.begin(), groups.end(), [&kept](const GroupInfo& group) {
    const auto data = kept.groups.find(group.id.handle().value());
    return data != kept.groups.end() && !data->second.empty();
  });
  const std::uint16_t version = groupData || !kept.sections.empty() ? kGroupDataBinaryVersion : kKeptDataBinaryVersion;

  ChecksummingSink out(sink);
  ByteWriter w;
  w.raw(kBinaryMagic, sizeof kBinaryMagic);
  w.u16(version);
  w.u16(0);
  w.u64(handseed);
  {
    Opened<ZcDbLayerTableRecord> clayer;
    CString name(L"0");
    if (clayer.open(db->clayer(), ZcDb::kForRead) == Zcad::eOk) clayer->getName(name);
    w.text(utf8(name.view()));
    w.u32(db->cecolor().color());
  }

  w.u32(static_cast<std::uint32_t>(classes.size()));
  for (const ClassUse& use : classes) {
    const ClassRecord& c = use.record;
    w.text(utf8(c.name));
    w.text(utf8(c.parent));
    w.text(utf8(c.dxfName));
    w.text(utf8(c.appName));
    w.i32(c.proxyFlags);
    w.i32(c.dwgVersion);
    w.i32(c.maintVersion);
    w.u8(c.isEntity ? 1 : 0);
  }

  const std::vector<LayerInfo> layers = layersOf(db);
  const std::vector<BlockInfo> blocks = blocksOf(db);
  w.u32(static_cast<std::uint32_t>(layers.size() + blocks.size() + filed + groups.size()));

  for (const LayerInfo& layer : layers) {
    w.u8(static_cast<std::uint8_t>(ObjectRecord::Kind::kLayer));
    w.u64(layer.id.handle().value());
    w.text(utf8(layer.name));
    writeColor(w, layer.color);
  }
  for (const BlockInfo& block : blocks) {
    w.u8(static_cast<std::uint8_t>(ObjectRecord::Kind::kBlock));
    w.u64(block.id.handle().value());
    w.text(utf8(block.name));
  }
  // One filer and the writer's own buffer serve every entity: a grid's
  // record costs no allocation of its own.
  ZcDbMemoryDwgFiler filer;
  std::unordered_map<const ZcRxClass*, ClassNames> names;
  for (const BlockInfo& block : blocks) {
    const bool written = forEachEntity(block.id, [&](ZcDbObjectId id) {
      stopIfEnding();
      Opened<ZcDbEntity> entity;
      const Zcad::ErrorStatus opened = entity.open(id, ZcDb::kForRead);
      if (opened != Zcad::eOk) {
        error = L"entity " + hexTextW(id.handle().value()) + L" does not open: " + zcadErrorStatusText(opened);
        return false;
      }
      const EntityFiling filing = entityFiling(*entity.get());
      if (filing == EntityFiling::kNothing) {
        ++summary.skipped;
        return true;
      }
      if (filing == EntityFiling::kPlatform) {
        error = describe(*entity.get()) + L" is one of the platform's own entities, which this host does not file";
        return false;
      }
      const HostProxyEntity* proxy = filing == EntityFiling::kProxy ? HostProxyEntity::cast(entity.get()) : nullptr;
      if (!proxy) {
        filer.clear();
        Zcad::ErrorStatus es = Zcad::eOk;
        try {
          es = entity->dwgOutFields(&filer);
        } catch (const std::bad_alloc&) {
          throw;  // memory, not the entity: the caller says so
        } catch (...) {
          es = Zcad::eInvalidInput;
        }
        if (es != Zcad::eOk || filer.filerStatus() != Zcad::eOk) {
          error = describe(*entity.get()) + L" does not file: " +
                  zcadErrorStatusText(es != Zcad::eOk ? es : filer.filerStatus());
          return false;
        }
      }
      w.u8(static_cast<std::uint8_t>(ObjectRecord::Kind::kEntity));
      w.u64(id.handle().value());
      w.u64(block.id.handle().value());
      if (proxy) {
        w.text(utf8(proxy->originalClass().name));
        w.text(utf8(proxy->dxfName()));
      } else {
        const ClassNames& own = namesOf(*entity->isA(), names);
        w.text(own.name);
        w.text(own.dxfName);
      }
      w.text(utf8(entity->layer().view()));
      if (proxy) {
        const Payload& data = proxy->data();
        w.u8(static_cast<std::uint8_t>(data.kind));
        if (data.kind == Payload::Kind::kDxf) {
          ByteWriter items;
          items.u32(static_cast<std::uint32_t>(data.dxf.size()));
          for (const DxfItem& item : data.dxf) {
            items.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(item.code)));
            items.text(item.value);
          }
          w.blob(items.bytes());
        } else {
          w.blob(data.dwg);
        }
        w.blob(proxy->graphics());
        ++summary.proxies;
      } else {
        w.u8(static_cast<std::uint8_t>(Payload::Kind::kDwg));
        w.blobAppended([&](std::vector<std::uint8_t>& bytes) { filer.toBytes(bytes); });
        w.blobAppended([&](std::vector<std::uint8_t>& bytes) {
          if (graphics == EntityGraphics::kWritten) captureProxyGraphics(*entity.get(), bytes);
        });
      }
      ++summary.entities;
      return handOver(w.bytes(), out, error);
    });
    if (!written) return false;
  }
  for (const GroupInfo& group : groups) {
    w.u8(static_cast<std::uint8_t>(ObjectRecord::Kind::kGroup));
    w.u64(group.id.handle().value());
    w.text(utf8(group.key));
    w.text(utf8(group.description));
    w.u32(static_cast<std::uint32_t>(group.members.size()));
    for (std::uint64_t member : group.members) w.u64(member);
    if (version >= kGroupDataBinaryVersion) {
      const auto data = kept.groups.find(group.id.handle().value());
      writeRecord(w, data != kept.groups.end() ? data->second : ZcDbKeptRecord());
    }
    if (!handOver(w.bytes(), out, error)) return false;
  }
  writeKept(w, kept, stated, version);
  if (!handOver(w.bytes(), out, error, true)) return false;
  w.u32(out.crc());
  return handOver(w.bytes(), sink, error, true);
}

bool readBinaryDrawing(std::span<const std::uint8_t> bytes, DrawingImage& image, std::wstring& error) {
  if (bytes.size() < sizeof kBinaryMagic || !std::equal(kBinaryMagic, kBinaryMagic + sizeof kBinaryMagic, bytes.begin())) {
    error = L"it is not a drawing of this host's binary format";
    return false;
  }
  if (bytes.size() < sizeof kBinaryMagic + 4 + kChecksumSize) {
    error = L"it is truncated";
    return false;
  }
  const std::size_t body = bytes.size() - kChecksumSize;
  ByteReader tail(bytes.data() + body, kChecksumSize);
  if (tail.u32() != zcCrc32(bytes.data(), body)) {
    error = L"it is damaged or truncated (its checksum does not match)";
    return false;
  }
  ByteReader r(bytes.data() + sizeof kBinaryMagic, body - sizeof kBinaryMagic);
  const std::uint16_t version = r.u16();
  r.u16();
  if (r.ok() && (version < kFirstBinaryVersion || version > kBinaryVersion)) {
    error = L"it is of format version " + std::to_wstring(version) + L", which this host does not read";
    return false;
  }
  DrawingImage read;
  read.handseed = r.u64();
  read.currentLayer = wide(r.text());
  ZcCmColor cecolor;
  if (cecolor.setColor(r.u32()) == Zcad::eOk) read.currentColor = cecolor;

  const std::uint32_t classCount = r.count(kSmallestClass);
  for (std::uint32_t i = 0; i < classCount && r.ok(); ++i) {
    ClassRecord c;
    c.name = wide(r.text());
    c.parent = wide(r.text());
    c.dxfName = wide(r.text());
    c.appName = wide(r.text());
    c.proxyFlags = r.i32();
    c.dwgVersion = r.i32();
    c.maintVersion = r.i32();
    c.isEntity = r.u8() != 0;
    read.classes.push_back(std::move(c));
  }
  const std::uint32_t objectCount = r.count(kSmallestObject);
  // Room for the records at once, as far as the rest can hold entities: a
  // drawing's image grown record by record would leave every outgrown block
  // in its pages, and at 100,000 grids every step takes fresh pages.
  read.objects.reserve(std::min<std::size_t>(objectCount, r.left() / kSmallestEntity));
  for (std::uint32_t i = 0; i < objectCount && r.ok(); ++i) {
    stopIfEnding();
    ObjectRecord o;
    const std::uint8_t kind = r.u8();
    o.handle = r.u64();
    switch (static_cast<ObjectRecord::Kind>(kind)) {
      case ObjectRecord::Kind::kLayer: {
        o.kind = ObjectRecord::Kind::kLayer;
        o.name = wide(r.text());
        const std::uint32_t raw = r.u32();
        const std::wstring colorName = wide(r.text()), bookName = wide(r.text());
        // A layer's colour is an index or an RGB value: by layer, by block
        // or none (or their indices, 0 and 256) mean nothing for a layer,
        // and DXF cannot state them.
        const bool readable = o.color.setColor(raw) == Zcad::eOk;
        const bool valid = o.color.colorMethod() == ZcCm::kByColorIndex
                               ? o.color.colorIndex() >= 1 && o.color.colorIndex() <= 255
                               : o.color.colorMethod() == ZcCm::kByTrueColor;
        if (r.ok() && (!readable || !valid || o.color.setNames(colorName.c_str(), bookName.c_str()) != Zcad::eOk)) {
          error = L"it is damaged (layer " + o.name + L" has no valid colour)";
          return false;
        }
        break;
      }
      case ObjectRecord::Kind::kBlock:
        o.kind = ObjectRecord::Kind::kBlock;
        o.name = wide(r.text());
        break;
      case ObjectRecord::Kind::kEntity: {
        o.kind = ObjectRecord::Kind::kEntity;
        o.owner = r.u64();
        o.className = wide(r.text());
        o.dxfName = wide(r.text());
        o.layer = wide(r.text());
        const std::uint8_t dataKind = r.u8();
        // Into the image's pages, which go back whole once the drawing is
        // built: never in the heap among the drawing's blocks.
        const std::span<const std::uint8_t> data = r.blobView();
        o.proxyGraphics = read.pages.copy(r.blobView());
        if (!r.ok()) break;
        if (dataKind == static_cast<std::uint8_t>(Payload::Kind::kDwg)) {
          o.data.kind = Payload::Kind::kDwg;
          o.data.dwgInImage = read.pages.copy(data);
        } else if (dataKind == static_cast<std::uint8_t>(Payload::Kind::kDxf)) {
          o.data.kind = Payload::Kind::kDxf;
          ByteReader items(data.data(), data.size());
          const std::uint32_t n = items.count(6);
          for (std::uint32_t k = 0; k < n && items.ok(); ++k) {
            const auto code = static_cast<std::int16_t>(items.u16());
            o.data.dxf.push_back({code, items.text()});
          }
          if (!items.atEnd()) r.fail();
          // The DXF reader never gives what DXF cannot hold as it is.
          if (const std::wstring why = r.ok() ? dxfDataFault(o.data.dxf) : L""; !why.empty()) {
            error = L"it is damaged (entity " + hexTextW(o.handle) + L" (" +
                    (o.className.empty() ? o.dxfName : o.className) + L"): " + why + L")";
            return false;
          }
        } else {
          r.fail();
        }
        break;
      }
      case ObjectRecord::Kind::kGroup: {
        o.kind = ObjectRecord::Kind::kGroup;
        o.name = wide(r.text());
        o.description = wide(r.text());
        const std::uint32_t n = r.count(8);
        for (std::uint32_t k = 0; k < n && r.ok(); ++k) o.members.push_back(r.u64());
        if (version < kGroupDataBinaryVersion) break;
        o.data.dxf = readRecord(r);
        if (!r.ok() || o.data.dxf.empty()) break;
        o.data.kind = Payload::Kind::kDxf;
        if (const std::wstring why = groupDataFault(o.data.dxf); !why.empty()) {
          error = L"it is damaged (group " + o.name + L": " + why + L")";
          return false;
        }
        break;
      }
      default:
        r.fail();
        break;
    }
    read.objects.push_back(std::move(o));
  }
  if (version >= kKeptDataBinaryVersion) {
    readKept(r, read.kept, version);
    (void)newHandlesForSharedBlockRecords(read);
    std::wstring why;
    if (r.ok() && !keptDataSound(read.kept, why)) {
      error = why.empty() ? L"it is damaged (the data it keeps for other programs does not read)"
                          : L"it is damaged (the data it keeps for other programs holds " + why + L")";
      return false;
    }
  }
  if (!r.atEnd()) {
    error = L"it is damaged (its records do not read to its end)";
    return false;
  }
  if (const std::wstring note = keptTextToUtf8(read); !note.empty()) read.notes.push_back(note);
  // A block keeps its entities in the order of their handles where the file
  // states no other: records of a block out of that order (which no release
  // wrote) keep theirs, so that the runs are put right in the order a save
  // writes them.
  if (read.kept.entityOrder.empty()) {
    std::unordered_map<std::uint64_t, std::uint64_t> lastOfBlock;
    std::uint64_t* last = nullptr;
    std::uint64_t block = 0;
    bool inHandleOrder = true;
    for (const ObjectRecord& o : read.objects) {
      if (o.kind != ObjectRecord::Kind::kEntity) continue;
      if (!last || o.owner != block) last = &lastOfBlock[block = o.owner];  // a block's entities come together
      inHandleOrder = inHandleOrder && o.handle >= *last;
      *last = o.handle;
    }
    if (!inHandleOrder)
      for (const ObjectRecord& o : read.objects)
        if (o.kind == ObjectRecord::Kind::kEntity) read.kept.entityOrder.push_back(o.handle);
  }
  // The runs of entities a DXF saved of it needs, as the DXF reader holds
  // them.
  if (!mendEntityRuns(read, error)) return false;
  image = std::move(read);
  return true;
}

}  // namespace host
