// A table of named edges (lines and arcs about a named centre) draws what
// its names draw one by one: from the computation at hand, in its order, an
// arc with a point that is not finite as the table asks, a point not set
// named and ending the drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "CurveDrawing.h"
#include "DynamicGrid_sketch.h"
#include "SkirtCurves.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

// Sets the points it is told to, at fixed places, and nothing else: O the
// centre, P, Q and R on the circle of radius 10 about it, N not a number.
class ChosenPoints_calculator : public GridCalculator {
 public:
  explicit ChosenPoints_calculator(std::vector<const wchar_t*> names) : names_(std::move(names)) {}
  void calculate() override {
    GridCalculator::calculate();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const wchar_t* name : names_) {
      switch (name[0]) {
        case L'O': setPoint(name, ZcGePoint3d(0, 0, 0)); break;
        case L'P': setPoint(name, ZcGePoint3d(10, 0, 0)); break;
        case L'Q': setPoint(name, ZcGePoint3d(0, 10, 0)); break;
        case L'R': setPoint(name, ZcGePoint3d(-10, 0, 0)); break;
        default: setPoint(name, ZcGePoint3d(nan, 0, 0)); break;
      }
    }
  }

 private:
  std::vector<const wchar_t*> names_;
};

class Edges_sketch : public DynamicGrid_sketch {
 public:
  Edges_sketch(ZcGiWorldDraw* draw, std::vector<const wchar_t*> names) : DynamicGrid_sketch(draw) {
    auto* chosen = new ChosenPoints_calculator(std::move(names));
    setCalculator(chosen);
    chosen->setBasePoint(ZcGePoint3d::kOrigin);
  }
  void drawConstruction() override {}
  void drawPoints() override {}
};

const std::vector<const wchar_t*> kAllPoints = {L"O", L"P", L"Q", L"R", L"N"};

constexpr NamedEdge kLinesAndArcs[] = {
    {L"P", L"Q"}, {L"P", L"Q", L"O"}, {L"Q", L"R", L"O"}, {L"R", L"O"}, {L"R", L"P", L"O"},
};
constexpr NamedEdge kArcAboutNaN[] = {{L"P", L"Q", L"N"}, {L"Q", L"R", L"O"}};
constexpr NamedEdge kArcToNaN[] = {{L"P", L"N", L"O"}, {L"Q", L"R", L"O"}};

// What the table's edges draw looked up one by one.
std::vector<ZcGiPrimitive> drawnByName(std::span<const NamedEdge> edges, ArcsOf arcs) {
  ZcGiRecordingWorldDraw draw;
  Edges_sketch sketch(&draw, kAllPoints);
  for (const NamedEdge& edge : edges) {
    if (edge.centre.view().empty()) {
      sketch.drawLine(edge.a, edge.b);
      continue;
    }
    const ZcGePoint3d centre = sketch.getPoint(edge.centre);
    const ZcGePoint3d start = sketch.getPoint(edge.a);
    const ZcGePoint3d end = sketch.getPoint(edge.b);
    if (arcs == ArcsOf::kAnyPoints || (centre.isFinite() && start.isFinite() && end.isFinite()))
      drawCentreArc(&draw, centre, start, end);
  }
  return draw.primitives();
}

// The table drawn with a calculator setting `names`; `threw` tells whether
// the drawing ended on a missing point.
std::vector<ZcGiPrimitive> drawnTable(std::span<const NamedEdge> edges, ArcsOf arcs,
                                      std::vector<const wchar_t*> names = kAllPoints, bool* threw = nullptr) {
  ZcGiRecordingWorldDraw draw;
  Edges_sketch sketch(&draw, std::move(names));
  try {
    drawEdges(sketch, edges, arcs);
    if (threw) *threw = false;
  } catch (Zcad::ErrorStatus) {
    if (threw) *threw = true;
  }
  return draw.primitives();
}

// The same kinds through the same points, to the bit.
void expectSame(const std::vector<ZcGiPrimitive>& drawn, const std::vector<ZcGiPrimitive>& expected,
                const char* what) {
  ASSERT_EQ(drawn.size(), expected.size()) << what;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].kind, expected[i].kind) << what << ", edge " << i;
    ASSERT_EQ(drawn[i].points.length(), expected[i].points.length()) << what << ", edge " << i;
    for (int k = 0; k < drawn[i].points.length(); ++k)
      EXPECT_EQ(std::memcmp(&drawn[i].points[k], &expected[i].points[k], sizeof(ZcGePoint3d)), 0)
          << what << ", edge " << i << ", point " << k;
  }
}

TEST(SkirtEdges, ATableDrawsWhatItsNamesDrawOneByOne) {
  const struct {
    const char* what;
    std::span<const NamedEdge> edges;
    ArcsOf arcs;
    std::size_t drawn;
  } rows[] = {
      {"lines and arcs", kLinesAndArcs, ArcsOf::kAnyPoints, 5},
      {"lines and arcs of finite points", kLinesAndArcs, ArcsOf::kFinitePoints, 5},
      {"an arc about no number, as its chord", kArcAboutNaN, ArcsOf::kAnyPoints, 2},
      {"an arc about no number, left out", kArcAboutNaN, ArcsOf::kFinitePoints, 1},
      {"an arc to no number, left out", kArcToNaN, ArcsOf::kFinitePoints, 1},
  };
  for (const auto& row : rows) {
    const std::vector<ZcGiPrimitive> expected = drawnByName(row.edges, row.arcs);
    EXPECT_EQ(expected.size(), row.drawn) << row.what;
    // The first draw resolves the table, the second finds it resolved.
    expectSame(drawnTable(row.edges, row.arcs), expected, row.what);
    expectSame(drawnTable(row.edges, row.arcs), expected, row.what);
  }
  const std::vector<ZcGiPrimitive> drawn = drawnTable(kLinesAndArcs, ArcsOf::kAnyPoints);
  EXPECT_EQ(drawn[0].kind, ZcGiPrimitive::kPolyline);
  EXPECT_EQ(drawn[1].kind, ZcGiPrimitive::kCircularArc);
  EXPECT_TRUE(drawn[1].points[0].isEqualTo(ZcGePoint3d(10, 0, 0)));
  EXPECT_EQ(drawnTable(kArcAboutNaN, ArcsOf::kAnyPoints)[0].kind, ZcGiPrimitive::kPolyline);
}

// A point the computation at hand did not set (known to the family's
// names, or never seen) is named and ends the drawing there, as a line by
// names does; a table at a reused address is read afresh.
TEST(SkirtEdges, APointNotSetEndsTheDrawingAndAReusedTableIsReadAfresh) {
  drawnTable(kLinesAndArcs, ArcsOf::kAnyPoints);  // the family knows every name but "Unseen"
  zcCommandLineTake();
  for (const NamedEdge& missing : {NamedEdge{L"Q", L"R", L"O"}, NamedEdge{L"Q", L"Unseen", L"O"}}) {
    const NamedEdge edges[] = {{L"P", L"Q"}, missing, {L"R", L"O"}};
    bool threw = false;
    const std::vector<ZcGiPrimitive> drawn = drawnTable(edges, ArcsOf::kAnyPoints, {L"O", L"P", L"Q"}, &threw);
    EXPECT_TRUE(threw);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(zcCommandLineTake(), std::wstring(missing.b.view()) + L"\n");
  }
  bool threw = false;
  const std::vector<ZcGiPrimitive> lineCut = drawnTable(kLinesAndArcs, ArcsOf::kAnyPoints, {L"P", L"Q"}, &threw);
  EXPECT_TRUE(threw);
  EXPECT_EQ(lineCut.size(), 1u);
  EXPECT_EQ(zcCommandLineTake(), L"O\n");

  NamedEdge reused[1] = {kLinesAndArcs[1]};
  expectSame(drawnTable(reused, ArcsOf::kAnyPoints), drawnByName(reused, ArcsOf::kAnyPoints), "before");
  reused[0] = kLinesAndArcs[2];
  expectSame(drawnTable(reused, ArcsOf::kAnyPoints), drawnByName(reused, ArcsOf::kAnyPoints), "after");
}

}  // namespace
