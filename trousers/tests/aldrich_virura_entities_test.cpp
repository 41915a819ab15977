// The entities of the base trousers by Aldrich and by Virura: the
// self-test's entity cases, creation by class name, filing, listing, the
// grip move, the drawing, and measurements that would break a construction.
#include <cmath>
#include <cwchar>
#include <functional>
#include <limits>
#include <map>

#include "AldrichViruraTesting.h"
#include "DrawingUtilities.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridDefaults.h"
#include "tests/support/GridFiling.h"
#include "tests/support/SelfTestCases.h"
#include "zc/db.h"
#include "zc/doc.h"
#include "zc/filer.h"

namespace {

using namespace aldrich_virura_testing;

class AldrichViruraEntityTest : public AldrichViruraTest, public ::testing::WithParamInterface<const Family*> {
 protected:
  const Family& family() const { return *GetParam(); }
};

std::string familyName(const ::testing::TestParamInfo<const Family*>& info) { return info.param->name; }

#define BOTH_FAMILIES(suite) \
  INSTANTIATE_TEST_SUITE_P(Trousers, suite, ::testing::Values(&aldrich(), &virura()), familyName)

// ---------------------------------------------------------------- the self-test's entity cases

// The self-test's entity cases and how many points each grid computes.
struct EntityCaseRow {
  const EntityCaseData* data;
  int pointCount;
};

const EntityCaseRow kEntityCases[] = {{&trouser_cases::t_baseTVirura, 58}, {&trouser_cases::t_baseTAldrich, 51}};

class TrouserEntityCaseTest : public CaseInNewDrawing<AldrichViruraTest, const EntityCaseRow*> {};

// The entity takes exactly the case's values and base point, computes every
// point and is accepted by the drawing, as the case does it.
TEST_P(TrouserEntityCaseTest, TheDrawingTakesTheGridWithExactlyTheCasesValues) {
  const EntityCaseData& data = *GetParam()->data;
  std::unique_ptr<ZcDbEntity> entity = caseEntity(data, measurementsOf(data.fixedValues));

  const DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->gridCalculator()->getMeasurements().size(), static_cast<int>(data.fixedValues.size()));
  for (const FixedValue& v : data.fixedValues) EXPECT_EQ(grid->gridCalculator()->getMeasurement(v.key), v.value);
  EXPECT_EQ(pointsOf(*grid).size(), GetParam()->pointCount);
  for (const auto& [name, p] : pointsOf(*grid).points()) EXPECT_TRUE(p.isFinite()) << narrow(name);

  ASSERT_NO_FATAL_FAILURE(expectDrawingTakes(std::move(entity), data.basePoint));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

INSTANTIATE_TEST_SUITE_P(T_Trousers, TrouserEntityCaseTest, ::testing::Values(&kEntityCases[0], &kEntityCases[1]),
                         [](const auto& param) { return narrow(param.param->data->name); });

// The Virura entity case gives its values under the filed keys: they reach
// the construction, and the grid is the one the calculator case expects.
TEST_F(AldrichViruraTest, ViruraEntityCaseBuildsTheCalculatorCasesGrid) {
  std::unique_ptr<DynamicGridEnt> grid =
      placedGrid(virura(), viruraMeasurements(), trouser_cases::kViruraEntityBasePoint);
  expectRows(pointsOf(*grid), trouser_cases::kViruraCalculatorRows);

  // An edit under a filed key, as the property palette makes it, moves its
  // points at once.
  const double x9 = pointsOf(*grid).getPoint(L"9").x;
  grid->setMeasurementValue(virura_trouser_keys::kDK1, 15.0);
  EXPECT_DOUBLE_EQ(pointsOf(*grid).getPoint(L"9").x, x9 + 10.0);
}

// ---------------------------------------------------------------- creation by class name

TEST_P(AldrichViruraEntityTest, ANewGridByClassNameIsEmptyWithTheDefaults) {
  ZcRxClass* cls = ZcRxClass::cast(zcrxClassDictionary()->at(family().row.className));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->dxfName(), family().row.dxfName);
  EXPECT_TRUE(cls->isDerivedFrom(BaseTrousers::desc()));
  std::unique_ptr<ZcRxObject> created(cls->create());
  DynamicGridEnt* grid = asDynamicGridEnt(created.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->isA(), cls);
  EXPECT_EQ(grid->getTypeName(), family().data.typeName);
  expectDefaultParts(*grid);
  EXPECT_TRUE(grid->getBasePoint().isEqualTo(ZcGePoint3d::kOrigin));
  ASSERT_NE(grid->gridCalculator(), nullptr);
  EXPECT_FALSE(grid->gridCalculator()->hasMeasurements());
}

// ---------------------------------------------------------------- filing

// Every key a value of its own that few digits cannot carry; the last key
// left out.
Measurements filedValues(const FamilyData& data) {
  Measurements table;
  for (std::size_t i = 0; i + 1 < data.filerKeys.size(); ++i)
    table.setValue(data.filerKeys[i], 100.0 + static_cast<double>(i) / 3.0);
  return table;
}

TEST_P(AldrichViruraEntityTest, DwgHoldsBasePartThenTheMeasurementsInFilerOrderAndComesBackExactly) {
  const FamilyData& data = family().data;
  const ZcGePoint3d base(1.0 / 3.0, -2.0 / 7.0, 0.1);
  std::unique_ptr<DynamicGridEnt> written = placedGrid(family(), filedValues(data), base);
  ZcDbMemoryDwgFiler filer;
  ASSERT_EQ(written->dwgOutFields(&filer), Zcad::eOk);

  // After the host entity's own data: the version 1.0, the base point, then
  // directly one double per key; no family version.
  ZcDbMemoryDwgFiler entityOnly;
  static_cast<ZcDbEntity&>(*written).ZcDbEntity::dwgOutFields(&entityOnly);
  ASSERT_EQ(filer.size(), entityOnly.size() + 2 + data.filerKeys.size());
  std::unique_ptr<DynamicGridEnt> blank(family().create());
  expectDwgLayout(filer, *blank, *written, data.filerKeys, FamilyVersion::NotFiled);

  ZcDbMemoryDwgFiler reread;
  ASSERT_EQ(reread.fromBytes(filer.toBytes()), Zcad::eOk);
  std::unique_ptr<DynamicGridEnt> read(family().create());
  ASSERT_EQ(read->dwgInFields(&reread), Zcad::eOk);
  // The key the entity lacked comes back as 0.0.
  EXPECT_TRUE(read->gridCalculator()->getMeasurements().hasValue(data.filerKeys.back()));
  EXPECT_EQ(read->getMeasurement(data.filerKeys.back()), 0.0);
  EXPECT_EQ(read->getBasePoint().x, base.x);
  EXPECT_EQ(read->getBasePoint().y, base.y);
  EXPECT_EQ(read->getBasePoint().z, base.z);
  // The points are computed again after reading.
  expectSameGrid(*read, *written, data.filerKeys);
}

TEST_P(AldrichViruraEntityTest, DxfHoldsOneRealPerKeyAfterTheBasePartAndComesBack) {
  const FamilyData& data = family().data;
  std::unique_ptr<DynamicGridEnt> written = placedGrid(family(), filedValues(data), ZcGePoint3d(5, 6, 7));
  ZcDbMemoryDxfFiler filer;
  ASSERT_EQ(written->dxfOutFields(&filer), Zcad::eOk);
  expectDxfLayout(filer, *written, data.typeName, data.filerKeys);

  filer.rewind();
  std::unique_ptr<DynamicGridEnt> read(family().create());
  ASSERT_EQ(read->dxfInFields(&filer), Zcad::eOk);
  EXPECT_TRUE(read->getBasePoint().isEqualTo(ZcGePoint3d(5, 6, 7)));
  expectSameGrid(*read, *written, data.filerKeys);
}

TEST_P(AldrichViruraEntityTest, DxfMissingTrailingValuesLeavesThoseKeysUnset) {
  const FamilyData& data = family().data;
  std::unique_ptr<DynamicGridEnt> written = placedGrid(family(), filedValues(data), ZcGePoint3d(5, 6, 7));
  ZcDbMemoryDxfFiler full;
  written->dxfOutFields(&full);
  // The same data with the last three values cut off.
  ZcDbMemoryDxfFiler cut;
  for (std::size_t i = 0; i + 3 < full.items().size(); ++i) cut.writeItem(full.items()[i].value);
  cut.rewind();
  std::unique_ptr<DynamicGridEnt> read(family().create());
  ASSERT_EQ(read->dxfInFields(&cut), Zcad::eOk);
  const std::size_t given = data.filerKeys.size() - 3;
  for (std::size_t i = 0; i < data.filerKeys.size(); ++i) {
    const wchar_t* key = data.filerKeys[i];
    EXPECT_EQ(read->gridCalculator()->getMeasurements().hasValue(key), i < given) << narrow(key);
    if (i < given) {
      EXPECT_EQ(read->getMeasurement(key), written->getMeasurement(key));
    }
  }
}

// ---------------------------------------------------------------- listing

TEST_P(AldrichViruraEntityTest, ListingShowsTheLeadingKeysWithTwoDecimalsAndNoBasePoint) {
  const FamilyData& data = family().data;
  Measurements table = filedValues(data);
  table.setValue(data.filerKeys[0], 760.005);
  std::unique_ptr<DynamicGridEnt> grid = placedGrid(family(), table, ZcGePoint3d(1, 2, 3));
  grid->setMeasurements([&] {
    Measurements second = table;
    second.setValue(data.filerKeys[1], 12.344);
    return second;
  }());
  zcCommandLineTake();
  grid->list();
  const std::wstring out = zcCommandLineTake();
  EXPECT_EQ(out.find(L"base"), std::wstring::npos) << narrow(CString(out.c_str()));

  // One line per listed key, in filer order, and nothing after the last.
  std::wstring expected;
  for (const wchar_t* key : data.listedKeys) {
    const double value = grid->getMeasurement(key);
    wchar_t line[64];
    std::swprintf(line, 64, L"\n%ls: %0.2f", key, value);
    expected += line;
  }
  ASSERT_GE(out.size(), expected.size());
  EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
  EXPECT_NE(out.find(std::wstring(L"\n") + data.filerKeys[1] + L": 12.34"), std::wstring::npos);
  for (const wchar_t* key : data.filerKeys.subspan(data.listedKeys.size()))
    EXPECT_EQ(out.find(std::wstring(L"\n") + key + L": "), std::wstring::npos) << narrow(key);
}

TEST_F(AldrichViruraTest, ListedKeysAreTheFirstSixAndTheFirstTwentySeven) {
  EXPECT_EQ(aldrich().data.listedKeys.size(), 6u);
  EXPECT_STREQ(aldrich().data.listedKeys.back(), L"SN");
  EXPECT_EQ(virura().data.listedKeys.size(), 27u);
  EXPECT_STREQ(virura().data.listedKeys.front(), L"ot");
  EXPECT_STREQ(virura().data.listedKeys.back(), L"DK6");
  EXPECT_EQ(aldrich().data.filerKeys.size(), 31u);
  EXPECT_EQ(virura().data.filerKeys.size(), 30u);
  EXPECT_FALSE(aldrich().data.filesFamilyVersion);
  EXPECT_FALSE(virura().data.filesFamilyVersion);
}

// A key the entity does not hold lists as 0.00.
TEST_P(AldrichViruraEntityTest, ListingOfAnEmptyGridShowsZeros) {
  std::unique_ptr<DynamicGridEnt> grid(family().create());
  zcCommandLineTake();
  grid->list();
  const std::wstring out = zcCommandLineTake();
  EXPECT_NE(out.find(std::wstring(L"\n") + family().data.listedKeys.back() + L": 0.00"), std::wstring::npos);
}

// ---------------------------------------------------------------- grip move

TEST_P(AldrichViruraEntityTest, DraggingAnyGripMovesTheBasePointAndEveryPoint) {
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  std::unique_ptr<DynamicGridEnt> grid = placedGrid(family(), family().measurements(), ZcGePoint3d(100, 150, 0));
  const NamedPoints before = pointsOf(*grid);
  ASSERT_EQ(appendToBlock(grid.get()), Zcad::eOk);
  DynamicGridEnt* entity = grid.release();
  const ZcDbObjectId id = entity->objectId();
  ASSERT_EQ(entity->close(), Zcad::eOk);

  ZcDbObject* opened = nullptr;
  ASSERT_EQ(zcdbOpenObject(opened, id, ZcDb::kForWrite), Zcad::eOk);
  DynamicGridEnt* moved = asDynamicGridEnt(opened);
  const std::size_t violations = zcdbAccessViolations();
  const ZcDbIntArray indices{3};
  EXPECT_EQ(moved->moveGripPointsAt(indices, ZcGeVector3d(10, 20, 0)), Zcad::eOk);
  EXPECT_EQ(zcdbAccessViolations(), violations);
  EXPECT_TRUE(moved->getBasePoint().isEqualTo(ZcGePoint3d(110, 170, 0)));
  const NamedPoints after = pointsOf(*moved);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, p] : before.points())
    EXPECT_LT(after.getPoint(name).distanceTo(p + ZcGeVector3d(10, 20, 0)), 1e-9) << narrow(name);
  opened->close();

  // Open for read only, the move is an access violation of the host.
  ASSERT_EQ(zcdbOpenObject(opened, id, ZcDb::kForRead), Zcad::eOk);
  asDynamicGridEnt(opened)->moveGripPointsAt(indices, ZcGeVector3d(1, 1, 0));
  EXPECT_GT(zcdbAccessViolations(), violations);
  opened->close();
}

// ---------------------------------------------------------------- drawing

struct PartCount {
  int lines = 0;
  int splines = 0;
  int others = 0;
  bool operator==(const PartCount&) const = default;
};

// Primitives by the colour index of their part.
std::map<int, PartCount> partsOf(const ZcGiRecordingWorldDraw& draw) {
  std::map<int, PartCount> parts;
  for (const ZcGiPrimitive& p : draw.primitives()) {
    PartCount& part = parts[p.traits.trueColor.colorIndex()];
    if (p.kind == ZcGiPrimitive::kPolyline)
      ++part.lines;
    else if (p.kind == ZcGiPrimitive::kSpline)
      ++part.splines;
    else
      ++part.others;
  }
  return parts;
}

constexpr int kConstruction = 0;
constexpr int kFront = 41;
constexpr int kBack = 142;

TEST_F(AldrichViruraTest, AldrichDrawsItsLinesAndCurvesInTheirParts) {
  std::unique_ptr<DynamicGridEnt> grid = placedGrid(aldrich(), aldrichCaseMeasurements(), ZcGePoint3d(100, 150, 0));
  ZcGiRecordingWorldDraw draw;
  zcCommandLineTake();
  EXPECT_TRUE(grid->worldDraw(&draw));
  EXPECT_EQ(draw.rejectedCount(), 0u);
  const auto parts = partsOf(draw);
  EXPECT_EQ(parts.at(kConstruction), (PartCount{14, 0, 0}));
  EXPECT_EQ(parts.at(kFront), (PartCount{5, 3, 0}));
  EXPECT_EQ(parts.at(kBack), (PartCount{7, 4, 0}));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// A raise of 21 beyond the back waist's length: no back waist, no back
// darts, no construction lines to 22 and no upper back side seam; the rest
// is drawn, nothing is printed.
TEST_F(AldrichViruraTest, AldrichWithoutBackWaistDrawsTheRest) {
  const FixedValue tooHigh[] = {{aldrich_keys::kDt10, 500}};
  Measurements table = aldrichCaseMeasurements();
  for (const FixedValue& v : tooHigh) table.setValue(v.key, v.value);
  std::unique_ptr<DynamicGridEnt> grid = placedGrid(aldrich(), table, ZcGePoint3d(100, 150, 0));
  ZcGiRecordingWorldDraw draw;
  zcCommandLineTake();
  EXPECT_TRUE(grid->worldDraw(&draw));
  EXPECT_EQ(draw.rejectedCount(), 0u);
  const auto parts = partsOf(draw);
  EXPECT_EQ(parts.at(kConstruction), (PartCount{11, 0, 0}));
  EXPECT_EQ(parts.at(kFront), (PartCount{5, 3, 0}));
  EXPECT_EQ(parts.at(kBack), (PartCount{0, 3, 0}));
  EXPECT_EQ(zcCommandLineTake(), L"");

  // Its point labels leave out the six points that hang on 22.
  BaseTrousers_Aldrich_sketch sketch(&draw);
  sketch.setCalculator(new BaseTrousers_Aldrich_calculator());
  sketch.setMeasurements(table);
  draw.clear();
  sketch.drawPoints();
  EXPECT_EQ(partsOf(draw).begin()->second.others, 45 - 6);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

TEST_F(AldrichViruraTest, ViruraDrawsItsLinesAndCurvesInTheirParts) {
  std::unique_ptr<DynamicGridEnt> grid = placedGrid(virura(), viruraMeasurements(), ZcGePoint3d(100, 150, 0));
  ZcGiRecordingWorldDraw draw;
  zcCommandLineTake();
  EXPECT_TRUE(grid->worldDraw(&draw));
  EXPECT_EQ(draw.rejectedCount(), 0u);
  const auto parts = partsOf(draw);
  EXPECT_EQ(parts.at(kConstruction), (PartCount{33, 0, 0}));
  EXPECT_EQ(parts.at(kFront), (PartCount{7, 3, 0}));
  EXPECT_EQ(parts.at(kBack), (PartCount{5, 3, 0}));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// The three construction lines carried on to another line, and the back
// crotch curve through the middle of 8 and X, where the method puts them.
TEST_F(AldrichViruraTest, ViruraConstructionLineEndsAndBackCrotch) {
  std::unique_ptr<DynamicGridEnt> grid = placedGrid(virura(), viruraMeasurements(), ZcGePoint3d(100, 150, 0));
  ZcGiRecordingWorldDraw draw;
  grid->worldDraw(&draw);
  const NamedPoints& p = pointsOf(*grid);
  const struct {
    const wchar_t* from;
    ZcGePoint3d to;
  } ends[] = {{L"36", {341.5659, -115, 0}}, {L"22'", {183.75, -35, 0}}, {L"20'", {350.0152, -95.1828, 0}}};
  for (const auto& end : ends) {
    bool found = false;
    for (const ZcGiPrimitive& prim : draw.primitives())
      if (prim.kind == ZcGiPrimitive::kPolyline && prim.points[0].isEqualTo(p.getPoint(end.from)) &&
          prim.points[1].distanceTo(end.to) < 0.005)
        found = true;
    EXPECT_TRUE(found) << narrow(end.from);
  }
  // X = (340, -106.0938): the fourth fit point lies half-way from 8 to X.
  int backSplines = 0;
  for (const ZcGiPrimitive& prim : draw.primitives()) {
    if (prim.kind != ZcGiPrimitive::kSpline || prim.fitPoints.length() != 6 ||
        !prim.fitPoints[0].isEqualTo(p.getPoint(L"37")))
      continue;
    ++backSplines;
    EXPECT_LT(prim.fitPoints[3].distanceTo(ZcGePoint3d(340, -70.5469, 0)), 0.005);
    EXPECT_TRUE(prim.endTangent.isEqualTo(ZcGeVector3d::kXAxis));
  }
  EXPECT_EQ(backSplines, 1);
}

TEST_P(AldrichViruraEntityTest, PointLabelsAreDrawnOnlyOnRequest) {
  ZcGiRecordingWorldDraw draw;
  std::unique_ptr<DynamicGridEnt> grid = placedGrid(family(), family().measurements());
  grid->worldDraw(&draw);
  for (const ZcGiPrimitive& prim : draw.primitives()) EXPECT_NE(prim.kind, ZcGiPrimitive::kText);
}

TEST_F(AldrichViruraTest, EveryListedLabelIsDrawn) {
  const struct {
    const Family* family;
    std::function<DynamicGrid_sketch*(ZcGiWorldDraw*)> sketch;
    int labels;
  } rows[] = {
      {&aldrich(), [](ZcGiWorldDraw* d) { return new BaseTrousers_Aldrich_sketch(d); }, 45},
      {&virura(), [](ZcGiWorldDraw* d) { return new BaseTrousers_Virura_sketch(d); }, 51},
  };
  for (const auto& row : rows) {
    ZcGiRecordingWorldDraw draw;
    std::unique_ptr<DynamicGrid_sketch> sketch(row.sketch(&draw));
    sketch->setCalculator(row.family->newCalculator());
    sketch->setMeasurements(row.family->measurements());
    sketch->drawPoints();
    ASSERT_EQ(static_cast<int>(draw.primitives().size()), row.labels) << row.family->name;
    for (const ZcGiPrimitive& prim : draw.primitives()) EXPECT_EQ(prim.kind, ZcGiPrimitive::kText);
  }
  EXPECT_EQ(zcCommandLineTake(), L"");
}

// ---------------------------------------------------------------- measurements that break a construction

enum class Range { Drawable, Overflowing };

// Places and draws the grid and asks for its grips: nothing may throw, be
// refused by the recording or be printed. Measurements in a drawable range
// must also leave every computed point finite: the drawing's own guards
// would hide a point that is not.
void expectQuietDraw(const Family& f, const Measurements& table, const std::string& what, Range range,
                     const ZcGePoint3d& base = ZcGePoint3d(100, 150, 0)) {
  std::unique_ptr<DynamicGridEnt> grid(f.create());
  zcCommandLineTake();
  try {
    grid->setMeasurements(table);
    grid->setBasePoint(base);
    ZcGiRecordingWorldDraw draw;
    EXPECT_TRUE(grid->worldDraw(&draw)) << what;
    EXPECT_EQ(draw.rejectedCount(), 0u) << what;
    ZcGePoint3dArray grips;
    ZcDbIntArray modes, ids;
    grid->getGripPoints(grips, modes, ids);
    for (const ZcGePoint3d& p : grips) EXPECT_TRUE(p.isFinite()) << what;
    if (range == Range::Drawable) {
      for (const auto& [name, p] : pointsOf(*grid).points()) EXPECT_TRUE(p.isFinite()) << what << ": " << narrow(name);
    }
  } catch (...) {
    ADD_FAILURE() << what << ": thrown";
  }
  EXPECT_EQ(zcCommandLineTake(), L"") << what;
}

constexpr double kHuge = 1e300;

Range rangeOf(double value) { return overflows(value) ? Range::Overflowing : Range::Drawable; }

// Every key at once, then each key in turn broken in the sound set.
TEST_P(AldrichViruraEntityTest, DegenerateMeasurementsDrawQuietly) {
  for (const DegenerateTable& t : degenerateTables(family().data.filerKeys, family().measurements(),
                                                   {0.0, -100.0, 1e-300, 1e6, kHuge, -kHuge},
                                                   {0.0, -500.0, 5000.0, kHuge, -kHuge}))
    expectQuietDraw(family(), t.table, t.what, rangeOf(t.value));
  expectQuietDraw(family(), family().measurements(), "far base point", Range::Overflowing,
                  ZcGePoint3d(kHuge, -kHuge, 0));
}

BOTH_FAMILIES(AldrichViruraEntityTest);

}  // namespace
