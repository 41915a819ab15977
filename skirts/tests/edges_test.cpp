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

struct ChosenPoint {
  const wchar_t* name;
  ZcGePoint3d at;
};
using ChosenPoints = std::vector<ChosenPoint>;

// A computation that sets the points it is given and nothing else.
class Edges_sketch : public DynamicGrid_sketch {
 public:
  Edges_sketch(ZcGiWorldDraw* draw, ChosenPoints points) : DynamicGrid_sketch(draw) {
    auto* chosen = new Chosen_calculator(std::move(points));
    setCalculator(chosen);
    chosen->setBasePoint(ZcGePoint3d::kOrigin);
  }
  void drawConstruction() override {}
  void drawPoints() override {}

 private:
  class Chosen_calculator : public GridCalculator {
   public:
    explicit Chosen_calculator(ChosenPoints chosen) : chosen_(std::move(chosen)) {}
    void calculate() override {
      GridCalculator::calculate();
      for (const ChosenPoint& p : chosen_) setPoint(p.name, p.at);
    }

   private:
    ChosenPoints chosen_;
  };
};

// O the centre, P, Q and R on the circle of radius 10 about it, N not a
// number.
const ZcGePoint3d kO(0, 0, 0), kP(10, 0, 0), kQ(0, 10, 0), kR(-10, 0, 0);
const ChosenPoints kAllPoints = {
    {L"O", kO}, {L"P", kP}, {L"Q", kQ}, {L"R", kR}, {L"N", ZcGePoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 0)},
};

constexpr NamedEdge kLinesAndArcs[] = {
    {L"P", L"Q"}, {L"P", L"Q", L"O"}, {L"Q", L"R", L"O"}, {L"R", L"O"}, {L"R", L"P", L"O"},
};
constexpr NamedEdge kArcAboutNaN[] = {{L"P", L"Q", L"N"}, {L"Q", L"R", L"O"}};
constexpr NamedEdge kArcToNaN[] = {{L"P", L"N", L"O"}, {L"Q", L"R", L"O"}};

// What the table's edges draw, each drawn from the chosen coordinates of
// its names: a line as the polyline of its ends, an arc by drawCentreArc.
std::vector<ZcGiPrimitive> drawnByName(std::span<const NamedEdge> edges, ArcsOf arcs) {
  const auto at = [](KeyView name) {
    for (const ChosenPoint& p : kAllPoints)
      if (name.view() == p.name) return p.at;
    ADD_FAILURE() << "a point not chosen";
    return ZcGePoint3d::kOrigin;
  };
  ZcGiRecordingWorldDraw draw;
  for (const NamedEdge& edge : edges) {
    const ZcGePoint3d ends[2] = {at(edge.a), at(edge.b)};
    if (edge.centre.view().empty())
      draw.geometry().polyline(2, ends, &ZcGeVector3d::kZAxis, -1);
    else if (arcs == ArcsOf::kAnyPoints || (at(edge.centre).isFinite() && ends[0].isFinite() && ends[1].isFinite()))
      drawCentreArc(&draw, at(edge.centre), ends[0], ends[1]);
  }
  return draw.primitives();
}

// The table drawn with a computation setting `points`; `threw` tells whether
// the drawing ended on a missing point.
std::vector<ZcGiPrimitive> drawnTable(std::span<const NamedEdge> edges, ArcsOf arcs,
                                      ChosenPoints points = kAllPoints, bool* threw = nullptr) {
  ZcGiRecordingWorldDraw draw;
  Edges_sketch sketch(&draw, std::move(points));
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
  EXPECT_TRUE(drawn[1].points[0].isEqualTo(kP));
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
    const std::vector<ZcGiPrimitive> drawn = drawnTable(edges, ArcsOf::kAnyPoints, {{L"O", kO}, {L"P", kP}, {L"Q", kQ}}, &threw);
    EXPECT_TRUE(threw);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(zcCommandLineTake(), std::wstring(missing.b.view()) + L"\n");
  }
  bool threw = false;
  const std::vector<ZcGiPrimitive> lineCut = drawnTable(kLinesAndArcs, ArcsOf::kAnyPoints, {{L"P", kP}, {L"Q", kQ}}, &threw);
  EXPECT_TRUE(threw);
  EXPECT_EQ(lineCut.size(), 1u);
  EXPECT_EQ(zcCommandLineTake(), L"O\n");

  NamedEdge reused[1] = {kLinesAndArcs[1]};
  expectSame(drawnTable(reused, ArcsOf::kAnyPoints), drawnByName(reused, ArcsOf::kAnyPoints), "before");
  reused[0] = kLinesAndArcs[2];
  expectSame(drawnTable(reused, ArcsOf::kAnyPoints), drawnByName(reused, ArcsOf::kAnyPoints), "after");
}

}  // namespace
