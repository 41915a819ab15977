// The entities of the Ignatowski, banana and bell skirts: registration,
// filing, listing, drawing (parts, colours, the bell's wedge colours and hem
// arcs), and a sweep of degenerate measurements through a recording draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BaseSkirt_Ignatowski.h"
#include "DrawingUtilities.h"
#include "IgnatowskiBananaBellTesting.h"
#include "Skirt_Banana.h"
#include "Skirt_Bell.h"
#include "selftest/SkirtCasesB.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridFiling.h"
#include "tests/support/SelfTestCases.h"
#include "zc/db.h"
#include "zc/doc.h"
#include "zc/filer.h"
#include "zc/gi.h"
#include "zc/output.h"
#include "zc/rx.h"

namespace {

using namespace ibb_testing;
using namespace skirt_cases;

// One row per skirt entity type, tying its factory, registered names, filed keys, worked
// measurements and expected listing tail together; each table-driven test below loops over these
// rows.
struct EntityFamily {
  const char* name;
  // Factory for a fresh grid with no measurements; the caller owns the result, and the tests wrap
  // it in a unique_ptr.
  DynamicGridEnt* (*create)();
  const wchar_t* className;
  const wchar_t* dxfName;
  const wchar_t* typeName;  // the DXF subclass marker
  // The filed keys as the file format has them: the position is the key.
  std::vector<const wchar_t*> filedKeys;
  // The measurements of the family's worked example.
  Measurements reference;
  // What the listing prints after the host's lines, for `reference`.
  const wchar_t* listing;
};

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// for the whole run; the tests loop in this order: Ignatowski, Banana, Bell.
const std::vector<EntityFamily>& entityFamilies() {
  static const std::vector<EntityFamily> all = {
      {"Ignatowski",
       &newGrid<BaseSkirt_Ignatowski>,
       L"BaseSkirt_Ignatowski",
       L"SKIRTIGNATOWSKI",
       L"BaseSkirt_Ignatowski",
       {L"ZWo", L"ot", L"ob"},
       caseMeasurements(&kBaseSkirtIgnatowskiFamily),
       L"\nZWo: 1600.00\not: 760.00\nob: 1020.00"},
      {"Banana",
       &newGrid<Skirt_Banana>,
       L"Skirt_Banana",
       L"SKIRTBANANA",
       L"Skirt_Banana",
       {L"ZWo", L"ot", L"obt", L"obt2", L"DS.", L"_dt1", L"_dt2", L"_dt3", L"_dt4"},
       caseMeasurements(&kSkirtBananaFamily, kBananaSkirtValues),
       L"\nZWo: 1640.00\not: 700.00\nobt: 960.00\nobt2: 920.00\nDS.: 1000.00"},
      {"Bell",
       &newGrid<Skirt_Bell>,
       L"Skirt_Bell",
       L"SKIRTBELL",
       L"Skirt_Bell",
       {L"ZW", L"ot", L"ob", L"dk1", L"dk2", L"_dt1", L"_dt2", L"_dt3", L"_dt4"},
       caseMeasurements(&kSkirtBellFamily, kBellSkirtValues),
       L"\nZW: 1680.00\not: 720.00\nob: 1000.00\ndk1: 460.00\ndk2: 100.00"},
  };
  return all;
}

// Linear search by display name; an unknown name throws instead of returning a wrong row, so a
// misspelt family fails the test loudly.
const EntityFamily& family(const std::string& name) {
  for (const EntityFamily& f : entityFamilies())
    if (name == f.name) return f;
  throw std::invalid_argument(name);
}

class SkirtEntityTest : public ::testing::Test {
 protected:
  // Classes are registered parent first, from DynamicGridEnt down to the three families, and
  // TearDown unloads them in the exact reverse order; the command line is drained so a test reads
  // only its own output.
  void SetUp() override {
    DynamicGridEnt::rxInit();
    BaseSkirt::rxInit();
    BaseSkirt_Ignatowski::rxInit();
    Skirt_Banana::rxInit();
    Skirt_Bell::rxInit();
    zcCommandLineTake();
    // Baseline of the database access-violation counter; TearDown expects it unchanged, so any
    // violation during a test fails that test.
    violations = zcdbAccessViolations();
  }
  void TearDown() override {
    // Checked before unloading, so only the test body's violations count.
    EXPECT_EQ(zcdbAccessViolations(), violations);
    Skirt_Bell::registration().unload();
    Skirt_Banana::registration().unload();
    BaseSkirt_Ignatowski::registration().unload();
    BaseSkirt::registration().unload();
    DynamicGridEnt::registration().unload();
    zcCommandLineTake();
  }

  // A grid as a placement leaves it.
  static std::unique_ptr<DynamicGridEnt> placed(const EntityFamily& f, const Measurements& table,
                                                const ZcGePoint3d& base = ZcGePoint3d(100, 130, 0)) {
    // Without a point, grids are placed at (100, 130, 0).
    return placedGrid(f, table, base);
  }

  // What one world draw of the grid records; nothing may be rejected.
  static std::vector<ZcGiPrimitive> drawn(DynamicGridEnt& grid) {
    // The recording draw keeps the primitives in draw order, which the colour-run tests depend on;
    // EXPECT rather than ASSERT lets the primitives still be returned after a failure.
    ZcGiRecordingWorldDraw draw;
    EXPECT_TRUE(grid.worldDraw(&draw));
    EXPECT_EQ(draw.rejectedCount(), 0u);
    return draw.primitives();
  }

  static std::vector<std::uint16_t> colorsOf(const std::vector<ZcGiPrimitive>& primitives) {
    std::vector<std::uint16_t> colors;
    // One colour index per primitive, in draw order.
    for (const ZcGiPrimitive& p : primitives) colors.push_back(p.traits.colorIndex);
    return colors;
  }

  std::size_t violations = 0;
};

// Runs of the same colour: (colour index, how many primitives in a row).
std::vector<std::pair<std::uint16_t, int>> colorRuns(const std::vector<std::uint16_t>& colors) {
  // Only adjacent equal colours merge: {0, 0, 41, 41, 41, 142, 0} gives (0,2), (41,3), (142,1),
  // (0,1), so a colour that comes back later starts a new run.
  std::vector<std::pair<std::uint16_t, int>> runs;
  for (std::uint16_t c : colors) {
    if (runs.empty() || runs.back().first != c) runs.push_back({c, 0});
    ++runs.back().second;
  }
  return runs;
}

// ---------------------------------------------------------------- classes

TEST_F(SkirtEntityTest, ClassesAreSkirtsCreatedByNameWithTheirTypeNames) {
  // For every family: the class is found by name, derives from BaseSkirt, carries its DXF name,
  // creates a BaseSkirt grid with the right type name, and that grid's calculator has no
  // measurements yet.
  for (const EntityFamily& f : entityFamilies()) {
    ZcRxClass* cls = ZcRxClass::cast(zcrxClassDictionary()->at(f.className));
    ASSERT_NE(cls, nullptr) << f.name;
    EXPECT_EQ(CString(cls->parentName()), CString(L"BaseSkirt")) << f.name;
    EXPECT_EQ(CString(cls->dxfName()), CString(f.dxfName)) << f.name;
    // Owning the created object frees it even when a later ASSERT leaves the loop early.
    std::unique_ptr<ZcRxObject> created(cls->create());
    DynamicGridEnt* grid = asDynamicGridEnt(created.get());
    ASSERT_NE(grid, nullptr) << f.name;
    EXPECT_TRUE(grid->isKindOf(BaseSkirt::desc())) << f.name;
    EXPECT_EQ(grid->getTypeName(), CString(f.typeName)) << f.name;
    ASSERT_NE(grid->gridCalculator(), nullptr) << f.name;
    EXPECT_FALSE(grid->gridCalculator()->hasMeasurements()) << f.name;
  }
}

TEST_F(SkirtEntityTest, MeasurementsStartFromTheBuiltInAllowances) {
  // Without the module loaded there is no defaults file: the built-ins alone.
  const struct {
    const char* what;
    Measurements table;
    std::vector<std::pair<const wchar_t*, double>> expected;
  } cases[] = {
      {"Ignatowski", BaseSkirt_Ignatowski_Measurements(), {}},
      {"Banana", Skirt_Banana_Measurements(), {{L"_dt1", 40}, {L"_dt2", 10}, {L"_dt3", 5}, {L"_dt4", 3}}},
      {"Bell", Skirt_Bell_Measurements(), {{L"_dt1", 10}, {L"_dt2", 10}, {L"_dt3", 10}, {L"_dt4", 10}}},
  };
  for (const auto& c : cases) {
    // size() returns int, hence the cast; the Ignatowski table must be empty, while Banana and
    // Bell hold exactly their four allowances.
    EXPECT_EQ(c.table.size(), static_cast<int>(c.expected.size())) << c.what;
    for (const auto& [key, value] : c.expected) EXPECT_EQ(c.table.getValue(key), value) << c.what;
  }
}

// ---------------------------------------------------------------- filing

// Measurements that no default could produce, one distinct value per key.
Measurements oddMeasurements(const EntityFamily& f) {
  // The start 0.1 + 0.2 is not exactly 0.3 in binary, and each key adds another third before being
  // stored: the first key gets about 0.6333, the second about 0.9667. Every value is inexact and
  // distinct, so a round trip that rounds or swaps keys fails the exact comparisons.
  Measurements table;
  double value = 0.1 + 0.2;
  for (const wchar_t* key : f.filedKeys) table.setValue(key, value += 1.0 / 3.0);
  return table;
}

TEST_F(SkirtEntityTest, DwgRoundTripRestoresEveryFiledMeasurementAndTheBasePoint) {
  for (const EntityFamily& f : entityFamilies()) {
    // A base point with an inexact x and a non-zero z shows whether the point is filed exactly and
    // in full.
    const auto written = placed(f, oddMeasurements(f), ZcGePoint3d(1.0 / 3.0, -2.5, 7.0));
    ZcDbMemoryDwgFiler out;
    ASSERT_EQ(written->dwgOutFields(&out), Zcad::eOk) << f.name;
    // The entity's own data, base version and point, family version, one
    // double per key.
    ZcDbMemoryDwgFiler entityPart;
    // The qualified call skips virtual dispatch and writes only what ZcDbEntity itself files. The
    // difference is 3 + one per key: for Banana, 9 keys give entityPart + 12.
    static_cast<ZcDbEntity&>(*written).ZcDbEntity::dwgOutFields(&entityPart);
    EXPECT_EQ(out.size(), entityPart.size() + 3 + f.filedKeys.size()) << f.name;

    ZcDbMemoryDwgFiler in;
    // Reading from a second filer built from the bytes proves that the serialised form alone is
    // enough.
    ASSERT_EQ(in.fromBytes(out.toBytes()), Zcad::eOk) << f.name;
    std::unique_ptr<DynamicGridEnt> read(f.create());
    ASSERT_EQ(read->dwgInFields(&in), Zcad::eOk) << f.name;
    // The reader must consume exactly what was written, no more and no less.
    EXPECT_TRUE(in.atEnd()) << f.name;
    for (const wchar_t* key : f.filedKeys)
      EXPECT_EQ(read->getMeasurement(key), written->getMeasurement(key)) << f.name << " " << narrow(key);
    EXPECT_EQ(read->getBasePoint().x, 1.0 / 3.0) << f.name;
    EXPECT_EQ(read->getBasePoint().z, 7.0) << f.name;
    // The points are computed again from what was read.
    EXPECT_EQ(read->gridCalculator()->namedPoints().size(), written->gridCalculator()->namedPoints().size()) << f.name;
  }
}

TEST_F(SkirtEntityTest, DxfHoldsOneRealPerKeyInFilerOrderAndReadsBack) {
  for (const EntityFamily& f : entityFamilies()) {
    const auto written = placed(f, oddMeasurements(f));
    ZcDbMemoryDxfFiler filer;
    ASSERT_EQ(written->dxfOutFields(&filer), Zcad::eOk) << f.name;
    // The shared helper checks the DXF group layout: the subclass marker, then one real per filed
    // key in that order.
    expectDxfLayout(filer, *written, f.typeName, f.filedKeys, f.name);

    // The same filer is read back from its first group.
    filer.rewind();
    std::unique_ptr<DynamicGridEnt> read(f.create());
    ASSERT_EQ(read->dxfInFields(&filer), Zcad::eOk) << f.name;
    for (const wchar_t* key : f.filedKeys)
      EXPECT_EQ(read->getMeasurement(key), written->getMeasurement(key)) << f.name << " " << narrow(key);
    // And draws the same grid.
    const auto before = drawn(*written);
    const auto after = drawn(*read);
    ASSERT_EQ(after.size(), before.size()) << f.name;
    for (size_t i = 0; i < before.size(); ++i) {
      ASSERT_EQ(after[i].points.length(), before[i].points.length()) << f.name;
      for (int j = 0; j < before[i].points.length(); ++j)
        EXPECT_EQ(after[i].points[j].distanceTo(before[i].points[j]), 0.0) << f.name;
    }
  }
}

// ---------------------------------------------------------------- listing

TEST_F(SkirtEntityTest, ListingPrintsTheListedMeasurementsAndNoBasePoint) {
  for (const EntityFamily& f : entityFamilies()) {
    const auto grid = placed(f, f.reference);
    // Drained first so the capture holds only what list() prints.
    zcCommandLineTake();
    grid->list();
    const std::wstring listing = zcCommandLineTake();
    const std::wstring expected = f.listing;
    ASSERT_GE(listing.size(), expected.size()) << f.name;
    // The ASSERT_GE above keeps size() - expected.size() from wrapping; the substring is the last
    // expected.size() characters, since the host's own lines come first.
    EXPECT_EQ(listing.substr(listing.size() - expected.size()), expected) << f.name;
    // No base-point line may appear in the listing.
    EXPECT_EQ(listing.find(L"base ,"), std::wstring::npos) << f.name;
  }
}

// ---------------------------------------------------------------- drawing

TEST_F(SkirtEntityTest, IgnatowskiDrawsConstructionFrontAndBackInTheirColours) {
  const auto grid = placed(family("Ignatowski"), family("Ignatowski").reference);
  // The worked example draws 11 construction primitives (colour 0), then 8 front (41) and 8 back
  // (142); with the back hidden, its run disappears and the first two runs stay as they were.
  const std::vector<std::pair<std::uint16_t, int>> expected = {{0, 11}, {41, 8}, {142, 8}};
  EXPECT_EQ(colorRuns(colorsOf(drawn(*grid))), expected);
  grid->setVisBack(0);
  const std::vector<std::pair<std::uint16_t, int>> withoutBack = {{0, 11}, {41, 8}};
  EXPECT_EQ(colorRuns(colorsOf(drawn(*grid))), withoutBack);
}

TEST_F(SkirtEntityTest, BananaDrawsTheSplinesTheCalculatorMeasures) {
  const auto grid = placed(family("Banana"), family("Banana").reference);
  const auto primitives = drawn(*grid);
  // Construction: 11 lines; front: two edges, two hem arcs, the mark.
  ASSERT_EQ(primitives.size(), 16u);
  // Indices 11 and 12 are the two front edges, the first primitives after the 11 construction
  // lines.
  const ZcGiPrimitive& outer = primitives[11];
  const ZcGiPrimitive& inner = primitives[12];
  ASSERT_EQ(outer.kind, ZcGiPrimitive::kSpline);
  ASSERT_EQ(inner.kind, ZcGiPrimitive::kSpline);
  EXPECT_EQ(primitives[13].kind, ZcGiPrimitive::kCircularArc);
  EXPECT_EQ(primitives[14].kind, ZcGiPrimitive::kCircularArc);
  ASSERT_EQ(primitives[15].kind, ZcGiPrimitive::kPolyline);

  GridCalculator& calculator = *grid->gridCalculator();
  // The outer edge is computed independently from the calculator, and the drawn spline must carry
  // the same fit points and start tangent exactly.
  const BananaEdge outerEdge = Skirt_Banana_calculator::outerEdge(calculator);
  ASSERT_EQ(outer.fitPoints.length(), outerEdge.fitPoints.length());
  for (int i = 0; i < outer.fitPoints.length(); ++i) EXPECT_EQ(outer.fitPoints[i], outerEdge.fitPoints[i]);
  EXPECT_EQ(outer.startTangent, outerEdge.startTangent);
  // The outer edge ends along −X; the inner edge has a zero start tangent and an end tangent of
  // unit length at the given angle, within 1e-15.
  EXPECT_EQ(outer.endTangent, -ZcGeVector3d::kXAxis);
  EXPECT_EQ(inner.startTangent, ZcGeVector3d());
  EXPECT_NEAR(inner.endTangent.x, std::cos(1.8325957145940461), 1e-15);
  EXPECT_NEAR(inner.endTangent.y, std::sin(1.8325957145940461), 1e-15);

  // "L5" lies on the drawn outer edge, and the mark crosses it there.
  const ZcGePoint3d mark = calculator.getPoint(L"L5");
  // For each sampled segment a→b the mark is projected, with t clamped to [0, 1], onto the closest
  // point of the segment. For a=(0,0), b=(10,0) and mark (3,2): t=0.3, closest point (3,0),
  // distance 2. The minimum over all segments is the distance to the sampled curve.
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = 0; i + 1 < outer.points.length(); ++i) {
    const ZcGePoint3d a = outer.points[i], b = outer.points[i + 1];
    const ZcGeVector3d ab = b - a;
    const double t = std::clamp((mark - a).dotProduct(ab) / ab.lengthSqrd(), 0.0, 1.0);
    nearest = std::min(nearest, mark.distanceTo(a + ab * t));
  }
  // The recorded points are a chord sampling of the spline, so the bound is twice the sampling
  // tolerance rather than zero.
  EXPECT_LT(nearest, 2 * ZcGiRecordingWorldDraw::kSampleChordTol);
  // The mark's first two points are 20 apart.
  EXPECT_NEAR(primitives[15].points[0].distanceTo(primitives[15].points[1]), 20.0, 1e-9);
}

TEST_F(SkirtEntityTest, BananaWhoseOuterEdgeIsTooShortDrawsNoMarkAtTheOrigin) {
  // With obt at 3000, exactly one primitive, the mark, is dropped. Every drawn point and every
  // grip must stay more than 1 from the origin, so no point missing from the calculator can fall
  // back to the origin.
  const auto grid = placed(family("Banana"), changed(family("Banana").reference, {{skirt_keys::kObt, 3000.0}}));
  const auto primitives = drawn(*grid);
  ASSERT_EQ(primitives.size(), 15u);  // the mark is missing, nothing else
  for (const ZcGiPrimitive& p : primitives)
    for (const ZcGePoint3d& q : p.kind == ZcGiPrimitive::kSpline ? p.fitPoints : p.points)
      EXPECT_GT(q.distanceTo(ZcGePoint3d::kOrigin), 1.0);
  ZcGePoint3dArray grips;
  ZcDbIntArray modes, ids;
  grid->getGripPoints(grips, modes, ids);
  for (const ZcGePoint3d& g : grips) EXPECT_GT(g.distanceTo(ZcGePoint3d::kOrigin), 1.0);
}

// Hiding the back and recolouring it leave the Banana drawing unchanged in count and colours, so
// this family draws nothing from the back switch or the back colour.
TEST_F(SkirtEntityTest, BananaBackSwitchAndColourChangeNothing) {
  const auto grid = placed(family("Banana"), family("Banana").reference);
  const auto withBack = drawn(*grid);
  grid->setVisBack(0);
  ZcCmColor other;
  other.setColorIndex(3);
  grid->setBackColor(other);
  const auto withoutBack = drawn(*grid);
  ASSERT_EQ(withoutBack.size(), withBack.size());
  EXPECT_EQ(colorsOf(withoutBack), colorsOf(withBack));
}

// ---------------------------------------------------------------- the bell's wedges

ZcCmColor colorOfIndex(std::uint16_t index) {
  ZcCmColor color;
  color.setColorIndex(index);
  return color;
}

TEST_F(SkirtEntityTest, BellGoresAreDrawnInTheirOwnColours) {
  std::unique_ptr<DynamicGridEnt> entity = placed(family("Bell"), family("Bell").reference);
  // The static_cast holds because the Bell row's factory creates a Skirt_Bell.
  auto& bell = static_cast<Skirt_Bell&>(*entity);
  EXPECT_EQ(bell.getWedge2Color().colorIndex(), 11);
  EXPECT_EQ(bell.getWedge4Color().colorIndex(), 140);

  // Construction, then gores 1 to 4: nine elements each.
  using Runs = std::vector<std::pair<std::uint16_t, int>>;
  // Nine primitives per run. Gore 2 (11) follows the front (41), and gore 4 (140) follows the back
  // (142); the visibility checks below confirm this.
  EXPECT_EQ(colorRuns(colorsOf(drawn(bell))), (Runs{{0, 9}, {41, 9}, {11, 9}, {142, 9}, {140, 9}}));

  bell.setWedge2Color(colorOfIndex(5));
  bell.setWedge4Color(colorOfIndex(6));
  // The setters change only the third and fifth runs.
  EXPECT_EQ(colorRuns(colorsOf(drawn(bell))), (Runs{{0, 9}, {41, 9}, {5, 9}, {142, 9}, {6, 9}}));

  bell.setVisFront(0);
  // Hiding the front drops both the front run and gore 2's run.
  EXPECT_EQ(colorRuns(colorsOf(drawn(bell))), (Runs{{0, 9}, {142, 9}, {6, 9}}));
  bell.setVisFront(1);
  bell.setVisBack(0);
  // Hiding the back drops the back and gore 4.
  EXPECT_EQ(colorRuns(colorsOf(drawn(bell))), (Runs{{0, 9}, {41, 9}, {5, 9}}));
}

TEST_F(SkirtEntityTest, BellWedgeColoursAreNotFiled) {
  std::unique_ptr<DynamicGridEnt> entity = placed(family("Bell"), family("Bell").reference);
  auto& bell = static_cast<Skirt_Bell&>(*entity);
  // Non-default wedge colours are set before filing out, so a read that came back with 5 or 6
  // would show that they were filed.
  bell.setWedge2Color(colorOfIndex(5));
  bell.setWedge4Color(colorOfIndex(6));
  ZcDbMemoryDwgFiler dwg;
  bell.dwgOutFields(&dwg);
  // The same filer is rewound and then read back.
  dwg.rewind();
  Skirt_Bell fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg), Zcad::eOk);
  EXPECT_EQ(fromDwg.getWedge2Color().colorIndex(), 11);
  EXPECT_EQ(fromDwg.getWedge4Color().colorIndex(), 140);
  ZcDbMemoryDxfFiler dxf;
  bell.dxfOutFields(&dxf);
  dxf.rewind();
  Skirt_Bell fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf), Zcad::eOk);
  EXPECT_EQ(fromDxf.getWedge2Color().colorIndex(), 11);
  EXPECT_EQ(fromDxf.getWedge4Color().colorIndex(), 140);
  // The filed dk2 does come back, so the read did happen while the colours stayed at their
  // defaults.
  EXPECT_EQ(fromDxf.getMeasurement(bell_keys::kDk2), 100.0);
}

TEST_F(SkirtEntityTest, BellSketcherStartsWithItsOwnColoursAndCalculator) {
  // The sketcher has its own front and back colours, 21 and 152, unlike the 41 and 142 of the
  // drawn entity; its wedge colours match the entity's defaults, and its calculator is a Bell
  // calculator.
  Skirt_Bell_sketch sketch(nullptr);
  EXPECT_EQ(sketch.getConstructionColor().colorIndex(), 0);
  EXPECT_EQ(sketch.getFrontColor().colorIndex(), 21);
  EXPECT_EQ(sketch.getBackColor().colorIndex(), 152);
  EXPECT_EQ(sketch.getWedge2Color().colorIndex(), 11);
  EXPECT_EQ(sketch.getWedge4Color().colorIndex(), 140);
  EXPECT_NE(dynamic_cast<Skirt_Bell_calculator*>(sketch.getCalculator()), nullptr);
}

// Length of the shorter arc through three recorded points.
double arcLength(const ZcGiPrimitive& arc) {
  // The circle passes through the three recorded points; angleTo lies in [0, π], so this gives the
  // shorter arc. For example, (1,0), (0,1), (−1,0) give radius 1 and angle π, so the length is π.
  const ZcGeCircArc3d circle(arc.points[0], arc.points[1], arc.points[2]);
  const ZcGeVector3d a = arc.points[0] - circle.center();
  const ZcGeVector3d b = arc.points[2] - circle.center();
  return circle.radius() * a.angleTo(b);
}

// Each gore widens at the hem by "dk2" along the hem on both seams: every
// hem arc is an arc of that length.
TEST_F(SkirtEntityTest, BellHemArcsHaveTheWideningAsLength) {
  const Measurements reference = family("Bell").reference;
  const struct {
    const char* what;
    Measurements table;
    double widening;
  } cases[] = {
      {"worked example", reference, 100.0},
      {"short and narrow",
       changed(reference, {{skirt_keys::kZW, 1600}, {skirt_keys::kDk1, 200}, {bell_keys::kDk2, 37.5}}), 37.5},
      {"wide", changed(reference, {{bell_keys::kDk2, 500}}), 500.0},
  };
  // In each case all eight hem arcs must measure dk2 to within 1e-6, including the case that also
  // changes ZW and dk1.
  for (const auto& c : cases) {
    const auto grid = placed(family("Bell"), c.table);
    int arcs = 0;
    for (const ZcGiPrimitive& p : drawn(*grid)) {
      if (p.kind != ZcGiPrimitive::kCircularArc) continue;
      ++arcs;
      EXPECT_NEAR(arcLength(p), c.widening, 1e-6) << c.what;
    }
    EXPECT_EQ(arcs, 8) << c.what;
  }
}

// ---------------------------------------------------------------- degenerate measurements

// Zeros, negatives, tiny and huge values, values that are not numbers (the
// bulk hand-over does not filter), for every key at once and for one key
// at a time.
TEST_F(SkirtEntityTest, DegenerateMeasurementsDrawNothingInvalidAndThrowNothing) {
  // The same list serves both as the values for every key at once and as the values for one key at
  // a time; it includes NaN and +∞.
  const std::initializer_list<double> values = {
      0.0, -1.0, -750.0, 1e-9, 1e6, 1e150, std::nan(""), std::numeric_limits<double>::infinity()};
  for (const EntityFamily& f : entityFamilies()) {
    for (const DegenerateTable& t : degenerateTables(f.filedKeys, f.reference, values, values)) {
      const std::string what = std::string(f.name) + " " + t.what;
      std::unique_ptr<DynamicGridEnt> grid(f.create());
      // The order is the one placement uses: measurements first, then the base point, then drawing
      // and grips, each of which must not throw.
      EXPECT_NO_THROW(grid->setMeasurements(t.table)) << what;
      EXPECT_NO_THROW(grid->setBasePoint(ZcGePoint3d(100, 130, 0))) << what;
      ZcGiRecordingWorldDraw draw;
      EXPECT_NO_THROW(grid->worldDraw(&draw)) << what;
      EXPECT_EQ(draw.rejectedCount(), 0u) << what;
      ZcGePoint3dArray grips;
      ZcDbIntArray modes, ids;
      EXPECT_NO_THROW(grid->getGripPoints(grips, modes, ids)) << what;
      // An empty table must leave the draw with no primitives at all.
      if (t.table.isEmpty()) {
        EXPECT_TRUE(draw.primitives().empty()) << f.name;
      }
    }
  }
  // Drains whatever the sweep printed.
  zcCommandLineTake();
}

// ---------------------------------------------------------------- in a drawing

// The self-test's entity cases: each grid, with the case's measurements and
// base point, goes into model space, closes and has a valid id.
TEST_F(SkirtEntityTest, EntityCasesAppendToModelSpace) {
  // A fresh drawing is opened first, so the allocation baseline includes it.
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  const std::size_t allocations = zcrxLiveAllocations();
  for (const EntityCaseData* data : {&t_addBaseSkirtIgnatowski, &t_addbananaSkirt, &t_addbellSkirt}) {
    const std::string what = narrow(data->name);
    std::unique_ptr<ZcDbEntity> entity = caseEntity(*data, caseMeasurements(data->family, data->fixedValues));
    // The entity is appended with a null block id; an ASSERT failure leaves it owned by the
    // unique_ptr.
    ASSERT_EQ(appendToBlock(entity.get(), ZcDbObjectId::kNull), Zcad::eOk) << what;
    // Once appended, the drawing owns the entity, so the unique_ptr releases it and the raw
    // pointer is closed; the id is read before closing.
    ZcDbEntity* grid = entity.release();
    const ZcDbObjectId id = grid->objectId();
    EXPECT_EQ(grid->close(), Zcad::eOk) << what;
    EXPECT_TRUE(id.isValid()) << what;
    // Each appended case is erased again after the checks.
    EXPECT_EQ(UI_Entity(grid).erase(), Zcad::eOk) << what;
  }
  // The drawing owns what it took; a new drawing frees it.
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  EXPECT_LE(zcrxLiveAllocations(), allocations);
}

}  // namespace
