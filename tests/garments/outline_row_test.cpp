// The row every garment's drawing holds besides its own rows: no piece's
// outline crosses itself, and no curve swings far past the points it joins.
// Each garment's shipped block, drawn again with one edge of a piece made to
// loop across itself or to swing far out, is said by the row and found so by
// this file's own measure of the recorded drawing (its sampled lines, arcs
// and curves, read apart from the framework's code); the shipped block is
// neither. The Virura trousers' back crotch, led by a point halfway to a
// crossing of two near-parallel lines, is said naming the hip line's slant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "DrawnOutline.h"
#include "GridBuild.h"
#include "tests/support/GarmentTest.h"
#include "tests/support/Garments.h"
#include "zc/ge_spline.h"
#include "zc/gi.h"
#include "zc/output.h"

namespace {

using garments::Garment;

constexpr std::uint16_t kConstruction = DynamicGridEnt::kConstructionColorIndex;

// The recorded edges of the pieces, each as the points the recording drew it
// through (an arc sampled here), with its colour.
struct Sampled {
  std::uint16_t colour;
  std::vector<ZcGePoint3d> points;
};

std::vector<ZcGePoint3d> arcPoints(const ZcGePoint3d& s, const ZcGePoint3d& m, const ZcGePoint3d& e) {
  const ZcGeCircArc3d arc(s, m, e);
  if (!arc.isValid()) return {s, e};
  const ZcGePoint3d c = arc.center();
  const double a0 = std::atan2(s.y - c.y, s.x - c.x);
  const auto turned = [a0](double a) { return std::fmod(std::fmod(a - a0, 2 * M_PI) + 2 * M_PI, 2 * M_PI); };
  const double toMid = turned(std::atan2(m.y - c.y, m.x - c.x)), toEnd = turned(std::atan2(e.y - c.y, e.x - c.x));
  const double sweep = toMid < toEnd ? toEnd : toEnd - 2 * M_PI;
  constexpr int kSteps = 256;
  std::vector<ZcGePoint3d> out;
  for (int i = 0; i <= kSteps; ++i)
    out.emplace_back(c.x + arc.radius() * std::cos(a0 + sweep * i / kSteps),
                     c.y + arc.radius() * std::sin(a0 + sweep * i / kSteps), s.z);
  out.front() = s;
  out.back() = e;
  return out;
}

std::vector<Sampled> sampled(const ZcGiRecordingWorldDraw& draw) {
  std::vector<Sampled> edges;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    const std::uint16_t colour = p.traits.trueColor.colorIndex();
    if (colour == kConstruction) continue;
    if (p.kind == ZcGiPrimitive::kCircularArc)
      edges.push_back({colour, arcPoints(p.points[0], p.points[1], p.points[2])});
    else if (p.kind == ZcGiPrimitive::kPolyline || p.kind == ZcGiPrimitive::kSpline ||
             p.kind == ZcGiPrimitive::kEllipticalArc)
      edges.push_back({colour, {p.points.begin(), p.points.end()}});
  }
  return edges;
}

double sideOf(const ZcGePoint3d& a, const ZcGePoint3d& b, const ZcGePoint3d& p) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  return length > 0.0 ? ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length : 0.0;
}

bool sameEnd(const ZcGePoint3d& p, const ZcGePoint3d& q) { return p.distanceTo(q) <= 1e-6; }

// Whether two sampled segments cross farther than a millimetre from every
// end of the edges they lie on (where edges meet, they touch).
bool segmentsCross(const ZcGePoint3d& a, const ZcGePoint3d& b, const ZcGePoint3d& c, const ZcGePoint3d& d,
                   std::initializer_list<ZcGePoint3d> ends) {
  constexpr double kAway = 1.0;
  const double s1 = sideOf(a, b, c), s2 = sideOf(a, b, d);
  if (!((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0))) return false;
  const double s3 = sideOf(c, d, a), s4 = sideOf(c, d, b);
  if (!((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0))) return false;
  const ZcGePoint3d x = c + (d - c) * (s1 / (s1 - s2));
  return std::none_of(ends.begin(), ends.end(), [&](const ZcGePoint3d& e) { return x.distanceTo(e) <= kAway; });
}

// The measure of its own: a piece's edge that crosses itself, or crosses
// an edge of its colour that it meets at an end.
bool measuredCrossing(const ZcGiRecordingWorldDraw& draw) {
  const std::vector<Sampled> edges = sampled(draw);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::vector<ZcGePoint3d>& e = edges[i].points;
    for (std::size_t a = 1; a < e.size(); ++a)
      for (std::size_t b = a + 2; b < e.size(); ++b)
        if (segmentsCross(e[a - 1], e[a], e[b - 1], e[b], {e.front(), e.back()})) return true;
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const std::vector<ZcGePoint3d>& f = edges[j].points;
      if (edges[j].colour != edges[i].colour) continue;
      if (!sameEnd(e.front(), f.front()) && !sameEnd(e.front(), f.back()) && !sameEnd(e.back(), f.front()) &&
          !sameEnd(e.back(), f.back()))
        continue;
      for (std::size_t a = 1; a < e.size(); ++a)
        for (std::size_t b = 1; b < f.size(); ++b)
          if (segmentsCross(e[a - 1], e[a], f[b - 1], f[b], {e.front(), e.back(), f.front(), f.back()})) return true;
    }
  }
  return false;
}

// The measure of its own of a curve's swing: how far, as a share of the
// longer side of the box of two points it joins one after the other (its
// ends and the named points among its fit points), its samples between
// them lie past that box; the most over the drawing's curves.
double measuredSwing(const ZcGiRecordingWorldDraw& draw, const NamedPoints& named) {
  const std::vector<NamedPoints::Entry> points = named.points();
  const auto isNamed = [&](const ZcGePoint3d& p) {
    return std::any_of(points.begin(), points.end(), [&](const NamedPoints::Entry& n) { return sameEnd(n.second, p); });
  };
  double most = 0.0;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    if (p.kind != ZcGiPrimitive::kSpline || p.traits.trueColor.colorIndex() == kConstruction) continue;
    std::vector<ZcGePoint3d> joined;
    for (int i = 0; i < p.fitPoints.length(); ++i)
      if (i == 0 || i + 1 == p.fitPoints.length() || isNamed(p.fitPoints[i])) joined.push_back(p.fitPoints[i]);
    // Each sample lies between the joined points nearest before and after
    // it along the curve: taken here by the samples nearest each of them.
    std::size_t from = 0;
    for (std::size_t k = 1; k < joined.size(); ++k) {
      std::size_t to = from;
      for (std::size_t s = from; s < static_cast<std::size_t>(p.points.length()); ++s)
        if (p.points[s].distanceTo(joined[k]) < p.points[to].distanceTo(joined[k])) to = s;
      const ZcGePoint3d& a = joined[k - 1];
      const ZcGePoint3d& b = joined[k];
      const double side = std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
      for (std::size_t s = from; s <= to; ++s) {
        const ZcGePoint3d& q = p.points[s];
        const double past = std::max({std::min(a.x, b.x) - q.x, q.x - std::max(a.x, b.x), std::min(a.y, b.y) - q.y,
                                      q.y - std::max(a.y, b.y)});
        if (side > 0.0) most = std::max(most, past / side);
      }
      from = to;
    }
  }
  return most;
}

// The recorded drawing drawn again, the edge at `index` replaced by a curve
// between its ends through `lead` (points as shares along its chord and
// across it), into the probe with its parts told by colour.
void redraw(const ZcGiRecordingWorldDraw& recorded, std::size_t index, std::span<const ZcGeVector2d> lead,
            ZcGiWorldDraw& into, const BuildProbeDraw* parts) {
  std::uint16_t colour = 0xffff;
  const std::vector<ZcGiPrimitive>& primitives = recorded.primitives();
  for (std::size_t i = 0; i < primitives.size(); ++i) {
    const ZcGiPrimitive& p = primitives[i];
    const std::uint16_t c = p.traits.trueColor.colorIndex();
    if (c != colour) {
      colour = c;
      into.subEntityTraits().setTrueColor(p.traits.trueColor);
      if (parts) {
        parts->construction(c == kConstruction);
        parts->partBegins();
      }
    }
    if (i == index) {
      const ZcGePoint3d a = p.points[0], b = p.points.last();
      const ZcGeVector3d along = b - a, across(-along.y, along.x, 0.0);
      ZcGePoint3dArray fit;
      fit.append(a);
      for (const ZcGeVector2d& l : lead) fit.append(a + along * l.x + across * l.y);
      fit.append(b);
      into.geometry().fitSpline(ZcGeFitSpline(fit, ZcGeVector3d(), ZcGeVector3d()));
      continue;
    }
    switch (p.kind) {
      case ZcGiPrimitive::kPolyline:
        into.geometry().polyline(static_cast<std::uint32_t>(p.points.length()), &p.points[0], nullptr, -1);
        break;
      case ZcGiPrimitive::kCircularArc:
        into.geometry().circularArc(p.points[0], p.points[1], p.points[2], p.arcType);
        break;
      case ZcGiPrimitive::kEllipticalArc:
        into.geometry().ellipticalArc(p.center, p.normal, p.majorAxis, p.radiusRatio, p.startAngle, p.endAngle);
        break;
      case ZcGiPrimitive::kSpline:
        into.geometry().fitSpline(ZcGeFitSpline(p.fitPoints, p.startTangent, p.endTangent));
        break;
      default:
        break;
    }
  }
}

// The first line of a piece at least this long: the edge made wrong.
constexpr double kEdgeLength = 20.0;

std::size_t pieceLine(const ZcGiRecordingWorldDraw& draw) {
  const std::vector<ZcGiPrimitive>& primitives = draw.primitives();
  for (std::size_t i = 0; i < primitives.size(); ++i) {
    const ZcGiPrimitive& p = primitives[i];
    if (p.kind == ZcGiPrimitive::kPolyline && p.points.length() == 2 &&
        p.traits.trueColor.colorIndex() != kConstruction && p.points[0].distanceTo(p.points[1]) >= kEdgeLength)
      return i;
  }
  return primitives.size();
}

// A loop: along, up and back, down across its own way, then on to its end.
constexpr ZcGeVector2d kLoop[] = {{0.7, 0.05}, {0.6, 0.3}, {0.45, 0.1}, {0.5, -0.2}};
// A swing: far out to one side between its ends.
constexpr ZcGeVector2d kSwing[] = {{0.5, 1.0}};

class OutlineRow : public garments::RegisteredTest<> {};

TEST_F(OutlineRow, SaysABlockMadeToCrossOrSwingAndTheTestsMeasureItSo) {
  for (const Garment& g : garments::kAll) {
    const std::string where = g.name;
    auto grid = garments::newGrid(g);
    grid->setMeasurements(garments::shippedMeasurements(g));
    grid->setBasePoint(ZcGePoint3d(1000.0, -500.0, 0.0));
    ZcGiRecordingWorldDraw shipped;
    grid->worldDraw(&shipped);
    ASSERT_EQ(zcCommandLineTake(), L"") << where;
    const NamedPoints& named = grid->gridCalculator()->namedPoints();

    EXPECT_TRUE(grid->buildReport().builds()) << where << ": the shipped block is said";
    EXPECT_FALSE(measuredCrossing(shipped)) << where << ": the measure finds the shipped block crossed";
    EXPECT_LE(measuredSwing(shipped, named), kCurveSwingShare) << where;

    const std::size_t edge = pieceLine(shipped);
    ASSERT_LT(edge, shipped.primitives().size()) << where << ": no line of a piece to make wrong";
    {
      BuildProbeDraw probe;
      ZcGiRecordingWorldDraw looped;
      redraw(shipped, edge, kLoop, probe, &probe);
      redraw(shipped, edge, kLoop, looped, nullptr);
      EXPECT_TRUE(probe.outline().crossesItself()) << where << ": the row passes a piece that loops";
      EXPECT_TRUE(measuredCrossing(looped)) << where << ": the measure finds the loop sound";
    }
    {
      BuildProbeDraw probe;
      ZcGiRecordingWorldDraw swung;
      redraw(shipped, edge, kSwing, probe, &probe);
      redraw(shipped, edge, kSwing, swung, nullptr);
      EXPECT_TRUE(probe.outline().swingsPast(named)) << where << ": the row passes a curve that swings far out";
      EXPECT_GT(measuredSwing(swung, named), kCurveSwingShare) << where << ": the measure finds the swing near";
    }
    {
      // The shipped drawing drawn again as it was: neither.
      BuildProbeDraw probe;
      redraw(shipped, shipped.primitives().size(), {}, probe, &probe);
      EXPECT_FALSE(probe.outline().crossesItself()) << where;
      EXPECT_FALSE(probe.outline().swingsPast(named)) << where;
    }
  }
}

// The Virura trousers' back crotch curve is led by a point halfway from 8
// to where the line 36-28 meets the upright through 8; as the back hip
// line's slant LBT turns that line upright, the point runs off towards the
// knee, then far above: the curve loops or folds back. Said naming LBT; at
// the shipped slant, and where the point stays near 8, nothing is said.
TEST_F(OutlineRow, TheViruraTrousersBackCrotchLedOffIsSaidNamingItsSlant) {
  const Garment& g = garments::named("BaseTrousers_Virura");
  struct Slant {
    double lbt;
    bool said;
  };
  for (const Slant s : {Slant{40, false}, {60, false}, {70, true}, {76, true}, {78, true}, {90, true}, {94, true}}) {
    const std::string where = "LBT " + std::to_string(s.lbt);
    auto grid = garments::newGrid(g);
    Measurements values = garments::shippedMeasurements(g);
    values.setValue(L"LBT", s.lbt);
    grid->setMeasurements(values);
    grid->setBasePoint(ZcGePoint3d(300.0, 200.0, 0.0));
    ZcGiRecordingWorldDraw drawn;
    grid->worldDraw(&drawn);
    ASSERT_EQ(zcCommandLineTake(), L"") << where;
    const bool measured = measuredCrossing(drawn) ||
                          measuredSwing(drawn, grid->gridCalculator()->namedPoints()) > kCurveSwingShare;
    EXPECT_EQ(measured, s.said) << where << ": the tests' own measure";
    const GridBuildReport report = grid->buildReport();
    if (!s.said) {
      EXPECT_TRUE(report.builds()) << where << ": " << CString(brokenShapesText(report)).toUtf8();
      continue;
    }
    ASSERT_TRUE(report.drawnBut()) << where;
    ASSERT_EQ(report.shapes.size(), 1u) << where << ": " << CString(brokenShapesText(report)).toUtf8();
    const ShapeWords* words = report.shapes.front().words;
    EXPECT_TRUE(words == &shape_words::kOutlineCrossesItself || words == &shape_words::kCurveSwingsPast) << where;
    const std::vector<MeasurementValue>& named = report.shapes.front().measurements;
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const MeasurementValue& m) { return m.key == L"LBT"; }))
        << where << ": " << CString(brokenShapesText(report)).toUtf8();
  }
}

// A curve is judged between the points it joins: its ends and the named
// points among its fit points. One through a fit point that juts out swings
// past its ends' box where that point is not named, and holds where it is.
TEST(DrawnOutlineSwing, AFitPointJuttingOutCountsWhereItIsNamed) {
  const ZcGePoint3d a(0, 0, 0), m(50, 40, 0), b(100, 0, 0);
  DrawnOutline outline;
  outline.addCurve(ZcGeFitSpline({a, m, b}, ZcGeVector3d(1, 1, 0), ZcGeVector3d(1, -1, 0)));
  NamedPoints ends;
  ends.addPoint(L"a", a);
  ends.addPoint(L"b", b);
  EXPECT_TRUE(outline.swingsPast(ends));
  NamedPoints all = ends;
  all.addPoint(L"m", m);
  EXPECT_FALSE(outline.swingsPast(all));
}

// Knots that run one way in x and in y: a curve is held between any two
// of them where each span is held between its own two, and only there. One
// that climbs away from the plane between two near knots swings far out of
// their box, not of its ends'.
TEST(DrawnOutlineSwing, KnotsRunningOneWayHoldWhereEachSpanHolds) {
  const ZcGePoint3d a(0, 0, 0), m(10, 0, 0), n(11, -1, 40), b(20, -10, 40);
  for (const bool nearNamed : {false, true}) {
    DrawnOutline outline;
    outline.addCurve(ZcGeFitSpline({a, m, n, b}, ZcGeVector3d(1, 0, 0), ZcGeVector3d(1, 0, 0)));
    NamedPoints named;
    named.addPoint(L"a", a);
    named.addPoint(L"b", b);
    if (nearNamed) {
      named.addPoint(L"m", m);
      named.addPoint(L"n", n);
    }
    EXPECT_EQ(outline.swingsPast(named), nearNamed);
  }
}

// An outline keeps nothing of one drawn before it in the thread, whose room
// it takes, nor of one drawn while it is (a grid reported inside another's
// report): each says only what it holds.
TEST(DrawnOutlineRoom, AnOutlineHoldsOnlyWhatItsOwnDrawAdds) {
  const ZcGePoint3dArray loop{{0, 0, 0}, {70, 5, 0}, {60, 30, 0}, {45, 10, 0}, {50, -20, 0}, {100, 0, 0}};
  const ZcGeFitSpline looped(loop, ZcGeVector3d(), ZcGeVector3d());
  const auto drawLoop = [&looped](DrawnOutline& outline) {
    outline.beginPart();
    outline.addCurve(looped);
  };
  NamedPoints none;
  {
    DrawnOutline first;
    drawLoop(first);
    ASSERT_TRUE(first.crossesItself());
    {
      DrawnOutline inside;
      EXPECT_FALSE(inside.crossesItself());
      drawLoop(inside);
      EXPECT_TRUE(inside.crossesItself());
    }
    DrawnOutline next;
    EXPECT_FALSE(next.crossesItself()) << "the room of one gone holds its edges";
    EXPECT_TRUE(first.crossesItself());
  }
  for (int i = 0; i < 3; ++i) {
    DrawnOutline after;
    EXPECT_FALSE(after.crossesItself()) << i;
    EXPECT_FALSE(after.swingsPast(none)) << i;
    const ZcGePoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
    after.addLines(line);
  }
}

// Bodies where two edges of a piece leave one point almost alike and run
// alongside (the kimono's arc and quarter ellipse from S, tangent there; the
// princess back's arcs at 22) touch without crossing, and are not said; edges
// that do cross near where they leave one point (the Virura skirt's hip
// curves into the side seam at T4 and T3, the blouse base's S4-R3 under its
// arc P13-R3) are. The tests' own measure agrees with the row at each.
TEST_F(OutlineRow, EdgesThatLeaveOnePointAlikeAreSaidOnlyWhereTheyCross) {
  struct Body {
    const char* garment;
    std::initializer_list<std::pair<const wchar_t*, double>> values;
    bool crosses;
  };
  const Body bodies[] = {
      {"Kimono",
       {{L"ZWo", 1508.802}, {L"opx", 1474.255}, {L"os", 681.529}, {L"SyTy", 518.596}, {L"RvRv", 767.799},
        {L"RvNv", 498.203}, {L"SR", 74.504}},
       false},
      {"Kimono",
       {{L"ZWo", 1390.752}, {L"opx", 1428.793}, {L"os", 614.756}, {L"SyTy", 395.521}, {L"RvRv", 762.743},
        {L"RvNv", 794.892}, {L"SR", 611.314}},
       false},
      {"Princesse", {{L"ZWo", 588.429}, {L"opx2", 2374.357}, {L"opx", 1171.846}, {L"ot", 853.107}, {L"ob", 2061.872}},
       false},
      {"BlouseBase",
       {{L"ZWo", 786.379}, {L"ot", 1632.099}, {L"obt", 444.773}, {L"opx", 1684.225}, {L"SyTy", 233.907},
        {L"SySvXp", 330.312}, {L"SySvXpTp", 597.920}, {L"os", 207.241}, {L"DB", 447.271}, {L"RvNv", 760.168}},
       true},
  };
  for (const Body& b : bodies) {
    const Garment& g = garments::named(b.garment);
    std::string where = b.garment;
    Measurements values = garments::shippedMeasurements(g);
    for (const auto& [key, value] : b.values) {
      values.setValue(key, value);
      where += " " + CString(key).toUtf8() + "=" + std::to_string(value);
    }
    auto grid = garments::newGrid(g);
    grid->setMeasurements(values);
    grid->setBasePoint(ZcGePoint3d(5000.0, -3000.0, 7.0));
    ZcGiRecordingWorldDraw drawn;
    grid->worldDraw(&drawn);
    zcCommandLineTake();
    EXPECT_EQ(measuredCrossing(drawn), b.crosses) << where << ": the tests' own measure";
    const GridBuildReport report = grid->buildReport();
    EXPECT_EQ(std::count(report.build.broken.begin(), report.build.broken.end(), &shape_words::kOutlineCrossesItself),
              b.crosses ? 1 : 0)
        << where << ": " << CString(brokenShapesText(report)).toUtf8();
  }
}

}  // namespace

// An arc and a line that leave one point: the arc wholly to one side of the
// line does not cross it; one that crosses it clear of the depth from their
// ends does; one that crosses only within that depth of them touches.
TEST(DrawnOutlineCrossing, AnArcLeavingALinesEndCrossesItOnlyClearOfTheirEnds) {
  struct Case {
    ZcGePoint3d point, end;
    bool crosses;
  };
  const ZcGePoint3d from(0, 0, 0), lineEnd(100, 0, 0);
  const Case cases[] = {
      {{50, 20, 0}, {100, 10, 0}, false}, {{30, 20, 0}, {60, -5, 0}, true},  {{30, 20, 0}, {80, -3, 0}, true},
      {{30, 20, 0}, {80, -0.2, 0}, false}, {{0.3, 0, 0}, {50, 40, 0}, false}, {{5, -3, 0}, {50, 40, 0}, true},
      {{50, -20, 0}, {100, -0.1, 0}, false},
  };
  for (const Case& c : cases) {
    DrawnOutline outline;
    outline.beginPart();
    const ZcGePoint3d line[2] = {from, lineEnd};
    outline.addLines(line);
    outline.addArc(from, c.point, c.end);
    EXPECT_EQ(outline.crossesItself(), c.crosses) << c.point.x << "," << c.point.y << " to " << c.end.x << "," << c.end.y;
  }
}

// An arc leaving a line's end along it lies beside it, however near; one
// leaving it at the slightest slant to the other side crosses it where it
// comes back, and is said to. The line runs at 45 degrees, so that neither
// arc is cut at a quarter turn near where it leaves.
TEST(DrawnOutlineCrossing, AnArcLeavingALineAlongItCrossesItOnlyWhereItLeavesItAtASlant) {
  constexpr double kRadius = 1000.0;
  const double degree = std::numbers::pi / 180.0;
  const ZcGePoint3d from(0, 0, 0), lineEnd(100, 100, 0);
  // Its way at `from`, turning left (anticlockwise) from there through
  // `turn`: the centre lies a radius to its left.
  const auto arc = [&](double way, double turn, DrawnOutline& outline) {
    const ZcGePoint3d centre(-kRadius * std::sin(way), kRadius * std::cos(way), 0);
    const double start = way - std::numbers::pi / 2.0;
    const auto at = [&](double angle) {
      return ZcGePoint3d(centre.x + kRadius * std::cos(angle), centre.y + kRadius * std::sin(angle), 0);
    };
    outline.addArc(from, at(start + turn / 2.0), at(start + turn));
  };
  struct Case {
    double way;
    bool crosses;
  };
  // Along the line; a degree to its right, back across it 35 mm on.
  for (const Case& c : {Case{45.0 * degree, false}, Case{44.0 * degree, true}}) {
    DrawnOutline outline;
    outline.beginPart();
    const ZcGePoint3d line[2] = {from, lineEnd};
    outline.addLines(line);
    arc(c.way, 4.0 * degree, outline);
    EXPECT_EQ(outline.crossesItself(), c.crosses) << c.way / degree;
  }
}
