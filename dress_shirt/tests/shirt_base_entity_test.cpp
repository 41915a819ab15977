// The base shirt as the host sees it: registration, filing, listing, what
// each part draws in which colour, and that no measurements make a host
// operation fail, throw or meet a coordinate that is not finite.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ShirtTesting.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridDefaults.h"
#include "tests/support/GridFiling.h"
#include "tests/support/SelfTestCases.h"
#include "zc/filer.h"

namespace {

using namespace shirt_testing;

const ZcGePoint3d kFiledBase(1.0 / 3.0, -2e7, 5);

// Every filed key a value of its own: its position plus a third.
Measurements positionalMeasurements() {
  Measurements table;
  for (std::size_t i = 0; i < std::size(sk::kFilerOrder); ++i) table.setValue(sk::kFilerOrder[i], i + 1 + 1.0 / 3.0);
  return table;
}

TEST_F(ShirtTest, RegisteredUnderBlouseAsANewGridWithItsDefaults) {
  ZcRxClass* shirtClass = ZcRxClass::cast(zcrxClassDictionary()->at(L"ShirtBase"));
  ASSERT_NE(shirtClass, nullptr);
  EXPECT_STREQ(shirtClass->dxfName(), L"SHIRTBASE");
  EXPECT_TRUE(shirtClass->isDerivedFrom(Blouse::desc()));
  std::unique_ptr<DynamicGridEnt> grid(DynamicGridEnt::cast(shirtClass->create()));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getTypeName(), CString(L"ShirtBase"));
  EXPECT_FALSE(grid->gridCalculator()->hasMeasurements());
  expectDefaultParts(*grid);
  CLSID classId{};
  EXPECT_EQ(grid->getClassID(&classId), Zcad::eNotImplementedYet);
}

TEST_F(ShirtTest, SelfTestEntityCaseIsTakenByTheDrawing) {
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  const EntityCaseData& data = shirt_cases::t_shirt_base;
  expectDrawingTakes(caseEntity(data, shirtMeasurements()), data.basePoint);
}

// ---------------------------------------------------------------- filing

TEST_F(ShirtTest, DwgRoundTripRestoresEveryKeyByItsPosition) {
  auto written = placedShirt(positionalMeasurements(), kFiledBase);
  ZcDbMemoryDwgFiler filer;
  ASSERT_EQ(written->dwgOutFields(&filer), Zcad::eOk);
  auto blank = placedShirt(Measurements());
  expectDwgLayout(filer, *blank, *written, sk::kFilerOrder, FamilyVersion::NotFiled);

  ZcDbMemoryDwgFiler reread;
  ASSERT_EQ(reread.fromBytes(filer.toBytes()), Zcad::eOk);
  std::unique_ptr<DynamicGridEnt> read(families().front().create());
  ASSERT_EQ(read->dwgInFields(&reread), Zcad::eOk);
  EXPECT_TRUE(reread.atEnd());
  expectSameGrid(*read, *written, sk::kFilerOrder);
}

TEST_F(ShirtTest, DxfRoundTripRestoresEveryKeyByItsPosition) {
  auto written = placedShirt(shirtMeasurements(), kFiledBase);
  written->setMeasurements(positionalMeasurements());
  written->setBasePoint(kFiledBase);
  ZcDbMemoryDxfFiler filer;
  ASSERT_EQ(written->dxfOutFields(&filer), Zcad::eOk);
  expectDxfLayout(filer, *written, L"ShirtBase", sk::kFilerOrder);

  filer.rewind();
  std::unique_ptr<DynamicGridEnt> read(families().front().create());
  ASSERT_EQ(read->dxfInFields(&filer), Zcad::eOk);
  EXPECT_EQ(read->getMeasurement(L"ZWo"), 1 + 1.0 / 3.0);
  EXPECT_EQ(read->getMeasurement(L"Mz"), 23 + 1.0 / 3.0);
  EXPECT_EQ(read->getMeasurement(L"_dt45"), 68 + 1.0 / 3.0);
  expectSameGrid(*read, *written, sk::kFilerOrder);
}

// A record that ends after the listed keys: the keys it lacks start from the
// family's defaults-file values where the file has them (here, without the
// module's folder, it has none) and otherwise keep what the grid held.
TEST_F(ShirtTest, ShortDxfRecordLeavesTheKeysItLacksAsReadingStarted) {
  auto written = placedShirt(positionalMeasurements(), kFiledBase);
  ZcDbMemoryDxfFiler full;
  written->dxfOutFields(&full);
  ZcDbMemoryDxfFiler shortened;
  const std::size_t dropped = std::size(sk::kFilerOrder) - sk::kListed.size();
  for (std::size_t i = 0; i + dropped < full.items().size(); ++i) shortened.writeItem(full.items()[i].value);
  const Measurements held = shirtMeasurements();
  auto read = placedShirt(held);
  ASSERT_EQ(read->dxfInFields(&shortened), Zcad::eOk);
  const Measurements defaults = familyMeasurements(kShirtBaseFamily);
  for (std::size_t i = 0; i < std::size(sk::kFilerOrder); ++i) {
    const wchar_t* key = sk::kFilerOrder[i];
    const double started = defaults.getValue(key) != 0.0 ? defaults.getValue(key) : held.getValue(key);
    EXPECT_EQ(read->getMeasurement(key), i < sk::kListed.size() ? i + 1 + 1.0 / 3.0 : started) << narrow(key);
  }
}

// ---------------------------------------------------------------- listing

TEST_F(ShirtTest, ListsTheBodyMeasurementsButNeverTheConstants) {
  auto grid = placedShirt(shirtMeasurements({{sk::kDB, 750}, {sk::kDR, 600}}));
  zcCommandLineTake();
  grid->list();
  const std::wstring listing = zcCommandLineTake();
  std::wstring lines;
  for (const wchar_t* key : sk::kListed) {
    wchar_t line[64];
    std::swprintf(line, 64, L"\n%ls: %0.2f", key, grid->getMeasurement(key));
    lines += line;
  }
  ASSERT_GE(listing.size(), lines.size());
  EXPECT_EQ(listing.substr(listing.size() - lines.size()), lines);
  EXPECT_NE(lines.find(L"\nZWo: 1600.00\nopx: 960.00\not: 760.00\nobt: 980.00\nDB: 750.00\nDR: 600.00\n"),
            std::wstring::npos);
  EXPECT_EQ(listing.find(L"_dt"), std::wstring::npos);
  EXPECT_EQ(listing.find(L"base"), std::wstring::npos);

  auto empty = placedShirt(Measurements());
  zcCommandLineTake();
  empty->list();
  const std::wstring zeros = zcCommandLineTake();
  EXPECT_NE(zeros.find(L"\nZWo: 0.00\n"), std::wstring::npos);
  EXPECT_NE(zeros.find(L"\nMz: 0.00"), std::wstring::npos);
}

// ---------------------------------------------------------------- drawing

struct Counts {
  int polylines = 0;
  int arcs = 0;
  int splines = 0;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.polylines << " lines, " << c.arcs << " arcs, " << c.splines << " splines";
}

// The primitives of one colour, and the colours in the order they first
// appear.
Counts countColour(const ZcGiRecordingWorldDraw& draw, std::uint16_t colour) {
  Counts counts;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    if (p.traits.colorIndex != colour) continue;
    if (p.kind == ZcGiPrimitive::kPolyline) ++counts.polylines;
    if (p.kind == ZcGiPrimitive::kCircularArc) ++counts.arcs;
    if (p.kind == ZcGiPrimitive::kSpline) ++counts.splines;
  }
  return counts;
}

std::vector<std::uint16_t> colourOrder(const ZcGiRecordingWorldDraw& draw) {
  std::vector<std::uint16_t> order;
  for (const ZcGiPrimitive& p : draw.primitives())
    if (order.empty() || order.back() != p.traits.colorIndex) order.push_back(p.traits.colorIndex);
  return order;
}

constexpr std::uint16_t kConstruction = DynamicGridEnt::kConstructionColorIndex;
constexpr std::uint16_t kFront = DynamicGridEnt::kFrontColorIndex;
constexpr std::uint16_t kBack = DynamicGridEnt::kBackColorIndex;
constexpr std::uint16_t kSleeve = ShirtBase_sketch::kSleeveColorIndex;
constexpr std::uint16_t kCollar = ShirtBase_sketch::kCollarColorIndex;
constexpr std::uint16_t kWristband = ShirtBase_sketch::kWristbandColorIndex;

struct SwitchCase {
  const char* what;
  int construction, front, back;
  std::vector<std::uint16_t> order;
};

// Each part in its colour and in its order; sleeve, collar and wristband
// whatever the switches say. The back: sixteen lines, the lower armhole arc,
// the armhole on both sides of the dart, the neckline and the turned part
// (three lines and an arc).
TEST_F(ShirtTest, EachPartDrawsInItsColourAndTheFurtherPartsAlways) {
  const Counts construction{46, 0, 0}, front{17, 3, 1}, back{19, 4, 1}, sleeve{6, 5, 0}, collar{7, 3, 0},
      wristband{4, 0, 0};
  const SwitchCase cases[] = {
      {"all parts", 1, 1, 1, {kConstruction, kFront, kBack, kSleeve, kCollar, kWristband}},
      {"no part", 0, 0, 0, {kSleeve, kCollar, kWristband}},
      {"only the back", 0, 0, 1, {kBack, kSleeve, kCollar, kWristband}},
  };
  for (const SwitchCase& c : cases) {
    auto grid = placedShirt(shirtMeasurements());
    grid->setVisConstruction(c.construction);
    grid->setVisFront(c.front);
    grid->setVisBack(c.back);
    const auto draw = drawn(*grid);
    EXPECT_EQ(colourOrder(*draw), c.order) << c.what;
    EXPECT_EQ(countColour(*draw, kConstruction), c.construction ? construction : Counts{}) << c.what;
    EXPECT_EQ(countColour(*draw, kFront), c.front ? front : Counts{}) << c.what;
    EXPECT_EQ(countColour(*draw, kBack), c.back ? back : Counts{}) << c.what;
    EXPECT_EQ(countColour(*draw, kSleeve), sleeve) << c.what;
    EXPECT_EQ(countColour(*draw, kCollar), collar) << c.what;
    EXPECT_EQ(countColour(*draw, kWristband), wristband) << c.what;
    EXPECT_EQ(zcCommandLineTake(), L"") << c.what;
  }
}

// The circle through a recorded arc's three points.
ZcGeCircArc3d circleOf(const ZcGiPrimitive& arc) { return ZcGeCircArc3d(arc.points[0], arc.points[1], arc.points[2]); }

// The unit tangent of a recorded arc where it leaves its start.
ZcGeVector3d leaving(const ZcGiPrimitive& arc) {
  const ZcGeVector3d radial = arc.points[0] - circleOf(arc).center();
  ZcGeVector3d t(-radial.y, radial.x, 0.0);
  if (t.dotProduct(arc.points[1] - arc.points[0]) < 0) t = -t;
  return t.normal();
}

const ZcGiPrimitive* arcFrom(const ZcGiRecordingWorldDraw& draw, const ZcGePoint3d& start, std::uint16_t colour) {
  for (const ZcGiPrimitive& p : draw.primitives())
    if (p.kind == ZcGiPrimitive::kCircularArc && p.traits.colorIndex == colour && p.points[0].isEqualTo(start))
      return &p;
  return nullptr;
}

bool hasLine(const ZcGiRecordingWorldDraw& draw, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  for (const ZcGiPrimitive& p : draw.primitives())
    if (p.kind == ZcGiPrimitive::kPolyline && p.points.length() == 2 && p.points[0].isEqualTo(a) &&
        p.points[1].isEqualTo(b))
      return true;
  return false;
}

// The neckline leaves S8 at 10 degrees and turns into its second arc at S7
// without a kink; the lower armholes leave P4 and P3 horizontally, outwards.
TEST_F(ShirtTest, CurvesLeaveTheirPointsAsTheCutNeedsThem) {
  auto grid = placedShirt(shirtMeasurements());
  const auto draw = drawn(*grid);
  const NamedPoints& p = pointsOf(*grid);
  const ZcGiPrimitive* lowerNeck = arcFrom(*draw, p.getPoint(L"S8"), kFront);
  const ZcGiPrimitive* upperNeck = arcFrom(*draw, p.getPoint(L"S7"), kFront);
  const ZcGiPrimitive* frontUnderarm = arcFrom(*draw, p.getPoint(L"P4"), kFront);
  const ZcGiPrimitive* backUnderarm = arcFrom(*draw, p.getPoint(L"P3"), kBack);
  ASSERT_TRUE(lowerNeck && upperNeck && frontUnderarm && backUnderarm);
  EXPECT_TRUE(leaving(*lowerNeck).isEqualTo(ZcGeVector3d(std::cos(M_PI / 18), std::sin(M_PI / 18), 0)));
  EXPECT_TRUE(lowerNeck->points[2].isEqualTo(p.getPoint(L"S7")));
  EXPECT_TRUE(upperNeck->points[2].isEqualTo(p.getPoint(L"S6p")));
  // Common tangent at S7: the two centres and S7 on one line.
  EXPECT_NEAR(distanceToLine(p.getPoint(L"S7"), circleOf(*lowerNeck).center(), circleOf(*upperNeck).center()), 0.0,
              1e-6);
  EXPECT_TRUE(leaving(*frontUnderarm).isEqualTo(-ZcGeVector3d::kXAxis));
  EXPECT_TRUE(leaving(*backUnderarm).isEqualTo(ZcGeVector3d::kXAxis));
}

// The turned part: the leg Cp-Ca' lies on Cp-Cb with the length of Cp-Ca,
// and its armhole arc ends at R2pp. The sleeve's back underarm runs through
// a quarter and the half of P16-R12p.
TEST_F(ShirtTest, TurnedBackAndSleeveUnderarmLieWhereTheyBelong) {
  auto grid = placedShirt(shirtMeasurements());
  const auto draw = drawn(*grid);
  const NamedPoints& p = pointsOf(*grid);
  const ZcGePoint3d Cp = p.getPoint(L"Cp"), Ca = p.getPoint(L"Ca"), Cb = p.getPoint(L"Cb");
  const ZcGePoint3d turnedCa = Cp + (Cb - Cp).normal() * Cp.distanceTo(Ca);
  EXPECT_TRUE(hasLine(*draw, Cp, turnedCa));
  const ZcGiPrimitive* turnedArc = arcFrom(*draw, turnedCa, kBack);
  ASSERT_NE(turnedArc, nullptr);
  EXPECT_TRUE(turnedArc->points[2].isEqualTo(p.getPoint(L"R2pp")));

  const ZcGePoint3d P16 = p.getPoint(L"P16"), R12p = p.getPoint(L"R12p");
  const ZcGePoint3d Q1 = P16 + (R12p - P16) * 0.25, Q2 = P16 + (R12p - P16) * 0.5;
  EXPECT_TRUE(hasLine(*draw, Q1, Q2));
  const ZcGiPrimitive* toQ1 = arcFrom(*draw, p.getPoint(L"P17"), kSleeve);
  ASSERT_NE(toQ1, nullptr);
  const ZcGiPrimitive* fromQ2 = arcFrom(*draw, Q2, kSleeve);
  ASSERT_NE(fromQ2, nullptr);
  EXPECT_TRUE(fromQ2->points[2].isEqualTo(p.getPoint(L"R12")));
  EXPECT_TRUE(leaving(*fromQ2).isEqualTo((R12p - P16).normal()));
}

// A new grid has no measurements: nothing of construction, front and back;
// the further parts fail at their first point on every redraw and say so.
TEST_F(ShirtTest, GridWithoutMeasurementsReportsEachFurtherPartOnEveryRedraw) {
  std::unique_ptr<DynamicGridEnt> grid(families().front().create());
  for (int redraw = 0; redraw < 2; ++redraw) {
    ZcGiRecordingWorldDraw draw;
    EXPECT_TRUE(grid->worldDraw(&draw));
    EXPECT_TRUE(draw.primitives().empty());
    EXPECT_EQ(zcCommandLineTake(), L"R12\nFailed to draw Sleeve ShirtBase\n"
                                   L"K\nFailed to draw collar ShirtBase\n"
                                   L"M3\nFailed to draw wristband ShirtBase\n");
  }
}

// Graphics saved for proxies are the placeholder alone: no sleeve, collar
// or wristband after it, and no failure line of theirs.
TEST_F(ShirtTest, ProxyGraphicsAreThePlaceholderAlone) {
  auto grid = placedShirt(shirtMeasurements());
  ZcGiRecordingWorldDraw draw(kZcGiSaveWorldDrawForProxy);
  EXPECT_FALSE(grid->worldDraw(&draw));
  EXPECT_FALSE(draw.primitives().empty());
  for (const std::uint16_t colour : {kSleeve, kCollar, kWristband})
    EXPECT_EQ(countColour(draw, colour), Counts{}) << colour;
  EXPECT_EQ(zcCommandLineTake().find(L"ShirtBase"), std::wstring::npos);
}

// A computation that fails (an open dart that misses the armhole) reaches
// no host operation: the grid draws what has its points and reports the
// rest; filing and moving go on.
TEST_F(ShirtTest, FailedComputationNeverReachesTheHost) {
  const Measurements broken = shirtMeasurements({{sk::kDt43, 2000.0}});
  std::unique_ptr<DynamicGridEnt> grid(families().front().create());
  grid->setMeasurements(broken);
  EXPECT_NO_THROW(grid->setBasePoint(CalculatorCase::kBasePoint));
  EXPECT_NO_THROW(grid->setMeasurementValue(L"ZWo", 1610));
  zcCommandLineTake();
  ZcGiRecordingWorldDraw draw;
  bool result = false;
  EXPECT_NO_THROW(result = grid->worldDraw(&draw));
  EXPECT_TRUE(result);
  EXPECT_EQ(zcCommandLineTake(), L"Cb\nR12\nFailed to draw Sleeve ShirtBase\nK\nFailed to draw collar ShirtBase\n"
                                 L"M3\nFailed to draw wristband ShirtBase\n");
  ZcDbMemoryDwgFiler dwg;
  EXPECT_EQ(grid->dwgOutFields(&dwg), Zcad::eOk);
  dwg.rewind();
  EXPECT_NO_THROW(EXPECT_EQ(grid->dwgInFields(&dwg), Zcad::eOk));
  ZcDbMemoryDxfFiler dxf;
  EXPECT_EQ(grid->dxfOutFields(&dxf), Zcad::eOk);
  dxf.rewind();
  EXPECT_NO_THROW(EXPECT_EQ(grid->dxfInFields(&dxf), Zcad::eOk));
  EXPECT_NO_THROW(grid->transformBy(ZcGeMatrix3d::translation(ZcGeVector3d(5, 5, 0))));
  ZcGePoint3dArray grips;
  ZcDbIntArray modes, ids;
  EXPECT_EQ(grid->getGripPoints(grips, modes, ids), Zcad::eOk);
  EXPECT_EQ(grips.length(), 42);
  zcCommandLineTake();
}

// ---------------------------------------------------------------- degenerate measurements

TEST_F(ShirtTest, NoMeasurementsMakeAHostOperationFailOrMeetAnUnfiniteCoordinate) {
  const std::vector<DegenerateTable> variants =
      degenerateTables(sk::kFilerOrder, shirtMeasurements(),
                       {0.0, -100.0, 1e6, std::numeric_limits<double>::denorm_min(), 1e300, -1e300},
                       {0.0, -500.0, 1e7, 1.0, 1.5});
  for (const DegenerateTable& v : variants) {
    std::unique_ptr<DynamicGridEnt> grid(families().front().create());
    expectSoundGridUnder(*grid, v);
    ZcDbMemoryDxfFiler dxf;
    EXPECT_EQ(grid->dxfOutFields(&dxf), Zcad::eOk) << v.what;
    zcCommandLineTake();
  }
}

}  // namespace
