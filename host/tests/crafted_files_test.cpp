// What OPEN accepts, SAVE writes back readable: crafted files, each opened,
// saved in both formats and opened again, with the verdict expected; and
// the view of a drawing whose extent is not finite.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "Bytes.h"
#include "DrawingFiles.h"
#include "DxfText.h"
#include "HostTestSupport.h"
#include "ProxyEntity.h"
#include "ProxyGraphics.h"
#include "SvgView.h"
#include "Text.h"
#include "zc/doc.h"
#include "zc/filer.h"
#include "zc/output.h"

namespace {

using host::DrawingFormat;

// A question before replacing a file, answered No.
bool keepFile(const std::wstring&) { return false; }

// A DXF of a CLASSES section and an ENTITIES section, with a header when
// one is given.
std::string dxf(const std::string& header, const std::string& classes, const std::string& entities) {
  std::string text;
  if (!header.empty()) text += "  0\nSECTION\n  2\nHEADER\n" + header + "  0\nENDSEC\n";
  text += "  0\nSECTION\n  2\nCLASSES\n" + classes + "  0\nENDSEC\n";
  text += "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
  return text;
}

const std::string kGridClass =
    "  0\nCLASS\n  1\nHOSTTESTGRID\n  2\nHostTestGrid\n  3\nTest\n 90\n0\n 91\n1\n280\n0\n281\n1\n";
const std::string kGridClassWithoutName =
    "  0\nCLASS\n  1\nHOSTTESTGRID\n  2\n\n  3\nTest\n 90\n0\n 91\n1\n280\n0\n281\n1\n";
// A grid at handle 30: version, base point, w and h.
const std::string kGridData = "100\nHostTestGridType\n 40\n1.0\n 10\n1.5\n 20\n2.5\n 30\n0.0\n 40\n70.0\n 40\n30.0\n";
const std::string kGrid = "  0\nHOSTTESTGRID\n  5\n30\n100\nAcDbEntity\n  8\n0\n" + kGridData;

std::string binaryOf(const ZcDbDatabase& db) {
  std::string bytes;
  host::SaveSummary summary;
  std::wstring error;
  EXPECT_TRUE(host::encodeDrawing(&db, DrawingFormat::kBinary, bytes, summary, error)) << host::utf8(error);
  return bytes;
}

void append(ZcDbDatabase& db, ZcDbEntity* entity) {
  ZcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(zcdbOpenObject(model, hosttest::modelSpaceOf(db), ZcDb::kForWrite), Zcad::eOk);
  ASSERT_EQ(model->appendZcDbEntity(entity), Zcad::eOk);
  entity->close();
  model->close();
}

// The DWG filer's byte form of a test grid (w 70), with one more value
// after it when asked.
std::vector<std::uint8_t> gridBytes(bool strayValue) {
  HostTestGrid grid;
  Measurements m;
  m.setValue(L"w", 70.0);
  grid.setMeasurements(m);
  ZcDbMemoryDwgFiler filer;
  grid.dwgOutFields(&filer);
  if (strayValue) filer.writeDouble(5.0);
  return filer.toBytes();
}

// A binary drawing holding one entity that the host keeps as the file
// states it: class name, DXF name and data.
std::string binaryWithKept(const wchar_t* className, const wchar_t* dxfName, host::Payload data) {
  ZcDbDatabase db;
  host::ClassRecord record;
  record.name = className;
  record.dxfName = dxfName;
  record.appName = L"Test";
  append(db, new host::HostProxyEntity(record, {}, std::move(data), {}));
  return binaryOf(db);
}

host::Payload keptDxfData() {
  host::Payload p;
  p.kind = host::Payload::Kind::kDxf;
  p.dxf = {{100, "AcDbEntity"}, {8, "0"}};
  return p;
}

// A binary drawing with the first `times` of its texts `from` made `to` (of
// the same length), its checksum made again: what the writer would not
// write.
std::string patched(std::string bytes, const std::string& from, const std::string& to, int times = 1) {
  EXPECT_EQ(from.size(), to.size());
  const std::string text = std::string(1, static_cast<char>(from.size())) + std::string(3, '\0') + from;
  std::size_t at = 0;
  for (int i = 0; i < times; ++i) {
    at = bytes.find(text, at);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return bytes;
    bytes.replace(at + 4, from.size(), to);
  }
  const std::size_t body = bytes.size() - 4;
  const std::uint32_t crc = zcCrc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), body);
  for (int i = 0; i < 4; ++i) bytes[body + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (8 * i));
  return bytes;
}

// The class table's DXF name of a kept entity is a structure record's name,
// while the entity's own is usable: the name the entity is written under
// in DXF is its class record's.
std::string binaryWithClassNamedSection() {
  return patched(binaryWithKept(L"Kept", L"KEPTGRD", keptDxfData()), "KEPTGRD", "SECTION");
}

// Two kept classes, KeptA and KeptB, made to share one DXF name (`shared`,
// 7 letters): a DXF file could not tell their entities apart.
std::string binaryWithKeptClassesSharing(const std::string& shared) {
  ZcDbDatabase db;
  for (const wchar_t* name : {L"KeptA", L"KeptB"}) {
    host::ClassRecord record;
    record.name = name;
    record.dxfName = std::wstring(L"KEPTGR") + name[4];
    record.appName = L"Test";
    append(db, new host::HostProxyEntity(record, {}, keptDxfData(), {}));
  }
  // In the class table, then in the entity's record.
  return patched(binaryOf(db), "KEPTGRB", shared, 2);
}

// A binary drawing of one kept entity of the given DXF data.
std::string binaryWithKeptDxfData(std::vector<host::DxfItem> items) {
  host::Payload p;
  p.kind = host::Payload::Kind::kDxf;
  p.dxf = std::move(items);
  return binaryWithKept(L"Kept", L"KEPTGRD", std::move(p));
}

host::Payload dwgPayload(std::vector<std::uint8_t> bytes) {
  host::Payload p;
  p.kind = host::Payload::Kind::kDwg;
  p.dwg = std::move(bytes);
  return p;
}

// A test grid's DXF at a handle, filed by a newer version of its class when
// asked.
std::string gridAt(const std::string& handle, bool newer = false) {
  std::string data = kGridData;
  if (newer) data.replace(data.find(" 40\n1.0\n"), 8, " 40\n9.0\n");
  return "  0\nHOSTTESTGRID\n  5\n" + handle + "\n100\nAcDbEntity\n  8\n0\n" + data;
}

// The handle of the grid erased last in the drawing that
// kDrawingWithErasedGrid makes.
std::uint64_t gErasedHandle = 0;

std::string drawingWithErasedGrid(DrawingFormat format) {
  ZcDbDatabase db;
  hosttest::appendGrid(db, hosttest::kSampleGrids[1]);
  const ZcDbObjectId erased = hosttest::appendGrid(db, hosttest::kSampleGrids[1]);
  gErasedHandle = erased.handle().value();
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenObject(entity, erased, ZcDb::kForWrite) == Zcad::eOk) {
    entity->erase();
    entity->close();
  }
  std::string bytes;
  host::SaveSummary summary;
  std::wstring error;
  EXPECT_TRUE(host::encodeDrawing(&db, format, bytes, summary, error)) << host::utf8(error);
  return bytes;
}

// A drawing of the fuzz targets' seed corpus (fuzz/corpus), as its bytes.
std::string corpusFile(const char* name) {
  std::ifstream in(std::string(ZCHOST_FUZZ_CORPUS) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string binaryWithColors(const ZcCmColor* layerColor, const ZcCmColor* currentColor) {
  ZcDbDatabase db;
  if (layerColor) {
    hosttest::addLayer(db, L"Kolor", 1);
    ZcDbLayerTable* table = nullptr;
    ZcDbLayerTableRecord* layer = nullptr;
    if (db.getLayerTable(table, ZcDb::kForRead) == Zcad::eOk) {
      if (table->getAt(L"Kolor", layer, ZcDb::kForWrite) == Zcad::eOk) {
        layer->setColor(*layerColor);
        layer->close();
      }
      table->close();
    }
  }
  if (currentColor) db.setCecolor(*currentColor);
  hosttest::appendGrid(db, hosttest::kSampleGrids[1]);
  return binaryOf(db);
}

// A binary drawing of one test grid of the given colour.
std::string binaryWithGridColored(const ZcCmColor& color) {
  ZcDbDatabase db;
  const ZcDbObjectId id = hosttest::appendGrid(db, hosttest::kSampleGrids[1]);
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenObject(entity, id, ZcDb::kForWrite) == Zcad::eOk) {
    entity->setColor(color);
    entity->close();
  }
  return binaryOf(db);
}

ZcCmColor colorOf(ZcCm::ColorMethod method) {
  ZcCmColor c;
  c.setColorMethod(method);
  return c;
}
ZcCmColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ZcCmColor c;
  c.setRGB(r, g, b);
  return c;
}

// A colour by index with an index that names a method (0 by block, 256 by
// layer), as a file's raw colour value can state it.
ZcCmColor byIndex(std::uint32_t index) {
  ZcCmColor c;
  c.setColor((static_cast<std::uint32_t>(ZcCm::kByColorIndex) << 24) | index);
  return c;
}
ZcCmColor named(ZcCmColor c, const wchar_t* name, const wchar_t* book) {
  c.setNames(name, book);
  return c;
}

// Layer Kolor of a true colour beside the colour index `index`, as a DXF
// LAYER record states it, made binary.
std::string binaryOfDxfLayer(const std::string& index) {
  const std::string text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n"
                           "  0\nLAYER\n  5\n40\n  2\nKolor\n 62\n" +
                           index + "\n420\n1193046\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db = host::decodeDrawing(text, DrawingFormat::kDxf, summary, error);
  EXPECT_TRUE(db) << host::utf8(error);
  return db ? binaryOf(*db) : std::string();
}

// What must hold of the drawing each time it opens.
using Check = std::function<void(const ZcDbDatabase&)>;

// The layers and the entities of model space as the drawing has them.
std::vector<host::LayerInfo> layersNamed(const ZcDbDatabase& db, const wchar_t* name) {
  std::vector<host::LayerInfo> found;
  for (const host::LayerInfo& layer : host::layersOf(&db))
    if (layer.name == name) found.push_back(layer);
  return found;
}

Check layerColorIs(ZcCmColor expected) {
  return [expected](const ZcDbDatabase& db) {
    const std::vector<host::LayerInfo> layers = layersNamed(db, L"Kolor");
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(layers[0].color == expected) << host::utf8(layers[0].color.colorName()) << " / "
                                             << host::utf8(layers[0].color.bookName());
  };
}

Check gridColorNamesAre(const wchar_t* name, const wchar_t* book) {
  return [name, book](const ZcDbDatabase& db) {
    const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
    ASSERT_EQ(ids.size(), 1u);
    host::Opened<ZcDbEntity> entity;
    ASSERT_EQ(entity.open(ids[0], ZcDb::kForRead), Zcad::eOk);
    EXPECT_EQ(std::wstring(entity->color().colorName()), name);
    EXPECT_EQ(std::wstring(entity->color().bookName()), book);
  };
}

// The kept entities of model space: their DXF names, and the value of
// group 1 of the first.
Check keptEntitiesAre(std::vector<std::wstring> types, std::string value) {
  return [types, value](const ZcDbDatabase& db) {
    std::vector<std::wstring> found;
    std::string firstValue;
    for (ZcDbObjectId id : host::entitiesOf(hosttest::modelSpaceOf(db))) {
      host::Opened<ZcDbEntity> entity;
      ASSERT_EQ(entity.open(id, ZcDb::kForRead), Zcad::eOk);
      const auto* proxy = host::HostProxyEntity::cast(entity.get());
      ASSERT_NE(proxy, nullptr);
      found.push_back(proxy->dxfName());
      std::vector<host::DxfGroup> views;
      for (const host::DxfGroup& group : proxy->data().dxfGroups(views))
        if (group.code == 1 && firstValue.empty() && found.size() == 1) firstValue = group.value;
    }
    EXPECT_EQ(found, types);
    EXPECT_EQ(firstValue, value);
  };
}

// The grid reads its data around its extended data, which goes with it.
void gridKeepsItsExtendedData(const ZcDbDatabase& db) {
  const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
  ASSERT_EQ(ids.size(), 1u);
  const auto& xdata = db.keptData().extendedData;
  const auto found = xdata.find(ids[0].handle().value());
  ASSERT_NE(found, xdata.end());
  EXPECT_EQ(found->second, (ZcDbKeptRecord{{1001, "SOMEAPP"}, {1000, "note\r"}, {1040, "2.0"}}));
}

void isTheTestGrid(const ZcDbDatabase& db) {
  const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
  ASSERT_EQ(ids.size(), 1u);
  host::Opened<ZcDbEntity> entity;
  ASSERT_EQ(entity.open(ids[0], ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(host::HostProxyEntity::cast(entity.get()), nullptr) << "kept as a proxy";
  DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getMeasurement(L"w"), 70.0);
}

Check currentColorIs(ZcCmColor expected) {
  return [expected](const ZcDbDatabase& db) { EXPECT_EQ(db.cecolor().color(), expected.color()); };
}

Check gridColorIs(ZcCmColor expected) {
  return [expected](const ZcDbDatabase& db) {
    const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
    ASSERT_EQ(ids.size(), 1u);
    host::Opened<ZcDbEntity> entity;
    ASSERT_EQ(entity.open(ids[0], ZcDb::kForRead), Zcad::eOk);
    EXPECT_EQ(entity->color().color(), expected.color());
  };
}

// The drawing holds one entity, erased ones included, at `handle` (at any
// when it is 0): a gap in the handles holds nothing.
Check onlyEntityAt(std::uint64_t handle) {
  return [handle](const ZcDbDatabase& db) {
    const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db), true);
    ASSERT_EQ(ids.size(), 1u);
    if (handle != 0) {
      EXPECT_EQ(ids[0].handle().value(), handle);
    }
  };
}

// The entity at `handle` is kept as a proxy of the test grid's class, which
// does not read its data, and says so.
Check keptAsTheTestGrid(std::uint64_t handle) {
  return [handle](const ZcDbDatabase& db) {
    ZcDbObjectId id;
    ASSERT_EQ(db.getZcDbObjectId(id, ZcDbHandle(handle)), Zcad::eOk);
    host::Opened<ZcDbEntity> entity;
    ASSERT_EQ(entity.open(id, ZcDb::kForRead), Zcad::eOk);
    const auto* proxy = host::HostProxyEntity::cast(entity.get());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->originalClass().name, L"HostTestGrid");
    EXPECT_EQ(proxy->dxfName(), L"HOSTTESTGRID");
    zcCommandLineTake();
    proxy->list();
    const std::wstring listed = zcCommandLineTake();
    EXPECT_NE(listed.find(L"its loaded module does not read its data"), std::wstring::npos) << host::utf8(listed);
  };
}

// A binary drawing of a grid with extended data and a kept attribute of it,
// the grid's handle made 1 throughout (its checksum made again): below a
// new drawing's own handles, so that the drawing is renumbered. With
// `shared`, a second attribute has the first's handle.
std::uint64_t gAttributeHandle = 0;

std::string binaryOfRenumberedGrid(bool shared) {
  ZcDbDatabase db;
  const std::uint64_t grid = hosttest::appendGrid(db, hosttest::kSampleGrids[1]).handle().value();
  host::ClassRecord attribute;
  attribute.dxfName = L"ATTRIB";
  for (int i = 0; i < (shared ? 2 : 1); ++i) append(db, new host::HostProxyEntity(attribute, {}, keptDxfData(), {}));
  const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
  gAttributeHandle = ids.at(1).handle().value();
  ZcDbKeptData& kept = db.keptData();
  kept.extendedData[grid] = {{1001, "SOMEAPP"}, {1000, "note"}};
  kept.entityOwners[gAttributeHandle] = grid;
  std::string bytes = binaryOf(db);
  auto replaced = [&bytes](std::uint64_t from, std::uint64_t to) {
    std::string a(8, '\0'), b(8, '\0');
    for (int i = 0; i < 8; ++i) {
      a[static_cast<std::size_t>(i)] = static_cast<char>(from >> (8 * i));
      b[static_cast<std::size_t>(i)] = static_cast<char>(to >> (8 * i));
    }
    for (std::size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + 8)) bytes.replace(at, 8, b);
  };
  replaced(grid, 1);
  if (shared) replaced(ids.at(2).handle().value(), gAttributeHandle);
  const std::size_t body = bytes.size() - 4;
  const std::uint32_t crc = zcCrc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), body);
  for (int i = 0; i < 4; ++i) bytes[body + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (8 * i));
  return bytes;
}

// Renumbered, the grid keeps its extended data and its attribute.
void renumberedGridKeepsWhatIsKeptOfIt(const ZcDbDatabase& db) {
  const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
  ASSERT_EQ(ids.size(), 2u);
  const std::uint64_t grid = ids[0].handle().value();
  EXPECT_NE(grid, 1u);
  EXPECT_EQ(db.keptData().extendedData,
            (std::map<std::uint64_t, ZcDbKeptRecord>{{grid, {{1001, "SOMEAPP"}, {1000, "note"}}}}));
  EXPECT_EQ(db.keptData().entityOwners, (std::map<std::uint64_t, std::uint64_t>{{ids[1].handle().value(), grid}}));
}

// The types of the proxies of each space, model space's first, in the
// order a save writes them; an entity owned by another is marked by its
// owner's type ("SEQEND<INSERT").
Check spacesHold(std::vector<std::string> model, std::vector<std::string> paper) {
  return [model, paper](const ZcDbDatabase& db) {
    const std::map<std::uint64_t, std::uint64_t>& owners = db.keptData().entityOwners;
    auto typeOf = [&db](std::uint64_t handle) {
      ZcDbObjectId id;
      host::Opened<ZcDbEntity> entity;
      if (db.getZcDbObjectId(id, ZcDbHandle(handle)) != Zcad::eOk || entity.open(id, ZcDb::kForRead) != Zcad::eOk)
        return std::string("?");
      const auto* proxy = host::HostProxyEntity::cast(entity.get());
      return proxy ? host::utf8(proxy->dxfName()) : host::utf8(entity->isA()->name());
    };
    std::vector<std::string> spaces[2];
    for (const host::BlockInfo& block : host::blocksOf(&db)) {
      if (!block.isModelSpace && !block.isPaperSpace) continue;
      std::vector<std::uint64_t> handles;
      for (ZcDbObjectId id : host::entitiesOf(block.id)) handles.push_back(id.handle().value());
      // In the file's order where the drawing keeps one.
      const std::vector<std::uint64_t>& order = db.keptData().entityOrder;
      std::stable_sort(handles.begin(), handles.end(), [&order](std::uint64_t a, std::uint64_t b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
      });
      for (std::uint64_t handle : handles) {
        const auto owner = owners.find(handle);
        spaces[block.isPaperSpace].push_back(typeOf(handle) + (owner != owners.end() ? "<" + typeOf(owner->second) : ""));
      }
    }
    EXPECT_EQ(spaces[0], model);
    EXPECT_EQ(spaces[1], paper);
  };
}

constexpr const wchar_t* kSpacesApart =
    L"block record *Paper_Space had the handle of block record *Model_Space, 4: it has a new one, 5";

// Entities of the ENTITIES section, model space's and paper space's, for
// a file with block records of both.
std::string spacesDxf(const std::string& entities) {
  return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nBLOCK_RECORD\n  5\n1F\n  2\n*Model_Space\n"
         "  0\nBLOCK_RECORD\n  5\n1B\n  2\n*Paper_Space\n  0\nENDTAB\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// The line's extended data names the first circle (of the two that had
// handle 30), by its new handle.
void extendedDataNamesTheFirstCircle(const ZcDbDatabase& db) {
  const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
  ASSERT_EQ(ids.size(), 3u);
  std::vector<host::DxfGroup> views;
  std::string named;
  host::Opened<ZcDbEntity> line;
  ASSERT_EQ(line.open(ids[0], ZcDb::kForRead), Zcad::eOk);
  for (const host::DxfGroup& group : host::HostProxyEntity::cast(line.get())->data().dxfGroups(views))
    if (group.code == 1005) named = group.value;
  EXPECT_EQ(named, host::hexText(ids[1].handle().value()));
}

// The first handle that two records of a DXF file have (each record's
// first 5 or 105 group), empty where none.
std::string handleGivenTwice(const std::string& text) {
  std::vector<host::DxfGroup> groups;
  std::wstring error;
  EXPECT_TRUE(host::readDxfGroups(text, groups, error)) << host::utf8(error);
  std::set<std::string> seen;
  bool recordStart = false;
  for (const host::DxfGroup& group : groups) {
    if (group.code == 0) recordStart = true;
    if ((group.code == 5 || group.code == 105) && std::exchange(recordStart, false) &&
        !seen.insert(std::string(host::trimmed(group.value))).second)
      return std::string(group.value);
  }
  return {};
}

// The file whose root dictionary's group entry names a line, each `was`
// made its `now`.
std::string groupsDictionaryFileWith(std::initializer_list<std::pair<std::string_view, std::string_view>> changes) {
  std::string text = corpusFile("dxf/root-dictionary-naming-a-line-for-groups.dxf");
  for (const auto& [was, now] : changes) {
    const std::size_t at = text.find(was);
    EXPECT_NE(at, std::string::npos) << was;
    if (at != std::string::npos) text.replace(at, was.size(), now);
  }
  return text;
}

// Every variable the drawing keeps of its header's has its "$".
void headerVariablesMarked(const ZcDbDatabase& db) {
  for (const ZcDbKeptGroup& group : db.keptData().header)
    EXPECT_TRUE(group.code != 9 || group.value.starts_with('$')) << group.value;
}

Check handlesBeyond(std::uint64_t handle) {
  return [handle](const ZcDbDatabase& db) { EXPECT_GT(db.handseed().value(), handle); };
}

// A binary drawing of one group (key KEPT) whose record held `data`
// besides its description and members, and of the unread `sections`.
std::string binaryWithGroupData(const ZcDbKeptRecord& data, std::vector<ZcDbKeptData::Section> sections = {}) {
  ZcDbDatabase db;
  ZcDbObjectId id;
  ZcDbDictionary* dictionary = nullptr;
  if (zcdbOpenObject(dictionary, db.groupDictionaryId(), ZcDb::kForWrite) == Zcad::eOk) {
    auto* group = new ZcDbGroup(L"kept");
    EXPECT_EQ(dictionary->setAt(L"KEPT", group, id), Zcad::eOk);
    group->close();
    dictionary->close();
  }
  if (!data.empty()) db.keptData().groups[id.handle().value()] = data;
  db.keptData().sections = std::move(sections);
  return binaryOf(db);
}

Check keptGroupDataIs(const ZcDbKeptRecord& data) {
  return [data](const ZcDbDatabase& db) {
    const std::vector<host::GroupInfo> groups = host::groupsOf(&db);
    ASSERT_EQ(groups.size(), 1u);
    const auto kept = db.keptData().groups.find(groups[0].id.handle().value());
    ASSERT_NE(kept, db.keptData().groups.end());
    EXPECT_EQ(kept->second, data);
  };
}

Check keptSectionsAre(const std::vector<ZcDbKeptData::Section>& sections) {
  return [sections](const ZcDbDatabase& db) { EXPECT_EQ(db.keptData().sections, sections); };
}

const ZcDbKeptRecord kGroupData = {{102, "{ACAD_REACTORS"}, {330, "C"}, {340, "2F"}, {1001, "X"}, {102, "}"},
                                   {70, "0"}, {71, "0"}, {1001, "APP"}, {1000, "note"}};
const std::vector<ZcDbKeptData::Section> kThumbnail = {
    {"OBJECTS", {{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "4"}, {310, "01020304"}}}};

enum class Verdict { kRefused, kOpens };

struct CraftedFile {
  const char* name;
  DrawingFormat format;
  std::function<std::string()> make;
  Verdict verdict;
  const char* why;  // refused: a part of the message
  Check check;      // opens: what holds after each open
  // Opened again, it saves as the same file (not yet where a kept table's
  // head has no handle, or the handles reach the largest).
  bool savedAgainAlike = true;
  const wchar_t* note = nullptr;  // opens: a part of what the first OPEN says
};
void PrintTo(const CraftedFile& f, std::ostream* out) { *out << f.name; }

const CraftedFile kCraftedFiles[] = {
    // Its name under another group: no reader could keep it by its name.
    {"DxfTableWithoutAName", DrawingFormat::kDxf,
     [] {
       std::string text = dxf("", kGridClass, kGrid);
       const std::string tables =
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  1\nUCS\n  5\n26\n330\n0\n100\nAcDbSymbolTable\n 70\n0\n"
           "  0\nENDTAB\n  0\nENDSEC\n";
       return text.insert(text.find("  0\nSECTION\n  2\nENTITIES"), tables);
     },
     Verdict::kRefused, "a table without a name", {}},
    // A NUL in a table's name: its records' type is not the name before it.
    {"DxfTableNameHoldingANul", DrawingFormat::kDxf,
     [] {
       std::string text = dxf("", kGridClass, kGrid);
       const std::string head("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nVPORT\0\0\n  5\n1D\n 70\n1\n", 58);
       const std::string tables = head + "  0\nVPORT\n  5\n1E\n330\n1D\n  2\n*Active\n  0\nENDTAB\n  0\nENDSEC\n";
       return text.insert(text.find("  0\nSECTION\n  2\nENTITIES"), tables);
     },
     Verdict::kRefused, "a table name holding a NUL character", {}},
    // A class record with a second DXF name: written back, a reader taking
    // either would find another class.
    {"DxfClassRecordWithTwoDxfNames", DrawingFormat::kDxf,
     [] {
       std::string twice = kGridClass;
       twice.insert(twice.find("  2\nHostTestGrid"), "  1\nOTHERNAME\n");
       return dxf("", twice, kGrid);
     },
     Verdict::kRefused, "a class record with two names of one kind", {}},
    // The model space's block record without its handle: SAVE gives it the
    // drawing's, which its entities refer to.
    {"DxfBlockRecordWithoutAHandle", DrawingFormat::kDxf,
     [] {
       std::string text = dxf("", kGridClass, kGrid);
       const std::string tables =
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n 70\n1\n  0\nBLOCK_RECORD\n330\n1\n"
           "100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*Model_Space\n  0\nENDTAB\n  0\nENDSEC\n";
       return text.insert(text.find("  0\nSECTION\n  2\nENTITIES"), tables);
     },
     Verdict::kOpens, "", [](const ZcDbDatabase&) {}},
    // A layer table whose head took in a layer's groups (its record's start
    // lost): the table is the LAYER table, its first name, and the drawing
    // saved with its own layer 0 in it opens again.
    {"DxfTableHeadHoldingARecordsName", DrawingFormat::kDxf,
     [] {
       std::string text = dxf("", kGridClass, kGrid);
       const std::string tables =
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
           "100\nAcDbLayerTableRecord\n  2\n0\n 70\n0\n 62\n7\n  0\nENDTAB\n  0\nENDSEC\n";
       return text.insert(text.find("  0\nSECTION\n  2\nENTITIES"), tables);
     },
     Verdict::kOpens, "", [](const ZcDbDatabase&) {}},
    {"DxfTwoClassRecordsUnderOneDxfName", DrawingFormat::kDxf,
     [] {
       std::string other = kGridClass;
       other.replace(other.find("HostTestGrid"), 12, "OtherGrid");
       return dxf("", kGridClass + other, kGrid);
     },
     Verdict::kRefused, "classes HostTestGrid and OtherGrid share the DXF name HOSTTESTGRID", {}},
    // What the DXF reader never gives, as no DXF file can hold it: the DXF
    // written of it would not read, or read as another drawing.
    {"BinaryProxyDataHoldingAGroup0", DrawingFormat::kBinary,
     [] { return corpusFile("binary/proxy-data-holding-group-0.sdwg"); }, Verdict::kRefused,
     "entity 50 (LINE): a group 0 inside its data", {}},
    {"BinaryProxyValueHoldingALineBreak", DrawingFormat::kBinary,
     [] { return corpusFile("binary/proxy-value-holding-line-break.sdwg"); }, Verdict::kRefused,
     "entity 50 (LINE): group 1000 of its data holds a line break", {}},
    {"BinaryKeptClassRecordWithTwoDxfNames", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-class-record-with-two-dxf-names.sdwg"); }, Verdict::kRefused,
     "a class record with two names of one kind", {}},
    {"BinaryKeptClassRecordWithTwoClassNames", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-class-record-with-two-class-names.sdwg"); }, Verdict::kRefused,
     "a class record with two names of one kind", {}},
    {"BinaryKeptLayerColourIndex0BesideTrueColour", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-layer-colour-index-0-beside-true-colour.sdwg"); }, Verdict::kRefused,
     "layer RGB with the colour index 0, not a layer colour", {}},
    {"BinaryProxyDataStartingWithAHandle", DrawingFormat::kBinary,
     [] { return binaryWithKeptDxfData({{5, "ABC"}, {100, "AcDbEntity"}, {8, "0"}}); }, Verdict::kRefused,
     "its data starts with group 5", {}},
    // A group's record keeps what else it held: a member or a group after
    // its extended data would come back as a member or extended data.
    {"BinaryGroupDataOfApplicationGroupsFlagsAndExtendedData", DrawingFormat::kBinary,
     [] { return binaryWithGroupData(kGroupData); }, Verdict::kOpens, "", keptGroupDataIs(kGroupData)},
    {"BinaryGroupDataHoldingAMember", DrawingFormat::kBinary,
     [] { return binaryWithGroupData({{71, "0"}, {340, "2F"}}); }, Verdict::kRefused,
     "group KEPT: its data holds group 340, which DXF would read as a member", {}},
    {"BinaryGroupDataAfterItsExtendedData", DrawingFormat::kBinary,
     [] { return binaryWithGroupData({{1001, "APP"}, {71, "0"}}); }, Verdict::kRefused,
     "group KEPT: group 71 of its data follows its extended data", {}},
    {"BinaryGroupDataHoldingAGroup0", DrawingFormat::kBinary, [] { return binaryWithGroupData({{0, "GROUP"}}); },
     Verdict::kRefused, "group KEPT: a group 0 inside its data", {}},
    // A section the reader does not read goes back under its name after the
    // one it followed, whole: not under the name of one it reads, nor
    // holding its end.
    {"BinaryUnreadSection", DrawingFormat::kBinary, [] { return binaryWithGroupData({}, kThumbnail); },
     Verdict::kOpens, "", keptSectionsAre(kThumbnail)},
    {"BinaryUnreadSectionUnderTheNameOfARead", DrawingFormat::kBinary,
     [] { return binaryWithGroupData({}, {{"", {{0, "SECTION"}, {2, "ENTITIES"}}}}); }, Verdict::kRefused,
     "the data it keeps for other programs does not read", {}},
    {"BinaryUnreadSectionHoldingItsEnd", DrawingFormat::kBinary,
     [] { return binaryWithGroupData({}, {{"OBJECTS", {{0, "SECTION"}, {2, "X"}, {0, "ENDSEC"}}}}); },
     Verdict::kRefused, "the data it keeps for other programs does not read", {}},
    {"BinaryUnreadSectionAfterAnUnreadSection", DrawingFormat::kBinary,
     [] { return binaryWithGroupData({}, {{"X", {{0, "SECTION"}, {2, "Y"}}}}); }, Verdict::kRefused,
     "the data it keeps for other programs does not read", {}},
    // Paired application groups first go back before the owner, where DXF
    // reads them as the entity's own.
    {"BinaryProxyDataStartingWithApplicationGroups", DrawingFormat::kBinary,
     [] {
       return binaryWithKeptDxfData(
           {{102, "{APP"}, {102, "}"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbKept"}, {1, "first"}});
     },
     Verdict::kOpens, "", keptEntitiesAre({L"KEPTGRD"}, "first")},
    {"BinaryProxyDataStartingWithApplicationGroupsThenAHandle", DrawingFormat::kBinary,
     [] { return binaryWithKeptDxfData({{102, "{APP"}, {102, "}"}, {5, "ABC"}, {100, "AcDbEntity"}}); },
     Verdict::kRefused, "its data starts with group 5", {}},
    {"BinaryProxyDataHoldingAPaperSpaceFlag", DrawingFormat::kBinary,
     [] { return binaryWithKeptDxfData({{100, "AcDbEntity"}, {67, "1"}, {8, "0"}}); }, Verdict::kRefused,
     "its common data holds group 67", {}},
    {"BinaryProxyDataHoldingGraphicsGroups", DrawingFormat::kBinary,
     [] { return binaryWithKeptDxfData({{100, "AcDbEntity"}, {8, "0"}, {92, "2"}, {310, "00"}}); },
     Verdict::kRefused, "its common data holds group 92", {}},
    {"BinaryProxyDataHoldingTheBinaryFormatsSubclass", DrawingFormat::kBinary,
     [] { return binaryWithKeptDxfData({{100, "AcDbEntity"}, {8, "0"}, {100, "ZcHostDwgData"}, {90, "0"}}); },
     Verdict::kRefused, "its data holds the subclass ZcHostDwgData", {}},
    // Where DXF holds them as they are: a control group after the data's
    // start, and the groups of the common part in another subclass.
    {"BinaryProxyDataHoldingGroupsDxfHolds", DrawingFormat::kBinary,
     [] {
       return binaryWithKeptDxfData({{100, "AcDbEntity"}, {8, "0"}, {102, "{APP"}, {102, "}"}, {100, "AcDbKept"},
                                     {1, "first"}, {5, "ABC"}, {67, "1"}, {92, "1"}, {310, "00"}});
     },
     Verdict::kOpens, "", keptEntitiesAre({L"KEPTGRD"}, "first")},
    // A layer that is off: its negative index goes back as it was.
    {"BinaryKeptLayerOffBesideTrueColour", DrawingFormat::kBinary, [] { return binaryOfDxfLayer("-5"); },
     Verdict::kOpens, "", layerColorIs(rgb(0x12, 0x34, 0x56))},
    {"BinaryLayerColourIndex0", DrawingFormat::kBinary,
     [] {
       const ZcCmColor c = byIndex(0);
       return binaryWithColors(&c, nullptr);
     },
     Verdict::kRefused, "colour", {}},
    {"BinaryLayerColourIndex256", DrawingFormat::kBinary,
     [] {
       const ZcCmColor c = byIndex(256);
       return binaryWithColors(&c, nullptr);
     },
     Verdict::kRefused, "colour", {}},
    {"BinaryLayerColourBookName", DrawingFormat::kBinary,
     [] {
       const ZcCmColor c = named(rgb(9, 8, 7), L"1000 Green$beige", L"RAL CLASSIC");
       return binaryWithColors(&c, nullptr);
     },
     Verdict::kOpens, "", layerColorIs(named(rgb(9, 8, 7), L"1000 Green$beige", L"RAL CLASSIC"))},
    {"BinaryLayerColourNameWithoutBook", DrawingFormat::kBinary,
     [] {
       const ZcCmColor c = named(byIndex(5), L"a$b", L"");
       return binaryWithColors(&c, nullptr);
     },
     Verdict::kOpens, "", layerColorIs(named(byIndex(5), L"a$b", L""))},
    {"DxfLayerColourBookName", DrawingFormat::kDxf,
     [] {
       return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  5\n40\n  2\nKolor\n 62\n5\n"
              "430\nRAL$1000\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
     },
     Verdict::kOpens, "", layerColorIs(named(byIndex(5), L"1000", L"RAL"))},
    {"BinaryGridColourBookName", DrawingFormat::kBinary,
     [] { return binaryWithGridColored(named(rgb(1, 2, 3), L"1000", L"RAL")); }, Verdict::kOpens, "",
     gridColorNamesAre(L"1000", L"RAL")},
    {"DxfKeptValueEndingInCarriageReturns", DrawingFormat::kDxf,
     [] { return dxf("", "", "  0\nKEPTX\n  5\n30\n100\nAcDbEntity\n  8\n0\n  1\nabc\r\r\r\n"); }, Verdict::kOpens,
     "", keptEntitiesAre({L"KEPTX"}, "abc\r\r")},
    {"DxfKeptTypesDifferingInLetterCase", DrawingFormat::kDxf,
     [] {
       return dxf("", "  0\nCLASS\n  1\nKEPTX\n  2\nKeptX\n  3\nTest\n 90\n0\n 91\n2\n280\n0\n281\n1\n",
                  "  0\nKEPTX\n  5\n30\n100\nAcDbEntity\n  8\n0\n  0\nKeptx\n  5\n31\n100\nAcDbEntity\n  8\n0\n");
     },
     Verdict::kOpens, "", keptEntitiesAre({L"KEPTX", L"Keptx"}, "")},
    {"DxfGridWithExtendedData", DrawingFormat::kDxf,
     [] { return dxf("", kGridClass, kGrid + "1001\nSOMEAPP\n1000\nnote\r\r\n1040\n2.0\n"); }, Verdict::kOpens, "",
     gridKeepsItsExtendedData},
    {"DxfClassWithoutNameFoundByItsDxfName", DrawingFormat::kDxf,
     [] { return dxf("", kGridClassWithoutName, kGrid); }, Verdict::kOpens, "", isTheTestGrid},
    {"DxfClassWithoutNameAndAStrayItemInTheData", DrawingFormat::kDxf,
     [] { return dxf("", kGridClassWithoutName, kGrid + " 40\n5.0\n"); }, Verdict::kRefused, "data left over", {}},
    {"DxfStrayItemInTheDataOfANamedClass", DrawingFormat::kDxf,
     [] { return dxf("", kGridClass, kGrid + " 40\n5.0\n"); }, Verdict::kRefused, "data left over", {}},
    {"BinaryClassWithoutNameFoundByItsDxfName", DrawingFormat::kBinary,
     [] { return binaryWithKept(L"", L"HOSTTESTGRID", dwgPayload(gridBytes(false))); }, Verdict::kOpens, "",
     isTheTestGrid},
    {"BinaryDataTheClassCannotRead", DrawingFormat::kBinary,
     [] { return binaryWithKept(L"", L"HOSTTESTGRID", dwgPayload(gridBytes(true))); }, Verdict::kRefused,
     "data left over", {}},
    {"BinaryWithoutAnyClassName", DrawingFormat::kBinary,
     [] { return binaryWithKept(L"", L"", dwgPayload({})); }, Verdict::kRefused, "entity type name", {}},
    {"DxfEntityNamedEndblk", DrawingFormat::kDxf,
     [] { return dxf("", "", "  0\nENDBLK\n  5\n30\n100\nAcDbEntity\n  8\n0\n"); }, Verdict::kRefused,
     "entity type name", {}},
    {"DxfEntityNamedSectionInABlock", DrawingFormat::kDxf,
     [] {
       return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nBLOCK_RECORD\n  5\n20\n  2\nB1\n"
              "  0\nENDTAB\n  0\nENDSEC\n"
              "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB1\n  0\nSECTION\n  5\n31\n  8\n0\n  0\nENDBLK\n"
              "  0\nENDSEC\n  0\nEOF\n";
     },
     Verdict::kRefused, "entity type name", {}},
    {"BinaryEntityNamedEndblk", DrawingFormat::kBinary, [] { return binaryWithKept(L"Kept", L"ENDBLK", keptDxfData()); },
     Verdict::kRefused, "entity type name", {}},
    {"BinaryClassRecordNamedSection", DrawingFormat::kBinary, binaryWithClassNamedSection, Verdict::kRefused,
     "entity type name", {}},
    {"BinaryKeptClassesSharingADxfName", DrawingFormat::kBinary, [] { return binaryWithKeptClassesSharing("KEPTGRA"); },
     Verdict::kRefused, "classes KeptA and KeptB share the DXF name", {}},
    {"BinaryKeptClassesSharingADxfNameButForCase", DrawingFormat::kBinary,
     [] { return binaryWithKeptClassesSharing("keptgra"); }, Verdict::kRefused, "share the DXF name", {}},
    {"BinaryKeptClassWithTwoDxfNames", DrawingFormat::kBinary,
     [] {
       // Two kept entities of class KeptA, which the class table does not
       // describe, each of its own type.
       const std::string bytes = binaryWithKeptClassesSharing("KEPTGRB");
       return patched(patched(patched(bytes, "KeptA", "KeptX"), "KeptB", "KeptY"), "KeptB", "KeptA");
     },
     Verdict::kRefused, "class KeptA has two DXF names", {}},
    {"BinaryKeptEntityOfATypeItsClassDoesNotName", DrawingFormat::kBinary,
     [] { return patched(binaryWithKept(L"Kept", L"OTHERGRIDXYZ", keptDxfData()), "OTHERGRIDXYZ", "HOSTTESTGRID"); },
     Verdict::kRefused, "is of type OTHERGRIDXYZ, but its class Kept names the type HOSTTESTGRID", {}},
    {"DxfGridOfANewerVersionIsKeptAsItsClass", DrawingFormat::kDxf,
     [] { return dxf("", kGridClass, gridAt("30", true)); }, Verdict::kOpens, "", keptAsTheTestGrid(0x30)},
    {"DxfGridOfANewerVersionBesideAGridWithoutItsClassName", DrawingFormat::kDxf,
     [] { return dxf("", kGridClassWithoutName, gridAt("30") + gridAt("31", true)); }, Verdict::kOpens, "",
     keptAsTheTestGrid(0x31)},
    {"DxfGridAtAFarHandle", DrawingFormat::kDxf, [] { return dxf("", kGridClass, gridAt("30D40")); }, Verdict::kOpens,
     "", onlyEntityAt(0x30D40)},
    {"DxfGridAtAHandleNear2To31", DrawingFormat::kDxf, [] { return dxf("", kGridClass, gridAt("7FFFFFFF")); },
     Verdict::kOpens, "", onlyEntityAt(0x7FFFFFFF)},
    {"DxfGridAtTheLargestHandle", DrawingFormat::kDxf, [] { return dxf("", kGridClass, gridAt("7FFFFFFFFFFFFFFF")); },
     Verdict::kOpens, "", onlyEntityAt(ZcDbDatabase::kMaxHandseed), false},
    {"DxfGridBeyondTheLargestHandleIsRenumbered", DrawingFormat::kDxf,
     [] { return dxf("", kGridClass, gridAt("FFFFFFFFFFFFFFFF")); }, Verdict::kOpens, "", onlyEntityAt(0)},
    {"BinaryLayerColourByBlock", DrawingFormat::kBinary,
     [] {
       const ZcCmColor byBlock = colorOf(ZcCm::kByBlock);
       return binaryWithColors(&byBlock, nullptr);
     },
     Verdict::kRefused, "colour", {}},
    // Made under the name cut short, the layer would lose its kept record.
    {"DxfLayerNameHoldingANul", DrawingFormat::kDxf,
     [] {
       return std::string("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  5\n40\n  2\nCU\0T\n 62\n1\n"
                          "1001\nAPP\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n", 114);
     },
     Verdict::kRefused, "layer \"CU\" has a name holding a NUL character", {}},
    {"DxfLayerColourByBlock", DrawingFormat::kDxf,
     [] {
       return "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  5\n40\n  2\nKolor\n 62\n0\n"
              "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
     },
     Verdict::kRefused, "colour", {}},
    {"BinaryCurrentColourNone", DrawingFormat::kBinary,
     [] {
       const ZcCmColor none = colorOf(ZcCm::kNone);
       return binaryWithColors(nullptr, &none);
     },
     Verdict::kOpens, "", currentColorIs(colorOf(ZcCm::kNone))},
    {"BinaryCurrentColourByBlock", DrawingFormat::kBinary,
     [] {
       const ZcCmColor byBlock = colorOf(ZcCm::kByBlock);
       return binaryWithColors(nullptr, &byBlock);
     },
     Verdict::kOpens, "", currentColorIs(colorOf(ZcCm::kByBlock))},
    {"BinaryCurrentTrueColour", DrawingFormat::kBinary,
     [] {
       const ZcCmColor orange = rgb(250, 120, 3);
       return binaryWithColors(nullptr, &orange);
     },
     Verdict::kOpens, "", currentColorIs(rgb(250, 120, 3))},
    {"BinaryGridWithoutColour", DrawingFormat::kBinary, [] { return binaryWithGridColored(colorOf(ZcCm::kNone)); },
     Verdict::kOpens, "", gridColorIs(colorOf(ZcCm::kNone))},
    {"BinaryGridByBlock", DrawingFormat::kBinary, [] { return binaryWithGridColored(colorOf(ZcCm::kByBlock)); },
     Verdict::kOpens, "", gridColorIs(colorOf(ZcCm::kByBlock))},
    {"BinaryGridTrueColour", DrawingFormat::kBinary, [] { return binaryWithGridColored(rgb(1, 2, 3)); },
     Verdict::kOpens, "", gridColorIs(rgb(1, 2, 3))},
    {"DxfCurrentColourOutOfRange", DrawingFormat::kDxf,
     [] { return dxf("  9\n$CECOLOR\n 62\n300\n", kGridClass, kGrid); }, Verdict::kRefused, "current colour", {}},
    {"DxfHandleSeedAboveEveryHandle", DrawingFormat::kDxf,
     [] { return dxf("  9\n$HANDSEED\n  5\n80\n", kGridClass, kGrid); }, Verdict::kOpens, "", handlesBeyond(0x7F)},
    {"DxfHandleSeedNotAHandle", DrawingFormat::kDxf,
     [] { return dxf("  9\n$HANDSEED\n  5\nXYZ\n", kGridClass, kGrid); }, Verdict::kRefused, "not a handle", {}},
    // A handle twice: renumbered, each entity keeps its space, its place
    // and its owner.
    {"DxfPaperSpaceCircleSharingTheHandleOfASeqend", DrawingFormat::kDxf,
     [] {
       return spacesDxf("  0\nINSERT\n  5\n45\n 66\n1\n  0\nSEQEND\n  5\n47\n330\n45\n"
                        "  0\nCIRCLE\n  5\n47\n330\n1B\n");
     },
     Verdict::kOpens, "", spacesHold({"INSERT", "SEQEND<INSERT"}, {"CIRCLE"})},
    {"DxfCircleAfterAGridSharingTheHandleOfASeqend", DrawingFormat::kDxf,
     [] {
       return dxf("", kGridClass,
                  "  0\nINSERT\n  5\n45\n 66\n1\n  0\nSEQEND\n  5\n47\n" + gridAt("0") + "  0\nCIRCLE\n  5\n47\n");
     },
     Verdict::kOpens, "", spacesHold({"INSERT", "SEQEND", "HostTestGrid", "CIRCLE"}, {})},
    // Other readers take an owner's attributes or vertices up to its SEQEND:
    // what stands among them goes after it, a missing SEQEND is added; an
    // owner's run that no one repair puts right is refused.
    {"DxfEntityBetweenABlockReferenceAndItsSeqend", DrawingFormat::kDxf,
     [] {
       return spacesDxf("  0\nINSERT\n  5\n45\n 66\n1\n  0\nCIRCLE\n  5\n46\n  0\nATTRIB\n  5\n48\n330\n45\n"
                        "  0\nSEQEND\n  5\n47\n  0\nLINE\n  5\n49\n");
     },
     Verdict::kOpens, "", spacesHold({"INSERT", "ATTRIB<INSERT", "SEQEND", "CIRCLE", "LINE"}, {})},
    {"DxfAttributeOfAnotherBlockReference", DrawingFormat::kDxf,
     [] {
       return spacesDxf("  0\nINSERT\n  5\n45\n 66\n0\n  0\nINSERT\n  5\n46\n 66\n1\n  0\nATTRIB\n  5\n47\n330\n45\n"
                        "  0\nSEQEND\n  5\n48\n");
     },
     Verdict::kRefused, "entity 47 (ATTRIB) belongs to entity 45, but stands among the members of entity 46 (INSERT)",
     {}},
    {"DxfEntityAmongTheVerticesOfAPolyline", DrawingFormat::kDxf,
     [] {
       return dxf("", "", "  0\nPOLYLINE\n  5\n45\n  0\nVERTEX\n  5\n46\n  0\nATTRIB\n  5\n47\n  0\nSEQEND\n  5\n48\n");
     },
     Verdict::kRefused, "entity 47 (ATTRIB) stands where a VERTEX or the SEQEND of the POLYLINE before it must", {}},
    // Written back, model space's go before paper space's.
    {"DxfBlockReferenceWithoutItsSeqend", DrawingFormat::kDxf,
     [] {
       return spacesDxf("  0\nCIRCLE\n  5\n44\n330\n1B\n  0\nINSERT\n  5\n45\n 66\n1\n  0\nATTRIB\n  5\n46\n");
     },
     Verdict::kOpens, "", spacesHold({"INSERT", "ATTRIB", "SEQEND<INSERT"}, {"CIRCLE"})},
    {"DxfPolylinesWithoutTheirSeqends", DrawingFormat::kDxf,
     [] {
       return spacesDxf("  0\nPOLYLINE\n  5\n45\n  0\nVERTEX\n  5\n46\n  0\nLINE\n  5\n47\n"
                        "  0\nPOLYLINE\n  5\n48\n  0\nVERTEX\n  5\n49\n");
     },
     Verdict::kOpens, "",
     spacesHold({"POLYLINE", "VERTEX", "SEQEND<POLYLINE", "LINE", "POLYLINE", "VERTEX", "SEQEND<POLYLINE"}, {})},
    {"DxfEntityAfterABlockReferenceWithoutAttributes", DrawingFormat::kDxf,
     [] { return spacesDxf("  0\nINSERT\n  5\n45\n 66\n0\n  0\nCIRCLE\n  5\n46\n"); }, Verdict::kOpens, "",
     spacesHold({"INSERT", "CIRCLE"}, {})},
    // Whose is the SEQEND, or what does the dictionary belong to, where two
    // entities share the handle it names?
    {"DxfAttributeInAnotherSpaceThanItsBlockReference", DrawingFormat::kDxf,
     [] {
       return spacesDxf("  0\nINSERT\n  5\n45\n 66\n1\n  0\nATTRIB\n  5\n46\n100\nAcDbEntity\n 67\n1\n  0\nSEQEND\n  5\n47\n");
     },
     Verdict::kRefused, "entity 46 (ATTRIB) lies in another block or space than the owner it follows", {}},
    {"DxfSeqendOfAHandleOfTwoEntities", DrawingFormat::kDxf,
     [] {
       return spacesDxf("  0\nINSERT\n  5\n45\n  0\nINSERT\n  5\n45\n 66\n1\n  0\nSEQEND\n  5\n47\n330\n45\n");
     },
     Verdict::kRefused, "entity 47 belongs to entity 45, a handle that 2 entities have", {}},
    {"DxfDictionaryOfAHandleOfTwoEntities", DrawingFormat::kDxf,
     [] {
       std::string text = spacesDxf("  0\nLINE\n  5\n45\n  0\nLINE\n  5\n45\n");
       return text.insert(text.rfind("  0\nEOF"), "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\n60\n330\n45\n"
                                                  "100\nAcDbDictionary\n  0\nENDSEC\n");
     },
     Verdict::kRefused, "handle 45 is used twice, and a record of the file names it", {}},
    {"BinaryRenumberedGridWithExtendedDataAndAnAttribute", DrawingFormat::kBinary,
     [] { return binaryOfRenumberedGrid(false); }, Verdict::kOpens, "", renumberedGridKeepsWhatIsKeptOfIt},
    {"BinaryAttributeOfAHandleOfTwoEntities", DrawingFormat::kBinary, [] { return binaryOfRenumberedGrid(true); },
     Verdict::kRefused, "is used twice, and an entity of it belongs to entity 1", {}},
    // What the DXF reader refuses the binary reader refuses too, a DXF
    // saved of it would be refused.
    {"BinaryKeptTableNameHoldingANul", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-table-name-holding-a-nul.sdwg"); }, Verdict::kRefused,
     "the data it keeps for other programs holds a table name holding a NUL character", {}},
    // A kept value that its group code's type does not read (other readers
    // refuse the file) is made 0, in any record or section, and said.
    {"BinaryKeptRealThatIsNoNumber", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-section-real-not-a-number.sdwg"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase& db) { EXPECT_EQ(db.keptData().sections.at(0).groups.at(8), (ZcDbKeptGroup{20, "0"})); },
     true, L"1 value of the data it keeps for other programs is not of its group code's type (group 20 \"^@^@"},
    {"DxfKeptValuesThatAreNotOfTheirTypes", DrawingFormat::kDxf,
     [] {
       std::string text = dxf("  9\n$CHAMFERD\n 40\ncord\n", kGridClass, kGrid);
       return text.insert(text.rfind("  0\nEOF"), "  0\nSECTION\n  2\nFOREIGN\n  0\nTHING\n 70\n1,5\n  0\nENDSEC\n");
     },
     Verdict::kOpens, "",
     [](const ZcDbDatabase& db) {
       EXPECT_EQ(db.keptData().header.at(1), (ZcDbKeptGroup{40, "0"}));
       EXPECT_EQ(db.keptData().sections.at(0).groups.at(3), (ZcDbKeptGroup{70, "0"}));
     },
     true,
     L"2 values of the data it keeps for other programs are not of their group code's type (the first: group 40 "
     L"\"cord\"): each is made 0"},
    // Model and paper space under one handle would be one space: paper
    // space's record takes a new handle, and its entities go with it (in
    // DXF, an entity of the ENTITIES section by its paper-space flag). So
    // do the files an earlier release saved of these, which it opened.
    {"BinaryKeptBlockRecordsUnderOneHandle", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-block-records-under-one-handle.sdwg"); }, Verdict::kOpens, "",
     spacesHold({"BASESKIRTVIRURA"}, {}), true, kSpacesApart},
    {"DxfBlockRecordsUnderOneHandle", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/block-records-under-one-handle.dxf"); }, Verdict::kOpens, "",
     spacesHold({"BASESKIRTVIRURA"}, {}), true, kSpacesApart},
    {"BinaryEarlierSaveOfSpacesUnderOneHandle", DrawingFormat::kBinary,
     [] { return corpusFile("binary/earlier-save-of-spaces-under-one-handle-grid-in-paper-space.sdwg"); },
     Verdict::kOpens, "", spacesHold({}, {"BASESKIRTVIRURA"}), true, kSpacesApart},
    {"DxfEarlierSaveOfSpacesUnderOneHandle", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/earlier-save-of-spaces-under-one-handle-grid-in-paper-space.dxf"); },
     Verdict::kOpens, "", spacesHold({}, {"BASESKIRTVIRURA"}), true, kSpacesApart},
    {"BinaryEarlierSaveOfSpacesUnderOneHandleGridInModelSpace", DrawingFormat::kBinary,
     [] { return corpusFile("binary/earlier-save-of-spaces-under-one-handle-grid-in-model-space.sdwg"); },
     Verdict::kOpens, "", spacesHold({"BASESKIRTVIRURA"}, {}), true, kSpacesApart},
    {"DxfEarlierSaveOfSpacesUnderOneHandleGridInModelSpace", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/earlier-save-of-spaces-under-one-handle-grid-in-model-space.dxf"); },
     Verdict::kOpens, "", spacesHold({"BASESKIRTVIRURA"}, {}), true, kSpacesApart},
    // A root dictionary whose group entry names another record (as a DXF
    // library may write it): the record is kept, the groups get a
    // dictionary of their own, and no handle is given twice.
    {"DxfRootNamingAnXrecordForGroups", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/root-dictionary-naming-an-xrecord-for-groups.dxf"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase& db) { EXPECT_EQ(host::groupsOf(&db).size(), 1u); }, true,
     L"the root dictionary's ACAD_GROUP entry names record C (XRECORD), which is no dictionary"},
    {"DxfRootNamingARecordOfAnotherTypeForGroups", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/root-dictionary-naming-a-record-of-another-type-for-groups.dxf"); },
     Verdict::kOpens, "", [](const ZcDbDatabase&) {}, true,
     L"the root dictionary's ACAD_GROUP entry names record C (DICTIO,ARY), which is no dictionary"},
    {"DxfLibraryWrittenRootNamingAnXrecordForGroups", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/library-written-root-naming-an-xrecord-for-groups.dxf"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase& db) { EXPECT_EQ(host::groupsOf(&db).size(), 1u); }, true,
     L"the root dictionary's ACAD_GROUP entry names record 31 (XRECORD), which is no dictionary"},
    {"DxfRootNamingALineForGroups", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/root-dictionary-naming-a-line-for-groups.dxf"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase& db) { EXPECT_EQ(host::groupsOf(&db).size(), 0u); }, true,
     L"the root dictionary's ACAD_GROUP entry names record 60 (LINE), which is no dictionary"},
    {"DxfRootNamingThePaperSpaceRecordForGroups", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/root-dictionary-naming-the-paper-space-record-for-groups.dxf"); },
     Verdict::kOpens, "", [](const ZcDbDatabase& db) { EXPECT_EQ(host::groupsOf(&db).size(), 0u); }, true,
     L"the root dictionary's ACAD_GROUP entry names record 21 (BLOCK_RECORD), which is no dictionary"},
    {"DxfRootNamingATableForGroups", DrawingFormat::kDxf,
     [] {
       std::string text = corpusFile("dxf/root-dictionary-naming-a-line-for-groups.dxf");
       return text.replace(text.find("350\n60\n"), 7, "350\n2\n");
     },
     Verdict::kOpens, "", [](const ZcDbDatabase& db) { EXPECT_EQ(host::groupsOf(&db).size(), 0u); }, true,
     L"the root dictionary's ACAD_GROUP entry names record 2 (TABLE), which is no dictionary"},
    // Block records under one handle in two tables: a new handle at the
    // first OPEN.
    {"DxfTwoBlockRecordTablesUnderOneHandle", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/two-block-record-tables-under-one-handle.dxf"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase&) {}, true, L"had the handle of block record Teilé, 20: it has a new one, 100"},
    // A block record of two handle groups has the first, as the readers'
    // rule of a record's handle takes it; what names the other names it.
    {"DxfBlockRecordWithTwoHandleGroups", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/block-record-with-two-handle-groups.dxf"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase& db) {
       std::map<std::wstring, std::pair<std::uint64_t, std::size_t>> blocks;  // handle, entities
       for (const host::BlockInfo& block : host::blocksOf(&db)) {
         std::size_t entities = 0;
         host::forEachEntity(block.id, [&entities](ZcDbObjectId) { return ++entities > 0; });
         blocks[block.name] = {block.id.handle().value(), entities};
       }
       EXPECT_EQ(blocks[L"A"], std::pair(std::uint64_t{0x30}, std::size_t{1}));
       EXPECT_EQ(blocks[L"B"], std::pair(std::uint64_t{0x31}, std::size_t{1}));
     },
     true, L"block record A states more than one handle (30, 33): it has the first"},
    // A kept record under a handle the drawing's own record or an earlier
    // kept record has takes a new one at the first OPEN.
    {"DxfPaperSpaceBlockUnderLayerZerosHandle", DrawingFormat::kDxf,
     [] { return groupsDictionaryFileWith({{"  0\nBLOCK\n  5\n42\n", "  0\nBLOCK\n  5\n10\n"}}); }, Verdict::kOpens,
     "", [](const ZcDbDatabase&) {}, true, L"record BLOCK had handle 10, which layer 0 has: it has a new one"},
    {"DxfBlockEndUnderALinesHandle", DrawingFormat::kDxf,
     [] {
       return groupsDictionaryFileWith({{"  0\nENDBLK\n  5\n43\n", "  0\nENDBLK\n  5\n60\n"}, {"350\n60\n", "350\nC\n"}});
     },
     Verdict::kOpens, "", [](const ZcDbDatabase&) {}, true,
     L"record ENDBLK had handle 60, which entity LINE has: it has a new one"},
    {"DxfRootDictionaryUnderATablesHandle", DrawingFormat::kDxf,
     [] { return groupsDictionaryFileWith({{"BLOCK_RECORD\n  5\n1\n", "BLOCK_RECORD\n  5\nC\n"}}); },
     Verdict::kOpens, "", [](const ZcDbDatabase&) {}, true,
     L"record DICTIONARY had handle C, which the record TABLE before it has: it has a new one"},
    {"BinaryPaperSpaceBlockUnderLayerZerosHandle", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-block-record-under-the-model-space-handle.sdwg"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase&) {}, true, L"record BLOCK had handle 11, which layer 0 has: it has a new one"},
    // A header variable without its "$", which other programs refuse the
    // file for, is left out.
    {"DxfHeaderVariableWithoutItsMark", DrawingFormat::kDxf,
     [] { return groupsDictionaryFileWith({{"  9\n$HANDSEED\n", "  9\nHANDSEED\n  5\n300\n  9\n$HANDSEED\n"}}); },
     Verdict::kOpens, "", headerVariablesMarked, true,
     L"header variable \"HANDSEED\" has no \"$\" before its name: it is left out"},
    {"BinaryHeaderVariableWithoutItsMark", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-block-record-under-the-model-space-handle.sdwg"); }, Verdict::kOpens, "",
     headerVariablesMarked, true, L"header variable \"dHANDSEED\" has no \"$\" before its name: it is left out"},
    // A header without its end takes in the records that follow: they keep
    // their handles, which the drawing gives to nothing else.
    {"DxfHeaderWithoutItsEndTakingInADictionary", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/header-without-its-end-taking-in-a-dictionary.dxf"); }, Verdict::kOpens, "",
     handlesBeyond(0xA)},
    {"DxfHeaderWithoutItsEndTakingInAnInsertRun", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/header-without-its-end-taking-in-an-insert-run.dxf"); }, Verdict::kOpens, "",
     handlesBeyond(0x9)},
    // Extended data naming a handle of two entities names the first of them,
    // renumbered.
    {"DxfExtendedDataNamingAHandleOfTwoEntities", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/extended-data-naming-a-handle-of-two-entities.dxf"); }, Verdict::kOpens, "",
     extendedDataNamesTheFirstCircle, true, L"extended data names handle 30, which several entities have"},
    // A group without a handle, where the group dictionary states two: the
    // dictionary is its first handle's, and the group's key stays.
    {"DxfGroupWithoutAHandleBesideADictionaryOfTwoHandles", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/group-without-a-handle-and-a-dictionary-of-two-handles.dxf"); }, Verdict::kOpens,
     "", [](const ZcDbDatabase&) {}},
    {"DxfCurrentLayerTheDrawingLacks", DrawingFormat::kDxf,
     [] { return corpusFile("dxf/current-layer-the-drawing-lacks.dxf"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase&) {}, true,
     L"the current layer \"CUT\" is not among the drawing's layers: layer 0 is current"},
    // Records of a block out of their handles' order, with no order stated:
    // a block reference's run is put right in the order a save writes.
    {"BinaryRunOutOfHandleOrderWithoutAnEntityOrder", DrawingFormat::kBinary,
     [] { return corpusFile("binary/run-out-of-handle-order-without-an-entity-order.sdwg"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase&) {}},
    {"BinaryKeptClassRecordStatingAFieldTwice", DrawingFormat::kBinary,
     [] { return corpusFile("binary/kept-class-record-stating-a-field-twice.sdwg"); }, Verdict::kOpens, "",
     [](const ZcDbDatabase&) {}},
    {"DxfGridErasedLast", DrawingFormat::kDxf, [] { return drawingWithErasedGrid(DrawingFormat::kDxf); },
     Verdict::kOpens, "", [](const ZcDbDatabase& db) { handlesBeyond(gErasedHandle)(db); }},
    {"BinaryGridErasedLast", DrawingFormat::kBinary, [] { return drawingWithErasedGrid(DrawingFormat::kBinary); },
     Verdict::kOpens, "", [](const ZcDbDatabase& db) { handlesBeyond(gErasedHandle)(db); }},
};

class CraftedFileTest : public ::testing::TestWithParam<CraftedFile> {
 protected:
  void TearDown() override { zcCommandLineTake(); }
  hosttest::TestClasses classes_;
};

TEST_P(CraftedFileTest, OpensAndReopensFromBothFormatsOrIsRefused) {
  const CraftedFile& file = GetParam();
  host::OpenSummary summary;
  std::wstring error;
  host::DatabasePtr db = host::decodeDrawing(file.make(), file.format, summary, error);
  if (file.verdict == Verdict::kRefused) {
    EXPECT_FALSE(db) << "opened";
    EXPECT_NE(error.find(host::wide(file.why)), std::wstring::npos) << host::utf8(error);
    return;
  }
  ASSERT_TRUE(db) << host::utf8(error);
  file.check(*db);
  if (file.note) {
    std::wstring notes;
    for (const std::wstring& note : summary.notes) notes += note + L"\n";
    EXPECT_NE(notes.find(file.note), std::wstring::npos) << host::utf8(notes);
  }
  EXPECT_EQ(handleGivenTwice(hosttest::encoded(*db, DrawingFormat::kDxf)), "");
  for (DrawingFormat format : {DrawingFormat::kBinary, DrawingFormat::kDxf}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "saved as DXF" : "saved as binary");
    std::string saved;
    host::SaveSummary saveSummary;
    ASSERT_TRUE(host::encodeDrawing(db.get(), format, saved, saveSummary, error)) << host::utf8(error);
    host::OpenSummary again;
    host::DatabasePtr reopened = host::decodeDrawing(saved, format, again, error);
    ASSERT_TRUE(reopened) << host::utf8(error);
    file.check(*reopened);
    std::string savedAgain;
    ASSERT_TRUE(host::encodeDrawing(reopened.get(), format, savedAgain, saveSummary, error)) << host::utf8(error);
    EXPECT_TRUE(savedAgain == saved || !file.savedAgainAlike) << "saved again, it differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CraftedFileTest, ::testing::ValuesIn(kCraftedFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// A kept record under a handle of the drawing's own that a kept
// reference names: which of the two it names does not show, so both keep
// it, said, and a save holds them so again.
TEST(CraftedFileKeptRecordTest, KeepsAHandleOfTwoRecordsThatTheFileNames) {
  const std::string text = groupsDictionaryFileWith({{"  0\nENDBLK\n  5\n43\n", "  0\nENDBLK\n  5\n60\n"}});
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "from DXF" : "from binary");
    host::OpenSummary first, summary;
    std::wstring error;
    host::DatabasePtr dxf = host::decodeDrawing(text, DrawingFormat::kDxf, first, error);
    ASSERT_TRUE(dxf) << host::utf8(error);
    host::DatabasePtr db = format == DrawingFormat::kDxf
                               ? std::move(dxf)
                               : host::decodeDrawing(hosttest::encoded(*dxf, format), format, summary, error);
    ASSERT_TRUE(db) << host::utf8(error);
    if (format == DrawingFormat::kDxf) summary = first;
    std::wstring notes;
    for (const std::wstring& note : summary.notes) notes += note + L"\n";
    EXPECT_NE(notes.find(L"record ENDBLK has handle 60, which entity LINE has too: the file names it"),
              std::wstring::npos)
        << host::utf8(notes);
    EXPECT_EQ(handleGivenTwice(hosttest::encoded(*db, DrawingFormat::kDxf)), "60");
  }
}

// The writer never puts a structure record's name into a section or block.
TEST(CraftedFileWriterTest, RefusesToWriteAnEntityNamedAfterAStructureRecord) {
  ZcDbDatabase db;
  host::ClassRecord record;
  record.name = L"Kept";
  record.dxfName = L"EOF";
  append(db, new host::HostProxyEntity(record, {}, keptDxfData(), {}));
  std::string bytes;
  host::SaveSummary summary;
  std::wstring error;
  EXPECT_FALSE(host::encodeDrawing(&db, DrawingFormat::kDxf, bytes, summary, error));
  EXPECT_NE(error.find(L"entity type name"), std::wstring::npos) << host::utf8(error);
}

// A kept class whose DXF name a loaded module's class has (a module loaded
// after the drawing was opened) would come back as that class.
TEST(CraftedFileWriterTest, RefusesToWriteAKeptClassUnderTheDxfNameOfAProvidedClass) {
  hosttest::TestClasses classes;
  ZcDbDatabase db;
  host::ClassRecord record;
  record.name = L"Kept";
  record.dxfName = L"HOSTTESTGRID";
  append(db, new host::HostProxyEntity(record, {}, keptDxfData(), {}));
  for (DrawingFormat format : {DrawingFormat::kBinary, DrawingFormat::kDxf}) {
    std::string bytes;
    host::SaveSummary summary;
    std::wstring error;
    EXPECT_FALSE(host::encodeDrawing(&db, format, bytes, summary, error));
    EXPECT_NE(error.find(L"the kept class Kept has the DXF name HOSTTESTGRID of class HostTestGrid"),
              std::wstring::npos)
        << host::utf8(error);
  }
}

host::DatabasePtr decoded(const std::string& bytes, DrawingFormat format) {
  host::OpenSummary summary;
  std::wstring error;
  host::DatabasePtr db = host::decodeDrawing(bytes, format, summary, error);
  EXPECT_TRUE(db) << host::utf8(error);
  return db;
}

// Kept classes, one the parent of the other (no module provides either),
// the parent's own entity erased: only the child's entities state the
// parent, which DXF's class record cannot carry. The DXF saved of the
// drawing read back from that DXF, directly or through the binary format,
// is the same file.
TEST(CraftedFileClassOrderTest, KeptClassesKeepTheirOrderWithoutTheirParents) {
  host::DatabasePtr db = decoded(corpusFile("binary/kept-classes.sdwg"), DrawingFormat::kBinary);
  ASSERT_TRUE(db);
  ZcDbObjectId parentsOwn;
  ASSERT_EQ(db->getZcDbObjectId(parentsOwn, ZcDbHandle(0xC)), Zcad::eOk);
  host::Opened<ZcDbEntity> entity;
  ASSERT_EQ(entity.open(parentsOwn, ZcDb::kForWrite), Zcad::eOk);
  ASSERT_EQ(entity->erase(), Zcad::eOk);
  entity.reset();
  const std::string first = hosttest::encoded(*db, DrawingFormat::kDxf);

  host::DatabasePtr fromDxf = decoded(first, DrawingFormat::kDxf);
  ASSERT_TRUE(fromDxf);
  EXPECT_TRUE(hosttest::encoded(*fromDxf, DrawingFormat::kDxf) == first) << "saved again, the DXF differs";
  host::DatabasePtr fromBinary = decoded(hosttest::encoded(*fromDxf, DrawingFormat::kBinary), DrawingFormat::kBinary);
  ASSERT_TRUE(fromBinary);
  EXPECT_TRUE(hosttest::encoded(*fromBinary, DrawingFormat::kDxf) == first) << "through the binary format, the DXF differs";
}

// A grid whose measurements are too large for the view's frame: the view is
// refused, no file is left, and nothing claims it was written.
TEST(CraftedViewTest, ExtentThatIsNotFiniteIsRefused) {
  hosttest::TestClasses classes;
  auto* db = new ZcDbDatabase;
  // Every point is finite; the distance between the two grids is not.
  hosttest::appendGrid(*db, {ZcGePoint3d(-1.5e308, 0, 0), 1e300, 1e300, L"0", 1, 1});
  hosttest::appendGrid(*db, {ZcGePoint3d(1.5e308, 0, 0), 1e300, 1e300, L"0", 1, 1});
  ASSERT_EQ(zcDocManager->newDrawing(db), Zcad::eOk);
  const std::wstring path =
      host::wide(::testing::TempDir()) + L"zchost-huge-" + std::to_wstring(::getpid()) + L".svg";
  zcCommandLineTake();
  EXPECT_EQ(host::writeView(path, host::ViewTheme::kByFile, keepFile), host::WriteOutcome::kFailed);
  const std::wstring printed = zcCommandLineTake();
  EXPECT_NE(printed.find(L"Cannot write the view"), std::wstring::npos) << host::utf8(printed);
  EXPECT_EQ(printed.find(L"Wrote"), std::wstring::npos) << host::utf8(printed);
  EXPECT_NE(::access(host::utf8(path).c_str(), F_OK), 0);
  zcDocManager->newDrawing(nullptr);
}

// An arc through three finite points so far apart that its radius is not
// finite, as a kept entity's proxy graphics hold it (a drawing the fuzzer
// made; a kimono or a circle skirt of huge measurements draws the like).
void appendArcTooLargeToWrite(ZcDbDatabase& db) {
  ZcGiPrimitive arc;
  arc.kind = ZcGiPrimitive::kCircularArc;
  arc.points = {ZcGePoint3d(0, 0, 0), ZcGePoint3d(1e152, 1e152, 0), ZcGePoint3d(2e152, 0, 0)};
  host::ClassRecord record;
  record.name = L"Kept";
  record.dxfName = L"KEPTGRD";
  append(db, new host::HostProxyEntity(record, {}, keptDxfData(), host::encodeProxyGraphics({arc})));
}

// Views that cannot be made properly are refused before anything is
// written or converted, and the drawing stays as it was: a size that is not
// finite, a PDF page larger than the largest user unit makes. A page past
// 200 inches, up to that, is written (at a larger user unit).
TEST(CraftedViewTest, ViewsThatCannotBeMadeAreRefused) {
  hosttest::TestClasses classes;
  const auto grid = [](double w) {
    return [w](ZcDbDatabase& db) { hosttest::appendGrid(db, {ZcGePoint3d(0, 0, 0), w, 50.0, L"0", 1, 1}); };
  };
  const struct {
    const char* name;
    std::function<void(ZcDbDatabase&)> make;
    const wchar_t* extension;
    const wchar_t* why;  // nothing: written
  } cases[] = {
      {"ArcRadiusSvg", appendArcTooLargeToWrite, L".svg", L"(ZcHostProxyEntity) draws a size too large to write"},
      {"ArcRadiusPng", appendArcTooLargeToWrite, L".png", L"draws a size too large to write"},
      {"ArcRadiusPdf", appendArcTooLargeToWrite, L".pdf", L"draws a size too large to write"},
      {"HugePagePdf", grid(1.25e10), L".pdf",
       L"its page would be 12500000050 by 80 mm, larger than a PDF page can be (381000000 mm)"},
      {"LargestPagePdf", grid(3.8e8 - 50.0), L".pdf", nullptr},
      {"LargestPageAtUnitOnePdf", grid(5000.0), L".pdf", nullptr},
      {"HugePageSvg", grid(1.25e10), L".svg", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* db = new ZcDbDatabase;
    c.make(*db);
    ASSERT_EQ(zcDocManager->newDrawing(db), Zcad::eOk);
    const std::string before = binaryOf(*db);
    const std::wstring path = host::wide(::testing::TempDir()) + L"zchost-view-" + std::to_wstring(::getpid()) +
                              c.extension;
    zcCommandLineTake();
    EXPECT_EQ(host::writeView(path, host::ViewTheme::kByFile, keepFile),
              c.why ? host::WriteOutcome::kFailed : host::WriteOutcome::kWritten);
    const std::wstring printed = zcCommandLineTake();
    if (c.why) {
      EXPECT_NE(printed.find(L"Cannot write the view"), std::wstring::npos) << host::utf8(printed);
      EXPECT_NE(printed.find(c.why), std::wstring::npos) << host::utf8(printed);
      EXPECT_EQ(printed.find(L"Wrote"), std::wstring::npos) << host::utf8(printed);
      EXPECT_NE(::access(host::utf8(path).c_str(), F_OK), 0);
      EXPECT_NE(::access(host::utf8(path + L".zchost-1.svg").c_str(), F_OK), 0);
    } else {
      EXPECT_NE(printed.find(L"Wrote the view"), std::wstring::npos) << host::utf8(printed);
      std::remove(host::utf8(path).c_str());
    }
    EXPECT_EQ(binaryOf(*db), before);
    zcDocManager->newDrawing(nullptr);
  }
}

}  // namespace
