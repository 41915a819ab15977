// What the user guide marks "kept only" changes no line of its garment: the
// grid drawn with such a value changed draws every line, arc and curve as
// at the shipped values (a label may move with a point no line uses), and
// its report says the same words at any value its rule takes (no row reads
// it either).
#include <gtest/gtest.h>

#include <string>

#include "GridBuild.h"
#include "MeasurementMeanings.h"
#include "MeasurementRules.h"
#include "tests/support/Garments.h"
#include "tests/support/GridTesting.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

using garments::Garment;

// The grid's drawing at the shipped values with `key` set to `value`
// (none: the shipped values alone).
std::unique_ptr<ZcGiRecordingWorldDraw> drawnWith(const Garment& g, const wchar_t* key, double value) {
  auto grid = garments::newGrid(g);
  Measurements values = garments::shippedMeasurements(g);
  if (key) values.setValue(key, value);
  grid->setMeasurements(values);
  zcCommandLineTake();
  auto draw = std::make_unique<ZcGiRecordingWorldDraw>();
  grid->worldDraw(draw.get());
  zcCommandLineTake();
  return draw;
}

// What the grid's report says at the shipped values with `key` set to
// `value`: whether it builds and each shape it breaks.
std::vector<const ShapeWords*> wordsWith(const Garment& g, const wchar_t* key, double value, bool& builds) {
  auto grid = garments::newGrid(g);
  Measurements values = garments::shippedMeasurements(g);
  if (key) values.setValue(key, value);
  grid->setMeasurements(values);
  const GridBuildReport report = grid->buildReport();
  zcCommandLineTake();
  builds = report.builds();
  return report.build.broken;
}

template <typename Points>
bool samePoints(const Points& a, const Points& b) {
  if (a.length() != b.length()) return false;
  for (int i = 0; i < a.length(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The same line: kind, colour and every point and size that places it.
bool sameLine(const ZcGiPrimitive& a, const ZcGiPrimitive& b) {
  return a.kind == b.kind && a.traits.colorIndex == b.traits.colorIndex && samePoints(a.points, b.points) &&
         samePoints(a.fitPoints, b.fitPoints) && a.center == b.center && a.radius == b.radius &&
         a.startAngle == b.startAngle && a.endAngle == b.endAngle && a.majorAxis == b.majorAxis;
}

class KeptOnly : public ::testing::TestWithParam<Garment> {
 protected:
  garments::Registered registered_;
};

TEST_P(KeptOnly, AValueTheGuideMarksKeptOnlyChangesNoLine) {
  const Garment& g = GetParam();
  const std::wstring className = garments::newGrid(g)->isA()->name();
  const auto shipped = drawnWith(g, nullptr, 0.0);
  const Measurements values = garments::shippedMeasurements(g);
  for (const MeasurementMeaning& m : measurementMeanings()) {
    if (className != m.className || std::wstring_view(m.meaning).find(L"kept only") == std::wstring_view::npos)
      continue;
    SCOPED_TRACE(CString(m.key).toUtf8());
    const double value = values.getValue(m.key);
    const auto changed = drawnWith(g, m.key, value > 0.0 ? value * 1.1 : 20.0);
    const auto& before = shipped->primitives();
    const auto& after = changed->primitives();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      if (before[i].kind != ZcGiPrimitive::kText) {
        EXPECT_TRUE(sameLine(before[i], after[i])) << "primitive " << i;
      }
    const MeasurementRule* rule = measurementRule(className, m.key);
    if (!rule) continue;  // no row shows it: no report names it
    bool shippedBuilds = false;
    const auto shippedWords = wordsWith(g, nullptr, 0.0, shippedBuilds);
    for (const double other : {rule->min, rule->max}) {
      if (measurementRefusal(className, m.key, other, values)) continue;
      bool builds = false;
      EXPECT_EQ(wordsWith(g, m.key, other, builds), shippedWords) << "at " << other;
      EXPECT_EQ(builds, shippedBuilds) << "at " << other;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllGarments, KeptOnly, ::testing::ValuesIn(garments::kAll),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
