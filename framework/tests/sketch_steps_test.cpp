// The pieces a family's drawing steps are made of: a step that answers its
// own failures with its text, lines between named points, three-point arcs.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CurveDrawing.h"
#include "TestGrid.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

TEST(RunOrReport, AFailureOfAnyKindPrintsTheTextAsItStandsAndEndsTheStep) {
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
    EXPECT_EQ(zcCommandLineTake(), L"falied to %s step");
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

}  // namespace
