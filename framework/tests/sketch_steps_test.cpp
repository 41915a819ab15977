// The pieces a family's drawing steps are made of: a step that answers its
// own failures with its text, lines between named points, three-point arcs.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "CurveDrawing.h"
#include "TestGrid.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

// Sets the points it is told to, at fixed places, and nothing else.
class ChosenPoints_calculator : public GridCalculator {
 public:
  explicit ChosenPoints_calculator(std::vector<const wchar_t*> names) : names_(std::move(names)) {}
  void calculate() override {
    GridCalculator::calculate();
    for (const wchar_t* name : names_) setPoint(name, ZcGePoint3d(name[0] == L'B' ? 10 : 0, name[0] == L'C' ? -5 : 0, 0));
  }

 private:
  std::vector<const wchar_t*> names_;
};

constexpr Segment kFromA[] = {{L"A", L"B"}, {L"A", L"C"}};
constexpr Segment kAToB[] = {{L"A", L"B"}};
constexpr Segment kAToC[] = {{L"A", L"C"}};

// The lines a constant table draws with a calculator setting `names`;
// `threw` tells whether the drawing ended on a missing point.
std::vector<ZcGiPrimitive> drawnTable(std::span<const Segment> table, std::vector<const wchar_t*> names,
                                      bool* threw = nullptr) {
  ZcGiRecordingWorldDraw draw;
  TestGrid_sketch sketch(&draw);
  auto* calculator = new ChosenPoints_calculator(std::move(names));
  sketch.setCalculator(calculator);
  calculator->setBasePoint(ZcGePoint3d::kOrigin);
  try {
    sketch.drawSegments(table);
    if (threw) *threw = false;
  } catch (Zcad::ErrorStatus) {
    if (threw) *threw = true;
  }
  return draw.primitives();
}

// A table's names are found once per family: later computations draw their
// own points, a point they did not set is named and ends the drawing as a
// line by names does, and a table at a reused address is read afresh.
TEST(SketchPieces, AConstantTableOfLinesDrawsThePointsOfTheComputationAtHand) {
  zcCommandLineTake();
  std::vector<ZcGiPrimitive> lines = drawnTable(kFromA, {L"A", L"B", L"C"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].points[1].isEqualTo(ZcGePoint3d(10, 0, 0)));
  EXPECT_TRUE(lines[1].points[1].isEqualTo(ZcGePoint3d(0, -5, 0)));

  bool threw = false;
  lines = drawnTable(kFromA, {L"A", L"B"}, &threw);
  EXPECT_TRUE(threw);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(zcCommandLineTake(), L"C\n");

  Segment reused[1] = {kAToB[0]};
  lines = drawnTable(reused, {L"A", L"B", L"C"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].points[1].isEqualTo(ZcGePoint3d(10, 0, 0)));
  reused[0] = kAToC[0];
  lines = drawnTable(reused, {L"A", L"B", L"C"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].points[1].isEqualTo(ZcGePoint3d(0, -5, 0)));
}

TEST(RunOrReport, AFailureOfAnyKindPrintsTheTextAsItStandsOnItsLineAndEndsTheStep) {
  zcCommandLineTake();
  int reached = 0;
  EXPECT_TRUE(runOrReport(L"falied to step", [&] { ++reached; }));
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(zcCommandLineTake(), L"");

  const auto throwers = {+[] { throw Zcad::eKeyNotFound; }, +[] { throw std::runtime_error("x"); },
                         +[] { throw 42; }};
  for (auto thrower : throwers) {
    reached = 0;
    EXPECT_FALSE(runOrReport(L"falied to %s step", [&] {
      ++reached;
      thrower();
      ++reached;
    }));
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(zcCommandLineTake(), L"falied to %s step\n");
  }
}

TEST(SketchPieces, NamedLinesInOrderAndThreePointArcsOrTheirChord) {
  ZcGiRecordingWorldDraw draw;
  TestGrid_sketch sketch(&draw);
  auto* calculator = new TestGrid_calculator();
  sketch.setCalculator(calculator);
  Measurements m;
  m.setValue(L"w", 10);
  m.setValue(L"h", 5);
  sketch.setMeasurements(m);
  sketch.drawNamedLines({{L"A", L"B"}, {L"C", L"A"}});
  ASSERT_EQ(draw.primitives().size(), 2u);
  EXPECT_TRUE(draw.primitives()[0].points[1].isEqualTo(ZcGePoint3d(10, 0, 0)));
  EXPECT_TRUE(draw.primitives()[1].points[0].isEqualTo(ZcGePoint3d(0, -5, 0)));
  EXPECT_THROW(sketch.drawNamedLines({{L"A", L"missing"}}), Zcad::ErrorStatus);
  zcCommandLineTake();

  ZcGiRecordingWorldDraw arcs;
  drawArcThrough(&arcs, ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0), ZcGePoint3d(2, 0, 0));
  drawArcThrough(&arcs, ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0), ZcGePoint3d(2, 0, 0));
  ASSERT_EQ(arcs.primitives().size(), 2u);
  EXPECT_EQ(arcs.primitives()[0].kind, ZcGiPrimitive::kCircularArc);
  EXPECT_TRUE(arcs.primitives()[0].points[1].isEqualTo(ZcGePoint3d(1, 1, 0)));
  EXPECT_EQ(arcs.primitives()[1].kind, ZcGiPrimitive::kPolyline);
  EXPECT_EQ(arcs.rejectedCount(), 0u);
}

// A line is drawn between finite ends only, the largest numbers included;
// one with any coordinate of either end not a number or infinite is left
// out, never handed to the draw.
TEST(SketchPieces, ALineIsDrawnOnlyBetweenFiniteEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double big = std::numeric_limits<double>::max();
  const ZcGePoint3d finite(1, 2, 3);
  ZcGiRecordingWorldDraw draw;
  TestGrid_sketch sketch(&draw);
  sketch.drawLine(finite, ZcGePoint3d(big, -big, big));
  EXPECT_EQ(draw.primitives().size(), 1u);
  for (int coordinate = 0; coordinate < 6; ++coordinate) {
    for (const double bad : {nan, inf, -inf}) {
      double ends[6] = {1, 2, 3, 4, 5, 6};
      ends[coordinate] = bad;
      sketch.drawLine(ZcGePoint3d(ends[0], ends[1], ends[2]), ZcGePoint3d(ends[3], ends[4], ends[5]));
    }
  }
  EXPECT_EQ(draw.primitives().size(), 1u);
  EXPECT_EQ(draw.rejectedCount(), 0u);
}

}  // namespace
