// Every garment across the sizes its method serves: graded from its shipped
// defaults, drawn at random with each key on its own within the stated
// ranges, and filled from the published size charts. At every size nothing
// is thrown, every coordinate is finite and within reach of the body, and
// the block either passes the checks of its family's table and holds the
// shapes its family promises without a word, or prints its family's failure
// line or has its report say the shape it breaks (never within the sizes the
// method is said to serve).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CheckedSizes.h"
#include "GridBuild.h"
#include "MeasurementRules.h"
#include "SizeSweep.h"
#include "tests/support/GarmentTest.h"
#include "zc/output.h"

namespace size_sweep {
inline void PrintTo(const Method& m, std::ostream* out) { *out << m.garment.name; }
}  // namespace size_sweep

namespace {

using size_sweep::Method;
using size_sweep::Size;

std::vector<Method> allMethods() {
  std::vector<Method> all;
  for (auto group : {size_sweep::skirtMethods, size_sweep::trouserMethods, size_sweep::blouseMethods,
                     size_sweep::kimonoPrincesseMethods, size_sweep::dressShirtMethods})
    for (const Method& m : group()) all.push_back(m);
  return all;
}

// The farthest any named point or drawn coordinate lies from the base point
// (infinity for one that is not finite).
double farthest(const NamedPoints& points, const ZcGiRecordingWorldDraw& draw, const ZcGePoint3d& base) {
  double far = 0.0;
  const auto see = [&](const ZcGePoint3d& p) {
    const double d = p.distanceTo(base);
    far = std::isfinite(d) ? std::max(far, d) : INFINITY;
  };
  for (const auto& [name, p] : points.points()) see(p);
  for (const ZcGiPrimitive& p : draw.primitives()) {
    for (const ZcGePoint3d& q : p.points) see(q);
    for (int i = 0; i < p.fitPoints.length(); ++i) see(p.fitPoints[i]);
    if (p.radius > 0.0) see(p.center);
    if (p.kind == ZcGiPrimitive::kText) see(p.position);
  }
  return far;
}

// What is left of the printed text once every failure line the family may
// print is taken out: nothing, when the family said only that.
std::wstring unexplained(std::wstring printed, std::span<const wchar_t* const> failures) {
  for (const wchar_t* text : failures)
    for (std::size_t at; !std::wstring(text).empty() && (at = printed.find(text)) != std::wstring::npos;)
      printed.erase(at, std::wcslen(text));
  printed.erase(std::remove_if(printed.begin(), printed.end(), [](wchar_t c) { return std::iswspace(c); }),
                printed.end());
  return printed;
}

bool withinServed(const Method& m, const Size& s) {
  if (!s.chartRow.empty()) {
    for (const char* gap : m.served.chartGaps)
      if (s.chartRow == gap) return false;
    return true;
  }
  return s.girthLow >= m.served.girthLow - 1e-12 && s.girthHigh <= m.served.girthHigh + 1e-12 &&
         s.lengthLow >= m.served.lengthLow - 1e-12 && s.lengthHigh <= m.served.lengthHigh + 1e-12;
}

class SizeSweep : public garments::RegisteredTest<::testing::TestWithParam<Method>> {};

// How many sizes each seam row of a garment says, by its words, and how
// many of those are chart rows.
struct SaidCount {
  int sizes = 0;
  int chartRows = 0;
};
using SaidCounts = std::map<std::string, SaidCount>;

// Whether a report names the body's reach among what its block breaks.
bool saysReach(const GridBuildReport& report) {
  return std::any_of(report.build.broken.begin(), report.build.broken.end(),
                     [](const ShapeWords* w) { return w == &shape_words::kFarFromBody; });
}

// Away from the drawing's origin, so that a step that falls back to the
// origin shows as a point far from the block.
const ZcGePoint3d kAwayFromOrigin(5000.0, -3000.0, 7.0);

// A grid of `values` placed at `base` and drawn into `draw`, each key the
// method regrades set as the palette sets it (none where that throws), and
// what the draw printed.
struct DrawnSize {
  std::unique_ptr<DynamicGridEnt> grid;
  std::wstring printed;
};
DrawnSize drawnGrid(const Method& m, const Measurements& values, const ZcGePoint3d& base,
                    ZcGiRecordingWorldDraw& draw) {
  DrawnSize drawn{garments::newGrid(m.garment), {}};
  try {
    drawn.grid->setMeasurements(values);
    for (const wchar_t* key : m.regraded) drawn.grid->setMeasurementValue(key, values.getValue(key));
    drawn.grid->setBasePoint(base);
    drawn.grid->worldDraw(&draw);
  } catch (...) {
    drawn.grid.reset();
  }
  drawn.printed = zcCommandLineTake();
  return drawn;
}

// What is wrong with the block of one size (nothing: it holds the method's
// promises); `served` tells whether it drew without a word, `reachSaid`
// whether its report says a point lies beyond the body's reach. Each seam
// row is held to the sweep's own measure of it at every size drawn, served
// or not, and counted where it says the block.
std::vector<std::string> problemsAt(const Method& m, const Size& size, bool& served, bool& reachSaid,
                                    SaidCounts& said) {
  served = false;
  reachSaid = false;
  std::vector<std::string> problems;
  const ZcGePoint3d base = kAwayFromOrigin;
  ZcGiRecordingWorldDraw draw;
  const auto [grid, printed] = drawnGrid(m, size.values, base, draw);
  if (!grid) return {"the draw threw"};
  // The size as the grid holds it: a regraded key's spread values too.
  Measurements values = size.values;
  for (const wchar_t* key : m.garment.family.filerKeys)
    if (values.hasValue(key)) values.setValue(key, grid->getMeasurement(key));
  if (draw.rejectedCount() != 0) problems.push_back("primitives rejected (not finite or not drawable)");
  // A size the method serves is one the dialog and the palette take.
  if (withinServed(m, size))
    for (const auto& [key, why] : measurementRefusals(CString(m.garment.name).str(), values))
      problems.push_back("is served, yet its rules refuse " + key.toUtf8() + ": " + CString(why).toUtf8());

  double largest = 0.0;
  for (const size_sweep::BodyKey& key : m.body) largest = std::max(largest, std::fabs(size.values.getValue(key.key)));
  const double far = farthest(grid->gridCalculator()->namedPoints(), draw, base);
  const bool withinReach = far <= m.reach * largest;
  if (!withinReach) problems.push_back("a point lies " + std::to_string(far) + " mm from the base point");
  // The report's reach against this sweep's own measure: a point three
  // times the largest body measurement away is said, and none is said
  // where every point lies within the sweep's reach.
  constexpr double kSurelyFar = 3.0;
  const GridBuildReport report = grid->buildReport();
  reachSaid = saysReach(report);
  if (far > kSurelyFar * largest && (report.builds() || report.drawnBut()) && !reachSaid)
    problems.push_back("its report does not say a point lies beyond the body, at " + std::to_string(far) + " mm");
  if (withinReach && reachSaid)
    problems.push_back("its report says a point lies beyond the body, at " + std::to_string(far) + " mm");

  if (!unexplained(printed, m.failureTexts).empty())
    problems.push_back("printed what its family does not: " + CString(printed).toUtf8());
  if (!printed.empty()) {
    if (withinServed(m, size))
      problems.push_back("is within the sizes its method serves, yet printed " + CString(printed).toUtf8());
    return problems;
  }
  size_sweep::Block block{*grid->gridCalculator(), values, draw};
  for (std::string& problem : size_sweep::seamRowDisagreements(block, m.garment.name))
    problems.push_back(std::move(problem));
  const std::span<const SeamCheck> rows = block.calculator.seamChecks();
  for (std::size_t row : size_sweep::seamRowsSaid(block)) {
    SaidCount& count = said[CString(rows[row].broken.english).toUtf8()];
    ++count.sizes;
    if (!size.chartRow.empty()) ++count.chartRows;
  }
  // A block that breaks a shape its family promises is reported, never
  // served.
  if (const std::string broken = size_sweep::brokenShapeOf(block); !broken.empty()) {
    if (withinServed(m, size)) problems.push_back("is within the sizes its method serves, yet " + broken);
    if (!report.drawnBut()) problems.push_back(broken + ", and its report does not say so");
    return problems;
  }
  // Served, the report says nothing of the block either.
  if (withinServed(m, size) && report.drawnBut())
    problems.push_back("is within the sizes its method serves, yet its report says " +
                       CString(brokenShapesText(report)).toUtf8());
  served = true;
  for (const size_sweep::Check& check : m.checks) {
    std::string wrong;
    try {
      wrong = check.holds(block);
    } catch (...) {
      wrong = "the check could not be made (a point is missing)";
    }
    if (!wrong.empty()) problems.push_back(std::string(check.what) + ": " + wrong);
  }
  return problems;
}

struct Drawn {
  int served = 0;     // drawn without a word
  int reachSaid = 0;  // of which the report says a point lies beyond the body
};

// Draws each size and holds it to the method's promises.
Drawn drawEach(const Method& m, const std::vector<Size>& sizes) {
  Drawn drawn;
  SaidCounts said;
  {
    auto grid = garments::newGrid(m.garment);
    for (const SeamCheck& row : grid->gridCalculator()->seamChecks()) said[CString(row.broken.english).toUtf8()];
  }
  for (const Size& size : sizes) {
    bool served = false, reach = false;
    for (const std::string& problem : problemsAt(m, size, served, reach, said))
      ADD_FAILURE() << m.garment.name << " at " << size.name << ": " << problem;
    drawn.served += served ? 1 : 0;
    drawn.reachSaid += reach ? 1 : 0;
  }
  for (const auto& [words, count] : said)
    std::cout << m.garment.name << ": \"" << words << "\" said at " << count.sizes << " of " << sizes.size()
              << " sizes, " << count.chartRows << " of them chart rows\n";
  return drawn;
}

TEST_P(SizeSweep, EverySizeDrawsASoundBlockOrSaysItCannot) {
  const Method& m = GetParam();
  ASSERT_FALSE(m.body.empty()) << "a method without body measurements is not graded";
  const std::vector<Size> sizes = size_sweep::sizesOf(m);
  const Drawn drawn = drawEach(m, sizes);
  std::cout << m.garment.name << ": " << drawn.served << " of " << sizes.size() << " sizes drawn, "
            << drawn.reachSaid << " said beyond the body's reach\n";
}

// Bodies whose keys vary independently, anywhere within the stated ranges
// and at every corner of them: every one is served.
TEST_P(SizeSweep, RandomBodiesAndTheCornersOfTheStatedRangesAreServed) {
  const Method& m = GetParam();
  constexpr unsigned kSeed = 20261215;
  constexpr int kBodies = 300;
  std::vector<Size> sizes = size_sweep::cornerSizesOf(m);
  for (Size& size : size_sweep::randomSizesOf(m, kSeed, kBodies)) sizes.push_back(std::move(size));
  const Drawn drawn = drawEach(m, sizes);
  EXPECT_EQ(drawn.served, static_cast<int>(sizes.size()));
  EXPECT_EQ(drawn.reachSaid, 0);
  std::cout << m.garment.name << ": " << drawn.served << " of " << sizes.size() << " random and corner bodies drawn, "
            << drawn.reachSaid << " said beyond the body's reach\n";
}

// What a body anywhere the rules take it came to, by the grid's report.
struct RuleRangeCounts {
  int built = 0;     // drawn whole, the report saying nothing
  int drawnBut = 0;  // drawn whole, the report saying what the block breaks
  int allBut = 0;    // drawn but for one point
  int notBuilt = 0;  // not drawn: the family said it cannot
  // Bodies drawn whole with a point beyond the sweep's reach of the body
  // where the report judges them.
  int pastReach = 0;
  // Of which the report leaves unsaid a point surely beyond the body in its
  // place (each a problem).
  int farUnsaid = 0;
  // The bodies the report says each shape of, by its words.
  std::map<std::string, int> said;
};

// What is wrong with the report of one body anywhere the rules take it
// (nothing: every word it says, and every one it leaves unsaid, is what
// the sweep measures of the drawn block). A block the construction could
// not draw whole (it printed a failure, kept one to itself or went on
// without a point) is not judged, and its report says it is not built.
std::vector<std::string> ruleRangeProblemsAt(const Method& m, const Size& size, RuleRangeCounts& counts) {
  std::vector<std::string> problems;
  const ZcGePoint3d base = kAwayFromOrigin;
  ZcGiRecordingWorldDraw draw;
  const auto [grid, printed] = drawnGrid(m, size.values, base, draw);
  if (!grid) return {"the draw threw"};
  const GridCalculator& c = *grid->gridCalculator();
  const GridBuildReport report = grid->buildReport();
  counts.built += report.builds() ? 1 : 0;
  counts.drawnBut += report.drawnBut() ? 1 : 0;
  counts.allBut += report.drawsAllBut() ? 1 : 0;
  counts.notBuilt += !report.builds() && !report.drawnBut() && !report.drawsAllBut() ? 1 : 0;
  for (const ShapeWords* words : report.build.broken) ++counts.said[CString(words->english).toUtf8()];

  const bool whole = printed.empty() && c.computationFailure() == Zcad::eOk && c.unbuiltPoint().IsEmpty() &&
                     c.namedPoints().allFinite() && draw.rejectedCount() == 0;
  if (!whole) {
    if (report.builds()) problems.push_back("is not drawn whole, yet its report says it builds");
    return problems;
  }
  if (!report.builds() && !report.drawnBut()) problems.push_back("is drawn whole, yet its report says it is not built");

  Measurements values = size.values;
  for (const wchar_t* key : m.garment.family.filerKeys)
    if (values.hasValue(key)) values.setValue(key, grid->getMeasurement(key));
  size_sweep::Block block{*grid->gridCalculator(), values, draw};
  for (std::string& problem : size_sweep::seamRowDisagreements(block, m.garment.name))
    problems.push_back(std::move(problem));
  if (const std::string broken = size_sweep::brokenShapeOf(block); !broken.empty() && !report.drawnBut())
    problems.push_back(broken + ", and its report does not say so");

  // A construction lies in the plane of its base point: a point at the
  // drawing's origin, off that plane, is one a failed step left there, and
  // a block holding one is never judged sound.
  if (report.builds())
    for (const auto& [name, p] : c.namedPoints().points())
      if (p.x == 0.0 && p.y == 0.0 && p.z == 0.0)
        problems.push_back("is judged sound, yet its point " + CString(name).toUtf8() +
                           " lies at the drawing's origin, where a failed step left it");

  // The body's reach in its place, where the report judges the block: a
  // point surely beyond the body is said, and none is said within it.
  double largest = 0.0;
  for (const size_sweep::BodyKey& key : m.body) largest = std::max(largest, std::fabs(size.values.getValue(key.key)));
  const double inPlace = farthest(c.namedPoints(), draw, base);
  constexpr double kSurelyFar = 3.0;
  const bool reachSaid = saysReach(report);
  counts.pastReach += inPlace > m.reach * largest ? 1 : 0;
  if (!reachSaid && inPlace > kSurelyFar * largest) {
    ++counts.farUnsaid;
    problems.push_back("its report does not say a point lies beyond the body, at " + std::to_string(inPlace) + " mm");
  }
  if (reachSaid && inPlace <= m.reach * largest)
    problems.push_back("its report says a point lies beyond the body, at " + std::to_string(inPlace) + " mm");
  return problems;
}

// Bodies as a user may type them, each key anywhere its rule takes it: a
// block drawn whole holds every seam the sweep measures or its report says
// the seam, and says a point beyond the body exactly where the sweep finds
// one; a block not drawn whole is said not to build.
// SELVAR_SWEEP_RULE_BODIES draws that many bodies a garment instead.
TEST_P(SizeSweep, BodiesAnywhereTheRulesTakeAreSaidAsDrawn) {
  const Method& m = GetParam();
  constexpr unsigned kSeed = 20261216;
  int count = 2500;
  if (const char* bodies = std::getenv("SELVAR_SWEEP_RULE_BODIES")) count = std::max(1, std::atoi(bodies));
  int tried = 0;
  const std::vector<Size> sizes = size_sweep::ruleRangeSizesOf(m, kSeed, count, tried);
  ASSERT_EQ(static_cast<int>(sizes.size()), count) << "its rules refuse nearly every body drawn";
  RuleRangeCounts counts;
  for (const Size& size : sizes)
    for (const std::string& problem : ruleRangeProblemsAt(m, size, counts))
      ADD_FAILURE() << m.garment.name << " at " << size.name << ": " << problem;
  std::cout << m.garment.name << ": " << sizes.size() << " bodies of " << tried << " drawn over the rules' ranges: "
            << counts.built << " sound, " << counts.drawnBut << " said, " << counts.allBut
            << " drawn all but a point, " << counts.notBuilt << " not built; " << counts.pastReach
            << " reach past " << m.reach << " times the body in place, " << counts.farUnsaid
            << " of them unsaid\n";
  for (const auto& [words, bodies] : counts.said)
    std::cout << m.garment.name << ": \"" << words << "\" said of " << bodies << " bodies\n";
}

INSTANTIATE_TEST_SUITE_P(AllGarments, SizeSweep, ::testing::ValuesIn(allMethods()),
                         [](const auto& param) { return std::string(param.param.garment.name); });

// The guide states for each garment the sizes its table serves.
TEST(SizeSweepTables, TheGuideStatesTheSizesEachMethodServes) {
  for (const Method& m : allMethods()) {
    const wchar_t* stated = checkedSizesOf(CString(m.garment.name).str());
    ASSERT_NE(stated, nullptr) << m.garment.name;
    EXPECT_EQ(CString(stated).toUtf8(), CString(size_sweep::describe(m)).toUtf8()) << m.garment.name;
  }
}

// Each seam row of a garment's report is measured by the sweep on its own,
// and each such measure is a row the garment has: a row taken out fails
// here, and a row forced to pass fails where the measure finds its block
// apart (and in the table of wrong patterns).
TEST(SizeSweepTables, MeasureEverySeamRowOnTheirOwn) {
  garments::Registered registered;
  for (const garments::Garment& g : garments::kAll) {
    auto grid = garments::newGrid(g);
    const std::span<const SeamCheck> rows = grid->gridCalculator()->seamChecks();
    const std::span<const size_sweep::SeamMeasure> measures = size_sweep::seamMeasuresOf(g.name);
    const auto measured = [&](const wchar_t* words) {
      return std::any_of(measures.begin(), measures.end(),
                         [&](const size_sweep::SeamMeasure& m) { return std::wcscmp(m.words, words) == 0; });
    };
    for (const SeamCheck& row : rows)
      EXPECT_TRUE(measured(row.broken.english) || size_sweep::measuredAsGirth(row)) << g.name << ": " << CString(row.broken.english).toUtf8();
    for (const size_sweep::SeamMeasure& m : measures)
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                              [&](const SeamCheck& row) { return std::wcscmp(row.broken.english, m.words) == 0; }))
          << g.name << " has no row " << CString(m.words).toUtf8();
  }
}

// Every garment has its table.
TEST(SizeSweepTables, CoverEveryGarment) {
  const std::vector<Method> all = allMethods();
  for (const garments::Garment& g : garments::kAll)
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const Method& m) { return &m.garment == &g; }), 1)
        << g.name;
}

}  // namespace
