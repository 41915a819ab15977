// A grid that cannot be built from its measurements says which: the report
// builds the grid as a redraw does, silently, and names the measurements.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GridBuild.h"
#include "TestGrid.h"
#include "zc/output.h"
#include "zc/shell.h"

namespace {

// The test family with a default for each of its switches, so that a
// switch set on differs from its default.
inline constexpr MeasurementDefault kReportedDefaults[] = {{L"w", 100.0}, {L"h", 50.0}, {L"fail", 0.0}, {L"warn", 0.0}};
inline constexpr const wchar_t* kReportedKeys[] = {L"w", L"h", L"fail", L"warn"};
inline constexpr FamilyData kReportedFamily{L"TestGridType", nullptr, kReportedDefaults, kReportedKeys, true, {}};

class ReportedGrid : public GridFamily<ReportedGrid, DynamicGridEnt, TestGrid_calculator, TestGrid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"ReportedGrid", L"DynamicGridEnt", L"REPORTEDGRID", nullptr};
  static constexpr const FamilyData& kFamily = kReportedFamily;
};

// The same family whose sketch ends any failure quietly and draws nothing:
// the report still finds its computation failed.
class QuietSketch : public TestGrid_sketch {
 public:
  using TestGrid_sketch::TestGrid_sketch;
  void draw() override {
    try {
      TestGrid_sketch::draw();
    } catch (Zcad::ErrorStatus) {
    }
  }
};
class QuietGrid : public GridFamily<QuietGrid, DynamicGridEnt, TestGrid_calculator, QuietSketch> {
 public:
  static constexpr GridClassRow kRow{L"QuietGrid", L"DynamicGridEnt", L"QUIETGRID", nullptr};
  static constexpr const FamilyData& kFamily = kReportedFamily;
};

Measurements tableOf(std::initializer_list<std::pair<const wchar_t*, double>> pairs) {
  Measurements table;
  for (const auto& [key, value] : pairs) table.setValue(key, value);
  return table;
}

TEST(MeasurementsNotBuiltFrom, NamesWhatKeepsTheGridFromBuilding) {
  const Measurements defaults = tableOf({{L"a", 1}, {L"b", 2}, {L"c", 3}});
  // Builds while a is below 10 and b times c is at most 100.
  const BuildsFrom builds = [](const Measurements& t) {
    return t.getValue(L"a") < 10 && t.getValue(L"b") * t.getValue(L"c") <= 100;
  };
  const RefusesValue negative = [](const CString&, double value) { return value < 0; };
  // Other values each rule takes: a from 0 to 20, b and c from 1 to 50.
  const TrialValues trials = [](const CString& key) {
    return key == L"a" ? std::vector<double>{0, 10, 20} : std::vector<double>{1, 25, 50};
  };
  struct Case {
    const char* what;
    Measurements table;
    RefusesValue refuses;
    const wchar_t* expected;
    const Measurements* ownDefaults = nullptr;  // the table itself where set
    bool tried = false;
  };
  // The defaults file's own values, which keep the grid from building.
  const Measurements fromFile = tableOf({{L"a", 12}, {L"b", 20}, {L"c", 3}, {L"x", 4}});
  const Measurements fileProduct = tableOf({{L"a", 1}, {L"b", 20}, {L"c", 20.5}, {L"x", 4}});
  const Case cases[] = {
      // Values of the defaults file: each that alone keeps the grid from
      // building is the cause; the others are not named.
      {"the file's one cause", fromFile, {}, L"a 12", &fromFile, true},
      {"either of two causes of the file", fileProduct, {}, L"c 20.5, b 20", &fileProduct, true},
      {"the file's values, nothing tried", fromFile, {}, L"c 3, b 20, a 12, x 4", &fromFile, false},
      {"one value alone", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 3}}), {}, L"a 12"},
      {"either of two set back builds", tableOf({{L"a", 1}, {L"b", 20}, {L"c", 20.5}}), {}, L"c 20.5, b 20"},
      {"two faults: none set back alone builds", tableOf({{L"a", 12}, {L"b", 20}, {L"c", 20.5}}), {},
       L"c 20.5, b 20, a 12"},
      {"the defaults themselves", tableOf({{L"a", 1}, {L"b", 2}, {L"c", 3}, {L"x", 4}}), {}, L"c 3, b 2, a 1, x 4"},
      {"a key without a default is not blamed", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 3}, {L"x", 7}}), {}, L"a 12"},
      {"a refused value first", tableOf({{L"a", 12}, {L"b", -1}, {L"c", 3}}), negative, L"b -1"},
      {"no value refused", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 3}}), negative, L"a 12"},
      {"a key not of the family is never named", tableOf({{L"a", 1}, {L"b", 2}, {L"c", 3}, {L"__NAME", 0}}), {},
       L"c 3, b 2, a 1"},
  };
  // The family's keys in its order: the report names them so.
  constexpr const wchar_t* keys[] = {L"c", L"b", L"a", L"x"};
  for (const Case& c : cases)
    EXPECT_EQ(measurementsText(measurementsNotBuiltFrom(keys, c.table, c.ownDefaults ? *c.ownDefaults : defaults,
                                                        builds, c.refuses, {}, {},
                                                        c.tried ? trials : TrialValues{})),
              c.expected)
        << c.what;
}

// Where the defaults file keeps the grid from building, the values the user
// wrote in it (those the shipped file does not hold) are named first: each
// that alone keeps it from building, or that a broken check reads; then
// each shipped value that alone does.
TEST(MeasurementsNotBuiltFrom, NamesTheValuesTheUserGaveFirst) {
  // Builds while b times c is at most 100.
  const BuildsFrom builds = [](const Measurements& t) { return t.getValue(L"b") * t.getValue(L"c") <= 100; };
  const TrialValues trials = [](const CString&) { return std::vector<double>{1, 25, 50}; };
  const NameableKey readsX = [](const CString& key) { return key == L"x"; };
  const Measurements file = tableOf({{L"a", 1}, {L"b", 20}, {L"c", 20.5}, {L"x", 4}});
  struct Case {
    const char* what;
    Measurements shipped;
    NameableKey judges;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {"the file as shipped", file, {}, L"c 20.5, b 20"},
      {"the user's b before the shipped c", tableOf({{L"a", 1}, {L"b", 2}, {L"c", 20.5}, {L"x", 4}}), {},
       L"b 20, c 20.5"},
      {"a value the user gave that a broken check reads",
       tableOf({{L"a", 1}, {L"b", 20}, {L"c", 20.5}, {L"x", 9}}), readsX, L"x 4, c 20.5, b 20"},
      {"nor read nor a cause: not named", tableOf({{L"a", 5}, {L"b", 20}, {L"c", 20.5}, {L"x", 9}}), {},
       L"c 20.5, b 20"},
  };
  constexpr const wchar_t* keys[] = {L"c", L"b", L"a", L"x"};
  for (const Case& c : cases)
    EXPECT_EQ(measurementsText(measurementsNotBuiltFrom(keys, file, file, builds, {}, {}, {}, trials, c.judges,
                                                        &c.shipped)),
              c.expected)
        << c.what;
}

// Only keys a report may name (a user sees them, the method reads them) are
// named: a step that names none of them gives way to the next; a value that
// builds the grid when set back is read; where none may be named, every
// value is, never none.
TEST(MeasurementsNotBuiltFrom, NamesOnlyWhatItMayNameAndNeverNone) {
  const Measurements defaults = tableOf({{L"a", 1}, {L"b", 2}, {L"c", 3}});
  const BuildsFrom builds = [](const Measurements& t) { return t.getValue(L"a") < 10 && t.getValue(L"c") < 10; };
  const NameableKey notA = [](const CString& key) { return key != L"a"; };
  const NameableKey none = [](const CString&) { return false; };
  struct Case {
    const char* what;
    Measurements table;
    NameableKey shown;
    NameableKey reads;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {"a value not shown", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 3}}), notA, {}, L"c 3, b 2"},
      {"a value set back builds: it is read", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 3}}), {}, notA, L"a 12"},
      {"the values off the defaults, but one not read", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 30}}), {}, notA,
       L"c 30"},
      {"none may be named", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 3}}), none, {}, L"c 3, b 2, a 12"},
      {"all may be", tableOf({{L"a", 12}, {L"b", 2}, {L"c", 3}}), {}, {}, L"a 12"},
  };
  constexpr const wchar_t* keys[] = {L"c", L"b", L"a", L"x"};
  for (const Case& c : cases)
    EXPECT_EQ(measurementsText(measurementsNotBuiltFrom(keys, c.table, defaults, builds, {}, c.shown, c.reads)),
              c.expected)
        << c.what;
}

TEST(MeasurementsNotBuiltFrom, ValuesReadBackExactly) {
  EXPECT_EQ(measurementsText({{L"opx", 692.9}, {L"SyTy", 347}, {L"d", 0.1 + 0.2}, {L"big", 1e9}}),
            L"opx 692.9, SyTy 347, d 0.30000000000000004, big 1000000000");
  EXPECT_EQ(measurementsText({}), L"");
}

// A value a method made of one the user gave is named through it, once for
// all it made; the others as they are.
TEST(ReportedMeasurementsText, NamesWhatTheGivenValueMade) {
  GridBuildReport report;
  report.measurements = {{L"TD", 150}, {L"ot", 1200}, {L"swb", -80}, {L"szp", -5}, {L"szt", 50}};
  report.causes = {{L"szp", -5, {L"ot", 1200}}, {L"swb", -80, {L"ot", 1200}}, {L"szt", 50, {L"swb", 10}}};
  EXPECT_EQ(reportedMeasurementsText(report),
            L"TD 150; ot 1200, which makes swb -80 and szp -5; swb 10, which makes szt 50");
  zcSetHostLanguage(L"pl");
  EXPECT_EQ(reportedMeasurementsText(report), L"TD 150; ot 1200, co daje swb -80 i szp -5; swb 10, co daje szt 50");
  zcSetHostLanguage(L"");
  report.causes.clear();
  EXPECT_EQ(reportedMeasurementsText(report), L"TD 150, ot 1200, swb -80, szp -5, szt 50");
}

// Each value as its reader types it: a per cent in per cent, a key by the
// name the reader sees, a value outside its rule with the rule, in the
// one sentence.
TEST(ReportedMeasurementsText, SaysEachValueAsItsReaderTypesIt) {
  GridBuildReport leggings;
  leggings.className = L"Leggins";
  leggings.measurements = {{L"Shrink", 0.9}, {L"ob.", 1000}};
  EXPECT_EQ(reportedMeasurementsText(leggings), L"Shrink 90 %, ob. 1000");
  leggings.measurements = {{L"Shrink", 0.07}};
  EXPECT_EQ(reportedMeasurementsText(leggings), L"Shrink 7 %");
  const KeyNaming palette = [](const CString& key) { return key == L"ob." ? std::wstring(L"ob") : key.str(); };
  leggings.measurements = {{L"ob.", 1000}};
  EXPECT_EQ(reportedMeasurementsText(leggings, palette), L"ob 1000");
  leggings.outsideRules = {{{L"Shrink", 1.0}, L"A shrink is a per cent from 0 to under 100.", std::nullopt}};
  EXPECT_EQ(outsideRulesText(leggings), L"Shrink 100 % lies outside its rule: a shrink is a per cent from 0 to under 100");

  GridBuildReport skirt;
  skirt.className = L"BaseSkirt_Virura";
  skirt.measurements = {{L"TB", 0}};
  skirt.outsideRules = {{{L"TB", 0}, L"A hip depth is a length from 80 to 400 mm.", std::nullopt}};
  EXPECT_EQ(reportedMeasurementsText(skirt), L"TB 0 (a hip depth is a length from 80 to 400 mm)");
}

class BuildReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DynamicGridEnt::rxInit();
    ReportedGrid::rxInit();
  }
  void TearDown() override {
    ReportedGrid::registration().unload();
    DynamicGridEnt::registration().unload();
  }

  static std::unique_ptr<ReportedGrid> placed(std::initializer_list<std::pair<const wchar_t*, double>> changes,
                                              const ZcGePoint3d& base = ZcGePoint3d(5, 5, 0)) {
    auto grid = std::make_unique<ReportedGrid>();
    grid->setMeasurements(familyMeasurements(kReportedFamily));
    grid->setBasePoint(base);
    for (const auto& [key, value] : changes) grid->setMeasurementValue(key, value);
    zcCommandLineTake();
    return grid;
  }
};

TEST_F(BuildReportTest, WhatFailsAndTheMeasurementsItCannotBeBuiltFrom) {
  constexpr double kHuge = std::numeric_limits<double>::max();
  struct Case {
    const char* what;
    std::initializer_list<std::pair<const wchar_t*, double>> changes;
    ZcGePoint3d base;
    Zcad::ErrorStatus status;
    const wchar_t* step;
    std::vector<MeasurementValue> measurements;
  };
  const Case cases[] = {
      {"a point it never set", {{L"fail", 1}}, {5, 5, 0}, Zcad::eKeyNotFound, L"missing", {{L"fail", 1}}},
      {"a step that reports and goes on", {{L"warn", 1}}, {5, 5, 0}, Zcad::eOk, L"absent", {{L"warn", 1}}},
      // The step that warns comes after the one that fails: it is never
      // read, and not named.
      {"neither alone",
       {{L"w", 20}, {L"fail", 1}, {L"warn", 1}},
       {5, 5, 0},
       Zcad::eKeyNotFound,
       L"missing",
       {{L"w", 20}, {L"fail", 1}}},
      {"a point that is not finite", {{L"w", kHuge}}, {kHuge, 0, 0}, Zcad::eOk, L"", {{L"w", kHuge}}},
  };
  for (const Case& c : cases) {
    const auto grid = placed(c.changes, c.base);
    const GridBuildReport report = grid->buildReport();
    EXPECT_FALSE(report.builds()) << c.what;
    EXPECT_EQ(report.build.status, c.status) << c.what;
    EXPECT_EQ(report.build.step, c.step) << c.what;
    EXPECT_EQ(measurementsText(report.measurements), measurementsText(c.measurements)) << c.what;
    // Found without a word: the redraws say what they say, the report is
    // said by whoever asked for it.
    EXPECT_EQ(zcCommandLineTake(), L"") << c.what;
  }
}

TEST_F(BuildReportTest, AGridThatBuildsHasNothingToReport) {
  const auto grid = placed({{L"w", 250}});
  const GridBuildReport report = grid->buildReport();
  EXPECT_TRUE(report.builds());
  EXPECT_EQ(report.build.status, Zcad::eOk);
  EXPECT_TRUE(report.measurements.empty());
  // A grid of no family has none.
  DynamicGridEnt plain;
  EXPECT_TRUE(plain.buildReport().builds());
}

TEST_F(BuildReportTest, AFailureTheFamilysSketchKeepsToItselfCountsToo) {
  QuietGrid grid;
  grid.setMeasurements(familyMeasurements(kReportedFamily));
  grid.setBasePoint(ZcGePoint3d(5, 5, 0));
  EXPECT_TRUE(grid.buildReport().builds());
  grid.setMeasurementValue(L"fail", 1);
  zcCommandLineTake();
  const GridBuildReport report = grid.buildReport();
  EXPECT_FALSE(report.builds());
  EXPECT_EQ(report.build.status, Zcad::eKeyNotFound);
  EXPECT_EQ(measurementsText(report.measurements), L"fail 1");
}

TEST_F(BuildReportTest, TheReportLeavesTheGridAsItWas) {
  const auto grid = placed({{L"fail", 1}});
  const std::uint64_t printed = ZWPrinter::printedCount();
  grid->buildReport();
  EXPECT_EQ(grid->getMeasurement(L"fail"), 1.0);
  EXPECT_EQ(grid->getMeasurement(L"w"), 100.0);
  // Its builds printed into the silence only.
  EXPECT_GT(ZWPrinter::printedCount(), printed);
  EXPECT_EQ(zcCommandLineTake(), L"");
  // The redraw still says its failure line, ending its line.
  ZcGiRecordingWorldDraw draw;
  grid->worldDraw(&draw);
  EXPECT_EQ(zcCommandLineTake(), L"missing\n");
}

TEST(PrinterSilence, KeepsTheFirstTextAndShowsNothing) {
  zcCommandLineTake();
  {
    const ZWPrinter::Silence outer;
    ZWPrinter().print(CString(L"first"));
    {
      const ZWPrinter::Silence inner;
      ZWPrinter().print(CString(L"inner"));
      EXPECT_EQ(inner.firstText(), L"inner");
    }
    ZWPrinter().print(CString(L"second"));
    EXPECT_EQ(outer.firstText(), L"first");
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
  printFailureLine(L"T9'");
  EXPECT_EQ(zcCommandLineTake(), L"T9'\n");
}

}  // namespace
