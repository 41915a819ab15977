// The calculators of the base trousers by Aldrich and by Virura: the
// self-test's expected tables, the families' own reference points (a
// tighter table, with the points the self-test leaves out), and invariants
// that a table of points at one base point cannot catch.
#include <cmath>
#include <limits>

#include "AldrichViruraTesting.h"
#include "tests/support/SelfTestCases.h"

namespace {

using namespace aldrich_virura_testing;

// ---------------------------------------------------------------- the self-test's tables

TEST(TrouserAldrichViruraCalculatorCases, t_baseTViruraCalculator) {
  // The shared helper checks the case against the self-test's expected table; the empty command
  // line afterwards shows that the calculation printed nothing.
  expectCalculatorCase(trouser_cases::t_baseTViruraCalculator);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// Aldrich gets the same pair of checks: the self-test's expected table first, then nothing
// printed.
TEST(TrouserAldrichViruraCalculatorCases, t_baseTAldrichCalculator) {
  expectCalculatorCase(trouser_cases::t_baseTAldrichCalculator);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// ---------------------------------------------------------------- reference points

constexpr double kReferenceTolerance = 0.005;

// Every reference row puts z at 0.0 and uses the one shared tolerance, which is wide enough for
// coordinates given to four decimals.
constexpr PointRow ref(const wchar_t* name, double x, double y) { return {name, x, y, 0.0, kReferenceTolerance, L""}; }

// The allowances are given here, not taken from the defaults file.
constexpr FixedValue kAldrichReferenceValues[] = {
    {aldrich_keys::kOt, 680},   {aldrich_keys::kOb, 940},   {aldrich_keys::kWB, 206},    {aldrich_keys::kWS, 280},
    {aldrich_keys::kZTv, 1040}, {aldrich_keys::kSN, 220},   {aldrich_keys::kDt1, 10},    {aldrich_keys::kDt2, 50},
    {aldrich_keys::kDt3, 15},   {aldrich_keys::kDt4, 5},    {aldrich_keys::kDt5, 5},     {aldrich_keys::kDt6, 10},
    {aldrich_keys::kDt7, 22.5}, {aldrich_keys::kDt8, 5},    {aldrich_keys::kDt9, 20},    {aldrich_keys::kDt10, 20},
    {aldrich_keys::kDt11, 5},   {aldrich_keys::kDt12, 15},  {aldrich_keys::kDt13, 10},   {aldrich_keys::kDt14, 120},
    {aldrich_keys::kDt15, 20},  {aldrich_keys::kDt16, 100}, {aldrich_keys::kDt17, 20},   {aldrich_keys::kDt18, 100},
    {aldrich_keys::kDt19, 20},  {aldrich_keys::kDt20, 5},   {aldrich_keys::kDt21, 12.5}, {aldrich_keys::kDt22, 5},
    {aldrich_keys::kDt23, 5},   {aldrich_keys::kDt24, 5},   {aldrich_keys::kDt25, 5},
};

// 0 stands at (100, 150). 1 lies 280 below it, which is WS 280, and 3 lies 1040 below it, at -890,
// which is ZTv 1040. The table has 51 rows, the same count as aldrich().pointCount.
constexpr PointRow kAldrichReferencePoints[] = {
    ref(L"0", 100, 150),
    ref(L"1", 100, -130),
    ref(L"2", 100, -56),
    ref(L"3", 100, -890),
    ref(L"4", 100, -460),
    ref(L"5", 6.6667, -130),
    ref(L"6", 6.6667, -56),
    ref(L"7", 6.6667, 150),
    ref(L"8", 246.6667, -56),
    ref(L"9", -57.0833, -130),
    ref(L"10", 16.6667, 150),
    ref(L"11", 209.1667, 150),
    ref(L"12", 205, -890),
    ref(L"13", 218, -460),
    ref(L"14", -5, -890),
    ref(L"15", -18, -460),
    ref(L"16", 30, -130),
    ref(L"17", 30, -56),
    ref(L"18", 30, 150),
    ref(L"19", 30, 10),
    ref(L"20", 50, 150),
    ref(L"21", 50, 170),
    ref(L"22", 261.5567, 150),
    ref(L"23", -88.9583, -130),
    ref(L"24", -88.9583, -135),
    ref(L"25", 280, -56),
    ref(L"26", 215, -890),
    ref(L"27", 228, -460),
    ref(L"28", -15, -890),
    ref(L"29", -28, -460),
    ref(L"30", 120.5189, 163.3333),
    ref(L"30'", 109.2248, 43.866),
    ref(L"30l", 110.5633, 164.2745),
    ref(L"30p", 130.4745, 162.3922),
    ref(L"31", 191.0378, 156.6667),
    ref(L"31'", 181.6261, 57.1106),
    ref(L"31l", 181.0822, 157.6078),
    ref(L"31p", 200.9934, 155.7255),
    ref(L"0'", 100, 50),
    ref(L"0l", 90, 150),
    ref(L"0p", 110, 150),
    ref(L"3'", 100, -900),
    ref(L"5'", -14.5465, -108.7868),
    ref(L"8'", 246.4158, -130),
    ref(L"9'", -32.5764, -294.4119),
    ref(L"11'", 232.8358, 47.8955),
    ref(L"16'", -0.052, -99.948),
    ref(L"22'", 275.7584, 47.4459),
    ref(L"24'", -46.1934, -295.1956),
    ref(L"25'", 249.0409, -257.3617),
    ref(L"25''", 270.4752, -130),
};

// The table has 58 rows, the same count as virura().pointCount, so the size check below can prove
// that the method sets no point outside it.
constexpr PointRow kViruraReferencePoints[] = {
    ref(L"1", 100, 150),
    ref(L"2", 100, 140),
    ref(L"3", 100, -115),
    ref(L"4", 100, -433),
    ref(L"5", 100, -910),
    ref(L"6", 100, -880),
    ref(L"7", 100, -35),
    ref(L"8", 340, -35),
    ref(L"8a", 340, -115),
    ref(L"9", 395, -35),
    ref(L"10", 340, 140),
    ref(L"11", 247.5, -35),
    ref(L"12", 247.5, -880),
    ref(L"13", 247.5, -433),
    ref(L"14", 247.5, 140),
    ref(L"14'", 277.5, 140),
    ref(L"15", 152.5, -880),
    ref(L"16", 342.5, -880),
    ref(L"15a", 152.5, -820),
    ref(L"16a", 342.5, -820),
    ref(L"17", 389.6497, -115),
    ref(L"18", 126.6178, -433),
    ref(L"19", 368.3822, -433),
    ref(L"20", 330, 140),
    ref(L"20'", 330, 145),
    ref(L"21", 120, 140),
    ref(L"22", 120, 150),
    ref(L"22'", 183.75, 145),
    ref(L"22''", 178.75, 55),
    ref(L"22'l", 176.2730, 145.5864),
    ref(L"22'p", 191.2270, 144.4136),
    ref(L"23", 136.6178, -433),
    ref(L"24", 358.3822, -433),
    ref(L"25", 262.5, -35),
    ref(L"26", 327.5, -35),
    ref(L"27", 100, -75),
    ref(L"28", 319.5838, 10.0236),
    ref(L"29", 63.5118, -35),
    ref(L"30", 461.4882, -35),
    ref(L"31", 378.3822, -433),
    ref(L"32", 116.6178, -433),
    ref(L"33", 132.5, -880),
    ref(L"33a", 132.5, -820),
    ref(L"34", 362.5, -880),
    ref(L"34a", 362.5, -820),
    ref(L"35", 40.1611, 140),
    ref(L"36", 292.3922, 164.6754),
    ref(L"37", 287.4160, 164.1886),
    ref(L"38", 63.4850, 142.2817),
    ref(L"39", 442.6730, -125.1072),
    ref(L"37'", 175.4505, 153.2352),
    ref(L"37''", 189.0814, 13.9003),
    ref(L"37'l", 160.5218, 151.7747),
    ref(L"37'p", 190.3792, 154.6956),
    ref(L"3a", 105.3503, -115),
    ref(L"8b", 340, -90.1752),
    ref(L"dt1", 345, -35),
    ref(L"25'", 269.9427, 162.4792),
};

// expectRows checks each listed point. The size check then shows that the calculator sets nothing
// beyond the 51 rows, so this table covers the whole method.
TEST(TrouserAldrichViruraReferencePoints, AldrichEveryPointOfTheMethod) {
  const NamedPoints points = pointsOf<BaseTrousers_Aldrich_calculator>(measurementsOf(kAldrichReferenceValues));
  expectRows(points, kAldrichReferencePoints);
  EXPECT_EQ(points.size(), aldrich().pointCount);
}

// Under the filed keys, as an entity holds them.
TEST(TrouserAldrichViruraReferencePoints, ViruraEveryPointOfTheMethod) {
  // The values are read under the filed keys, so matching the reference also shows that those keys
  // feed the construction.
  const NamedPoints points = pointsOf<BaseTrousers_Virura_calculator>(viruraMeasurements());
  expectRows(points, kViruraReferencePoints);
  EXPECT_EQ(points.size(), virura().pointCount);
}

// ---------------------------------------------------------------- Virura's seven keys

TEST(TrouserViruraKeys, FiledKeysReachTheConstructionAndOlderSpellingsServeOnlyWhereTheyAreMissing) {
  using namespace virura_trouser_keys;
  const NamedPoints filed = pointsOf<BaseTrousers_Virura_calculator>(viruraMeasurements());
  const NamedPoints old =
      pointsOf<BaseTrousers_Virura_calculator>(measurementsOf(trouser_cases::kViruraCalculatorValues));
  // Each point of the filed-key grid must match, name by name, the point computed from the older
  // spellings.
  for (const auto& [name, p] : filed.points()) EXPECT_TRUE(p.isEqualTo(old.getPoint(name))) << narrow(name);

  // Each filed key moves its points even when the older spelling is there
  // too; the older one is then ignored.
  const struct {
    // Each row gives a filed key, its older spelling, and one point that this key is known to
    // move.
    const wchar_t* filed;
    const wchar_t* old;
    const wchar_t* point;
  } keys[] = {{kDK1, kDK1Old, L"9"},   {kDK3, kDK3Old, L"22"}, {kDK4, kDK4Old, L"36"}, {kDK6, kDK6Old, L"39"},
              {kDt1, kDt1Old, L"dt1"}, {kDt2, kDt2Old, L"31"}, {kDt3, kDt3Old, L"15a"}};
  for (const auto& k : keys) {
    // The filed key gets 33 and the older spelling gets 77, so the grid shows which of the two
    // values was read.
    const FixedValue changed[] = {{k.filed, 33.0}, {k.old, 77.0}};
    const NamedPoints both =
        pointsOf<BaseTrousers_Virura_calculator>(measurementsOf(trouser_cases::kViruraEntityValues, changed));
    const FixedValue filedOnly[] = {{k.filed, 33.0}};
    const NamedPoints expected =
        pointsOf<BaseTrousers_Virura_calculator>(measurementsOf(trouser_cases::kViruraEntityValues, filedOnly));
    // The point must first move away from the unchanged grid; otherwise the comparison below could
    // pass without the key having any effect.
    EXPECT_FALSE(both.getPoint(k.point).isEqualTo(filed.getPoint(k.point))) << narrow(k.filed);
    // The grid built with both keys equals the filed-only grid point for point, so the 77 under
    // the older spelling changed nothing.
    for (const auto& [name, p] : expected.points()) EXPECT_TRUE(p.isEqualTo(both.getPoint(name))) << narrow(k.filed);
  }
}

// ---------------------------------------------------------------- invariants

template <class Calculator>
void expectTranslated(const Measurements& table, const ZcGeVector3d& shift, const char* what) {
  // The same table is computed at the origin and at origin plus shift.
  const NamedPoints atOrigin = pointsOf<Calculator>(table, ZcGePoint3d::kOrigin);
  const NamedPoints moved = pointsOf<Calculator>(table, ZcGePoint3d::kOrigin + shift);
  // The counts must match before the per-name lookups below, so a dropped point stops the check
  // here.
  ASSERT_EQ(atOrigin.size(), moved.size()) << what;
  for (const auto& [name, p] : atOrigin.points())
    EXPECT_LT(moved.getPoint(name).distanceTo(p + shift), 1e-9) << what << " point " << narrow(name);
}

TEST(TrouserAldrichViruraInvariants, MovingTheBasePointMovesEveryPointAlike) {
  // The shifts include a large fractional offset and a nonzero z of 40, so z must be carried
  // through as well.
  const ZcGeVector3d shifts[] = {{100, 150, 0}, {-2500.25, 731.5, 0}, {12, -7, 40}};
  for (const ZcGeVector3d& shift : shifts) {
    expectTranslated<BaseTrousers_Aldrich_calculator>(measurementsOf(kAldrichReferenceValues), shift, "Aldrich");
    expectTranslated<BaseTrousers_Virura_calculator>(viruraMeasurements(), shift, "Virura");
  }
}

// The back waist keeps its length whatever "_dt10" raises 21, up to the
// raise at which it stands straight up from 20.
TEST(TrouserAldrichViruraInvariants, AldrichBackWaistIsAQuarterWaistAnd42Point5) {
  const struct {
    double ot, raise;
  } rows[] = {{680, 0}, {680, 20}, {680, 150}, {680, 212.5}, {760, 20}, {520, 99}, {0, 42.5}};
  // 212.5 is 680 / 4 + 42.5, the limit at which 22 stands on 20. With ot 0 the limit is 42.5,
  // which the last row uses.
  for (const auto& r : rows) {
    const FixedValue changes[] = {{aldrich_keys::kOt, r.ot}, {aldrich_keys::kDt10, r.raise}};
    const NamedPoints points =
        pointsOf<BaseTrousers_Aldrich_calculator>(measurementsOf(kAldrichReferenceValues, changes));
    // For example, ot 680 gives a length of 170 + 42.5 = 212.5 between 21 and 22, for every raise
    // in the rows.
    EXPECT_NEAR(points.getPoint(L"21").distanceTo(points.getPoint(L"22")), r.ot / 4 + 42.5, 1e-9)
        << "ot " << r.ot << ", _dt10 " << r.raise;
    // This is exact equality, not a tolerance: 22 stays on 20's level.
    EXPECT_EQ(points.getPoint(L"22").y, points.getPoint(L"20").y);
  }
}

// s moves the knee points 13 and 15 out from the hem width; r5 and r16 are
// the crotch points' distances from 5 and 16.
TEST(TrouserAldrichViruraInvariants, AldrichSizeStepsChangeExactlyAtTheirBounds) {
  const struct {
    double ob, s, r5, r16;
  } rows[] = {{700, 13, 27.5, 40},  {899.99, 13, 27.5, 40},  {900, 13, 30, 42.5},  {1019.99, 13, 30, 42.5},
              {1020, 15, 32.5, 45}, {1149.99, 15, 32.5, 45}, {1150, 17, 35, 47.5}, {1400, 17, 35, 47.5}};
  // Each bound (900, 1020, 1150) is tried just below and exactly at its value. r16 is always r5
  // plus 12.5.
  for (const auto& r : rows) {
    const FixedValue changes[] = {{aldrich_keys::kOb, r.ob}};
    const NamedPoints p = pointsOf<BaseTrousers_Aldrich_calculator>(measurementsOf(kAldrichReferenceValues, changes));
    // In the reference, 3 lies at x 100 and 12 at x 205, so hemHalf is 105. With ob. 940, 13.x -
    // 4.x - 105 = 218 - 100 - 105 = 13, the s of the 900 row.
    const double hemHalf = p.getPoint(L"3").distanceTo(p.getPoint(L"12"));
    EXPECT_NEAR(p.getPoint(L"13").x - p.getPoint(L"4").x - hemHalf, r.s, 1e-9) << "ob. " << r.ob;
    EXPECT_NEAR(p.getPoint(L"4").x - p.getPoint(L"15").x - hemHalf, r.s, 1e-9) << "ob. " << r.ob;
    // At ob. 940, 5' lies 21.2132 left of 5 and the same distance up, which gives 21.2132 × √2 =
    // 30.
    EXPECT_NEAR(p.getPoint(L"5").distanceTo(p.getPoint(L"5'")), r.r5, 1e-9) << "ob. " << r.ob;
    EXPECT_NEAR(p.getPoint(L"16").distanceTo(p.getPoint(L"16'")), r.r16, 1e-9) << "ob. " << r.ob;
    // Up and to the left, at 135 degrees.
    const ZcGeVector3d up = p.getPoint(L"5'") - p.getPoint(L"5");
    // Equal and opposite components, with x negative, fix the direction as (-1, 1).
    EXPECT_NEAR(up.x, -up.y, 1e-9) << "ob. " << r.ob;
    EXPECT_LT(up.x, 0.0) << "ob. " << r.ob;
  }
}

// The Virura points a computation set, up to where it stopped: a back hip
// line that starts on 26 (28 on it) leaves the back crotch top no line to
// lie on, and the computation fails there.
NamedPoints viruraPointsSet(const Measurements& table, bool& failed) {
  BaseTrousers_Virura_calculator calculator;
  calculator.setMeasurements(table);
  failed = false;
  // Setting the base point runs the computation here. A failure arrives as a thrown
  // Zcad::ErrorStatus, which is caught so that the points set before it can still be returned.
  try {
    calculator.setBasePoint(CalculatorCase::kBasePoint);
  } catch (Zcad::ErrorStatus) {
    failed = true;
  }
  return calculator.namedPoints();
}

// 28-29 is the back hip line: obt long and parallel to 26-27.
TEST(TrouserAldrichViruraInvariants, ViruraBackHipLineIsObtLongAndParallelTo26_27) {
  using namespace virura_trouser_keys;
  const struct {
    double obt, lbt, lzt;
  } rows[] = {{260, 40, 15}, {200, 40, 15}, {400, 0, 15}, {260, 200, -30}, {120, 80, 60}, {260, -40, 15}};
  for (const auto& r : rows) {
    const FixedValue changes[] = {{kObt, r.obt}, {kLBT, r.lbt}, {kLZT, r.lzt}};
    bool failed = false;
    // The flag is not checked here: 28 and 29 are expected even in rows where the computation
    // stops later on.
    const NamedPoints p = viruraPointsSet(measurementsOf(trouser_cases::kViruraEntityValues, changes), failed);
    const ZcGeVector3d hip = p.getPoint(L"29") - p.getPoint(L"28");
    const ZcGeVector3d side = p.getPoint(L"27") - p.getPoint(L"26");
    const std::string what = "obt " + std::to_string(r.obt) + ", LBT " + std::to_string(r.lbt);
    EXPECT_NEAR(hip.length(), r.obt, 1e-9) << what;
    // |hip × side| / |side| is |hip| sin θ, so zero means hip runs parallel or antiparallel to
    // 26-27.
    EXPECT_NEAR(hip.crossProduct(side).length() / side.length(), 0.0, 1e-9) << what;
    // 28 on the square to 26-27 through 26, 29 on the line 26-7.
    EXPECT_NEAR((p.getPoint(L"28") - p.getPoint(L"26")).dotProduct(side), 0.0, 1e-6) << what;
    const ZcGeVector3d toSeven = p.getPoint(L"7") - p.getPoint(L"26");
    // A zero cross product with 7 - 26 puts 29 on the line through 26 and 7.
    EXPECT_NEAR((p.getPoint(L"29") - p.getPoint(L"26")).crossProduct(toSeven).length(), 0.0, 1e-6) << what;
  }
}

// 7 on the line 26-27 (the back hip line lies on it): 28 stays at 26, 29
// is obt along the line. 7 on 26 itself leaves no direction: both stay at
// 26, finite. Either way the back crotch top has no line to lie on.
TEST(TrouserAldrichViruraInvariants, ViruraBackHipLineWithSevenOnTheSideLine) {
  using namespace virura_trouser_keys;
  // LBT 80 puts 27 on the level of 7 (7 is ob. / 20 + 30 above 3).
  const FixedValue onLine[] = {{kLBT, 80}};
  bool failed = false;
  const NamedPoints p = viruraPointsSet(measurementsOf(trouser_cases::kViruraEntityValues, onLine), failed);
  EXPECT_TRUE(p.getPoint(L"28").isEqualTo(p.getPoint(L"26")));
  // 260 is the obt that the LZT row below implies: obt / 4 = 65.
  EXPECT_NEAR(p.getPoint(L"28").distanceTo(p.getPoint(L"29")), 260, 1e-9);
  // No back crotch top: never the drawing's origin.
  EXPECT_TRUE(failed);
  EXPECT_FALSE(p.hasPoint(L"36"));

  // LZT = -(|7 11| + obt / 4) puts 26 on 7.
  const FixedValue onSeven[] = {{kLZT, -(147.5 + 65)}};
  // viruraPointsSet sets the flag to false before it runs, so reusing the flag cannot carry over
  // the first result.
  const NamedPoints q = viruraPointsSet(measurementsOf(trouser_cases::kViruraEntityValues, onSeven), failed);
  EXPECT_TRUE(failed);
  // 147.5 is |7 11|, from 247.5 - 100 in the reference. This is an ASSERT because the checks below
  // only mean something when 26 really lies on 7.
  ASSERT_TRUE(q.getPoint(L"26").isEqualTo(q.getPoint(L"7")));
  EXPECT_TRUE(q.getPoint(L"28").isEqualTo(q.getPoint(L"26")));
  EXPECT_TRUE(q.getPoint(L"29").isEqualTo(q.getPoint(L"26")));
  // With no direction to follow, no point that was set may come out infinite or NaN.
  for (const auto& [name, point] : q.points()) EXPECT_TRUE(point.isFinite()) << narrow(name);
}

// ---------------------------------------------------------------- Aldrich's back waist

TEST(TrouserAldrichBackWaist, ARaiseBeyondTheBackWaistLeavesOutOnlyWhatHangsOnPoint22) {
  // This is 170 + 42.5 + 0.001, just past the back waist's length.
  const double tooHigh = 680 / 4.0 + 42.5 + 0.001;
  const FixedValue changes[] = {{aldrich_keys::kDt10, tooHigh}};
  // The command line is emptied first, so the check after the calculation sees only what this
  // calculation prints.
  zcCommandLineTake();
  const NamedPoints points =
      pointsOf<BaseTrousers_Aldrich_calculator>(measurementsOf(kAldrichReferenceValues, changes));
  EXPECT_EQ(zcCommandLineTake(), L"");
  for (const wchar_t* name : {L"22", L"22'", L"30", L"30'", L"30l", L"30p", L"31", L"31'", L"31l", L"31p"})
    EXPECT_FALSE(points.hasPoint(name)) << narrow(name);
  // 51 - 10 = 41: exactly the ten names listed above are missing.
  EXPECT_EQ(points.size(), aldrich().pointCount - 10);
  for (const auto& [name, p] : points.points()) EXPECT_TRUE(p.isFinite()) << narrow(name);
  // Everything else is as the reference has it.
  const NamedPoints reference = pointsOf<BaseTrousers_Aldrich_calculator>(measurementsOf(kAldrichReferenceValues));
  for (const auto& [name, p] : points.points()) {
    // 21 is skipped because the raise under test moves it.
    if (name == L"21") continue;
    EXPECT_TRUE(p.isEqualTo(reference.getPoint(name))) << narrow(name);
  }

  // At exactly the back waist's length 22 stands on 20.
  const FixedValue atLimit[] = {{aldrich_keys::kDt10, 680 / 4.0 + 42.5}};
  // At exactly 212.5 the back waist is still computed.
  const NamedPoints limit = pointsOf<BaseTrousers_Aldrich_calculator>(measurementsOf(kAldrichReferenceValues, atLimit));
  ASSERT_TRUE(limit.hasPoint(L"22"));
  EXPECT_TRUE(limit.getPoint(L"22").isEqualTo(limit.getPoint(L"20")));
}

// The self-test's entity case gives the six body measurements only.
TEST(TrouserAldrichBackWaist, ZeroAllowancesGiveEveryPointFinite) {
  // Only the body values are given, at the entity case's base point; the allowances are absent.
  const NamedPoints points = pointsOf<BaseTrousers_Aldrich_calculator>(
      measurementsOf(trouser_cases::kAldrichBodyValues), trouser_cases::kAldrichEntityBasePoint);
  // Even without allowances the calculator still sets all 51 points.
  EXPECT_EQ(points.size(), aldrich().pointCount);
  for (const auto& [name, p] : points.points()) EXPECT_TRUE(p.isFinite()) << narrow(name);
}

}  // namespace
