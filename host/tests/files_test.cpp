// The drawing files at the C++ level: both formats bring the test grids back
// bit for bit with their handles, keep the data of a class nobody provides
// and write it back unchanged, and refuse damaged and truncated files
// without touching the open drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>

#include "DrawingFiles.h"
#include "Bytes.h"
#include "DxfFormat.h"
#include "HostTestSupport.h"
#include "UnsavedChanges.h"
#include "ProxyEntity.h"
#include "Text.h"
#include "zc/dbentities.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace {

using host::DrawingFormat;

}  // namespace

namespace host {
void PrintTo(DrawingFormat format, std::ostream* out) { *out << (format == DrawingFormat::kDxf ? "DXF" : "binary"); }
}  // namespace host

namespace {

using host::DrawingFormat;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// As OPEN decodes: the bytes go once they are read into the image, before
// the drawing is built from it.
host::DatabasePtr decode(std::string bytes, DrawingFormat format, host::OpenSummary& summary) {
  std::wstring error;
  host::DatabasePtr db = host::decodeDrawing(std::move(bytes), format, summary, error);
  EXPECT_TRUE(db) << host::utf8(error);
  return db;
}

// The grid of a handle, open for read while the holder lives.
struct GridAt {
  GridAt(const ZcDbDatabase& db, std::uint64_t handle) {
    ZcDbObjectId id;
    if (db.getZcDbObjectId(id, ZcDbHandle(handle)) == Zcad::eOk) entity.open(id, ZcDb::kForRead);
  }
  DynamicGridEnt* grid() const { return entity ? asDynamicGridEnt(entity.get()) : nullptr; }
  host::Opened<ZcDbEntity> entity;
};

void expectSampleGrid(const ZcDbDatabase& db, std::uint64_t handle, const hosttest::SampleGrid& expected) {
  GridAt at(db, handle);
  DynamicGridEnt* grid = at.grid();
  ASSERT_NE(grid, nullptr) << "no grid at handle " << handle;
  ASSERT_NE(HostTestGrid::cast(grid), nullptr);
  const ZcGePoint3d base = grid->getBasePoint();
  EXPECT_TRUE(sameBits(base.x, expected.base.x) && sameBits(base.y, expected.base.y) && sameBits(base.z, expected.base.z))
      << host::utf8(host::pointText(base));
  EXPECT_TRUE(sameBits(grid->getMeasurement(L"w"), expected.w)) << grid->getMeasurement(L"w");
  EXPECT_TRUE(sameBits(grid->getMeasurement(L"h"), expected.h)) << grid->getMeasurement(L"h");
  // Switches and part colours are not filed data: the grid's own filing
  // holds its base point and measurements only.
  EXPECT_EQ(grid->layer(), CString(expected.layer));
  // Computed again from what was read: the grid has its points.
  ZcGePoint3dArray grips;
  ZcDbIntArray modes, ids;
  grid->getGripPoints(grips, modes, ids);
  EXPECT_EQ(grips.length(), 4);
}

class DrawingFileTest : public ::testing::TestWithParam<DrawingFormat> {
 protected:
  void TearDown() override { zcCommandLineTake(); }

  // The sample drawing and the handles of its grids (the two test grids,
  // then the bare one).
  std::vector<std::uint64_t> sample(ZcDbDatabase& db) {
    std::vector<std::uint64_t> handles;
    for (ZcDbObjectId id : hosttest::buildSampleDrawing(db)) handles.push_back(id.handle().value());
    return handles;
  }

  hosttest::TestClasses classes_;
};

TEST_P(DrawingFileTest, BringsGridsBackExactlyWithTheirHandlesLayersAndGroup) {
  ZcDbDatabase db;
  const std::vector<std::uint64_t> handles = sample(db);
  const std::string bytes = hosttest::encoded(db, GetParam());
  host::OpenSummary summary;
  host::DatabasePtr read = decode(bytes, GetParam(), summary);
  ASSERT_TRUE(read);
  EXPECT_FALSE(summary.renumbered);
  EXPECT_EQ(summary.entities, 3u);
  EXPECT_EQ(summary.proxies, 0u);

  expectSampleGrid(*read, handles[0], hosttest::kSampleGrids[0]);
  expectSampleGrid(*read, handles[1], hosttest::kSampleGrids[1]);
  GridAt bare(*read, handles[2]);
  ASSERT_NE(bare.grid(), nullptr);
  EXPECT_EQ(bare.grid()->isA(), DynamicGridEnt::desc());
  EXPECT_TRUE(bare.grid()->getBasePoint() == hosttest::kSampleBaseGridPoint);

  // The erased grid between them left its handle unused: nothing holds it.
  ZcDbObjectId gap;
  EXPECT_EQ(read->getZcDbObjectId(gap, ZcDbHandle(handles[0] + 1)), Zcad::eKeyNotFound);

  bool layerFound = false;
  for (const host::LayerInfo& layer : host::layersOf(read.get()))
    if (layer.name == L"Konstrukcja") {
      layerFound = true;
      EXPECT_EQ(layer.color.colorIndex(), 3);
    }
  EXPECT_TRUE(layerFound);
  const std::vector<host::GroupInfo> groups = host::groupsOf(read.get());
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].key, L"GRIDS");
  EXPECT_EQ(groups[0].description, L"both grids");
  EXPECT_EQ(groups[0].members, (std::vector<std::uint64_t>{handles[0], handles[1]}));
  host::Opened<ZcDbDictionary> dictionary;
  ASSERT_EQ(dictionary.open(read->groupDictionaryId(), ZcDb::kForRead), Zcad::eOk);
  ZcDbObjectId byKey;
  ASSERT_EQ(dictionary->getAt(L"GRIDS", byKey), Zcad::eOk);
  EXPECT_EQ(byKey, groups[0].id);
  dictionary.reset();

  // Nothing is lost or changed: the drawing read files as the one written.
  EXPECT_EQ(hosttest::encoded(*read, GetParam()), bytes);
}

// Each group comes back under its own key, whatever the key looks like,
// with its own members: an empty group and an anonymous one too.
TEST_P(DrawingFileTest, KeepsEveryGroupUnderItsKeyInTheDictionarysOrder) {
  ZcDbDatabase db;
  const std::vector<std::uint64_t> handles = sample(db);
  struct Row {
    const wchar_t* key;
    const wchar_t* description;
    std::vector<std::size_t> members;  // indices into the sample's grids
  };
  const std::vector<Row> rows = {
      {L"Przód spódnicy", L"front, \"quoted\"", {1}},
      {L"*A7", L"", {0, 2}},
      {L"EMPTY", L"nothing yet", {}},
  };
  {
    host::Opened<ZcDbDictionary> dictionary;
    ASSERT_EQ(dictionary.open(db.groupDictionaryId(), ZcDb::kForWrite), Zcad::eOk);
    for (const Row& row : rows) {
      auto* group = new ZcDbGroup(row.description);
      ZcDbObjectId id;
      ASSERT_EQ(dictionary->setAt(row.key, group, id), Zcad::eOk);
      for (std::size_t i : row.members) {
        ZcDbObjectId member;
        ASSERT_EQ(db.getZcDbObjectId(member, ZcDbHandle(handles[i])), Zcad::eOk);
        EXPECT_EQ(group->append(member), Zcad::eOk);
      }
      group->close();
    }
  }
  const std::string bytes = hosttest::encoded(db, GetParam());
  host::OpenSummary summary;
  host::DatabasePtr read = decode(bytes, GetParam(), summary);
  ASSERT_TRUE(read);

  const std::vector<host::GroupInfo> groups = host::groupsOf(read.get());
  ASSERT_EQ(groups.size(), rows.size() + 1);
  EXPECT_EQ(groups[0].key, L"GRIDS");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(host::utf8(rows[r].key));
    const host::GroupInfo& group = groups[r + 1];
    EXPECT_EQ(group.key, rows[r].key);
    EXPECT_EQ(group.description, rows[r].description);
    std::vector<std::uint64_t> members;
    for (std::size_t i : rows[r].members) members.push_back(handles[i]);
    EXPECT_EQ(group.members, members);
  }
  EXPECT_EQ(hosttest::encoded(*read, GetParam()), bytes);
}

TEST_P(DrawingFileTest, KeepsTheDataOfAnUnknownClassAndWritesItBackUnchanged) {
  ZcDbDatabase db;
  const std::vector<std::uint64_t> handles = sample(db);
  const std::string bytes = hosttest::encoded(db, GetParam());

  HostTestGrid::registration().unload();
  host::OpenSummary summary;
  host::DatabasePtr proxies = decode(bytes, GetParam(), summary);
  ASSERT_TRUE(proxies);
  EXPECT_EQ(summary.proxies, 2u);
  EXPECT_EQ(summary.proxyClasses, std::vector<std::wstring>{L"HostTestGrid"});
  {
    GridAt at(*proxies, handles[0]);
    const auto* proxy = host::HostProxyEntity::cast(at.entity.get());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->layer(), CString(L"Konstrukcja"));
    EXPECT_FALSE(proxy->graphics().empty());
    // A proxy is drawn with the graphics its class left.
    ZcGiRecordingWorldDraw drawn;
    at.entity->worldDraw(&drawn);
    EXPECT_FALSE(drawn.primitives().empty());
  }
  const std::string again = hosttest::encoded(*proxies, GetParam());
  EXPECT_EQ(again, bytes);

  // Once the class is back, the kept data makes the grids again.
  HostTestGrid::rxInit();
  host::OpenSummary revived;
  host::DatabasePtr grids = decode(again, GetParam(), revived);
  ASSERT_TRUE(grids);
  EXPECT_EQ(revived.proxies, 0u);
  expectSampleGrid(*grids, handles[0], hosttest::kSampleGrids[0]);
}

TEST_P(DrawingFileTest, KeptDataCrossesIntoTheOtherFormatAndBack) {
  const DrawingFormat other = GetParam() == DrawingFormat::kDxf ? DrawingFormat::kBinary : DrawingFormat::kDxf;
  ZcDbDatabase db;
  const std::vector<std::uint64_t> handles = sample(db);
  const std::string bytes = hosttest::encoded(db, GetParam());
  HostTestGrid::registration().unload();
  host::OpenSummary summary;
  host::DatabasePtr proxies = decode(bytes, GetParam(), summary);
  ASSERT_TRUE(proxies);
  const std::string crossed = hosttest::encoded(*proxies, other);
  host::OpenSummary stillProxies;
  host::DatabasePtr kept = decode(crossed, other, stillProxies);
  ASSERT_TRUE(kept);
  EXPECT_EQ(stillProxies.proxies, 2u);

  HostTestGrid::rxInit();
  host::OpenSummary revived;
  host::DatabasePtr grids = decode(hosttest::encoded(*kept, GetParam()), GetParam(), revived);
  ASSERT_TRUE(grids);
  EXPECT_EQ(revived.proxies, 0u);
  expectSampleGrid(*grids, handles[0], hosttest::kSampleGrids[0]);
  expectSampleGrid(*grids, handles[1], hosttest::kSampleGrids[1]);
}

// A drawing read from one format files into the other as the drawing
// itself does: nothing of the filed data is lost on the way through DXF.
// What the DXF file has of its own (its tables, objects and their handles)
// the drawing keeps, and carries through the binary format back to DXF.
TEST(DrawingFormatsTest, CarryTheSameDrawing) {
  hosttest::TestClasses classes;
  ZcDbDatabase db;
  hosttest::buildSampleDrawing(db);
  host::OpenSummary summary;
  const std::string dxf = hosttest::encoded(db, DrawingFormat::kDxf);
  host::DatabasePtr throughDxf = decode(dxf, DrawingFormat::kDxf, summary);
  ASSERT_TRUE(throughDxf);
  EXPECT_EQ(hosttest::encoded(*throughDxf, DrawingFormat::kDxf), dxf);
  host::DatabasePtr throughBoth = decode(hosttest::encoded(*throughDxf, DrawingFormat::kBinary), DrawingFormat::kBinary, summary);
  ASSERT_TRUE(throughBoth);
  EXPECT_EQ(hosttest::encoded(*throughBoth, DrawingFormat::kDxf), dxf);
  host::DatabasePtr throughBinary = decode(hosttest::encoded(db, DrawingFormat::kBinary), DrawingFormat::kBinary, summary);
  ASSERT_TRUE(throughBinary);
  EXPECT_EQ(hosttest::encoded(*throughBinary, DrawingFormat::kDxf), hosttest::encoded(db, DrawingFormat::kDxf));
}

INSTANTIATE_TEST_SUITE_P(Formats, DrawingFileTest, ::testing::Values(DrawingFormat::kBinary, DrawingFormat::kDxf),
                         [](const auto& param) { return param.param == DrawingFormat::kDxf ? "Dxf" : "Binary"; });

// ---------------------------------------------------------------- damage

struct Damage {
  const char* name;
  DrawingFormat format;
  std::function<void(std::string&)> apply;
};
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

const Damage kDamages[] = {
    {"BinaryCutInHalf", DrawingFormat::kBinary, [](std::string& b) { b.resize(b.size() / 2); }},
    {"BinaryLastByteMissing", DrawingFormat::kBinary, [](std::string& b) { b.pop_back(); }},
    {"BinaryOneBitFlipped", DrawingFormat::kBinary, [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
    {"BinaryEmpty", DrawingFormat::kBinary, [](std::string& b) { b.clear(); }},
    {"DxfCutInHalf", DrawingFormat::kDxf, [](std::string& b) { b.resize(b.size() / 2); }},
    {"DxfWithoutItsEnd", DrawingFormat::kDxf, [](std::string& b) { b.resize(b.rfind("  0\nEOF")); }},
    {"DxfCutAfterAGroupCode", DrawingFormat::kDxf, [](std::string& b) { b.resize(b.find("\n 40\n") + 5); }},
    {"DxfMeasurementNotANumber", DrawingFormat::kDxf,
     [](std::string& b) { replaceOnce(b, "0.30000000000000004", "0.3000x0000000004"); }},
    {"DxfGroupCodeNotANumber", DrawingFormat::kDxf, [](std::string& b) { replaceOnce(b, "\n 40\n", "\n 4O\n"); }},
    {"DxfHandleNotHex", DrawingFormat::kDxf, [](std::string& b) { replaceOnce(b, "HOSTTESTGRID\n  5\n", "HOSTTESTGRID\n  5\nZ"); }},
};

class DamagedFileTest : public ::testing::TestWithParam<Damage> {
 protected:
  void TearDown() override {
    zcDocManager->newDrawing(nullptr);
    zcCommandLineTake();
  }
  hosttest::TestClasses classes_;
};

TEST_P(DamagedFileTest, IsRefusedAndTheOpenDrawingStaysAsItWas) {
  const Damage& damage = GetParam();
  auto* current = new ZcDbDatabase;
  hosttest::buildSampleDrawing(*current);
  ASSERT_EQ(zcDocManager->newDrawing(current), Zcad::eOk);
  std::string bytes = hosttest::encoded(*current, damage.format);
  damage.apply(bytes);

  host::OpenSummary summary;
  std::wstring error;
  EXPECT_FALSE(host::decodeDrawing(bytes, damage.format, summary, error));
  EXPECT_FALSE(error.empty());

  // Test processes run side by side: a file of this case and process.
  const std::wstring path = host::wide(::testing::TempDir()) + L"zchost-" + host::wide(damage.name) + L"-" +
                            std::to_wstring(::getpid()) + (damage.format == DrawingFormat::kDxf ? L".dxf" : L".sdwg");
  std::wstring ignored;
  ASSERT_TRUE(host::writeWholeFile(path, bytes, ignored));
  zcCommandLineTake();
  EXPECT_FALSE(host::openDrawing(path));
  const std::wstring printed = zcCommandLineTake();
  EXPECT_NE(printed.find(L"Cannot open"), std::wstring::npos) << host::utf8(printed);
  EXPECT_NE(printed.find(L"The drawing is unchanged."), std::wstring::npos) << host::utf8(printed);
  EXPECT_EQ(host::currentDrawing(), current);
  EXPECT_EQ(host::entitiesOf(hosttest::modelSpaceOf(*current)).size(), 3u);
  std::remove(host::utf8(path).c_str());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

// A file that reads but whose drawing cannot be built: the open drawing
// stays open, the very database it was (what no file holds, such as a
// grid's switches, stays with it), with its unsaved changes or without.
TEST_F(DamagedFileTest, ThatCannotBeBuiltBringsTheOpenDrawingBackAsItWas) {
  for (const bool unsaved : {false, true}) {
    SCOPED_TRACE(unsaved ? "with unsaved changes" : "saved");
    auto* current = new ZcDbDatabase;
    hosttest::buildSampleDrawing(*current);
    ASSERT_EQ(zcDocManager->newDrawing(current), Zcad::eOk);
    host::markDrawingSaved();
    if (unsaved) {
      host::Opened<ZcDbEntity> grid;
      ASSERT_EQ(grid.open(host::entitiesOf(hosttest::modelSpaceOf(*current)).front(), ZcDb::kForWrite), Zcad::eOk);
    }
    const std::string before = hosttest::encoded(*current, DrawingFormat::kBinary);
    ASSERT_EQ(host::drawingHasUnsavedChanges(), unsaved);

    // A grid owned by a block the file does not have.
    std::string bytes = hosttest::encoded(*current, DrawingFormat::kDxf);
    const std::size_t grid = bytes.find("HOSTTESTGRID\n  5\n");
    ASSERT_NE(grid, std::string::npos);
    const std::size_t owner = bytes.find("\n330\n", grid);
    ASSERT_NE(owner, std::string::npos);
    bytes.replace(owner + 5, bytes.find('\n', owner + 5) - (owner + 5), "FFFFF");
    const std::wstring path = host::wide(::testing::TempDir()) + L"zchost-unbuildable-" + std::to_wstring(::getpid()) + L".dxf";
    std::wstring ignored;
    ASSERT_TRUE(host::writeWholeFile(path, bytes, ignored));
    zcCommandLineTake();

    EXPECT_FALSE(host::openDrawing(path));
    const std::wstring printed = zcCommandLineTake();
    EXPECT_NE(printed.find(L"which the file does not have). The drawing is unchanged."), std::wstring::npos)
        << host::utf8(printed);
    ASSERT_EQ(host::currentDrawing(), current);
    EXPECT_EQ(hosttest::encoded(*host::currentDrawing(), DrawingFormat::kBinary), before);
    EXPECT_EQ(host::drawingHasUnsavedChanges(), unsaved);
    std::remove(host::utf8(path).c_str());
  }
}

// An entity whose reading runs out of memory, in either format.
ZcRxClass* gHungryClass = nullptr;
class HungryEntity : public ZcDbEntity {
 public:
  static ZcRxObject* create() { return new HungryEntity; }
  ZcRxClass* isA() const override { return gHungryClass; }
  Zcad::ErrorStatus dwgInFields(ZcDbDwgFiler*) override { throw std::bad_alloc(); }
  Zcad::ErrorStatus dxfInFields(ZcDbDxfFiler*) override { throw std::bad_alloc(); }
};

// Memory that runs out while an entity reads its data is no fault of the
// file: OPEN says so, and the open drawing, unsaved changes and all, stays.
TEST_P(DrawingFileTest, RunningOutOfMemoryIsSaidAndKeepsTheOpenDrawing) {
  gHungryClass = newZcRxClass(L"HostHungryEntity", L"AcDbEntity", 0, 0, 0, &HungryEntity::create, L"HOSTHUNGRY",
                              L"HostTest|hungry");
  ASSERT_NE(gHungryClass, nullptr);
  const std::wstring path = host::wide(::testing::TempDir()) + L"zchost-hungry-" + std::to_wstring(::getpid()) +
                            (GetParam() == DrawingFormat::kDxf ? L".dxf" : L".sdwg");
  {
    ZcDbDatabase hungry;
    ZcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(zcdbOpenObject(model, hosttest::modelSpaceOf(hungry), ZcDb::kForWrite), Zcad::eOk);
    auto* entity = new HungryEntity;
    ASSERT_EQ(model->appendZcDbEntity(entity), Zcad::eOk);
    entity->close();
    model->close();
    std::wstring error;
    ASSERT_TRUE(host::writeWholeFile(path, hosttest::encoded(hungry, GetParam()), error)) << host::utf8(error);
  }
  auto* current = new ZcDbDatabase;
  hosttest::buildSampleDrawing(*current);
  ASSERT_EQ(zcDocManager->newDrawing(current), Zcad::eOk);
  host::markDrawingSaved();
  {
    host::Opened<ZcDbEntity> grid;
    ASSERT_EQ(grid.open(host::entitiesOf(hosttest::modelSpaceOf(*current)).front(), ZcDb::kForWrite), Zcad::eOk);
  }
  zcCommandLineTake();

  EXPECT_FALSE(host::openDrawing(path));
  const std::wstring printed = zcCommandLineTake();
  EXPECT_EQ(printed, L"Cannot open " + path + L": out of memory. The drawing is unchanged.\n");
  EXPECT_EQ(host::currentDrawing(), current);
  EXPECT_TRUE(host::drawingHasUnsavedChanges());
  zcDocManager->newDrawing(nullptr);
  deleteZcRxClass(gHungryClass);
  std::remove(host::utf8(path).c_str());
}

// ---------------------------------------------------------------- foreign files

// A DXF written by someone else: no handles of ours, a standard entity type
// this host has no class for, and a grid whose handle collides with the
// structure of a new drawing.
const char kForeignDxf[] =
    "  0\nSECTION\n  2\nCLASSES\n"
    "  0\nCLASS\n  1\nHOSTTESTGRID\n  2\nHostTestGrid\n  3\nTest\n 90\n0\n 91\n1\n280\n0\n281\n1\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\nKreski\n100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n5.0\n 21\n5.0\n 31\n0.0\n"
    "  0\nHOSTTESTGRID\n  5\n2\n100\nAcDbEntity\n  8\n0\n 62\n256\n100\nHostTestGridType\n"
    " 40\n1.0\n 10\n1.5\n 20\n2.5\n 30\n0.0\n 40\n70.0\n 40\n30.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

class ForeignDxfTest : public ::testing::Test {
 protected:
  void TearDown() override { zcCommandLineTake(); }

  // The file's grid, second of the two entities, with its measurements.
  static void expectTheGrid(const ZcDbDatabase& db) {
    const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(db));
    ASSERT_EQ(ids.size(), 2u);
    host::Opened<ZcDbEntity> grid;
    ASSERT_EQ(grid.open(ids[1], ZcDb::kForRead), Zcad::eOk);
    DynamicGridEnt* g = asDynamicGridEnt(grid.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getMeasurement(L"w"), 70.0);
    EXPECT_EQ(g->getMeasurement(L"h"), 30.0);
  }
  hosttest::TestClasses classes_;
};

TEST_F(ForeignDxfTest, KeepsWhatItCannotMakeAndGivesNewHandlesWhereNeeded) {
  host::OpenSummary summary;
  host::DatabasePtr db = decode(kForeignDxf, DrawingFormat::kDxf, summary);
  ASSERT_TRUE(db);
  EXPECT_TRUE(summary.renumbered);
  EXPECT_EQ(summary.proxyClasses, std::vector<std::wstring>{L"LINE"});

  const std::vector<ZcDbObjectId> ids = host::entitiesOf(hosttest::modelSpaceOf(*db));
  ASSERT_EQ(ids.size(), 2u);
  host::Opened<ZcDbEntity> line, grid;
  ASSERT_EQ(line.open(ids[0], ZcDb::kForRead), Zcad::eOk);
  ASSERT_EQ(grid.open(ids[1], ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(line->layer(), CString(L"Kreski"));  // its layer is made
  const DynamicGridEnt* g = asDynamicGridEnt(grid.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(const_cast<DynamicGridEnt*>(g)->getMeasurement(L"w"), 70.0);

  // The line goes back as it came.
  const std::string written = hosttest::encoded(*db, DrawingFormat::kDxf);
  EXPECT_NE(written.find("100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n5.0\n 21\n5.0\n 31\n0.0\n"),
            std::string::npos);
}

// Extended data, wherever it stands among a grid's groups, is not the grid's
// to read: the groups around it still read in order.
TEST_F(ForeignDxfTest, ReadsAGridAroundItsExtendedData) {
  std::string text = kForeignDxf;
  replaceOnce(text, " 40\n70.0\n", " 40\n70.0\n1001\nSOMEAPP\n1000\nnote\n1040\n2.0\n");
  host::OpenSummary summary;
  host::DatabasePtr db = decode(text, DrawingFormat::kDxf, summary);
  ASSERT_TRUE(db);
  expectTheGrid(*db);
}

// The image holds its own copy of what it read: the file's text may go
// before the drawing is built, the grid reads its data and the kept line
// writes its own back.
TEST_F(ForeignDxfTest, IsBuiltFromItsImageOnceTheFileTextIsGone) {
  std::string text = kForeignDxf;
  host::DrawingImage image;
  std::wstring error;
  ASSERT_TRUE(host::readDxfDrawing(text, image, error)) << host::utf8(error);
  std::fill(text.begin(), text.end(), '#');
  host::OpenSummary summary;
  host::DatabasePtr db = host::buildDrawing(std::move(image), summary, error);
  ASSERT_TRUE(db) << host::utf8(error);
  image = host::DrawingImage();  // its pages go; the drawing keeps what it needs
  expectTheGrid(*db);
  EXPECT_NE(hosttest::encoded(*db, DrawingFormat::kDxf).find("100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n5.0\n"),
            std::string::npos);
}

TEST_F(ForeignDxfTest, KeepsAnEntityWithoutSubclassMarkers) {
  const char r12[] =
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nR12\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n"
      " 31\n0.0\n  0\nENDSEC\n  0\nEOF\n";
  host::OpenSummary summary;
  host::DatabasePtr db = decode(r12, DrawingFormat::kDxf, summary);
  ASSERT_TRUE(db);
  EXPECT_EQ(summary.proxies, 1u);
  EXPECT_NE(hosttest::encoded(*db, DrawingFormat::kDxf).find("  8\nR12\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n"),
            std::string::npos);
}

// Two paper-space layouts: the active one's circle stands in ENTITIES, the
// other's line in its block "*Paper_Space0", where readers look for each.
TEST_F(ForeignDxfTest, WritesEachLayoutsEntitiesWhereItsReadersLookForThem) {
  const char twoLayouts[] =
      "  0\nSECTION\n  2\nTABLES\n"
      "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n 70\n3\n"
      "  0\nBLOCK_RECORD\n  5\n1F\n  2\n*Model_Space\n"
      "  0\nBLOCK_RECORD\n  5\n1B\n  2\n*Paper_Space\n"
      "  0\nBLOCK_RECORD\n  5\n80\n  2\n*Paper_Space0\n"
      "  0\nENDTAB\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nBLOCKS\n"
      "  0\nBLOCK\n  5\n20\n330\n1F\n  2\n*Model_Space\n  0\nENDBLK\n  5\n21\n330\n1F\n"
      "  0\nBLOCK\n  5\n1C\n330\n1B\n  2\n*Paper_Space\n  0\nENDBLK\n  5\n1D\n330\n1B\n"
      "  0\nBLOCK\n  5\n81\n330\n80\n  2\n*Paper_Space0\n"
      "  0\nLINE\n  5\n90\n330\n80\n100\nAcDbEntity\n 67\n1\n  8\n0\n100\nAcDbLine\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n5.0\n 21\n5.0\n 31\n0.0\n"
      "  0\nENDBLK\n  5\n82\n330\n80\n"
      "  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nCIRCLE\n  5\n91\n330\n1B\n100\nAcDbEntity\n 67\n1\n  8\n0\n100\nAcDbCircle\n"
      " 10\n1.0\n 20\n1.0\n 30\n0.0\n 40\n2.0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  const auto section = [](const std::string& text, const std::string& name) {
    const std::size_t start = text.find("  2\n" + name + "\n");
    return start == std::string::npos ? std::string() : text.substr(start, text.find("ENDSEC\n", start) - start);
  };
  host::OpenSummary summary;
  host::DatabasePtr db = decode(twoLayouts, DrawingFormat::kDxf, summary);
  ASSERT_TRUE(db);
  // Written straight away, and after a round trip through the binary file.
  host::DatabasePtr binary = decode(hosttest::encoded(*db, DrawingFormat::kBinary), DrawingFormat::kBinary, summary);
  ASSERT_TRUE(binary);
  for (const ZcDbDatabase* drawing : {db.get(), binary.get()}) {
    const std::string written = hosttest::encoded(*drawing, DrawingFormat::kDxf);
    const std::string blocks = section(written, "BLOCKS"), entities = section(written, "ENTITIES");
    const std::size_t layout = blocks.find("  2\n*Paper_Space0\n");
    ASSERT_NE(layout, std::string::npos) << written;
    const std::string block = blocks.substr(layout, blocks.find("ENDBLK\n", layout) - layout);
    EXPECT_NE(block.find("AcDbLine"), std::string::npos) << written;
    EXPECT_EQ(entities.find("AcDbLine"), std::string::npos) << written;
    EXPECT_NE(entities.find("AcDbCircle"), std::string::npos) << written;
    // Read back, it writes the same file again.
    host::OpenSummary again;
    host::DatabasePtr reread = decode(written, DrawingFormat::kDxf, again);
    ASSERT_TRUE(reread);
    EXPECT_EQ(hosttest::encoded(*reread, DrawingFormat::kDxf), written);
  }
}

TEST_F(ForeignDxfTest, RefusesWhatIsNoDrawing) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty"},
      {"\x01\x02binary\r\n\x1a\0", "line 1"},
      {"hello\nworld\n", "line 1"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n  5\n", "ends after the group code"},
  };
  for (const auto& [text, why] : cases) {
    host::OpenSummary summary;
    std::wstring error;
    EXPECT_FALSE(host::decodeDrawing(text, DrawingFormat::kDxf, summary, error)) << why;
    EXPECT_NE(error.find(host::wide(why)), std::wstring::npos) << host::utf8(error);
  }
}

// ---------------------------------------------------------------- saving

// SAVE writes a file a piece at a time, beside the file it replaces: a
// drawing of many pieces, and saves that fail on the way.
class SaveFileTest : public ::testing::TestWithParam<DrawingFormat> {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "zchost-save-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    zcDocManager->newDrawing(nullptr);
    std::filesystem::remove_all(folder_);
    zcCommandLineTake();
  }

  std::wstring path(const char* stem) const {
    return host::wide((folder_ / stem).string()) + (GetParam() == DrawingFormat::kDxf ? L".dxf" : L".sdwg");
  }
  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
  }
  static std::string contentOf(const std::wstring& file) {
    std::ifstream in(host::utf8(file), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The sample drawing and a bare entity (nothing to file), then grids
  // enough for a file of many pieces, as the current drawing.
  ZcDbDatabase* largeDrawing(int grids) {
    auto* db = new ZcDbDatabase;
    sampleHandles_.clear();
    for (ZcDbObjectId id : hosttest::buildSampleDrawing(*db)) sampleHandles_.push_back(id.handle().value());
    append(*db, new ZcDbEntity);
    for (int i = 0; i < grids; ++i)
      hosttest::appendGrid(*db, {ZcGePoint3d(i, -i / 3.0, 0.0), 10.0 + i / 7.0, 20.0, L"0", i % 2, 3});
    EXPECT_EQ(zcDocManager->newDrawing(db), Zcad::eOk);
    host::markDrawingSaved();
    return db;
  }
  static void append(ZcDbDatabase& db, ZcDbEntity* entity) {
    ZcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(zcdbOpenObject(model, hosttest::modelSpaceOf(db), ZcDb::kForWrite), Zcad::eOk);
    ZcDbObjectId id;
    ASSERT_EQ(model->appendZcDbEntity(id, entity), Zcad::eOk);
    entity->close();
    model->close();
  }
  static constexpr int kGrids = 2000;
  hosttest::TestClasses classes_;
  std::vector<std::uint64_t> sampleHandles_;
  std::filesystem::path folder_;
};

TEST_P(SaveFileTest, ADrawingOfManyPiecesIsSavedAsEncodedAndOpensBack) {
  const ZcDbDatabase* db = largeDrawing(kGrids);
  const std::string encoded = hosttest::encoded(*db, GetParam());
  ASSERT_GT(encoded.size(), 4 * host::kSinkChunk);
  zcCommandLineTake();

  const std::wstring file = path("large");
  ASSERT_EQ(host::saveDrawing(file, [](const std::wstring&) { return true; }), host::WriteOutcome::kWritten);
  const std::wstring printed = zcCommandLineTake();
  EXPECT_NE(printed.find(L"Saved " + file + L": " + std::to_wstring(kGrids + 3) + L" entities."), std::wstring::npos)
      << host::utf8(printed);
  EXPECT_NE(printed.find(L"1 bare entity without data was left out."), std::wstring::npos) << host::utf8(printed);
  const std::string saved = contentOf(file);
  EXPECT_TRUE(saved == encoded) << "saved " << saved.size() << " bytes, encoded " << encoded.size();
  EXPECT_EQ(filesInFolder(), std::vector<std::string>{host::utf8(file.substr(file.find_last_of(L'/') + 1))});

  host::OpenSummary summary;
  host::DatabasePtr back = decode(saved, GetParam(), summary);
  ASSERT_TRUE(back);
  EXPECT_EQ(summary.entities, static_cast<std::size_t>(kGrids + 3));
  expectSampleGrid(*back, sampleHandles_[0], hosttest::kSampleGrids[0]);
}

// A save that fails leaves the file it would replace as it was, no
// temporary beside it, and the drawing's changes unsaved.
TEST_P(SaveFileTest, ASaveThatFailsLeavesTheFileItWouldReplace) {
  const struct {
    const char* name;
    bool targetIsFolder;
    bool platformEntityLast;  // after pieces of the file have been written
    const wchar_t* why;
  } cases[] = {
      {"an entity that does not file", false, true, L"is one of the platform's own entities"},
      {"a folder in the file's place", true, false, L""},  // the system's reason, in its language
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZcDbDatabase* db = largeDrawing(kGrids);
    if (c.platformEntityLast) append(*db, new ZcDbCircle);
    const std::wstring file = path("kept");
    std::error_code ignored;
    std::filesystem::remove_all(host::utf8(file), ignored);
    const std::string old = "the file as it was";
    std::wstring error;
    if (c.targetIsFolder) ASSERT_TRUE(std::filesystem::create_directory(host::utf8(file)));
    else ASSERT_TRUE(host::writeWholeFile(file, old, error)) << host::utf8(error);
    const bool changed = host::drawingHasUnsavedChanges();
    zcCommandLineTake();

    // Agreed to replace it, as a user answers.
    EXPECT_EQ(host::saveDrawing(file, [](const std::wstring&) { return true; }), host::WriteOutcome::kFailed);
    const std::wstring printed = zcCommandLineTake();
    EXPECT_NE(printed.find(L"Cannot save " + file + L": "), std::wstring::npos) << host::utf8(printed);
    EXPECT_NE(printed.find(c.why), std::wstring::npos) << host::utf8(printed);
    if (c.targetIsFolder) EXPECT_TRUE(std::filesystem::is_directory(host::utf8(file)));
    else EXPECT_EQ(contentOf(file), old);
    EXPECT_EQ(filesInFolder().size(), 1u);
    EXPECT_EQ(host::drawingHasUnsavedChanges(), changed);
  }
}

// A recovery file is a new file beside the drawing's own, under a name no
// file holds, never one replaced; when that folder takes no file, in the
// working folder, then the home folder, then the temporary folder. Folders
// that are gone take none, also for the superuser.
TEST(RecoveryFileTest, IsANewFileInTheFirstFolderThatTakesIt) {
  std::string pattern = ::testing::TempDir() + "zchost-recovery-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::wstring own = host::wide((folder / "skirt.dxf").string());
  const std::string bytes(3 * host::kSinkChunk + 5, 'x');
  std::wstring written, error;
  ASSERT_TRUE(host::writeRecoveryFile(hosttest::recoveryContent(bytes), own, written, error)) << host::utf8(error);
  EXPECT_EQ(written, host::wide((folder / "skirt.recovered-1.sdwg").string()));
  ASSERT_TRUE(host::writeRecoveryFile(hosttest::recoveryContent("second"), own, written, error)) << host::utf8(error);
  EXPECT_EQ(written, host::wide((folder / "skirt.recovered-2.sdwg").string()));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"skirt.recovered-1.sdwg", "skirt.recovered-2.sdwg"}));
  std::string back;
  ASSERT_TRUE(host::readWholeFile(host::wide((folder / "skirt.recovered-1.sdwg").string()), back, error));
  EXPECT_TRUE(back == bytes);

  const std::filesystem::path working = std::filesystem::current_path();
  const std::filesystem::path home = folder / "home", temporary = folder / "tmp", gone = folder / "gone";
  const std::filesystem::path notAFolder = folder / "skirt.recovered-1.sdwg";
  for (const auto& made : {home, temporary, gone}) std::filesystem::create_directory(made);
  std::filesystem::current_path(gone);
  const struct {
    const char* name;
    bool workingFolderGone;
    const char* home;  // null: unset
    std::filesystem::path expected;
  } cases[] = {
      {"the working folder", false, home.c_str(), gone / "skirt.recovered-1.sdwg"},
      {"the home folder", true, home.c_str(), home / "skirt.recovered-1.sdwg"},
      {"the temporary folder, without a home", true, nullptr, temporary / "skirt.recovered-1.sdwg"},
      {"the temporary folder, home no folder", true, notAFolder.c_str(), temporary / "skirt.recovered-1.sdwg"},
  };
  const hosttest::EnvironmentSetting temporaryFolder("TMPDIR", temporary.c_str());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.workingFolderGone) std::filesystem::remove(gone);
    const hosttest::EnvironmentSetting homeFolder("HOME", c.home);
    const bool done =
        host::writeRecoveryFile(hosttest::recoveryContent(c.name), L"/no/such/folder/skirt.sdwg", written, error);
    EXPECT_TRUE(done) << host::utf8(error);
    // The working folder's file by its name alone, as it was typed.
    EXPECT_EQ(written, host::wide(c.workingFolderGone ? c.expected.string() : c.expected.filename().string()));
    std::string content;
    EXPECT_TRUE(host::readWholeFile(host::wide(c.expected.string()), content, error));
    EXPECT_EQ(content, c.name);
    std::filesystem::remove(c.expected);
  }
  std::filesystem::current_path(working);

  // Content that cannot be written leaves nothing anywhere.
  const host::RecoveryContent failing = [](host::ByteSink& sink, std::wstring& failure) {
    if (!sink.take("part", 4, failure)) return false;
    failure = L"it cannot be encoded";
    return false;
  };
  {
    const hosttest::EnvironmentSetting homeFolder("HOME", home.c_str());
    EXPECT_FALSE(host::writeRecoveryFile(failing, own, written, error));
  }
  EXPECT_EQ(error, L"it cannot be encoded");
  for (const auto& empty : {home, temporary}) EXPECT_TRUE(std::filesystem::is_empty(empty));
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveFileTest, ::testing::Values(DrawingFormat::kBinary, DrawingFormat::kDxf),
                         [](const auto& param) { return param.param == DrawingFormat::kDxf ? "Dxf" : "Binary"; });

}  // namespace
