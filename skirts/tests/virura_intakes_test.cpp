// The Virura calculator keeps the waist intake distributed: a single edit
// of a girth, the hip's ease or an intake (the property palette's path)
// splits the intake of the half skirt into side, back dart and front dart
// again.
#include "SkirtTesting.h"

namespace {

using namespace skirt_testing;

struct IntakeRow {
  const char* what;
  std::vector<FixedValue> edits;  // in order, through the entity
  double swb, szt, szp;
};

// Starting from ot 780, obt 1040, dk1 10 (intake 130) split 80, 35, 15.
const IntakeRow kIntakeRows[] = {
    {"the waist again", {{kOt, 780}}, 80, 35, 15},
    {"a smaller waist (intake 170)", {{kOt, 700}}, 105, 45, 20},
    {"a larger hip (intake 140)", {{kObt, 1060}}, 85, 40, 15},
    {"exact multiples stay (intake 100)", {{kObt, 980}}, 60, 30, 10},
    // The hip's ease widens the hip as the hip girth does.
    {"more ease at the hip (intake 140)", {{kDk1, 20}}, 85, 40, 15},
    {"no ease at the hip (intake 120)", {{kDk1, 0}}, 75, 30, 15},
    // Shares rounded up stop at what is left: no dart of negative width.
    {"a small intake (13)", {{kObt, 806}}, 10, 3, 0},
    {"an intake smaller than a step (3)", {{kObt, 786}}, 3, 0, 0},
    {"a waist wider than the hips (intake -26)", {{kOt, 1092}}, -26, 0, 0},
    {"the side by hand", {{kSwb, 70}}, 70, 40, 20},
    // The front dart takes what the side as set and the back dart leave.
    {"the side, then the back dart", {{kSwb, 70}, {kSzt, 50}}, 70, 50, 10},
    {"the side, then the front dart", {{kSwb, 70}, {kSzp, 5}}, 70, 55, 5},
    {"the front dart", {{kSzp, 25}}, 80, 25, 25},
    {"the back dart", {{kSzt, 20}}, 80, 20, 30},
    // Keys are compared exactly: another letter case is a key of its own.
    {"the waist in capitals", {{L"OT", 700}}, 80, 35, 15},
    {"a dart in capitals", {{L"SZT", 50}}, 80, 35, 15},
};

TEST_F(SkirtFamilyTest, ViruraSingleEditsRedistributeTheIntake) {
  const Family& virura = family("Virura");
  for (const IntakeRow& row : kIntakeRows) {
    auto grid = placedGrid(virura, measurementsOf(virura.values));
    for (const FixedValue& edit : row.edits) grid->setMeasurementValue(edit.key, edit.value);
    EXPECT_EQ(grid->getMeasurement(kSwb), row.swb) << row.what;
    EXPECT_EQ(grid->getMeasurement(kSzt), row.szt) << row.what;
    EXPECT_EQ(grid->getMeasurement(kSzp), row.szp) << row.what;
    // Every edit is stored under its key as given, and the points follow.
    const FixedValue& last = row.edits.back();
    EXPECT_EQ(grid->getMeasurement(last.key), last.value) << row.what;
    const auto* calculator = static_cast<BaseSkirt_Virura_calculator*>(grid->gridCalculator());
    EXPECT_EQ(grid->getMeasurement(kDartIntake), calculator->dartIntake()) << row.what;
    EXPECT_DOUBLE_EQ(pointsOf(*grid).getPoint(L"T5'").distanceTo(pointsOf(*grid).getPoint(L"T5''")), row.szt)
        << row.what;
  }
  auto grid = placedGrid(virura, measurementsOf(virura.values));
  grid->setMeasurementValue(L"OT", 700);
  EXPECT_EQ(grid->getMeasurement(kOt), 780);
  EXPECT_EQ(grid->getMeasurement(L"OT"), 700);
}

// A whole table (a new grid, a file being read) is taken as it comes, even
// when its intakes do not add up.
TEST_F(SkirtFamilyTest, ViruraWholeTableKeepsItsOwnIntakes) {
  const Family& virura = family("Virura");
  const FixedValue own[] = {{kSwb, 10}, {kSzt, 10}, {kSzp, 10}};
  auto grid = placedGrid(virura, measurementsOf(virura.values, own));
  EXPECT_EQ(grid->getMeasurement(kSwb), 10);
  EXPECT_EQ(grid->getMeasurement(kSzt), 10);
  EXPECT_EQ(grid->getMeasurement(kSzp), 10);
  const NamedPoints& points = pointsOf(*grid);
  EXPECT_NEAR(points.getPoint(L"T2'").distanceTo(points.getPoint(L"T3")), 0, 1e-12);
  EXPECT_NEAR(points.getPoint(L"T2'").distanceTo(points.getPoint(L"T4")), 10, 1e-12);
}

}  // namespace
