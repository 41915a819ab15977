// Invariants of the families, which a table of points at one base point
// cannot catch: the grid moves as a whole with its base point, and the
// waist closes (what the darts and the side take out of the waist lines
// leaves exactly half the waist with the method's allowances).
#include <cmath>
#include <functional>

#include "SkirtTesting.h"

namespace {

using namespace skirt_testing;

ZcGePoint3d at(GridCalculator& c, const wchar_t* name) { return c.getPoint(name); }
double x(GridCalculator& c, const wchar_t* name) { return at(c, name).x; }
double distance(GridCalculator& c, const wchar_t* a, const wchar_t* b) { return at(c, a).distanceTo(at(c, b)); }

TEST_F(SkirtFamilyTest, MovingTheBasePointMovesEveryPointByTheSameVector) {
  const ZcGeVector3d shift(123.5, -48.25, 7.0);
  ZcGeTol tolerance;
  tolerance.setEqualPoint(1e-9);
  for (const Family& f : families()) {
    auto grid = placedGrid(f, measurementsOf(f.values));
    const NamedPoints before = pointsOf(*grid);
    grid->setBasePoint(ZcGePoint3d::kOrigin + shift);
    const NamedPoints& after = pointsOf(*grid);
    ASSERT_EQ(after.size(), before.size()) << f.name;
    ASSERT_GT(before.size(), 0) << f.name;
    for (const auto& [name, point] : before.points())
      EXPECT_TRUE(after.getPoint(name).isEqualTo(point + shift, tolerance)) << f.name << " " << narrow(name);
  }
}

// The waist lines between the darts, measured from the points, and what
// they must add up to, from the measurements.
struct Closure {
  const char* family;
  std::function<double(GridCalculator&)> waist;
  std::function<double(GridCalculator&)> expected;
  std::vector<FixedValue> edits;  // single edits, each followed by the check
};

// Virura: the horizontal widths of the four waist pieces (the waist is
// curved; the intakes are taken across it). The single edits redistribute
// the intakes, whatever the side intake was set to by hand.
double viruraWaist(GridCalculator& c) {
  return (x(c, L"T6''") - x(c, L"T")) + (x(c, L"T4") - x(c, L"T6'")) + (x(c, L"T1") - x(c, L"T5'")) +
         (x(c, L"T5''") - x(c, L"T3"));
}
// Vedavezudazid: the straight waist lines less the dart openings.
double vedavezudazidWaist(GridCalculator& c) {
  return distance(c, L"T", L"T8a") + distance(c, L"T8b", L"T4") + distance(c, L"T1", L"T9a") +
         distance(c, L"T9b", L"T5");
}
// Apuzo: the horizontal widths of the waist pieces on both sides of each
// dart (the darts' fixed widths are part of the waist widths).
double apuzoWaist(GridCalculator& c) {
  return (x(c, L"E") - x(c, L"A")) + (x(c, L"A2") - x(c, L"E1")) + (x(c, L"A'") - x(c, L"E1'")) +
         (x(c, L"E'") - x(c, L"A4"));
}
// Ruzezaduv: the horizontal widths of the waist pieces; the sloping pieces
// rise to the raised side point.
double ruzezaduvWaist(GridCalculator& c) {
  return (x(c, L"Tx'x") - x(c, L"Tx")) + (x(c, L"Txx") - x(c, L"Tx'y")) + (x(c, L"Ty") - x(c, L"Ty'y")) +
         (x(c, L"Ty'x") - x(c, L"Tyy"));
}

double halfWaistAnd(GridCalculator& c, double extra) { return c.getMeasurement(kOt) * 0.5 + extra; }

TEST_F(SkirtFamilyTest, TheWaistClosesAfterEverySingleEdit) {
  const Closure closures[] = {
      {"Virura", viruraWaist, [](GridCalculator& c) { return halfWaistAnd(c, 10); },
       {{kOt, 700}, {kObt, 1100}, {kSwb, 70}, {kSzt, 50}, {kSzp, 5}, {kSwb, 90}, {kSzp, 20}, {kOt, 820}}},
      {"Vedavezudazid", vedavezudazidWaist,
       [](GridCalculator& c) { return halfWaistAnd(c, c.getMeasurement(kDk1) + c.getMeasurement(kDt1)); },
       {{kOt, 700}, {kObt, 1100}, {kDk1, 20}, {kDt1, 12}, {kZWo, 1700}, {kDkB, 30}}},
      {"Apuzo", apuzoWaist, [](GridCalculator& c) { return halfWaistAnd(c, 0); },
       {{kOt, 600}, {kOb, 1000}, {kAB, 180}, {kOt, 760}}},
      {"Ruzezaduv", ruzezaduvWaist, [](GridCalculator& c) { return halfWaistAnd(c, 10); },
       {{kOt, 650}, {kOb, 1020}, {kZW, 1600}, {kDk1, 40}, {kOt, 1000}, {kOt, 1100}}},
  };
  for (const Closure& closure : closures) {
    auto grid = placedGrid(family(closure.family), measurementsOf(family(closure.family).values),
                           ZcGePoint3d(-30, 75, 0));
    GridCalculator& c = *grid->gridCalculator();
    EXPECT_NEAR(closure.waist(c), closure.expected(c), 1e-9) << closure.family << " as placed";
    for (const FixedValue& edit : closure.edits) {
      grid->setMeasurementValue(edit.key, edit.value);
      EXPECT_NEAR(closure.waist(c), closure.expected(c), 1e-9)
          << closure.family << " after " << narrow(edit.key) << " = " << edit.value;
    }
  }
}

// The circle skirts' drawn waist arcs (front and back parts; the
// construction's arc is no seam) together are half the waist with its ease:
// the pieces drawn are half the skirt, cut twice.
TEST_F(SkirtFamilyTest, CircleSkirtWaistArcsAreHalfTheWaistWithItsEase) {
  const struct {
    const char* family;
    double sweep;
    std::vector<FixedValue> changes;
    int waistArcs;
  } cases[] = {
      {"FullCircle", FullCircle_calculator::kSweep, {}, 2},
      {"FullCircle", FullCircle_calculator::kSweep, {{kOt, 820}, {kDk, 35}, {kDS, 400}}, 2},
      {"HalfCircle", HalfCircle_calculator::kSweep, {}, 1},
      {"HalfCircle", HalfCircle_calculator::kSweep, {{kOt, 820}, {kDk, 35}, {kDS, 400}}, 1},
      {"QuarterCircle", QuarterCircle_calculator::kSweep, {}, 2},
      {"QuarterCircle", QuarterCircle_calculator::kSweep, {{kOt, 820}, {kDk, 35}, {kDS, 400}}, 2},
  };
  const ZcGePoint3d centre(40, -10, 0);
  for (const auto& c : cases) {
    const Family& f = family(c.family);
    const Measurements table = measurementsOf(f.values, c.changes);
    auto grid = placedGrid(f, table, centre);
    const double waist = table.getValue(kOt) + table.getValue(kDk);
    const double r = waist / c.sweep;

    ZcGiRecordingWorldDraw draw;
    ASSERT_TRUE(grid->worldDraw(&draw));
    double drawn = 0;
    int arcs = 0;
    for (const ZcGiPrimitive& p : draw.primitives()) {
      if (p.kind != ZcGiPrimitive::kCircularArc) continue;
      if (p.traits.colorIndex == DynamicGridEnt::kConstructionColorIndex) continue;
      if (std::fabs(p.points[0].distanceTo(centre) - r) > 1e-9) continue;  // a hem arc
      EXPECT_NEAR(p.points[2].distanceTo(centre), r, 1e-9) << c.family;
      drawn += arcLength(p.points[0], p.points[1], p.points[2]);
      ++arcs;
    }
    EXPECT_EQ(arcs, c.waistArcs) << c.family;
    EXPECT_NEAR(drawn, waist * 0.5, 1e-9) << c.family << " waist " << waist;
  }
}

}  // namespace
