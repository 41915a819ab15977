// What a garment draws, measured against the body it was given by code of
// the tests' own: the hem as drawn against the floor, and the girths its
// pieces close against the measurements. Each garment's report says exactly
// what these measures find: a row forced to pass, or left out, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MeasurementRules.h"
#include "SizeSweep.h"
#include "tests/support/GarmentTest.h"
#include "tests/support/GridTesting.h"
#include "zc/output.h"

namespace {

using garments::Garment;

using grid_testing::narrow;

class DrawnBody : public garments::RegisteredTest<> {};

// ---------------------------------------------------------------- the floor

// The shares of the body's height the floor lies below the waist and the
// neck are at least what every body of the size chart has: its height at
// least its neck's height (waist to floor and back waist length) and the
// head's breadth (its girth over pi) above that.
TEST_F(DrawnBody, TheFloorsSharesHoldEveryChartBody) {
  double waist = 0.0, neck = 0.0;
  for (const auto& row : size_sweep::chartValues()) {
    const auto value = [&row](const char* column) {
      for (const auto& [name, v] : row)
        if (name == column) return v;
      ADD_FAILURE() << "no chart column " << column;
      return 0.0;
    };
    const double neckHeight = value("waistToFloor") + value("hpsToWaistBack");
    const double height = neckHeight + value("head") / M_PI;
    waist = std::max(waist, value("waistToFloor") / height);
    neck = std::max(neck, neckHeight / height);
  }
  EXPECT_GE(kWaistHeightShare, waist);
  EXPECT_GE(kNeckHeightShare, neck);
  // Neither loose by more than a hundredth: a hem that much past the floor
  // is said.
  EXPECT_LT(kWaistHeightShare, waist + 0.01);
  EXPECT_LT(kNeckHeightShare, neck + 0.01);
}

// A garment's hem, the point its side or centre line ends in at the bottom,
// and the level it hangs from: the waist's (a skirt) or the neck's (a
// bodice), with the key of the body's height. The key stepped lengthens the
// garment (`longer`) or shortens the body, from the shipped body with a
// value set first where it takes one to reach the floor.
struct Hem {
  const char* garment;
  const wchar_t* hem;
  const wchar_t* hangsFrom;
  bool fromWaist;
  const wchar_t* height;
  const wchar_t* stepped;
  bool longer;
  const wchar_t* setKey = nullptr;
  double setValue = 0.0;
  // The end of a mark drawn across the hem's edge, or the other piece's
  // hem, which may hang lower.
  const wchar_t* markEnd = nullptr;
};

constexpr Hem kHems[] = {
    {"BaseSkirt_Virura", L"D", L"T", true, L"ZWo", L"TD", true},
    {"BaseSkirt_Vedavezudazid", L"D", L"T", true, L"ZWo", L"TD", true},
    {"BaseSkirt_Ruzezaduv", L"Dy", L"Ty", true, L"ZW", L"dk1", true},
    {"Skirt_Bell", L"S4p", L"Ty", true, L"ZW", L"dk1", true},
    {"Skirt_Banana", L"L", L"T", true, L"ZWo", L"DS.", true, nullptr, 0.0, L"L5b"},
    {"BlouseSimple", L"Dy", L"Sy", false, L"ZWo", L"dK3", true, nullptr, 0.0, L"Dx"},
    {"BlouseBase", L"D", L"S", false, L"ZWo", L"ZWo", false},
    // Its hem hangs a quarter of the height and a tenth of the chest below
    // the chest line: only a short body's large chest takes it so far.
    {"BlouseNoTuck", L"4", L"1", false, L"ZWo", L"opx", true, L"ZWo", 500},
    {"ShirtBase", L"D", L"S", false, L"ZWo", L"DB", true},
    {"DressBase", L"D", L"S", false, L"ZWo", L"SD", true},
};

// The lowest point drawn by the primitives that reach the hem point.
double lowestDrawnThrough(const ZcGiRecordingWorldDraw& draw, const ZcGePoint3d& hem) {
  double lowest = INFINITY;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    std::vector<ZcGePoint3d> points(p.points.begin(), p.points.end());
    for (int i = 0; i < p.fitPoints.length(); ++i) points.push_back(p.fitPoints[i]);
    if (std::none_of(points.begin(), points.end(), [&](const ZcGePoint3d& q) { return q.distanceTo(hem) < 1e-6; }))
      continue;
    for (const ZcGePoint3d& q : points) lowest = std::min(lowest, q.y);
  }
  return lowest;
}

// From the shipped body, the stepped key moves the hem down past the floor:
// the report says the hem lies below the floor exactly where the drawn hem
// hangs lower than the floor's share of the body's height below the waist
// or the neck (a millimetre either side of it is left alone).
TEST_F(DrawnBody, AHemDrawnBelowTheFloorIsSaidAndNoOtherIs) {
  constexpr double kStep = 10.0;
  constexpr double kBand = 1.0;
  for (const Hem& h : kHems) {
    const Garment& g = garments::named(h.garment);
    Measurements shipped = garments::shippedMeasurements(g);
    if (h.setKey) shipped.setValue(h.setKey, h.setValue);
    int said = 0, silent = 0;
    for (int i = 0; i < 400; ++i) {
      const double value = shipped.getValue(h.stepped) + (h.longer ? kStep : -kStep) * i;
      if (value < 0.0) break;
      const std::string where = std::string(h.garment) + " " + narrow(h.stepped) + " " + std::to_string(value);
      if (measurementRefusal(CString(h.garment).str(), h.stepped, value, shipped)) continue;
      auto grid = garments::newGrid(g);
      grid->setMeasurements(shipped);
      grid->setMeasurementValue(h.stepped, value);
      grid->setBasePoint(ZcGePoint3d(300.0, -200.0, 0.0));
      ZcGiRecordingWorldDraw draw;
      grid->worldDraw(&draw);
      zcCommandLineTake();
      const GridCalculator& c = *grid->gridCalculator();
      const double share = h.fromWaist ? kWaistHeightShare : kNeckHeightShare;
      const double floor = c.namedPoints().getPoint(h.hangsFrom).y - share * grid->getMeasurement(h.height);
      double lowest = lowestDrawnThrough(draw, c.namedPoints().getPoint(h.hem));
      if (h.markEnd && c.namedPoints().hasPoint(h.markEnd))
        lowest = std::min(lowest, lowestDrawnThrough(draw, c.namedPoints().getPoint(h.markEnd)));
      const double below = floor - lowest;
      ASSERT_TRUE(std::isfinite(below)) << where << ": no hem drawn";
      const GridBuildReport report = grid->buildReport();
      const bool saysFloor = report.drawnBut() && report.brokenText() == std::wstring(shape_words::kHemBelowFloor.english);
      if (below > kBand) {
        EXPECT_TRUE(saysFloor) << where << ": drawn " << below << " mm below the floor, said "
                               << narrow(report.brokenText());
        if (++said == 3) break;
      } else if (below < -kBand) {
        EXPECT_FALSE(saysFloor) << where << ": drawn " << -below << " mm above the floor";
        ++silent;
      }
    }
    EXPECT_EQ(said, 3) << h.garment << ": never drawn below the floor";
    EXPECT_GT(silent, 0) << h.garment;
  }
}

// ---------------------------------------------------------------- girths

// The sweep's own checks of what the pieces close, by their names.
bool measuresAGirth(const size_sweep::Check& check) {
  const std::string what = check.what;
  return what.rfind("the waist closes", 0) == 0 || what.rfind("the waist less", 0) == 0 ||
         what.rfind("waist of the pieces", 0) == 0 ||
         what.rfind("hip of the pieces", 0) == 0;
}

std::vector<size_sweep::Method> allMethods() {
  std::vector<size_sweep::Method> all;
  for (auto group : {size_sweep::skirtMethods, size_sweep::trouserMethods, size_sweep::blouseMethods,
                     size_sweep::kimonoPrincesseMethods, size_sweep::dressShirtMethods})
    for (const size_sweep::Method& m : group()) all.push_back(m);
  return all;
}

// The garments whose darts or intakes close a girth.
constexpr const char* kClosing[] = {
    "BaseSkirt_Virura", "BaseSkirt_Vedavezudazid", "BaseSkirt_Apuzo",     "BaseSkirt_Ruzezaduv",
    "BaseSkirt_Ignatowski", "Skirt_Bell",        "BaseTrousers_Virura", "BaseTrousers_Vedavezudazid",
    "BaseTrousers_Aldrich", "Jeans",             "Princesse",           "DressBase",
    "ShirtBase",
};

// A block drawn for one body, held to a body larger in one girth by more
// than any ease its pieces keep:
// the pieces close the girth they were drawn for, not that one. The
// garment's rows say so wherever the sweep's own measure of the pieces does,
// and every garment that closes a girth says it of its waist.
TEST_F(DrawnBody, APieceClosingAnotherGirthIsSaid) {
  constexpr double kLarger = 100.0;
  for (const size_sweep::Method& m : allMethods()) {
    const Garment& g = m.garment;
    auto grid = garments::newGrid(g);
    const Measurements shipped = garments::shippedMeasurements(g);
    grid->setMeasurements(shipped);
    for (const wchar_t* key : m.regraded) grid->setMeasurementValue(key, shipped.getValue(key));
    grid->setBasePoint(ZcGePoint3d(300.0, -200.0, 0.0));
    ZcGiRecordingWorldDraw draw;
    grid->worldDraw(&draw);
    zcCommandLineTake();
    const GridCalculator& c = *grid->gridCalculator();
    const std::vector<DrawnEdge> edges = size_sweep::drawnEdges(draw);
    const bool closing = std::any_of(std::begin(kClosing), std::end(kClosing),
                                     [&](const char* name) { return std::string(name) == g.name; });
    ASSERT_EQ(brokenSeam(c.seamChecks(), DrawnBlock(c.namedPoints(), c.getMeasurements(), edges)), nullptr) << g.name;
    for (const wchar_t* girth : {L"ot", L"obt"}) {
      if (!c.getMeasurements().hasValue(girth)) continue;
      const std::string where = std::string(g.name) + " " + narrow(girth);
      Measurements other = c.getMeasurements();
      other.setValue(girth, other.getValue(girth) + kLarger);
      const SeamCheck* row = brokenSeam(c.seamChecks(), DrawnBlock(c.namedPoints(), other, edges));
      const bool rowSays = row && (std::wstring(row->broken.english) == shape_words::kWaistNotGirth.english ||
                                   std::wstring(row->broken.english) == shape_words::kHipNotGirth.english);
      const size_sweep::Block block{*grid->gridCalculator(), other, draw};
      bool ownSays = false, ownMeasures = false;
      for (const size_sweep::Check& check : m.checks) {
        if (!measuresAGirth(check)) continue;
        ownMeasures = true;
        ownSays = ownSays || !check.holds(block).empty();
      }
      if (ownMeasures) {
        EXPECT_EQ(rowSays, ownSays) << where;
      }
      if (closing && std::wstring(girth) == L"ot") {
        EXPECT_TRUE(rowSays) << where << ": the waist drawn for another girth is not said";
      }
    }
  }
}

}  // namespace
