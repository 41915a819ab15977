// Each family files its base point and every key of its row, in filer
// order: in DWG after a family version, in DXF without one. Reading gives
// back exactly what was written. The listing is the base point's.
#include "SkirtTesting.h"
#include "tests/support/GridFiling.h"
#include "zc/filer.h"

namespace {

using namespace skirt_testing;

// A grid with a distinct value per filed key, none of them short in
// decimal digits, and a base point off the axes.
std::unique_ptr<DynamicGridEnt> filedGrid(const Family& f) {
  Measurements table;
  double value = 101.0 / 3.0;
  for (const wchar_t* key : f.data.filerKeys) table.setValue(key, value += 17.25);
  return placedGrid(f, table, ZcGePoint3d(1.0 / 7.0, -2500.125, 3.5));
}

// The subclass marker and the positions (the only key information in a
// file) are the file format of drawings already written.
TEST_F(SkirtFamilyTest, TypeNamesAndFilerOrdersAreThoseOfTheFileFormat) {
  const struct {
    const char* family;
    std::wstring typeName;
    std::vector<std::wstring> keys;
  } orders[] = {
      {"Virura",
       L"BaseSkirtVirura",
       {L"ZWo", L"ot", L"obt", L"TB", L"TD", L"dzp", L"uzp", L"dzt", L"dk1", L"szp", L"szt", L"swb"}},
      {"Vedavezudazid",
       L"BaseSkirtVedavezudazid",
       {L"ZWo", L"ot", L"obt", L"TD", L"dzp", L"dzt", L"dk1", L"dt1", L"dkB"}},
      {"Apuzo", L"BaseSkirtApuzo", {L"AB", L"AC", L"ot", L"ob", L"DD1", L"CF", L"FF1", L"D'D1'"}},
      {"Ruzezaduv", L"BaseSkirtRuzezaduv", {L"ZW", L"ot", L"ob", L"dk1"}},
      {"FullCircle", L"FullCircle_Skirt", {L"ot", L"DS", L"dk"}},
      {"HalfCircle", L"HalfCircle_Skirt", {L"ot", L"DS", L"dk"}},
      {"QuarterCircle", L"QuarterCircle_Skirt", {L"ot", L"DS", L"dk"}},
  };
  for (const auto& order : orders) {
    const Family& f = family(order.family);
    EXPECT_EQ(f.data.typeName, order.typeName) << order.family;
    EXPECT_EQ(std::vector<std::wstring>(f.data.filerKeys.begin(), f.data.filerKeys.end()), order.keys)
        << order.family;
    EXPECT_TRUE(f.data.filesFamilyVersion) << order.family;
  }
}

TEST_F(SkirtFamilyTest, DwgCarriesTheFamilyVersionAndEveryKeyInFilerOrder) {
  for (const Family& f : families()) {
    auto written = filedGrid(f);
    ZcDbMemoryDwgFiler filer;
    ASSERT_EQ(written->dwgOutFields(&filer), Zcad::eOk) << f.name;
    std::unique_ptr<DynamicGridEnt> blank(f.create());
    expectDwgLayout(filer, *blank, *written, f.data.filerKeys, FamilyVersion::Filed, f.name);

    ZcDbMemoryDwgFiler stream;
    ASSERT_EQ(stream.fromBytes(filer.toBytes()), Zcad::eOk);
    std::unique_ptr<DynamicGridEnt> read(f.create());
    ASSERT_EQ(read->dwgInFields(&stream), Zcad::eOk) << f.name;
    expectSameGrid(*read, *written, f.data.filerKeys, f.name);
  }
}

TEST_F(SkirtFamilyTest, DxfCarriesTheTypeNameAndEveryKeyInFilerOrderWithoutFamilyVersion) {
  for (const Family& f : families()) {
    auto written = filedGrid(f);
    ZcDbMemoryDxfFiler filer;
    ASSERT_EQ(written->dxfOutFields(&filer), Zcad::eOk) << f.name;
    expectDxfLayout(filer, *written, f.data.typeName, f.data.filerKeys, f.name);

    filer.rewind();
    std::unique_ptr<DynamicGridEnt> read(f.create());
    ASSERT_EQ(read->dxfInFields(&filer), Zcad::eOk) << f.name;
    expectSameGrid(*read, *written, f.data.filerKeys, f.name);
  }
}

TEST_F(SkirtFamilyTest, ListingShowsTheBasePointAndNoMeasurement) {
  for (const Family& f : families()) {
    auto grid = placedGrid(f, measurementsOf(f.values), ZcGePoint3d(1000, 2000.5, 0));
    zcCommandLineTake();
    grid->list();
    const std::wstring listed = zcCommandLineTake();
    EXPECT_NE(listed.find(L"            base , X=     1000  Y=   2000.5  Z=        0\n"), std::wstring::npos)
        << f.name << ": " << narrow(listed.c_str());
    for (const wchar_t* key : f.data.filerKeys)
      EXPECT_EQ(listed.find(std::wstring(L"\n") + key + L": "), std::wstring::npos) << f.name;
  }
}

// The class dictionary knows each family under its registration row, below
// the abstract skirt.
TEST_F(SkirtFamilyTest, EveryFamilyIsRegisteredBelowTheAbstractSkirt) {
  for (const Family& f : families()) {
    ZcRxClass* cls = f.registration().desc();
    ASSERT_NE(cls, nullptr) << f.name;
    EXPECT_EQ(std::wstring(cls->name()), f.row.className) << f.name;
    EXPECT_EQ(std::wstring(cls->parentName()), L"BaseSkirt") << f.name;
    EXPECT_EQ(std::wstring(cls->dxfName()), f.row.dxfName) << f.name;
    std::unique_ptr<ZcRxObject> created(cls->create());
    DynamicGridEnt* grid = asDynamicGridEnt(created.get());
    ASSERT_NE(grid, nullptr) << f.name;
    EXPECT_TRUE(grid->isKindOf(BaseSkirt::desc())) << f.name;
    EXPECT_EQ(grid->getTypeName(), f.data.typeName) << f.name;
    EXPECT_FALSE(grid->gridCalculator()->hasMeasurements()) << f.name;
  }
}

}  // namespace
