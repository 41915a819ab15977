// Every seam row of every garment's report, said of a block made plainly
// wrong on purpose: the shipped block with one seam's end moved along it,
// so that one piece's seam is longer than the piece it is sewn to, or
// judged against a body other than the one it was drawn for. The row says
// it, and the size sweep's own measure of the row, which reads the drawing
// apart from the garment's code, finds it too; the shipped block neither.
// A row forced to pass, or taken out, fails here. (Wrong patterns a user can
// make, said by the report, are in shape_report_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "GridBuild.h"
#include "SizeSweep.h"
#include "tests/support/GarmentTest.h"
#include "tests/support/Garments.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

using garments::Garment;

// One seam row and how its block is made wrong: `point` moved `by` mm
// farther from `from` (or along the drawing's x where `from` is empty), or
// the values the block is judged against with `key` grown by `by`.
struct WrongBlock {
  const char* garment;
  const wchar_t* words;
  const wchar_t* point;
  const wchar_t* from;
  double by;
  const wchar_t* key = nullptr;
};

constexpr const wchar_t* kSide = L"its side seams differ in length";
constexpr const wchar_t* kShoulder = L"its shoulder seams differ in length";
constexpr const wchar_t* kInsideLeg = L"its inside leg seams differ in length";
constexpr const wchar_t* kWaist = L"its waist does not add up to half the waist girth with its ease";
constexpr const wchar_t* kCrotch = L"its back crotch is shorter than the front";
constexpr const wchar_t* kSleeveCap = L"its sleeve cap does not fit its armhole";

const WrongBlock kWrongBlocks[] = {
    {"BaseSkirt_Virura", kSide, L"T4", L"B2", 30},
    {"BaseSkirt_Vedavezudazid", kSide, L"T5", L"B2", 10},
    {"BaseSkirt_Apuzo", kSide, L"A4", L"B2", 30},
    {"BaseSkirt_Ruzezaduv", kSide, L"Txx", L"B", 10},
    {"BaseSkirt_Ignatowski", kSide, L"20", L"7", 10},
    {"Skirt_Bell", kSide, L"Tl", L"B", 10},
    // Judged against a body a metre shorter, its floor above the hem.
    {"Skirt_Banana", L"its hem lies below the floor", nullptr, nullptr, -1000, L"ZWo"},
    // The mark across the outer edge drawn longer, past the floor.
    {"Skirt_Banana", L"its hem lies below the floor", L"L5b", L"L5a", 700},
    {"BaseTrousers_Aldrich", kInsideLeg, L"14", L"9", 50},
    {"BaseTrousers_Aldrich", kSide, L"12", L"11", 50},
    {"BaseTrousers_Aldrich", kWaist, nullptr, nullptr, 200, L"ot"},
    {"BaseTrousers_Aldrich", kCrotch, L"9", L"10", 100},
    {"BaseTrousers_Virura", kInsideLeg, L"16", L"17", 50},
    {"BaseTrousers_Virura", kSide, L"15", L"22", 50},
    {"BaseTrousers_Virura", kWaist, nullptr, nullptr, 200, L"ot"},
    {"BaseTrousers_Virura", kCrotch, L"17", L"20'", 100},
    {"BaseTrousers_Vedavezudazid", kInsideLeg, L"D3", L"K3", 20},
    {"BaseTrousers_Vedavezudazid", kSide, L"D2", L"K2", 50},
    {"BaseTrousers_Vedavezudazid", kWaist, nullptr, nullptr, 200, L"ot"},
    {"BaseTrousers_Vedavezudazid", kCrotch, L"U1", L"T4", 100},
    {"Jeans", kInsideLeg, L"D3", L"K3", 20},
    {"Jeans", kWaist, nullptr, nullptr, 200, L"ot"},
    {"Jeans", kCrotch, L"U4", L"B1", 100},
    {"Leggins", kInsideLeg, L"17'", L"12", 100},
    {"Leggins", kCrotch, L"12", L"7''", 100},
    {"BlouseBase", kShoulder, L"R3", L"S4", 20},
    {"BlouseBase", L"its centre front does not run from the neckline to the bust", L"S5", L"S4", 20},
    {"BlouseBase", kSide, L"D7", L"B7", 20},
    {"BlouseBase", kSleeveCap, L"R2", L"P12", 300},
    {"BlouseSimple", kShoulder, L"Svpp", L"A4", 20},
    {"BlouseSimple", kSide, L"Dxp", L"P1pp", 20},
    {"BlouseSimple", kSleeveCap, L"G5", L"G6", 100},
    {"BlouseNoTuck", kShoulder, L"21p", L"23p", 50},
    {"BlouseNoTuck", kSide, L"9pa", L"", -60},
    {"BlouseNoTuck", kSleeveCap, L"12R", L"24g", 150},
    // Off the circle its arc is drawn about: the drawn arc, not that circle's.
    {"BlouseNoTuck", kSleeveCap, L"23p", L"24", 60},
    {"Princesse", kSide, L"53", L"54", 20},
    {"Kimono", L"its shoulder and sleeve seams differ in length", L"N1b", L"R1b", 20},
    {"DressBase", kShoulder, L"R3p", L"S10p", 20},
    {"DressBase", kSide, L"D10", L"B10", 20},
    {"DressBase", kSleeveCap, L"R4", L"R5", 100},
    {"ShirtBase", kShoulder, L"R3p", L"S10p", 40},
    {"ShirtBase", kSide, L"B13p", L"B13", 20},
    {"ShirtBase", kSleeveCap, L"R9", L"R7", 100},
    {"ShirtBase", L"its collar does not fit its neckline", L"K2", L"K", 20},
};

bool at(const ZcGePoint3d& p, const ZcGePoint3d& q) { return p.distanceTo(q) <= 1e-6; }

// The recorded lines, arcs and curves drawn again, every vertex and end at
// `from` moved to `to`.
void redraw(const ZcGiRecordingWorldDraw& recorded, const ZcGePoint3d& from, const ZcGePoint3d& to,
            ZcGiWorldDraw& into) {
  const auto moved = [&](const ZcGePoint3d& p) { return at(p, from) ? to : p; };
  for (const ZcGiPrimitive& p : recorded.primitives()) {
    ZcGePoint3dArray points;
    for (const ZcGePoint3d& q : p.points) points.append(moved(q));
    switch (p.kind) {
      case ZcGiPrimitive::kPolyline:
        into.geometry().polyline(static_cast<std::uint32_t>(points.length()), points.asArrayPtr(), nullptr, -1);
        break;
      case ZcGiPrimitive::kCircularArc:
        into.geometry().circularArc(points[0], points[1], points[2], p.arcType);
        break;
      case ZcGiPrimitive::kSpline: {
        ZcGePoint3dArray fit;
        for (int i = 0; i < p.fitPoints.length(); ++i) fit.append(moved(p.fitPoints[i]));
        into.geometry().fitSpline(ZcGeFitSpline(fit, p.startTangent, p.endTangent));
        break;
      }
      default:
        break;
    }
  }
}

class SeamRows : public garments::RegisteredTest<> {};

TEST_F(SeamRows, EachSaysABlockMadeWrongAndTheSweepMeasuresItSo) {
  for (const WrongBlock& c : kWrongBlocks) {
    const std::string where = std::string(c.garment) + ": " + CString(c.words).toUtf8();
    const Garment& g = garments::named(c.garment);
    auto grid = garments::newGrid(g);
    grid->setMeasurements(garments::shippedMeasurements(g));
    grid->setBasePoint(ZcGePoint3d(1000.0, -500.0, 0.0));
    ZcGiRecordingWorldDraw shipped;
    grid->worldDraw(&shipped);
    ASSERT_EQ(zcCommandLineTake(), L"") << where;
    const GridCalculator& calculator = *grid->gridCalculator();
    const SeamCheck* row = nullptr;
    for (const SeamCheck& r : calculator.seamChecks())
      if (std::wcscmp(r.broken.english, c.words) == 0) row = &r;
    ASSERT_NE(row, nullptr) << where << ": no such row";
    const size_sweep::SeamMeasure* measure = nullptr;
    for (const size_sweep::SeamMeasure& m : size_sweep::seamMeasuresOf(g.name))
      if (std::wcscmp(m.words, c.words) == 0) measure = &m;
    ASSERT_NE(measure, nullptr) << where << ": the sweep does not measure it";

    const auto rowSays = [&](const size_sweep::Block& block) {
      const std::vector<std::size_t> said = size_sweep::seamRowsSaid(block);
      const std::size_t index = static_cast<std::size_t>(row - calculator.seamChecks().data());
      return std::find(said.begin(), said.end(), index) != said.end();
    };
    const Measurements& values = calculator.getMeasurements();
    const size_sweep::Block sound{*grid->gridCalculator(), values, shipped};
    EXPECT_FALSE(rowSays(sound)) << where << ": says the shipped block";
    EXPECT_LE(measure->excess(sound), 0.0) << where << ": the sweep measures the shipped block apart";

    NamedPoints points;
    Measurements judged = values;
    ZcGiRecordingWorldDraw wrong;
    if (c.key) {
      judged.setValue(c.key, values.getValue(c.key) + c.by);
      points = calculator.namedPoints();
      redraw(shipped, ZcGePoint3d::kOrigin, ZcGePoint3d::kOrigin, wrong);
    } else {
      const ZcGePoint3d old = calculator.namedPoints().getPoint(c.point);
      const ZcGeVector3d away = std::wcslen(c.from) == 0 ? ZcGeVector3d::kXAxis
                                                          : (old - calculator.namedPoints().getPoint(c.from)).normal();
      const ZcGePoint3d moved = old + away * c.by;
      for (const auto& [name, p] : calculator.namedPoints().points())
        points.addPoint(name, name == CString(c.point) ? moved : p);
      redraw(shipped, old, moved, wrong);
    }
    const size_sweep::Block block{*grid->gridCalculator(), judged, wrong, &points};
    EXPECT_TRUE(rowSays(block)) << where << ": the row passes a block made wrong";
    EXPECT_GT(measure->excess(block), 0.0) << where << ": the sweep measures the wrong block sound";
  }
}

// Every seam row has its wrong block above.
TEST_F(SeamRows, EachHasABlockMadeWrong) {
  for (const Garment& g : garments::kAll) {
    auto grid = garments::newGrid(g);
    for (const SeamCheck& row : grid->gridCalculator()->seamChecks())
      EXPECT_TRUE(size_sweep::measuredAsGirth(row) || std::any_of(std::begin(kWrongBlocks), std::end(kWrongBlocks),
                              [&](const WrongBlock& c) {
                                return c.garment == std::string_view(g.name) &&
                                       std::wcscmp(c.words, row.broken.english) == 0;
                              }))
          << g.name << ": " << CString(row.broken.english).toUtf8();
  }
}

// The far-point row of every garment, said of its shipped block with one
// point moved far out (ten times its largest body measurement), wherever
// the grid stands: the tests' own measure (a point named or drawn farther
// from the base point than three times that measurement) finds the moved
// block far and the shipped one not. A garment whose row is switched off
// (held to no body) fails here.
TEST_F(SeamRows, TheFarPointRowSaysABlockMovedFarWhereverItStands) {
  constexpr double kFar = 3.0;
  for (const Garment& g : garments::kAll) {
    for (const ZcGePoint3d base : {ZcGePoint3d(1000.0, -500.0, 0.0), ZcGePoint3d(-36000.0, 25000.0, 40.0)}) {
      const std::string where = std::string(g.name) + " at " + std::to_string(base.x);
      auto grid = garments::newGrid(g);
      grid->setMeasurements(garments::shippedMeasurements(g));
      grid->setBasePoint(base);
      ZcGiRecordingWorldDraw shipped;
      grid->worldDraw(&shipped);
      ASSERT_EQ(zcCommandLineTake(), L"") << where;
      const GridCalculator& calculator = *grid->gridCalculator();
      const Measurements& values = calculator.getMeasurements();
      const double largest = size_sweep::largestBodyValue(g, values);
      ASSERT_GT(largest, 0.0) << where;
      // The tests' own measure: the farthest point named or drawn.
      const auto farthest = [&base](const NamedPoints& points, const ZcGiRecordingWorldDraw& draw) {
        double far = 0.0;
        const auto see = [&](const ZcGePoint3d& p) { far = std::max(far, p.distanceTo(base)); };
        for (const auto& [name, p] : points.points()) see(p);
        for (const ZcGiPrimitive& p : draw.primitives()) {
          for (const ZcGePoint3d& q : p.points) see(q);
          for (int i = 0; i < p.fitPoints.length(); ++i) see(p.fitPoints[i]);
        }
        return far;
      };
      const auto rowSays = [&](const NamedPoints& points, const ZcGePoint3d& from, const ZcGePoint3d& to) {
        BuildProbeDraw probe;
        redraw(shipped, from, to, probe);
        return blockReach(calculator.bodyReach(), values, base, points, probe) == BodyReach::kBeyond;
      };
      const NamedPoints& sound = calculator.namedPoints();
      EXPECT_FALSE(rowSays(sound, ZcGePoint3d::kOrigin, ZcGePoint3d::kOrigin)) << where << ": says the shipped block";
      EXPECT_LE(farthest(sound, shipped), kFar * largest) << where;

      // The point the block's first drawn primitive starts at, moved out.
      ASSERT_FALSE(shipped.primitives().empty()) << where;
      const ZcGePoint3d old = shipped.primitives().front().points[0];
      const ZcGePoint3d moved = old + ZcGeVector3d(10.0 * largest, 0.0, 0.0);
      NamedPoints points;
      for (const auto& [name, p] : sound.points()) points.addPoint(name, p.distanceTo(old) <= 1e-6 ? moved : p);
      ZcGiRecordingWorldDraw wrong;
      redraw(shipped, old, moved, wrong);
      EXPECT_TRUE(rowSays(points, old, moved)) << where << ": the row passes a block moved far";
      EXPECT_GT(farthest(points, wrong), kFar * largest) << where;
    }
  }
}

}  // namespace
