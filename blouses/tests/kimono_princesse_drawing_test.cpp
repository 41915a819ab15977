// What the kimono and princess-line grids draw: each part in its colour,
// the kimono's underarm curve once in every part that runs, the princess
// sleeves once each in their fixed colour whatever the switches; nothing
// without measurements; and no measurements, however bad, make a draw fail
// or reach it unfinished.
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <string>

#include "KimonoPrincesseTesting.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridDrawing.h"
#include "zc/gi.h"

namespace {

using namespace kimono_princesse_testing;
namespace pk = princesse_keys;

constexpr std::uint16_t kConstruction = DynamicGridEnt::kConstructionColorIndex;
constexpr std::uint16_t kFront = DynamicGridEnt::kFrontColorIndex;
constexpr std::uint16_t kBack = DynamicGridEnt::kBackColorIndex;
constexpr std::uint16_t kSleeve = Princesse_sketch::kSleeveColorIndex;

struct PartCounts {
  int polylines = 0;
  int arcs = 0;
  int ellipses = 0;
  bool operator==(const PartCounts&) const = default;
};

PartCounts countPart(const ZcGiRecordingWorldDraw& draw, std::uint16_t colorIndex) {
  auto kinds = kindsInColour(draw, colorIndex);
  return {kinds[ZcGiPrimitive::kPolyline], kinds[ZcGiPrimitive::kCircularArc], kinds[ZcGiPrimitive::kEllipticalArc]};
}

struct Switches {
  int construction, front, back;
};

struct DrawingShape {
  const char* family;
  Switches on;
  PartCounts construction, front, back, sleeve;
};

// The kimono's underarm curve is one arc of each part that runs; the
// princess sleeves draw 7 lines and 4 arcs, then 10 lines and 3 arcs, in
// the sleeve colour, whatever the switches.
TEST_F(KimonoPrincesseTest, EachPartDrawsInItsColourAndTheSleevesAsTheirFamilySays) {
  const DrawingShape shapes[] = {
      {"Kimono", {1, 1, 1}, {12, 1, 0}, {6, 3, 0}, {6, 2, 1}, {}},
      {"Kimono", {0, 1, 1}, {}, {6, 3, 0}, {6, 2, 1}, {}},
      {"Kimono", {0, 1, 0}, {}, {6, 3, 0}, {}, {}},
      {"Kimono", {1, 0, 0}, {12, 1, 0}, {}, {}, {}},
      {"Princesse", {1, 1, 1}, {52, 3, 0}, {11, 6, 1}, {6, 8, 1}, {17, 7, 0}},
      {"Princesse", {0, 0, 0}, {}, {}, {}, {17, 7, 0}},
      {"Princesse", {0, 0, 1}, {}, {}, {6, 8, 1}, {17, 7, 0}},
  };
  for (const DrawingShape& shape : shapes) {
    const Family& f = family(shape.family);
    auto grid = placedGrid(f, f.measurements(), CalculatorCase::kBasePoint);
    grid->setVisConstruction(shape.on.construction);
    grid->setVisFront(shape.on.front);
    grid->setVisBack(shape.on.back);
    const auto draw = drawn(*grid);
    const std::string what = std::string(shape.family) + " switches " + std::to_string(shape.on.construction) +
                             std::to_string(shape.on.front) + std::to_string(shape.on.back);
    EXPECT_TRUE(countPart(*draw, kConstruction) == shape.construction) << what << " construction";
    EXPECT_TRUE(countPart(*draw, kFront) == shape.front) << what << " front";
    EXPECT_TRUE(countPart(*draw, kBack) == shape.back) << what << " back";
    EXPECT_TRUE(countPart(*draw, kSleeve) == shape.sleeve) << what << " sleeves";
    std::size_t counted = 0;
    for (std::uint16_t colour : {kConstruction, kFront, kBack, kSleeve}) {
      const PartCounts c = countPart(*draw, colour);
      counted += static_cast<std::size_t>(c.polylines + c.arcs + c.ellipses);
    }
    EXPECT_EQ(counted, draw->primitives().size()) << what << ": a primitive in another colour";
    EXPECT_EQ(zcCommandLineTake(), L"") << what;
  }
}

std::vector<const ZcGiPrimitive*> arcsFrom(const ZcGiRecordingWorldDraw& draw, const ZcGePoint3d& start,
                                           const ZcGePoint3d& end) {
  std::vector<const ZcGiPrimitive*> found;
  for (const ZcGiPrimitive& p : draw.primitives())
    if (p.kind == ZcGiPrimitive::kCircularArc && p.points.first().isEqualTo(start) &&
        p.points.last().isEqualTo(end))
      found.push_back(&p);
  return found;
}

// The underarm curve runs from the sleeve end N2 to T2, leaving N2 parallel
// to the sleeve line, once in each part's colour.
TEST_F(KimonoPrincesseTest, KimonoUnderarmCurveLeavesTheSleeveEndAlongTheSleeveLine) {
  auto grid = placedGrid(family("Kimono"), family("Kimono").measurements(), CalculatorCase::kBasePoint);
  const auto draw = drawn(*grid);
  const NamedPoints& p = pointsOf(*grid);
  const auto curves = arcsFrom(*draw, p.getPoint(L"N2"), p.getPoint(L"T2"));
  ASSERT_EQ(curves.size(), 3u);
  std::set<std::uint16_t> colours;
  for (const ZcGiPrimitive* c : curves) colours.insert(c->traits.colorIndex);
  EXPECT_EQ(colours, (std::set<std::uint16_t>{kConstruction, kFront, kBack}));
  // Tangent at N2: square to the radius, along R1 - N1.
  const ZcGePoint3d centre = ZcGeCircArc3d(curves[0]->points[0], curves[0]->points[1], curves[0]->points[2]).center();
  const ZcGeVector3d radius = p.getPoint(L"N2") - centre;
  const ZcGeVector3d sleeveLine = (p.getPoint(L"R1") - p.getPoint(L"N1")).normal();
  EXPECT_NEAR(radius.normal().dotProduct(sleeveLine), 0.0, 1e-9);
}

// The back neckline is a quarter ellipse from S, level there, to S2a,
// upright there, about the foot of S2a on the centre line.
TEST_F(KimonoPrincesseTest, KimonoBackNecklineIsAQuarterEllipseFromSToS2a) {
  auto grid = placedGrid(family("Kimono"), family("Kimono").measurements(), CalculatorCase::kBasePoint);
  const auto draw = drawn(*grid);
  const NamedPoints& p = pointsOf(*grid);
  const ZcGePoint3d S = p.getPoint(L"S"), S2a = p.getPoint(L"S2a");
  const ZcGiPrimitive* neck = nullptr;
  for (const ZcGiPrimitive& prim : draw->primitives())
    if (prim.kind == ZcGiPrimitive::kEllipticalArc) neck = &prim;
  ASSERT_NE(neck, nullptr);
  EXPECT_TRUE(neck->center.isEqualTo(ZcGePoint3d(S.x, S2a.y, 0)));
  EXPECT_LT(neck->points.first().distanceTo(S), 1e-6);
  EXPECT_LT(neck->points.last().distanceTo(S2a), 1e-6);
  const int n = neck->points.length();
  ASSERT_GT(n, 3);
  // Level at S, upright at S2a (the end chords of the display's sampling
  // turn a few degrees).
  const ZcGeVector3d atS = neck->points[1] - neck->points[0];
  const ZcGeVector3d atS2a = neck->points[n - 1] - neck->points[n - 2];
  EXPECT_LT(std::fabs(atS.y / atS.x), 0.15);
  EXPECT_LT(std::fabs(atS2a.x / atS2a.y), 0.15);
}

// A neck deeper than it is wide keeps its quarter from S to S2a; one with
// no depth is the straight edge.
TEST_F(KimonoPrincesseTest, KimonoBackNecklineWithoutRoomForAnEllipse) {
  // _dt6 120: S2a 136 above S and 100 right of it; _dt4 and _dt6 0: S2a
  // level with S.
  for (const auto& [dt4, dt6, kind] : {std::tuple{20.0, 120.0, ZcGiPrimitive::kEllipticalArc},
                                       {0.0, 0.0, ZcGiPrimitive::kPolyline}}) {
    Measurements table = family("Kimono").measurements();
    table.setValue(kimono_keys::kDt4, dt4);
    table.setValue(kimono_keys::kDt6, dt6);
    auto grid = placedGrid(family("Kimono"), table, CalculatorCase::kBasePoint);
    const auto draw = drawn(*grid);
    const NamedPoints& p = pointsOf(*grid);
    const ZcGePoint3d S = p.getPoint(L"S"), S2a = p.getPoint(L"S2a");
    int found = 0;
    for (const ZcGiPrimitive& prim : draw->primitives()) {
      if (prim.kind != kind || prim.traits.colorIndex != kBack) continue;
      if (prim.points.first().distanceTo(S) < 1e-6 && prim.points.last().distanceTo(S2a) < 1e-6) ++found;
    }
    EXPECT_EQ(found, 1) << "_dt4 = " << dt4 << ", _dt6 = " << dt6;
  }
}

// Without measurements (a section missing or empty) nothing is drawn; the
// kimono, which has no further step, prints nothing, the princess line's
// sleeves name their missing first points.
TEST_F(KimonoPrincesseTest, NoMeasurementsDrawNothingAndOnlyThePrincessLinesSleevesPrint) {
  for (const Family& f : families()) {
    std::unique_ptr<DynamicGridEnt> grid(f.create());
    grid->setBasePoint(CalculatorCase::kBasePoint);
    const auto draw = drawn(*grid);
    EXPECT_TRUE(draw->primitives().empty()) << f.name;
    EXPECT_EQ(zcCommandLineTake(), f.name == std::string("Kimono")
                                       ? L""
                                       : L"R16\nfalied to Princesse_sketch::Sleeve1\nS9\nfalied to Princesse_sketch::Sleeve\n")
        << f.name;
  }
}

// A princess-line calculation that stops early (no arc between 21 and 22)
// reports every step that misses its points; the draw itself ends normally.
TEST_F(KimonoPrincesseTest, PrincesseStoppedEarlyReportsItsStepsAndDrawsWhatItHas) {
  Measurements table = family("Princesse").measurements();
  table.setValue(pk::kOt, table.getValue(pk::kOpx2) * 0.1 / 0.092);
  auto grid = placedGrid(family("Princesse"), table, CalculatorCase::kBasePoint);
  zcCommandLineTake();
  const auto draw = drawn(*grid);
  const std::wstring out = zcCommandLineTake();
  for (const wchar_t* text : {L"falied to calculate Princesse_calculator", L"falied to Princesse_sketch::drawConstruction",
                              L"R16\nfalied to Princesse_sketch::Sleeve1\n", L"S9\nfalied to Princesse_sketch::Sleeve\n"})
    EXPECT_NE(out.find(text), std::wstring::npos) << CString(out).toUtf8() << " lacks " << CString(text).toUtf8();
  EXPECT_FALSE(draw->primitives().empty());
}

// drawPoints, which no draw calls, labels every point at its place: the
// kimono's 29, the princess-line bodice's 59 and its sleeves' 28 and 32.
TEST_F(KimonoPrincesseTest, DrawPointsLabelsEveryPointAtItsPlace) {
  struct Labels {
    const char* family;
    int count;
  };
  for (const Labels& l : {Labels{"Kimono", 29}, Labels{"Princesse", 59 + 28 + 32}}) {
    const Family& f = family(l.family);
    ZcGiRecordingWorldDraw draw;
    std::unique_ptr<DynamicGrid_sketch> sketch;
    if (l.family == std::string("Kimono"))
      sketch = std::make_unique<Kimono_sketch>(&draw);
    else
      sketch = std::make_unique<Princesse_sketch>(&draw);
    sketch->setCalculator(f.newCalculator());
    sketch->setMeasurements(f.measurements());
    sketch->drawPoints();
    const NamedPoints& points = sketch->getCalculator()->namedPoints();
    ASSERT_EQ(points.size(), l.count) << l.family;
    std::set<std::wstring> labelled;
    for (const ZcGiPrimitive& p : draw.primitives()) {
      ASSERT_EQ(p.kind, ZcGiPrimitive::kText) << l.family;
      EXPECT_TRUE(p.position.isEqualTo(points.getPoint(p.text))) << l.family << " " << narrow(p.text);
      labelled.insert(p.text.str());
    }
    EXPECT_EQ(draw.primitives().size(), static_cast<std::size_t>(l.count)) << l.family;
    EXPECT_EQ(labelled.size(), static_cast<std::size_t>(l.count)) << l.family;
  }
}

// Saving proxy graphics draws the placeholder only, sleeves included.
TEST_F(KimonoPrincesseTest, ProxyGraphicsAreThePlaceholderOnly) {
  for (const Family& f : families()) {
    auto grid = placedGrid(f, f.measurements(), CalculatorCase::kBasePoint);
    ZcGiRecordingWorldDraw draw(kZcGiSaveWorldDrawForProxy);
    EXPECT_FALSE(grid->worldDraw(&draw)) << f.name;
    EXPECT_TRUE(kindsInColour(draw, kSleeve).empty()) << f.name;
    EXPECT_FALSE(draw.primitives().empty()) << f.name;
    for (const ZcGiPrimitive& p : draw.primitives())
      EXPECT_TRUE(p.kind == ZcGiPrimitive::kPolyline || p.kind == ZcGiPrimitive::kText) << f.name;
  }
}

// ---------------------------------------------------------------- degenerate measurements

TEST_F(KimonoPrincesseTest, NoMeasurementsMakeAHostOperationFailOrReachTheDrawingUnfinished) {
  for (const Family& f : families()) {
    std::vector<DegenerateTable> variants =
        degenerateTables(f.data.filerKeys, f.measurements(),
                         {0.0, -100.0, 1e6, std::numeric_limits<double>::denorm_min(), 1e300, -1e300},
                         {0.0, -500.0, 1e7, 1.0, 1.5});
    variants.push_back({"empty section", Measurements(), 0.0});
    for (const DegenerateTable& v : variants) {
      const std::string what = std::string(f.name) + ": " + v.what;
      std::unique_ptr<DynamicGridEnt> grid(f.create());
      grid->setMeasurements(v.table);
      EXPECT_NO_THROW(grid->setBasePoint(CalculatorCase::kBasePoint)) << what;
      if (!overflows(v.value)) {
        for (const auto& [name, point] : pointsOf(*grid).points())
          EXPECT_TRUE(point.isFinite()) << what << ": " << narrow(name);
      }
      ZcGiRecordingWorldDraw draw;
      bool result = false;
      EXPECT_NO_THROW(result = grid->worldDraw(&draw)) << what;
      EXPECT_TRUE(result) << what;
      EXPECT_EQ(draw.rejectedCount(), 0u) << what;
      ZcGePoint3dArray grips;
      ZcDbIntArray modes, ids;
      EXPECT_EQ(grid->getGripPoints(grips, modes, ids), Zcad::eOk) << what;
      for (const ZcGePoint3d& g : grips) EXPECT_TRUE(g.isFinite()) << what;
      ZcDbIntArray indices;
      EXPECT_NO_THROW(grid->moveGripPointsAt(indices, ZcGeVector3d(1, 1, 0))) << what;
      EXPECT_NO_THROW(grid->transformBy(ZcGeMatrix3d::translation(ZcGeVector3d(-1, -1, 0)))) << what;
      EXPECT_NO_THROW(grid->setMeasurementValue(f.data.filerKeys.front(), v.value)) << what;
      zcCommandLineTake();
    }
  }
}

}  // namespace
