// A grid's report agrees with its redraw at any body: a grid whose redraw
// prints a failure line, or draws what cannot be drawn, reports that it
// cannot be built, and a grid that reports it builds redraws without a
// word. The banana skirt's mark, which it leaves out where its outer edge is
// shorter than its inner one, is never lost silently.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "GridBuild.h"
#include "MeasurementRules.h"
#include "tests/support/Garments.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

using garments::Garment;

// The shipped values with every body measurement and allowance scaled on
// its own, from half to one and a half times, as bodies drawn at random.
Measurements randomBody(const Measurements& shipped, std::mt19937& random) {
  std::uniform_real_distribution<double> scale(0.5, 1.6);
  Measurements body = shipped;
  for (const auto& [key, value] : shipped.values()) body.setValue(key, std::round(value * scale(random) * 10) / 10);
  return body;
}

struct Drawn {
  GridBuildReport report;
  std::wstring printed;
  std::size_t rejected = 0;
  bool marked = false;  // the grid holds "L5"
};

Drawn drawnAt(const Garment& g, const Measurements& body) {
  auto grid = garments::newGrid(g);
  grid->setMeasurements(body);
  grid->setBasePoint(ZcGePoint3d(3000, -2000, 40));
  zcCommandLineTake();
  Drawn d;
  ZcGiRecordingWorldDraw draw;
  grid->worldDraw(&draw);
  d.printed = zcCommandLineTake();
  d.rejected = draw.rejectedCount();
  d.marked = grid->gridCalculator()->namedPoints().hasPoint(L"L5");
  d.report = grid->buildReport();
  EXPECT_EQ(zcCommandLineTake(), L"") << g.name << ": the report is made without a word";
  return d;
}

class BuildReportAtRandomBodies : public ::testing::TestWithParam<Garment> {
 protected:
  garments::Registered registered;
};

TEST_P(BuildReportAtRandomBodies, AgreesWithTheRedraw) {
  const Garment& g = GetParam();
  const Measurements shipped = garments::shippedMeasurements(g);
  zcCommandLineTake();
  std::mt19937 random(20261215);
  int failing = 0;
  for (int body = 0; body < 40; ++body) {
    const Drawn d = drawnAt(g, randomBody(shipped, random));
    const std::string where = std::string(g.name) + " body " + std::to_string(body);
    if (!d.printed.empty() || d.rejected != 0) {
      EXPECT_FALSE(d.report.builds()) << where << " printed \"" << CString(d.printed).toUtf8() << "\"";
    }
    if (d.report.builds()) {
      EXPECT_TRUE(d.report.measurements.empty()) << where;
    } else {
      ++failing;
      EXPECT_FALSE(d.report.measurements.empty()) << where << ": names no measurement";
    }
  }
  RecordProperty("failing", failing);
}

INSTANTIATE_TEST_SUITE_P(Garments, BuildReportAtRandomBodies, ::testing::ValuesIn(garments::kAll),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BananaMark, AMarkLeftOutIsReported) {
  garments::Registered registered;
  const Garment& banana = garments::named("Skirt_Banana");
  const Measurements shipped = garments::shippedMeasurements(banana);
  zcCommandLineTake();
  std::mt19937 random(7);
  int unmarked = 0;
  for (int body = 0; body < 200; ++body) {
    const Measurements drawn = randomBody(shipped, random);
    const Drawn d = drawnAt(banana, drawn);
    // A value its rules refuse is reported apart, whatever the construction
    // makes of the body.
    const bool acceptable = measurementRefusals(L"Skirt_Banana", drawn).empty();
    // A marked skirt may still break a shape (a hem below the floor).
    EXPECT_EQ(d.report.builds() || d.report.drawnBut(), d.marked) << "body " << body;
    EXPECT_EQ(d.report.outsideRules.empty(), acceptable) << "body " << body;
    if (!d.marked) {
      ++unmarked;
      EXPECT_EQ(d.report.build.step, L"L5") << "body " << body;
      // All but the mark is drawn: the report says the mark is what is left out.
      EXPECT_TRUE(d.report.drawsAllBut()) << "body " << body;
      EXPECT_EQ(d.report.build.leftOut, L"L5") << "body " << body;
    }
  }
  EXPECT_GT(unmarked, 0) << "no body of the sample leaves the mark out";
}

// A value its rule refuses, as a stored drawing may bring (the dialog and
// the palette would not take it), is what the report names: as a value
// outside its rule whether or not the construction runs through it, and as
// what the grid cannot be built from where it does not.
TEST(BuildReport, NamesTheValuesTheRulesRefuse) {
  garments::Registered registered;
  const struct {
    const char* garment;
    const wchar_t* key;
    double value;
    const wchar_t* named;
  } cases[] = {
      {"BlouseBase", L"opx", 100, L"opx 100"},
      {"BaseSkirt_Virura", L"ot", -825, L"ot -825"},
      {"BaseSkirt_Virura", L"ot", 1e9, L"ot 1000000000"},
      {"BaseSkirt_Virura", L"TD", 1800, L"TD 1800"},
  };
  for (const auto& c : cases) {
    const Garment& g = garments::named(c.garment);
    Measurements body = garments::shippedMeasurements(g);
    body.setValue(c.key, c.value);
    const Drawn d = drawnAt(g, body);
    ASSERT_EQ(d.report.outsideRules.size(), 1u) << c.garment;
    EXPECT_EQ(measurementsText({d.report.outsideRules.front().value}), c.named) << c.garment;
    EXPECT_FALSE(d.report.outsideRules.front().why.empty()) << c.garment;
    if (!d.report.builds()) {
      EXPECT_EQ(measurementsText(d.report.measurements), c.named) << c.garment;
    }
  }
}

// A grid of zeros (what a section the defaults file lacks leaves) cannot be
// right: its report names values it holds, never none, and only values its
// palette shows (no hidden allowance) and its method reads. A height typed
// over it that the method never reads is not what the report blames.
TEST(BuildReport, NamesOnlyValuesThePaletteShowsAndTheMethodReads) {
  garments::Registered registered;
  const auto zeros = [](const Garment& g) {
    Measurements table;
    for (const MeasurementDefault& entry : g.family.builtins) table.setValue(entry.key, entry.value);
    for (const wchar_t* key : g.family.filerKeys)
      if (!table.hasValue(key)) table.setValue(key, 0.0);
    return table;
  };
  int reported = 0;
  for (const Garment& g : garments::kAll) {
    const Drawn d = drawnAt(g, zeros(g));
    if (d.report.builds()) continue;
    ++reported;
    EXPECT_FALSE(d.report.measurements.empty()) << g.name;
    for (const MeasurementValue& m : d.report.measurements) {
      EXPECT_NE(m.key.Left(1), CString(L"_")) << g.name << " names " << m.key.toUtf8();
      EXPECT_NE(measurementRule(CString(g.name).view(), m.key.view()), nullptr) << g.name;
    }
  }
  EXPECT_GT(reported, 10);

  const Garment& virura = garments::named("BaseSkirt_Virura");
  Measurements typed = zeros(virura);
  typed.setValue(L"ZWo", 1640);
  const Drawn d = drawnAt(virura, typed);
  ASSERT_FALSE(d.report.builds());
  const std::wstring named = measurementsText(d.report.measurements);
  EXPECT_FALSE(named.empty());
  EXPECT_EQ(named.find(L"ZWo"), std::wstring::npos) << CString(named).toUtf8();
  EXPECT_NE(named.find(L"TB 0"), std::wstring::npos) << CString(named).toUtf8();
}

}  // namespace
