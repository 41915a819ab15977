// The kimono and princess-line grids as entities: their class rows,
// filing in both formats, listing, what each part and sleeve draws and in
// which colour, and that no measurements, however bad, make a host
// operation fail or reach the drawing unfinished.
#include <cmath>
#include <limits>
#include <string>

#include "KimonoPrincesseTesting.h"
#include "tests/support/DegenerateMeasurements.h"
#include "tests/support/GridDefaults.h"
#include "tests/support/GridFiling.h"
#include "zc/filer.h"
#include "zc/gi.h"

namespace {

using namespace kimono_princesse_testing;
namespace kk = kimono_keys;
namespace pk = princesse_keys;

// Runs each parameterised test once per family from families(). The instantiation at the end of
// the file names each run after its family.
class KimonoPrincesseEntityTest : public KimonoPrincesseTest, public ::testing::WithParamInterface<Family> {};

// Names a run after the family, e.g. "Kimono" or "Princesse", so a failure shows which grid broke.
const auto familyName = [](const auto& test) { return std::string(test.param.name); };

// A third cannot be written exactly in decimal, and -2e7 is far from the origin, so any rounding
// in filing the base point shows in the exact comparisons.
const ZcGePoint3d kFiledBase(1.0 / 3.0, -2e7, 5);

// The shipped values with a third added to each (awkward for a text form),
// the last filed key left out: it is written as 0.0 and must come back so.
Measurements awkwardMeasurements(const Family& f) {
  // Each filed key but the last is set to its shipped value plus a third. With the kimono's 19
  // keys, keys 1 to 18 are set and key 19 stays absent.
  const Measurements sound = f.measurements();
  Measurements table;
  for (std::size_t i = 0; i + 1 < f.data.filerKeys.size(); ++i)
    table.setValue(f.data.filerKeys[i], sound.getValue(f.data.filerKeys[i]) + 1.0 / 3.0);
  return table;
}

// ---------------------------------------------------------------- class rows

struct ClassRow {
  // The name the class is looked up by in the class dictionary, and the family's name in
  // families().
  const char* family;
  const wchar_t* dxfName;
  const wchar_t* progId;
  const wchar_t* section;
  // How many keys the family files; the rows expect 19 for the kimono and 9 for the princess line.
  std::size_t filed;
};

TEST_F(KimonoPrincesseTest, ByClassNameEachIsAnEmptyBlouseGridWithItsNames) {
  const ClassRow rows[] = {{"Kimono", L"KIMONO", L"Kimono.Entity", L"Kimono", 19},
                           {"Princesse", L"PRINCESSE", L"Princesse.Entity", L"Blouse-Princesse", 9}};
  for (const ClassRow& r : rows) {
    const Family& f = family(r.family);
    // The class is fetched by the family's own name, so a class registered under any other name
    // fails the ASSERT.
    ZcRxClass* cls = ZcRxClass::cast(zcrxClassDictionary()->at(CString(r.family)));
    ASSERT_NE(cls, nullptr) << r.family;
    EXPECT_STREQ(cls->dxfName(), r.dxfName);
    EXPECT_TRUE(cls->isDerivedFrom(Blouse::desc())) << r.family;
    EXPECT_STREQ(f.row.parentName, L"Blouse");
    EXPECT_STREQ(f.row.progId, r.progId);
    EXPECT_STREQ(f.data.typeName, CString(r.family).GetString());
    EXPECT_STREQ(f.data.section, r.section);
    EXPECT_EQ(f.data.filerKeys.size(), r.filed);
    // No built-in keys and no filed family version; the DWG round trip below relies on the latter
    // by passing FamilyVersion::NotFiled.
    EXPECT_TRUE(f.data.builtins.empty()) << r.family;
    EXPECT_FALSE(f.data.filesFamilyVersion) << r.family;

    // The object is made by the class itself and never added to a database, so the unique_ptr owns
    // and deletes it.
    std::unique_ptr<ZcRxObject> object(cls->create());
    DynamicGridEnt* grid = asDynamicGridEnt(object.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getTypeName(), CString(r.family));
    ASSERT_NE(grid->gridCalculator(), nullptr);
    // A grid made from its class holds no measurements until they are set, and its parts are at
    // their defaults.
    EXPECT_FALSE(grid->gridCalculator()->hasMeasurements());
    expectDefaultParts(*grid);
  }
}

// ---------------------------------------------------------------- DWG

TEST_P(KimonoPrincesseEntityTest, DwgRoundTripIsExactAndFilesNoFamilyVersion) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f), kFiledBase);
  auto read = dwgRoundTrip(f, *written, FamilyVersion::NotFiled);
  // The key that awkwardMeasurements leaves out was never set, yet it must come back as exactly
  // 0.0.
  EXPECT_EQ(read->getMeasurement(f.data.filerKeys.back()), 0.0);
  expectSameGrid(*read, *written, f.data.filerKeys);
}

TEST_P(KimonoPrincesseEntityTest, DwgOutReportsAFailureWhileTheMeasurementsAreWritten) {
  const Family& f = GetParam();
  auto grid = placedGrid(f, f.measurements(), kFiledBase);
  // The helper is given the number of filed keys, so it knows how many measurement writes the
  // record holds.
  expectDwgOutReportsAFailedMeasurementWrite(*grid, f.data.filerKeys.size());
}

// A newer base part and a record cut short are refused whole: the grid
// keeps its measurements and base point.
TEST_P(KimonoPrincesseEntityTest, DwgInRefusesANewerOrShortRecordAndKeepsTheGrid) {
  const Family& f = GetParam();
  const Measurements sound = f.measurements();
  auto grid = placedGrid(f, sound, kFiledBase);

  ZcDbMemoryDwgFiler newer;
  // Version 1.5 is newer than the 1.0 written for the short record below; the grid refuses it with
  // eMakeMeProxy.
  writeDwgRecord(newer, *grid, 1.5, f.data.filerKeys.size());
  EXPECT_EQ(grid->dwgInFields(&newer), Zcad::eMakeMeProxy);

  ZcDbMemoryDwgFiler cut;
  // One key fewer than the family files; any status but eOk passes.
  writeDwgRecord(cut, *grid, 1.0, f.data.filerKeys.size() - 1);
  EXPECT_NE(grid->dwgInFields(&cut), Zcad::eOk);

  // Exact equality: neither refused record may have changed a single value, not even partly.
  for (const wchar_t* key : f.data.filerKeys) EXPECT_EQ(grid->getMeasurement(key), sound.getValue(key));
  EXPECT_TRUE(grid->getBasePoint().isEqualTo(kFiledBase));
}

// ---------------------------------------------------------------- DXF

TEST_P(KimonoPrincesseEntityTest, DxfRoundTripHasTheTypeNameAndOneRealPerKey) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f), kFiledBase);
  auto read = dxfRoundTrip(f, *written);
  EXPECT_EQ(read->getMeasurement(f.data.filerKeys.back()), 0.0);
  expectSameGrid(*read, *written, f.data.filerKeys);
}

// A record with only the listed keys leaves the allowances at the values
// the grid held before reading (not the defaults); an item of another
// group ends the family's data and is left to be read; another family's
// record is refused.
TEST_P(KimonoPrincesseEntityTest, ShortDxfKeepsTheGridsOwnValuesForTheKeysItLacks) {
  const Family& f = GetParam();
  auto written = placedGrid(f, awkwardMeasurements(f), kFiledBase);
  ZcDbMemoryDxfFiler full;
  written->dxfOutFields(&full);
  // The keys past the listed ones; e.g. 19 filed keys with 12 listed would drop the last 7 items
  // of the record.
  const std::size_t dropped = f.data.filerKeys.size() - f.listedCount;
  ZcDbMemoryDxfFiler shortened;
  // Copies every item but the last `dropped`, so the unlisted keys are the ones missing at the
  // record's end.
  for (std::size_t i = 0; i + dropped < full.items().size(); ++i) shortened.writeItem(full.items()[i].value);
  resbuf foreign{};
  // Group 1 belongs to no key: reading must stop at this item and leave it unread.
  foreign.restype = 1;
  foreign.resval.rstring = CString(L"not a measurement");
  shortened.writeItem(foreign);

  Measurements held = f.measurements();
  // Doubling and adding 7 gives values that differ from both the defaults and the written ones;
  // e.g. 80 becomes 167.
  for (const wchar_t* key : f.data.filerKeys) held.setValue(key, held.getValue(key) * 2 + 7);
  auto read = placedGrid(f, held);
  ASSERT_EQ(read->dxfInFields(&shortened), Zcad::eOk);
  for (std::size_t i = 0; i < f.data.filerKeys.size(); ++i) {
    const wchar_t* key = f.data.filerKeys[i];
    EXPECT_EQ(read->getMeasurement(key), i < f.listedCount ? written->getMeasurement(key) : held.getValue(key))
        << narrow(key);
  }
  // The base point comes from the shortened record, not from the grid's own value.
  EXPECT_TRUE(read->getBasePoint().isEqualTo(kFiledBase));
  resbuf next{};
  // The foreign item is still the next one to read, which proves the reader stopped before it.
  ASSERT_EQ(shortened.readItem(&next), Zcad::eOk);
  EXPECT_EQ(next.restype, 1);

  expectOtherFamiliesRefuse(full, f.data, families());
}

// ---------------------------------------------------------------- listing

TEST_F(KimonoPrincesseTest, ListingsShowTheBodyMeasurementsWithTheirLabels) {
  Measurements kimono = family("Kimono").measurements();
  // Two decimals in the listing: 1234.567 must appear as 1234.57.
  kimono.setValue(kk::kOpx, 1234.567);
  auto grid = placedGrid(family("Kimono"), kimono, kFiledBase);
  grid->list();
  std::wstring listing = zcCommandLineTake();
  const std::wstring kimonoLines = L"\nZWo: 1640.00\nopx : 1234.57\nos  : 350.00\nSyTy: 390.00\nRvRv: 396.00"
                                   L"\nRvNv: 560.00\nLB  : 35.00\nSR  : 125.00\nKNR : 30.00\nPP  : 80.00"
                                   L"\nSL  : 80.00\nGL  : 7.00";
  // Only the tail is compared, because the listing begins with the lines every entity prints.
  ASSERT_GE(listing.size(), kimonoLines.size());
  EXPECT_EQ(listing.substr(listing.size() - kimonoLines.size()), kimonoLines);
  // Allowance keys (those named with "_dt") and the base point are filed but not listed.
  EXPECT_EQ(listing.find(L"_dt"), std::wstring::npos);
  EXPECT_EQ(listing.find(L"base"), std::wstring::npos);

  auto princesse = placedGrid(family("Princesse"), family("Princesse").measurements(), kFiledBase);
  princesse->list();
  listing = zcCommandLineTake();
  const std::wstring princesseLines = L"\nZWo: 1600.00\nopx2: 900.00\nopx: 960.00\not: 760.00\nob: 1000.00";
  ASSERT_GE(listing.size(), princesseLines.size());
  EXPECT_EQ(listing.substr(listing.size() - princesseLines.size()), princesseLines);
  EXPECT_EQ(listing.find(L"_dt"), std::wstring::npos);

  // A new grid lists 0.00 for every key.
  std::unique_ptr<DynamicGridEnt> empty(family("Kimono").create());
  // The grid comes straight from the family and has no measurements, yet it still lists each key.
  empty->list();
  listing = zcCommandLineTake();
  EXPECT_NE(listing.find(L"\nZWo: 0.00\nopx : 0.00"), std::wstring::npos);
}

// ---------------------------------------------------------------- grips

TEST_P(KimonoPrincesseEntityTest, DraggingAnyGripMovesTheWholeGrid) {
  const Family& f = GetParam();
  // The grid is placed at the self-test's base point, so the helper can check where it moves to.
  auto grid = placedGrid(f, f.measurements(), CalculatorCase::kBasePoint);
  expectGripDragMovesTheGrid(*grid);
}

// One instance per family, named by familyName.
INSTANTIATE_TEST_SUITE_P(LightClothing, KimonoPrincesseEntityTest, ::testing::ValuesIn(families()), familyName);

}  // namespace
