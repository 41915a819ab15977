// What the families draw: each part in its own colour, its lines and arcs;
// an arc whose points admit none drawn as its chord; and, whatever the
// measurements, nothing that is not a finite, drawable primitive, and no
// failure escaping the host's calls.
#include <cmath>
#include <limits>

#include "SkirtTesting.h"
#include "tests/support/DegenerateMeasurements.h"

namespace {

using namespace skirt_testing;

// Lines and arcs counted for one colour.
struct PartCount {
  int lines;
  int arcs;
};

// The three parts a grid draws, told apart only by colour index.
struct Drawn {
  PartCount construction{}, front{}, back{};
};

// Sorts each recorded primitive into its part by colour index. Any other colour, or any kind other
// than polyline and circular arc, fails the test without being counted.
Drawn countParts(const ZcGiRecordingWorldDraw& draw) {
  Drawn drawn;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    PartCount* part = nullptr;
    switch (p.traits.colorIndex) {
      case DynamicGridEnt::kConstructionColorIndex: part = &drawn.construction; break;
      case DynamicGridEnt::kFrontColorIndex: part = &drawn.front; break;
      case DynamicGridEnt::kBackColorIndex: part = &drawn.back; break;
      // part is still null here, so the kind check must be skipped.
      default: ADD_FAILURE() << "colour " << p.traits.colorIndex; continue;
    }
    if (p.kind == ZcGiPrimitive::kPolyline) ++part->lines;
    else if (p.kind == ZcGiPrimitive::kCircularArc) ++part->arcs;
    else ADD_FAILURE() << "primitive " << p.kind;
  }
  return drawn;
}

// Expected counts are construction, front, back, each as lines then arcs. The full and half
// circles draw no back part.
TEST_F(SkirtFamilyTest, EachPartIsDrawnInItsColourWithItsLinesAndArcs) {
  const struct {
    const char* family;
    Drawn expected;
  } rows[] = {
      {"Virura", {{8, 0}, {6, 3}, {6, 3}}},
      {"Vedavezudazid", {{8, 0}, {7, 0}, {7, 0}}},
      {"Apuzo", {{8, 0}, {6, 2}, {8, 2}}},
      {"Ruzezaduv", {{9, 0}, {8, 0}, {8, 0}}},
      {"FullCircle", {{2, 0}, {2, 4}, {0, 0}}},
      {"HalfCircle", {{2, 0}, {2, 2}, {0, 0}}},
      {"QuarterCircle", {{6, 1}, {2, 2}, {2, 2}}},
  };
  for (const auto& row : rows) {
    const Family& f = family(row.family);
    auto grid = placedGrid(f, measurementsOf(f.values), ZcGePoint3d(300, 200, 0));
    ZcGiRecordingWorldDraw draw;
    ASSERT_TRUE(grid->worldDraw(&draw));
    // The recorder's rejected count must stay zero, so that primitives it refused cannot hide from
    // the counts below.
    EXPECT_EQ(draw.rejectedCount(), 0u) << row.family;
    const Drawn drawn = countParts(draw);
    EXPECT_EQ(drawn.construction.lines, row.expected.construction.lines) << row.family;
    EXPECT_EQ(drawn.construction.arcs, row.expected.construction.arcs) << row.family;
    EXPECT_EQ(drawn.front.lines, row.expected.front.lines) << row.family;
    EXPECT_EQ(drawn.front.arcs, row.expected.front.arcs) << row.family;
    EXPECT_EQ(drawn.back.lines, row.expected.back.lines) << row.family;
    EXPECT_EQ(drawn.back.arcs, row.expected.back.arcs) << row.family;
  }
}

// An edge may run either way, so the ends are matched in both orders, within isEqualTo's
// tolerance.
bool sameEnds(const ZcGiPrimitive& p, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGePoint3d& first = p.points[0];
  const ZcGePoint3d& last = p.points[p.points.length() - 1];
  return (first.isEqualTo(a) && last.isEqualTo(b)) || (first.isEqualTo(b) && last.isEqualTo(a));
}

// A side arc whose end lies straight up from its start (the tangent) has no
// circle: it is drawn as the straight side.
TEST_F(SkirtFamilyTest, AnArcWhosePointsAdmitNoneIsDrawnAsItsChord) {
  // Each row names the changes that put a side arc's end straight above its start, and the point
  // names of that edge's ends, read after the computation.
  const struct {
    const char* what;
    const char* family;
    std::vector<FixedValue> changes;
    const wchar_t* from;
    const wchar_t* to;
  } rows[] = {
      {"Virura back side, swb 10", "Virura", {{kSwb, 10}}, L"B2", L"T3"},
      {"Virura front side, swb -10", "Virura", {{kSwb, -10}}, L"B2", L"T4"},
      {"Apuzo front side, ob = ot + 80", "Apuzo", {{kOb, 760}}, L"B2", L"A4"},
      {"Apuzo back side, ob = ot + 120", "Apuzo", {{kOb, 800}}, L"B1", L"A2"},
      {"Apuzo front side through its own end", "Apuzo", {{kOb, 760}, {kAB, -10}}, L"B2", L"A4"},
  };
  for (const auto& row : rows) {
    const Family& f = family(row.family);
    auto grid = placedGrid(f, measurementsOf(f.values, row.changes), ZcGePoint3d(-20, 10, 0));
    const ZcGePoint3d from = pointsOf(*grid).getPoint(row.from);
    const ZcGePoint3d to = pointsOf(*grid).getPoint(row.to);
    ZcGiRecordingWorldDraw draw;
    ASSERT_TRUE(grid->worldDraw(&draw));
    EXPECT_EQ(draw.rejectedCount(), 0u) << row.what;
    int chords = 0;
    for (const ZcGiPrimitive& p : draw.primitives()) {
      // Only primitives joining the two named points are checked. Each must be a polyline, and at
      // least one must exist.
      if (!sameEnds(p, from, to)) continue;
      EXPECT_EQ(p.kind, ZcGiPrimitive::kPolyline) << row.what;
      ++chords;
    }
    EXPECT_GE(chords, 1) << row.what;
  }
  // With sound measurements the same edges are arcs.
  for (const char* name : {"Virura", "Apuzo"}) {
    const Family& f = family(name);
    auto grid = placedGrid(f, measurementsOf(f.values));
    ZcGiRecordingWorldDraw draw;
    grid->worldDraw(&draw);
    const ZcGePoint3d b2 = pointsOf(*grid).getPoint(L"B2");
    int arcsFromB2 = 0;
    for (const ZcGiPrimitive& p : draw.primitives())
      if (p.kind == ZcGiPrimitive::kCircularArc && p.points[0].isEqualTo(b2)) ++arcsFromB2;
    EXPECT_GE(arcsFromB2, 1) << name;
  }
}

// A fatal assertion here returns only from this helper. After the first non-finite point the rest
// of that draw is skipped, but the calling test goes on.
void expectDrawable(const ZcGiRecordingWorldDraw& draw, const std::string& what) {
  EXPECT_EQ(draw.rejectedCount(), 0u) << what;
  for (const ZcGiPrimitive& p : draw.primitives())
    for (const ZcGePoint3d& q : p.points) ASSERT_TRUE(q.isFinite()) << what;
}

// For every family, each degenerate table goes into a freshly created grid. That grid is then
// placed and drawn, and none of these host calls may throw.
TEST_F(SkirtFamilyTest, DegenerateMeasurementsNeverReachTheDrawAndNeverEscape) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (const Family& f : families()) {
    const auto tables =
        degenerateTables(f.data.filerKeys, measurementsOf(f.values),
                         {0.0, -250.0, 1e-300, 1e300, std::numeric_limits<double>::max(), kInf, -kInf, kNaN},
                         {0.0, -1000.0, 1e300, kNaN, kInf});
    for (const DegenerateTable& t : tables) {
      const std::string what = std::string(f.name) + ", " + t.what;
      std::unique_ptr<DynamicGridEnt> grid(f.create());
      EXPECT_NO_THROW(grid->setMeasurements(t.table)) << what;
      EXPECT_NO_THROW(grid->setBasePoint(ZcGePoint3d(15, -30, 0))) << what;
      ZcGiRecordingWorldDraw draw;
      EXPECT_NO_THROW(grid->worldDraw(&draw)) << what;
      expectDrawable(draw, what);

      // The palette's single edits on top of it.
      for (const wchar_t* key : f.data.filerKeys) {
        for (double value : {0.0, -5.0, 1e300, kNaN}) {
          EXPECT_NO_THROW(grid->setMeasurementValue(key, value)) << what << ", then " << narrow(key);
          ZcGiRecordingWorldDraw again;
          EXPECT_NO_THROW(grid->worldDraw(&again)) << what << ", then " << narrow(key);
          expectDrawable(again, what + ", then " + narrow(key));
        }
      }
    }
  }
  // Takes and discards what the draws wrote to the command line, so a later test reading it does
  // not see it.
  zcCommandLineTake();
}

}  // namespace
