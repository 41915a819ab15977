// Colours, the recording world draw and the entities that draw themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "zc/dbentities.h"
#include "zc/gi.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const ZcGeVector3d kZ(0, 0, 1);

// Passes when the points lie within tol of each other and prints both on failure.
void expectNear(const ZcGePoint3d& a, const ZcGePoint3d& b, double tol = 1e-9) {
  EXPECT_LE(a.distanceTo(b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                  << ", " << b.y << ", " << b.z << ")";
}

// ---------------------------------------------------------------- colours

TEST(DbColor, ColourIndexRgbAndRawValueAgree) {
  // A default colour reports by layer both through isByLayer and through its index.
  ZcCmEntityColor c;
  EXPECT_TRUE(c.isByLayer());
  EXPECT_EQ(c.colorIndex(), ZcCm::kColorIndexByLayer);
  // Index 41 is 0x29, found in the low byte of the raw value beside the method 0xC2; the refused
  // 257 then leaves 41 in place.
  ASSERT_EQ(c.setColorIndex(41), Zcad::eOk);
  EXPECT_EQ(c.colorMethod(), 0xC2);
  EXPECT_EQ(c.color(), 0xC2000029u);
  EXPECT_EQ(c.setColorIndex(257), Zcad::eInvalidInput);
  EXPECT_EQ(c.colorIndex(), 41);

  ASSERT_EQ(c.setColorIndex(1), Zcad::eOk);
  // Index 1 looks up pure red, packed here from its three components into 0xFF0000.
  EXPECT_EQ((c.red() << 16) | (c.green() << 8) | c.blue(), 0xFF0000);
  // setRGB switches the method to true colour but still answers an index, 1 here, from the given
  // RGB.
  c.setRGB(250, 5, 5);
  EXPECT_TRUE(c.isByTrueColor());
  EXPECT_EQ(c.colorIndex(), 1);  // nearest palette entry
  EXPECT_EQ(c.red(), 250);

  ZcCmEntityColor raw;
  // Refused raw values leave the colour by layer; an accepted one gives a colour equal to the
  // source.
  EXPECT_EQ(raw.setColor(0x12000001u), Zcad::eInvalidInput);  // no such method
  EXPECT_EQ(raw.setColor(0xC2000101u), Zcad::eInvalidInput);  // index 257
  EXPECT_TRUE(raw.isByLayer());
  EXPECT_EQ(raw.setColor(c.color()), Zcad::eOk);
  EXPECT_EQ(raw, c);

  // Every palette entry is its own nearest entry.
  for (std::uint16_t i = 1; i < 256; ++i) {
    // RGB values are compared rather than indexes, so two entries sharing one RGB still pass.
    const std::uint32_t rgb = ZcCmEntityColor::lookUpRGB(i);
    const std::uint16_t back = ZcCmEntityColor::lookUpACI(static_cast<std::uint8_t>(rgb >> 16),
                                                          static_cast<std::uint8_t>(rgb >> 8),
                                                          static_cast<std::uint8_t>(rgb));
    EXPECT_EQ(ZcCmEntityColor::lookUpRGB(back), rgb) << i;
  }
}

TEST(DbColor, NamesBelongToTheColourTheyWereSetWith) {
  // Names ride with the colour: a copy keeps them, a refused index keeps them, an accepted index
  // clears them, and the copy then differs.
  ZcCmColor c;
  c.setRGB(1, 2, 3);
  c.setNames(L"Sand", L"Book");
  EXPECT_STREQ(c.colorName(), L"Sand");
  EXPECT_STREQ(c.bookName(), L"Book");
  ZcCmColor copy = c;
  EXPECT_EQ(copy, c);
  EXPECT_EQ(c.setColorIndex(300), Zcad::eInvalidInput);  // refused: names stay
  EXPECT_STREQ(c.colorName(), L"Sand");
  c.setColorIndex(5);
  EXPECT_STREQ(c.colorName(), L"");
  EXPECT_STREQ(c.bookName(), L"");
  EXPECT_FALSE(copy == c);
}

// ---------------------------------------------------------------- recording

TEST(DbWorldDraw, PrimitivesAreRecordedWithTheTraitsInForce) {
  // Each primitive takes the traits in force when it is drawn: the polyline 142 from a true colour
  // set by index, the arc 5, the circle the later fill.
  ZcGiRecordingWorldDraw wd;
  EXPECT_EQ(wd.regenType(), kZcGiStandardDisplay);
  ZcGiWorldDraw& draw = wd;

  ZcCmEntityColor byIndex;
  byIndex.setColorIndex(142);
  draw.subEntityTraits().setTrueColor(byIndex);
  draw.subEntityTraits().setFillType(kZcGiFillNever);
  const ZcGePoint3d line[] = {{0, 0, 0}, {10, 0, 0}};
  draw.geometry().polyline(2, line, &kZ, -1);
  // setColor switches the method to by-index, as the arc's traits show.
  draw.subEntityTraits().setColor(5);
  draw.geometry().circularArc(ZcGePoint3d(0, 0, 0), ZcGePoint3d(5, 5, 0), ZcGePoint3d(10, 0, 0));
  draw.subEntityTraits().setFillType(kZcGiFillAlways);
  draw.geometry().circle(ZcGePoint3d(1, 1, 0), 2.0, kZ);
  // Text drawn with no attachment given records bottom-left.
  draw.geometry().text(ZcGePoint3d(3, 4, 0), kZ, ZcGeVector3d(1, 0, 0), 10.0, 1.0, 0.0, L"T1");

  const auto& p = wd.primitives();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].kind, ZcGiPrimitive::kPolyline);
  EXPECT_EQ(p[0].points.length(), 2);
  EXPECT_EQ(p[0].traits.colorIndex, 142);
  EXPECT_EQ(p[0].traits.trueColor, byIndex);
  EXPECT_EQ(p[0].traits.fillType, kZcGiFillNever);
  EXPECT_EQ(p[0].marker, -1);
  EXPECT_EQ(p[1].kind, ZcGiPrimitive::kCircularArc);
  EXPECT_EQ(p[1].traits.colorIndex, 5);
  EXPECT_EQ(p[1].traits.trueColor.colorMethod(), ZcCm::kByColorIndex);
  expectNear(p[1].points[1], ZcGePoint3d(5, 5, 0));
  EXPECT_EQ(p[2].kind, ZcGiPrimitive::kCircle);
  EXPECT_EQ(p[2].traits.fillType, kZcGiFillAlways);
  EXPECT_EQ(p[2].radius, 2.0);
  EXPECT_EQ(p[3].kind, ZcGiPrimitive::kText);
  EXPECT_EQ(p[3].text, CString(L"T1"));
  EXPECT_EQ(p[3].attachment, kZcGiBottomLeft);
  // Nothing drawn here is refused, so the rejection count stays 0.
  EXPECT_EQ(wd.rejectedCount(), 0u);

  // regenType reads back the value set; clear empties the primitives and leaves the traits colour
  // white.
  wd.setRegenType(kZcGiSaveWorldDrawForProxy);
  EXPECT_EQ(draw.regenType(), 6);
  wd.clear();
  EXPECT_TRUE(wd.primitives().empty());
  EXPECT_EQ(draw.subEntityTraits().color(), ZcCm::kColorIndexWhite);
}

TEST(DbWorldDraw, PrimitivesThatCannotBeDrawnAreRejectedAndCounted) {
  // Static so the capture-less lambdas below can use them.
  static const ZcGePoint3d bad[] = {{0, 0, 0}, {kNaN, 0, 0}};
  static const ZcGePoint3d one[] = {{0, 0, 0}};
  static const ZcGePoint3d two[] = {{0, 0, 0}, {1, 0, 0}};
  static const ZcGeVector3d zero(0, 0, 0);
  // Each case is one way a primitive cannot be drawn: non-finite values, too few or no points, a
  // zero normal, a zero radius, three points in a line, an axis out of its plane, or an empty
  // spline.
  const struct {
    const char* name;
    void (*draw)(ZcGiWorldGeometry&);
  } cases[] = {
      {"polyline with NaN", [](ZcGiWorldGeometry& g) { g.polyline(2, bad); }},
      {"polyline of one point", [](ZcGiWorldGeometry& g) { g.polyline(1, one); }},
      {"polyline without points", [](ZcGiWorldGeometry& g) { g.polyline(2, nullptr); }},
      {"polyline with a zero normal", [](ZcGiWorldGeometry& g) { g.polyline(2, two, &zero); }},
      {"circle with infinite radius", [](ZcGiWorldGeometry& g) { g.circle(ZcGePoint3d(), kInf, kZ); }},
      {"circle of radius 0", [](ZcGiWorldGeometry& g) { g.circle(ZcGePoint3d(), 0.0, kZ); }},
      {"arc through a line",
       [](ZcGiWorldGeometry& g) {
         g.circularArc(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0), ZcGePoint3d(2, 0, 0));
       }},
      {"arc with NaN",
       [](ZcGiWorldGeometry& g) {
         g.circularArc(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, kNaN, 0), ZcGePoint3d(2, 0, 0));
       }},
      {"arc through an infinite point",
       [](ZcGiWorldGeometry& g) {
         g.circularArc(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0), ZcGePoint3d(kInf, 0, 0));
       }},
      {"text of infinite height",
       [](ZcGiWorldGeometry& g) { g.text(ZcGePoint3d(), kZ, ZcGeVector3d(1, 0, 0), kInf, 1, 0, L"x"); }},
      {"text without a message",
       [](ZcGiWorldGeometry& g) { g.text(ZcGePoint3d(), kZ, ZcGeVector3d(1, 0, 0), 1, 1, 0, nullptr); }},
      {"mtext at NaN",
       [](ZcGiWorldGeometry& g) {
         g.mtext(ZcGePoint3d(kNaN, 0, 0), kZ, ZcGeVector3d(1, 0, 0), 1, kZcGiBottomLeft, L"x");
       }},
      {"ellipse with a NaN angle",
       [](ZcGiWorldGeometry& g) { g.ellipticalArc(ZcGePoint3d(), kZ, ZcGeVector3d(1, 0, 0), 0.5, 0, kNaN); }},
      {"ellipse whose axis leaves its plane",
       [](ZcGiWorldGeometry& g) { g.ellipticalArc(ZcGePoint3d(), kZ, ZcGeVector3d(1, 0, 1), 0.5, 0, 1); }},
      {"invalid spline", [](ZcGiWorldGeometry& g) { g.fitSpline(ZcGeFitSpline()); }},
  };
  // A fresh recorder per case: each records nothing and counts exactly one rejection.
  for (const auto& c : cases) {
    ZcGiRecordingWorldDraw wd;
    c.draw(wd.geometry());
    EXPECT_TRUE(wd.primitives().empty()) << c.name;
    EXPECT_EQ(wd.rejectedCount(), 1u) << c.name;
  }
}

// Splines are sampled straight into the points the recording shares with
// the primitives around them: each keeps its own range (the curve's samples),
// and a spline whose samples cannot be drawn records nothing.
TEST(RecordingWorldDraw, ASplineKeepsItsOwnRangeOfPointsAndARejectedOneRecordsNothing) {
  // Three fit points with end tangents; the second spline's fit points lie near the largest
  // double, so its samples cannot be drawn.
  ZcGePoint3dArray fit;
  for (const ZcGePoint3d& p : {ZcGePoint3d(0, 0, 0), ZcGePoint3d(30, 20, 0), ZcGePoint3d(60, 0, 0)}) fit.append(p);
  const ZcGeFitSpline spline(fit, ZcGeVector3d(1, 1, 0), ZcGeVector3d(1, -1, 0));
  ZcGePoint3dArray huge;
  for (const ZcGePoint3d& p : {ZcGePoint3d(0, 0, 0), ZcGePoint3d(1e308, 1e308, 0), ZcGePoint3d(-1e308, 1e308, 0)})
    huge.append(p);
  const ZcGeFitSpline overflowing(huge, ZcGeVector3d(1, 0, 0), ZcGeVector3d(0, 1, 0));
  const ZcGePoint3d first[2] = {ZcGePoint3d(1, 2, 3), ZcGePoint3d(4, 5, 6)};
  const ZcGePoint3d last[2] = {ZcGePoint3d(7, 8, 9), ZcGePoint3d(10, 11, 12)};

  ZcGiRecordingWorldDraw wd;
  wd.geometry().polyline(2, first);
  wd.geometry().fitSpline(spline);
  wd.geometry().fitSpline(overflowing);
  wd.geometry().polyline(2, last);
  // The overflowing spline is the only rejection, leaving three primitives.
  EXPECT_EQ(wd.rejectedCount(), 1u);
  ASSERT_EQ(wd.primitiveCount(), 3u);
  const std::vector<ZcGiPrimitive>& p = wd.primitives();
  EXPECT_TRUE(p[0].points[1].isEqualTo(first[1]));
  // The spline's points are exactly its own samples at the recorder's chord tolerance.
  const ZcGePoint3dArray samples = spline.sample(ZcGiRecordingWorldDraw::kSampleChordTol);
  ASSERT_EQ(p[1].points.length(), samples.length());
  for (int i = 0; i < samples.length(); ++i) EXPECT_TRUE(p[1].points[i].isEqualTo(samples[i])) << i;
  // The last polyline arriving intact shows the rejected spline left no samples in the shared
  // points.
  ASSERT_EQ(p[2].points.length(), 2);
  EXPECT_TRUE(p[2].points[0].isEqualTo(last[0]));
  EXPECT_TRUE(p[2].points[1].isEqualTo(last[1]));
}

// ---------------------------------------------------------------- entities

TEST(DbEllipse, EachRadiusStaysAsSetWhateverTheOrder) {
  // As an elliptical arc is built from three points: centre p0, p1 giving
  // the major radius and start, p2 the minor radius and end.
  const ZcGePoint3d p0(100, 50, 0), p1(110, 50, 0), p2(100, 70, 0);
  // Starts as a unit x axis with ratio 0.5 over a full turn; the setters below then move and
  // resize it.
  ZcDbEllipse e(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, ZcGeVector3d::kXAxis, 0.5, 0.0,
                6.283185307179586);
  ASSERT_EQ(e.setCenter(p0), Zcad::eOk);
  // p1 lies 10 east of p0 and p2 lies 20 north of it.
  ASSERT_EQ(e.setStartAngle(zcutAngle(p0, p1)), Zcad::eOk);
  ASSERT_EQ(e.setEndAngle(zcutAngle(p0, p2)), Zcad::eOk);
  ASSERT_EQ(e.setMinorRadius(p0.distanceTo(p2)), Zcad::eOk);
  // The minor radius set first stays: major 10, minor 20, ratio 2, a minor larger than the major.
  ASSERT_EQ(e.setMajorRadius(p0.distanceTo(p1)), Zcad::eOk);
  EXPECT_EQ(e.majorRadius(), 10.0);
  EXPECT_EQ(e.minorRadius(), 20.0);
  EXPECT_EQ(e.radiusRatio(), 2.0);

  ZcGiRecordingWorldDraw wd;
  // The arc runs from p1 to p2 and records the ratio 2 as set.
  EXPECT_TRUE(e.worldDraw(&wd));
  ASSERT_EQ(wd.primitives().size(), 1u);
  const ZcGiPrimitive& arc = wd.primitives()[0];
  EXPECT_EQ(arc.kind, ZcGiPrimitive::kEllipticalArc);
  EXPECT_EQ(arc.radiusRatio, 2.0);
  expectNear(arc.points.first(), p1);
  expectNear(arc.points.last(), p2);
  for (const ZcGePoint3d& q : arc.points) {  // on the ellipse, in the first quadrant
    // Scaled by 10 across and 20 up, every sample lies on the unit circle.
    const double u = (q.x - p0.x) / 10.0, v = (q.y - p0.y) / 20.0;
    EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
    EXPECT_GE(u, -1e-12);
    EXPECT_GE(v, -1e-12);
  }
}

TEST(DbEllipse, ARadiusOfZeroDrawsNothingAndBadValuesAreRefused) {
  ZcDbEllipse e;
  // Each refused value changes nothing: the default major radius 1 stays.
  EXPECT_EQ(e.setMajorRadius(-1.0), Zcad::eInvalidInput);
  EXPECT_EQ(e.setMinorRadius(kNaN), Zcad::eInvalidInput);
  EXPECT_EQ(e.setStartAngle(kInf), Zcad::eInvalidInput);
  EXPECT_EQ(e.setCenter(ZcGePoint3d(kNaN, 0, 0)), Zcad::eInvalidInput);
  EXPECT_EQ(e.majorRadius(), 1.0);
  ASSERT_EQ(e.setMajorRadius(0.0), Zcad::eOk);
  EXPECT_EQ(e.radiusRatio(), 0.0);
  ZcGiRecordingWorldDraw wd;
  // A zero radius draws nothing and returns true without counting as a rejection.
  EXPECT_TRUE(e.worldDraw(&wd));
  EXPECT_TRUE(wd.primitives().empty());
  EXPECT_EQ(wd.rejectedCount(), 0u);

  // Equal angles draw the whole ellipse.
  ZcDbEllipse full(ZcGePoint3d(), kZ, ZcGeVector3d(0, 4, 0), 0.5, 1.0, 1.0);
  full.worldDraw(&wd);
  ASSERT_EQ(wd.primitives().size(), 1u);
  const ZcGiPrimitive& arc = wd.primitives()[0];
  // With equal angles the first and last samples meet.
  expectNear(arc.points.first(), arc.points.last());
  double farthest = 0.0;
  for (const ZcGePoint3d& q : arc.points) farthest = std::max(farthest, q.distanceTo(ZcGePoint3d()));
  EXPECT_NEAR(farthest, 4.0, 1e-3);

  // The longest sampling: every sample still on the curve.
  wd.clear();
  // Ratio 0.25 of an axis 3e5 long gives the minor radius 7.5e4 used below.
  ZcDbEllipse large(ZcGePoint3d(5, 5, 0), kZ, ZcGeVector3d(3e5, 0, 0), 0.25, 0.1, 0.0999);
  large.worldDraw(&wd);
  ASSERT_EQ(wd.primitives().size(), 1u);
  const ZcGiPrimitive& largeArc = wd.primitives()[0];
  EXPECT_EQ(largeArc.points.length(), 4097);
  for (const ZcGePoint3d& q : largeArc.points) {
    const double u = (q.x - 5.0) / 3e5, v = (q.y - 5.0) / 7.5e4;
    ASSERT_NEAR(u * u + v * v, 1.0, 1e-9);
  }

  // An axis so long that the samples it asks for are beyond any int: still
  // the longest sampling, never a count wrapped to the shortest.
  wd.clear();
  ZcDbEllipse huge(ZcGePoint3d(), kZ, ZcGeVector3d(-8.2e63, 0, 0), 0.5, 0.0, 6.0);
  huge.worldDraw(&wd);
  ASSERT_EQ(wd.primitives().size(), 1u);
  EXPECT_EQ(wd.primitives()[0].points.length(), 4097);
}

// The points of a primitive are kept in place up to three and on the heap
// beyond; either way they copy, move and index alike.
TEST(DbWorldDraw, PrimitivePointsKeepTheirValuesInPlaceAndOnTheHeap) {
  // Counts 0 to 6 lie on both sides of three; copy, assignment over a non-empty list and move are
  // each checked.
  for (int n = 0; n <= 6; ++n) {
    ZcGiPoints points;
    // append returns the new point's index.
    for (int i = 0; i < n; ++i) EXPECT_EQ(points.append(ZcGePoint3d(i, 2.0 * i, 0)), i);
    const ZcGiPoints copy = points;
    ZcGiPoints assigned{ZcGePoint3d(9, 9, 9)};
    assigned = points;
    ZcGiPoints moved = std::move(points);
    EXPECT_TRUE(points.isEmpty()) << n;  // a moved-from list is empty and usable
    points.append(ZcGePoint3d(7, 7, 7));
    EXPECT_EQ(points.length(), 1) << n;
    for (const ZcGiPoints* list : std::initializer_list<const ZcGiPoints*>{&copy, &assigned, &moved}) {
      ASSERT_EQ(list->length(), n);
      // end minus begin agrees with length in both kinds of storage.
      ASSERT_EQ(list->end() - list->begin(), n);
      for (int i = 0; i < n; ++i) EXPECT_EQ((*list)[i], ZcGePoint3d(i, 2.0 * i, 0)) << n << " " << i;
      // Indexing outside 0 to n-1 throws at both ends.
      EXPECT_THROW((*list)[n], std::out_of_range);
      EXPECT_THROW((*list)[-1], std::out_of_range);
    }
  }
  const ZcGePoint3dArray array{ZcGePoint3d(1, 0, 0), ZcGePoint3d(2, 0, 0), ZcGePoint3d(3, 0, 0), ZcGePoint3d(4, 0, 0)};
  // Four points from an array take the heap side.
  const ZcGiPoints fromArray = array;
  EXPECT_EQ(fromArray.length(), 4);
  EXPECT_EQ(fromArray.last(), ZcGePoint3d(4, 0, 0));
}

// Values asked for between draws: those built before stand, those drawn
// since are added, and an elliptical arc refused part way through its
// samples leaves none of them behind.
TEST(DbWorldDraw, PrimitivesAskedForBetweenDrawsKeepEveryKindsValues) {
  ZcGiRecordingWorldDraw wd;
  ZcGiWorldGeometry& g = wd.geometry();
  const ZcGePoint3d line[] = {{0, 0, 0}, {10, 0, 0}};
  // Drawn with no normal, so marker 7 is recorded beside a zero normal.
  g.polyline(2, line, nullptr, 7);
  ASSERT_EQ(wd.primitives().size(), 1u);
  // A copy, compared later after further draws have grown the recording.
  const ZcGiPrimitive first = wd.primitives()[0];

  // Its samples run past the largest double after a quarter of its turn.
  g.ellipticalArc(ZcGePoint3d(1e308, 0, 0), kZ, ZcGeVector3d(0, 1.5e308, 0), 1.0, 0.0, -std::numbers::pi / 2);
  // Only the count grows; the primitives after it record as if it had not run.
  EXPECT_EQ(wd.rejectedCount(), 1u);
  const ZcGePoint3d bent[] = {{1, 1, 0}, {2, 3, 0}, {4, 4, 0}, {5, 8, 0}};
  wd.subEntityTraits().setColor(3);
  g.polyline(4, bent, &kZ, 9);
  g.text(ZcGePoint3d(3, 4, 0), kZ, ZcGeVector3d(1, 0, 0), 10.0, 1.0, 0.0, L"T1");
  // Axis 4, ratio 0.5, half a turn: from (4,0,0) to (-4,0,0).
  g.ellipticalArc(ZcGePoint3d(), kZ, ZcGeVector3d(4, 0, 0), 0.5, 0.0, std::numbers::pi);
  // The chord arc type is kept, and no marker gives -1.
  g.circularArc(ZcGePoint3d(0, 0, 0), ZcGePoint3d(5, 5, 0), ZcGePoint3d(10, 0, 0), kZcGiArcChord);
  g.circle(ZcGePoint3d(1, 1, 0), 2.0, kZ);

  // Six recorded, the rejected arc among none of them.
  EXPECT_EQ(wd.primitiveCount(), 6u);
  const auto& p = wd.primitives();
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].points.length(), 2);
  EXPECT_EQ(p[0].points.last(), first.points.last());
  EXPECT_EQ(p[0].marker, 7);
  EXPECT_TRUE(p[0].normal.isZeroLength());
  // The colour set after the rejection applies to the next polyline.
  EXPECT_EQ(p[1].traits.colorIndex, 3);
  ASSERT_EQ(p[1].points.length(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p[1].points[i], bent[i]) << i;
  EXPECT_EQ(p[1].normal, kZ);
  EXPECT_EQ(p[1].marker, 9);
  EXPECT_EQ(p[2].kind, ZcGiPrimitive::kText);
  EXPECT_EQ(p[2].text, CString(L"T1"));
  EXPECT_EQ(p[2].normal, kZ);
  // Text and circle carry no points: text keeps its position, a circle its centre and radius.
  EXPECT_TRUE(p[2].points.isEmpty());
  EXPECT_EQ(p[3].kind, ZcGiPrimitive::kEllipticalArc);
  EXPECT_EQ(p[3].radiusRatio, 0.5);
  expectNear(p[3].points.first(), ZcGePoint3d(4, 0, 0));
  expectNear(p[3].points.last(), ZcGePoint3d(-4, 0, 0));
  EXPECT_EQ(p[4].kind, ZcGiPrimitive::kCircularArc);
  EXPECT_EQ(p[4].arcType, kZcGiArcChord);
  EXPECT_EQ(p[4].points.length(), 3);
  EXPECT_EQ(p[4].marker, -1);
  EXPECT_EQ(p[5].kind, ZcGiPrimitive::kCircle);
  EXPECT_EQ(p[5].radius, 2.0);
  EXPECT_TRUE(p[5].points.isEmpty());

  wd.clear();
  EXPECT_EQ(wd.primitiveCount(), 0u);
  // After clear a new polyline starts from its own first point.
  g.polyline(2, line, nullptr, -1);
  ASSERT_EQ(wd.primitives().size(), 1u);
  EXPECT_EQ(wd.primitives()[0].points.first(), line[0]);
}

TEST(DbMText, IsRecordedWithHeightLocationAndAttachment) {
  // Refused setters leave the earlier height, normal and attachment, as the recorded values show.
  ZcDbMText text;
  ASSERT_EQ(text.setNormal(ZcGeVector3d::kZAxis), Zcad::eOk);
  ASSERT_EQ(text.setContents(L"NorvalithKestralune: brak"), Zcad::eOk);
  ASSERT_EQ(text.setTextHeight(10.0), Zcad::eOk);
  ASSERT_EQ(text.setLocation(ZcGePoint3d(1010, 1650, 0)), Zcad::eOk);
  ASSERT_EQ(text.setAttachment(ZcDbMText::kBottomLeft), Zcad::eOk);
  EXPECT_EQ(text.setAttachment(static_cast<ZcDbMText::AttachmentPoint>(10)), Zcad::eInvalidInput);
  EXPECT_EQ(text.setTextHeight(0.0), Zcad::eInvalidInput);
  EXPECT_EQ(text.setNormal(ZcGeVector3d()), Zcad::eInvalidInput);

  ZcGiRecordingWorldDraw wd;
  wd.subEntityTraits().setColor(0);
  EXPECT_TRUE(text.worldDraw(&wd));
  ASSERT_EQ(wd.primitives().size(), 1u);
  const ZcGiPrimitive& t = wd.primitives()[0];
  EXPECT_EQ(t.kind, ZcGiPrimitive::kText);
  EXPECT_EQ(t.text, CString(L"NorvalithKestralune: brak"));
  EXPECT_EQ(t.height, 10.0);
  // The 7 is the attachment that was set as kBottomLeft.
  EXPECT_EQ(t.attachment, 7);
  expectNear(t.position, ZcGePoint3d(1010, 1650, 0));
  // A traits colour of 0 is recorded as it is.
  EXPECT_EQ(t.traits.colorIndex, 0);
}

TEST(DbCircle, DrawsItsCircle) {
  // Built with centre (1, 2, 0) and radius 3, recorded as given; the refused radius leaves 3.
  ZcDbCircle circle(ZcGePoint3d(1, 2, 0), kZ, 3.0);
  EXPECT_EQ(circle.setRadius(-1.0), Zcad::eInvalidInput);
  ZcGiRecordingWorldDraw wd;
  circle.worldDraw(&wd);
  ASSERT_EQ(wd.primitives().size(), 1u);
  EXPECT_EQ(wd.primitives()[0].kind, ZcGiPrimitive::kCircle);
  EXPECT_EQ(wd.primitives()[0].radius, 3.0);
  expectNear(wd.primitives()[0].center, ZcGePoint3d(1, 2, 0));
}

class DbSplineTest : public ::testing::Test {
 protected:
  // Four fit points in a zigzag, each step 10 across and 5 up or down.
  const ZcGePoint3dArray fit{{0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {30, 5, 0}};
  const ZcGeVector3d startTangent{1, 1, 0};
  const ZcGeVector3d endTangent{1, 0, 0};
  // Order 4; the invalid cases show a spline of order 3 is refused.
  ZcDbSpline spline{fit, startTangent, endTangent, 4, 0.0};
};

TEST_F(DbSplineTest, PassesThroughItsFitPointsWithItsEndTangents) {
  ASSERT_TRUE(spline.isValid());
  double end = 0.0;
  ASSERT_EQ(spline.getEndParam(end), Zcad::eOk);
  // Each segment is hypot(10, 5), about 11.18, so three give about 33.54.
  const double chord = 3 * std::hypot(10.0, 5.0);
  EXPECT_NEAR(end, chord, 1e-9);  // parameterised by chord length

  double param = 0.0;
  for (int i = 0; i < fit.length(); ++i) {
    ZcGePoint3d p;
    ASSERT_EQ(spline.getPointAtParam(param, p), Zcad::eOk);
    expectNear(p, fit[i]);
    // The parameter grows by each chord, reaching every fit point in turn.
    if (i + 1 < fit.length()) param += fit[i].distanceTo(fit[i + 1]);
  }
  ZcGePoint3d start, last;
  ASSERT_EQ(spline.getStartPoint(start), Zcad::eOk);
  ASSERT_EQ(spline.getEndPoint(last), Zcad::eOk);
  expectNear(start, fit.first());
  expectNear(last, fit.last());

  ZcGeVector3d d;
  ASSERT_EQ(spline.getFirstDeriv(0.0, d), Zcad::eOk);
  // The start derivative is the start tangent made unit; (1, 0, 0) at the end already is.
  EXPECT_TRUE(d.isEqualTo(startTangent.normal(), ZcGeTol{1e-9, 1e-9}));
  ASSERT_EQ(spline.getFirstDeriv(end, d), Zcad::eOk);
  EXPECT_TRUE(d.isEqualTo(endTangent, ZcGeTol{1e-9, 1e-9}));
}

TEST_F(DbSplineTest, DistanceQueriesInvertEachOther) {
  double end = 0.0, length = 0.0;
  ASSERT_EQ(spline.getEndParam(end), Zcad::eOk);
  ASSERT_EQ(spline.getDistAtParam(end, length), Zcad::eOk);
  EXPECT_GT(length, end);  // the curve is longer than its chords

  // Start, two inner values and the end: distance and parameter queries round-trip within 1e-6.
  for (double t : {0.0, 0.3 * end, 0.77 * end, end}) {
    double dist = 0.0, back = -1.0;
    ASSERT_EQ(spline.getDistAtParam(t, dist), Zcad::eOk);
    ASSERT_EQ(spline.getParamAtDist(dist, back), Zcad::eOk);
    EXPECT_NEAR(back, t, 1e-6);
    ZcGePoint3d atDist, atParam;
    ASSERT_EQ(spline.getPointAtDist(dist, atDist), Zcad::eOk);
    ASSERT_EQ(spline.getPointAtParam(t, atParam), Zcad::eOk);
    expectNear(atDist, atParam, 1e-6);

    // The derivative queries by point agree with those by parameter.
    ZcGeVector3d byPoint, byParam;
    // A point on the curve gives the same derivative as its parameter.
    ASSERT_EQ(spline.getSecondDeriv(atParam, byPoint), Zcad::eOk);
    ASSERT_EQ(spline.getSecondDeriv(t, byParam), Zcad::eOk);
    EXPECT_TRUE(byPoint.isEqualTo(byParam, ZcGeTol{1e-6, 1e-6}));
  }
}

TEST_F(DbSplineTest, QueriesOutsideTheCurveFailAndLeaveTheOutput) {
  double end = 0.0, length = 0.0;
  spline.getEndParam(end);
  spline.getDistAtParam(end, length);
  ZcGePoint3d p(7, 7, 7);
  double value = 42.0;
  ZcGeVector3d v(7, 7, 7);
  // Past the end, below zero, NaN and infinity are all refused.
  EXPECT_EQ(spline.getPointAtDist(length + 1.0, p), Zcad::eInvalidInput);
  EXPECT_EQ(spline.getPointAtDist(-1.0, p), Zcad::eInvalidInput);
  EXPECT_EQ(spline.getPointAtDist(kNaN, p), Zcad::eInvalidInput);
  EXPECT_EQ(spline.getParamAtDist(kInf, value), Zcad::eInvalidInput);
  EXPECT_EQ(spline.getDistAtParam(end * 2, value), Zcad::eInvalidInput);
  EXPECT_EQ(spline.getPointAtParam(-1.0, p), Zcad::eInvalidInput);
  EXPECT_EQ(spline.getSecondDeriv(ZcGePoint3d(15, 40, 0), v), Zcad::eInvalidInput);  // off the curve
  EXPECT_EQ(spline.getFirstDeriv(ZcGePoint3d(0, 0, 1), v), Zcad::eInvalidInput);
  // Every refused query left its output untouched.
  expectNear(p, ZcGePoint3d(7, 7, 7));
  EXPECT_EQ(value, 42.0);
  EXPECT_EQ(v.x, 7.0);
}

TEST_F(DbSplineTest, DrawsItsFitDataAndTheSampledCurve) {
  ZcGiRecordingWorldDraw wd;
  EXPECT_TRUE(spline.worldDraw(&wd));
  ASSERT_EQ(wd.primitives().size(), 1u);
  // One spline primitive carries the fit data and its samples.
  const ZcGiPrimitive& s = wd.primitives()[0];
  EXPECT_EQ(s.kind, ZcGiPrimitive::kSpline);
  EXPECT_EQ(s.fitPoints.length(), 4);
  EXPECT_TRUE(s.startTangent.isEqualTo(startTangent));
  // More samples than fit points, since the curve between them is sampled.
  EXPECT_GT(s.points.length(), 4);
  expectNear(s.points.first(), fit.first());
  expectNear(s.points.last(), fit.last());
}

TEST(DbSpline, ASplineThatCannotBeFittedAnswersNothingAndDrawsNothing) {
  const struct {
    const char* name;
    ZcGePoint3dArray fit;
    int order;
  } cases[] = {
      {"one point", {{1, 1, 0}}, 4},
      {"no points", {}, 4},
      {"coinciding points", {{1, 1, 0}, {1, 1, 0}}, 4},
      {"a point not finite", {{0, 0, 0}, {kNaN, 1, 0}, {2, 0, 0}}, 4},
      {"another order", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3},
  };
  for (const auto& c : cases) {
    // Zero tangents throughout, so only the points and the order decide.
    ZcDbSpline spline(c.fit, ZcGeVector3d(), ZcGeVector3d(), c.order, 0.0);
    EXPECT_FALSE(spline.isValid()) << c.name;
    double end = 5.0;
    ZcGePoint3d p(7, 7, 7);
    // end keeps 5.0 and p keeps its value after the refusals.
    EXPECT_EQ(spline.getEndParam(end), Zcad::eInvalidInput) << c.name;
    EXPECT_EQ(spline.getPointAtDist(0.0, p), Zcad::eInvalidInput) << c.name;
    EXPECT_EQ(end, 5.0);
    ZcGiRecordingWorldDraw wd;
    // worldDraw still returns true though nothing is recorded.
    EXPECT_TRUE(spline.worldDraw(&wd));
    EXPECT_TRUE(wd.primitives().empty()) << c.name;
  }
}

}  // namespace
