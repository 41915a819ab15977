// What the palette asks of every wrapper: the property map (categories and
// their names), the visibility and colour properties with their defaults,
// the expander's rows of the base point and the normal, the predefined
// choices, error reporting, and creation of a new grid.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ServerFixture.h"
#include "skirts/Skirt_Bell.h"

namespace {

using PaletteTest = ServerFixture;

// One row of the expected map for one wrapper. The test expands it into pairs: ids 1 and 2 go to
// the geometry category, ids 3 onward (one per measurement) go to category 2, and every id in
// parts and mapOnly goes to category 4.
struct MapRow {
  const wchar_t* wrapper;
  LONG geometry;                  // category of Base and Normal
  std::vector<DISPID> parts;      // visibility and colour properties
  std::vector<DISPID> mapOnly;    // in the map without a property
};

// Each wrapper's visibility and colour properties as its map lists them.
const std::vector<DISPID> kSix = {101, 102, 103, 111, 112, 113};
// Four-part wrappers have no 103 and 113 properties. For two of them the map still lists 103 and
// 113, which is why they appear in mapOnly.
const std::vector<DISPID> kFour = {101, 102, 111, 112};
// Rows are found by stem through wrapperNamed, so their order need not follow wrapperDefs(). The
// geometry category is -25 for the skirt and circle wrappers and 1 for the rest.
const MapRow kMaps[] = {
    {L"BaseSkirt_Apuzo", -25, kSix, {}},         {L"BaseSkirt_Ignatowski", -25, kFour, {103, 113}},
    {L"BaseSkirt_Ruzezaduv", -25, kSix, {}},     {L"BaseSkirt_Virura", -25, kSix, {}},
    {L"BaseSkirt_Vedavezudazid", -25, kSix, {}}, {L"BaseTrousers_Aldrich", 1, kSix, {}},
    {L"BaseTrousers_Virura", 1, kSix, {}},       {L"BaseTrousers_Vedavezudazid", 1, kSix, {}},
    {L"BlouseBase", 1, kSix, {}},                {L"BlouseSimple", 1, kSix, {}},
    {L"DressBase", 1, kSix, {}},                 {L"FullCircle", -25, kFour, {}},
    {L"HalfCircle", -25, kFour, {}},             {L"Jeans", 1, kSix, {}},
    {L"Kimono", 1, kSix, {}},                    {L"Leggins", 1, kFour, {103, 113}},
    {L"NoTuck", 1, kSix, {}},                    {L"Princesse", 1, kSix, {}},
    {L"QuarterCircle", -25, kSix, {}},           {L"ShirtBase", 1, kSix, {}},
    {L"Skirt_Banana", -25, kFour, {}},           {L"Skirt_Bell", -25, {101, 102, 103, 111, 112, 113, 114, 115}, {}},
};

// Returns "?" when the call fails, so a bad category shows up as a mismatch in the expectation
// rather than as a dereference of a null BSTR. The caller owns the returned BSTR, which is freed
// here.
std::wstring categoryName(ICategorizeProperties* c, LONG category) {
  BSTR name = nullptr;
  if (c->GetCategoryName(category, 1045, &name) != S_OK) return L"?";
  std::wstring text = name;
  SysFreeString(name);
  return text;
}

// The ids come from the class's map and type information, so the grid bound here only serves to
// let the wrapper be created.
TEST_F(PaletteTest, EveryMapSortsItsPropertiesIntoTheThreeCategories) {
  // Equal counts mean a wrapper added to wrapperDefs() without a row in kMaps makes this test
  // fail.
  ASSERT_EQ(std::size(kMaps), wrapperDefs().size());
  for (const MapRow& row : kMaps) {
    SCOPED_TRACE(utf8(row.wrapper));
    const WrapperDef& def = wrapperNamed(row.wrapper);
    // The map is the wrapper class's: no entity is needed to read it.
    ZcComPtr<IDispatch> w = wrapper(def, addGrid(L"DynamicGridEnt"));
    auto c = as<ICategorizeProperties>(w.get(), IID_ICategorizeProperties);
    ASSERT_TRUE(c);
    // Example: a wrapper with three measurements and kSix expects (1,g),(2,g),(3,2),(4,2),(5,2),
    // then 101–113 each in category 4.
    std::vector<std::pair<DISPID, LONG>> expected = {{1, row.geometry}, {2, row.geometry}};
    for (std::size_t k = 0; k < def.measurements.size(); ++k) expected.push_back({3 + static_cast<DISPID>(k), 2});
    for (DISPID id : row.parts) expected.push_back({id, 4});
    for (DISPID id : row.mapOnly) expected.push_back({id, 4});
    for (const auto& [id, category] : expected) {
      // Starts at 99 so that a method which leaves the output untouched cannot pass by accident.
      LONG got = 99;
      EXPECT_EQ(c->MapPropertyToCategory(id, &got), S_OK) << id;
      EXPECT_EQ(got, category) << id;
    }
    LONG got = 99;
    // The first id past the last measurement (6 for three measurements) is not in the map. It must
    // be refused with E_NOTIMPL and its output set to 0.
    EXPECT_EQ(c->MapPropertyToCategory(3 + static_cast<DISPID>(def.measurements.size()), &got), E_NOTIMPL);
    EXPECT_EQ(got, 0);
    // The geometry category gives the same name whether its number is -25 or 1.
    EXPECT_EQ(categoryName(c.get(), row.geometry), L"Geometria");
    EXPECT_EQ(categoryName(c.get(), 2), L"Wymiary");
    EXPECT_EQ(categoryName(c.get(), 4), L"Widoczność");
    // The type information holds exactly the properties, map-only ids excluded.
    ZcComPtr<ITypeInfo> info;
    // Declared ids must come in this order: 1, 2, the measurements, then the parts. mapOnly ids
    // are excluded, so Ignatowski and Leggins declare no 103 or 113.
    ASSERT_EQ(w->GetTypeInfo(0, 0, info.put()), S_OK);
    std::vector<DISPID> declared;
    for (const ZcPropertyDesc& p : info->desc().properties) declared.push_back(p.id);
    std::vector<DISPID> expectedIds = {1, 2};
    for (std::size_t k = 0; k < def.measurements.size(); ++k) expectedIds.push_back(3 + static_cast<DISPID>(k));
    expectedIds.insert(expectedIds.end(), row.parts.begin(), row.parts.end());
    EXPECT_EQ(declared, expectedIds);
    // The interface name is built from the stem, for example "Jeans" gives "IJeans_Entity".
    EXPECT_EQ(info->desc().name, L"I" + std::wstring(def.stem) + L"_Entity");
  }
}

// These five are the four-part wrappers, without back visibility or back colour.
TEST_F(PaletteTest, PartsWithoutAPropertyAreUnknownNamesAndStayUntouched) {
  for (const wchar_t* stem : {L"BaseSkirt_Ignatowski", L"FullCircle", L"HalfCircle", L"Leggins", L"Skirt_Banana"}) {
    SCOPED_TRACE(utf8(stem));
    const WrapperDef& def = wrapperNamed(stem);
    const ZcDbObjectId id = addGrid(def.entityClass);
    ZcComPtr<IDispatch> w = wrapper(def, id);
    // Neither name resolves, because these wrappers declare no such properties.
    for (const wchar_t* name : {L"VisBack", L"BackColor"}) {
      const OLECHAR* names[] = {name};
      DISPID dispid = 0;
      EXPECT_EQ(w->GetIDsOfNames(IID{}, names, 1, 0, &dispid), DISP_E_UNKNOWNNAME);
    }
    // A put by id goes straight to Invoke, bypassing name lookup.
    ZcVariant hidden(LONG{1});
    DISPPARAMS params{&hidden, nullptr, 1, 0};
    // The id is in the map for some of these wrappers, yet Invoke still refuses it.
    EXPECT_EQ(w->Invoke(103, IID{}, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // The entity's back visibility stays at 1. The put of 1, which hides a part, never reached it.
    EXPECT_EQ(withGrid(id, [](DynamicGridEnt* g) { return g->getVisBack(); }), 1);
  }
}

// Returns 9999 when the get fails or yields no dispatch, a value that differs from every index the
// tests expect. The LONG index is narrowed to 16 bits.
std::uint16_t colorIndexOf(IDispatch* w, const wchar_t* name) {
  ZcVariant v;
  if (zcDispatchGet(w, name, &v) != S_OK || v.vt != VT_DISPATCH) return 9999;
  auto color = ServerFixture::as<IZcadZcCmColor>(v.punkVal, IID_IZcadZcCmColor);
  LONG index = 0;
  color->get_ColorIndex(&index);
  return static_cast<std::uint16_t>(index);
}

// Classes that are not registered give a null id from addGrid and are skipped.
TEST_F(PaletteTest, ANewGridShowsItsPartsVisibleInTheirDefaultColours) {
  for (const WrapperDef& def : wrapperDefs()) {
    const ZcDbObjectId id = addGrid(def.entityClass);
    if (id.isNull()) continue;
    SCOPED_TRACE(utf8(def.stem));
    ZcComPtr<IDispatch> w = wrapper(def, id);
    auto ext = as<IOPMPropertyExtension>(w.get(), IID_IOPMPropertyExtension);
    for (const PartProperty& p : def.parts) {
      ZcVariant v;
      // Every part property must be gettable and editable through the property extension.
      ASSERT_EQ(w->Invoke(p.id, IID{}, 0, DISPATCH_PROPERTYGET, nullptr, &v, nullptr, nullptr), S_OK);
      BOOL editable = FALSE;
      EXPECT_EQ(ext->Editable(p.id, &editable), S_OK);
      EXPECT_TRUE(editable);
    }
    auto get = [&](const wchar_t* name) {
      ZcVariant v;
      EXPECT_EQ(zcDispatchGet(w.get(), name, &v), S_OK) << utf8(name);
      return v.vt == VT_I4 ? v.lVal : -1;
    };
    // A property value of 0 means shown. The entity stores the opposite, as the visibility test
    // below traces.
    EXPECT_EQ(get(L"VisConstruction"), 0);
    EXPECT_EQ(get(L"VisFront"), 0);
    EXPECT_EQ(colorIndexOf(w.get(), L"ConstructionColor"), 0);
    EXPECT_EQ(colorIndexOf(w.get(), L"FrontColor"), 41);
    // Only wrappers with more than four parts have a back colour.
    if (def.parts.size() > 4) {
      EXPECT_EQ(colorIndexOf(w.get(), L"BackColor"), 142);
    }
  }
}

// The traced cases are 1→0, 0→1, 5→0, -1→0, 0→1. Only 0 makes the entity show the part; the final
// 0 after -1 proves it switches back.
TEST_F(PaletteTest, VisibilityPutsSwitchThePartAndEveryOtherValueHides) {
  const WrapperDef& def = wrapperNamed(L"QuarterCircle");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ZcComPtr<IDispatch> w = wrapper(def, id);
  auto front = [&] { return withGrid(id, [](DynamicGridEnt* g) { return g->getVisFront(); }); };
  struct Case {
    LONG put;
    int entity;
  };
  for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{5, 0}, Case{-1, 0}, Case{0, 1}}) {
    ZcVariant v(c.put);
    EXPECT_EQ(zcDispatchPut(w.get(), L"VisFront", v), S_OK);
    EXPECT_EQ(front(), c.entity) << c.put;
  }
  // Property 102 is the front visibility. Its choices are two texts, each paired with a cookie.
  auto browsing = as<IPerPropertyBrowsing>(w.get(), IID_IPerPropertyBrowsing);
  CALPOLESTR strings{};
  CADWORD cookies{};
  ASSERT_EQ(browsing->GetPredefinedStrings(102, &strings, &cookies), S_OK);
  ASSERT_EQ(strings.cElems, 2u);
  EXPECT_STREQ(strings.pElems[0], L"Pokaż");
  EXPECT_STREQ(strings.pElems[1], L"Ukryj");
  ZcVariant chosen;
  // The second choice's value, put as VisFront, hides the part. The loop above ended with the part
  // shown, so the change to 0 is real.
  ASSERT_EQ(browsing->GetPredefinedValue(102, cookies.pElems[1], &chosen), S_OK);
  EXPECT_EQ(zcDispatchPut(w.get(), L"VisFront", chosen), S_OK);
  EXPECT_EQ(front(), 0);
  // The caller frees the texts and blocks with the task allocator.
  for (ULONG i = 0; i < strings.cElems; ++i) CoTaskMemFree(strings.pElems[i]);
  // TearDown compares the task allocator's block and text counts with those at SetUp, so skipping
  // any of these frees fails the test.
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
}

// The defaults here are the bell's wedge colours.
TEST_F(PaletteTest, ColoursRoundTripWithTheirBookNamesAndTheBellHasFourWedges) {
  const WrapperDef& def = wrapperNamed(L"Skirt_Bell");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ASSERT_FALSE(id.isNull());
  ZcComPtr<IDispatch> w = wrapper(def, id);
  EXPECT_EQ(colorIndexOf(w.get(), L"Wedge2Color"), 11);
  EXPECT_EQ(colorIndexOf(w.get(), L"Wedge4Color"), 140);
  EXPECT_EQ(colorIndexOf(w.get(), L"BackColor"), 142);
  // Name lookup ignores case: "backcolor" resolves to the Bell's back colour id, 114.
  const OLECHAR* names[] = {L"backcolor"};
  DISPID back = 0;
  EXPECT_EQ(w->GetIDsOfNames(IID{}, names, 1, 0, &back), S_OK);
  EXPECT_EQ(back, 114);

  // A standalone colour object carries a true RGB colour plus a colour name and book name, so the
  // round trip can check all three.
  ZcComPtr<IZcadZcCmColor> color;
  ASSERT_EQ(CoCreateInstance(CLSID_ZcadZcCmColor, nullptr, CLSCTX_ALL, IID_IZcadZcCmColor, color.putVoid()), S_OK);
  ZcCmColor trueColor;
  trueColor.setRGB(10, 120, 230);
  color->put_EntityColor(static_cast<LONG>(trueColor.color()));
  color->SetNames(L"Lazur 7", L"Wzornik");
  ZcVariant v;
  v.vt = VT_DISPATCH;
  // The AddRef gives the variant a reference of its own, next to the one held by color.
  v.pdispVal = color.get();
  color->AddRef();
  // An assignment by reference is taken as a plain put.
  ASSERT_EQ(zcDispatchPut(w.get(), L"Wedge2Color", v, DISPATCH_PROPERTYPUTREF), S_OK);
  // The cast holds because the grid was made from the Bell's own entity class.
  const ZcCmColor stored = withGrid(id, [](DynamicGridEnt* g) { return static_cast<Skirt_Bell*>(g)->getWedge2Color(); });
  EXPECT_EQ(stored.color(), trueColor.color());
  EXPECT_STREQ(stored.colorName(), L"Lazur 7");
  EXPECT_STREQ(stored.bookName(), L"Wzornik");
  ZcVariant back2;
  ASSERT_EQ(zcDispatchGet(w.get(), L"Wedge2Color", &back2), S_OK);
  // Reading back yields a new colour object whose raw entity colour and book name match what was
  // put.
  auto readBack = as<IZcadZcCmColor>(back2.punkVal, IID_IZcadZcCmColor);
  LONG raw = 0;
  BSTR book = nullptr;
  readBack->get_EntityColor(&raw);
  readBack->get_BookName(&book);
  EXPECT_EQ(static_cast<std::uint32_t>(raw), trueColor.color());
  EXPECT_STREQ(book, L"Wzornik");
  SysFreeString(book);
  // The other wedges keep theirs.
  EXPECT_EQ(colorIndexOf(w.get(), L"FrontColor"), 41);
  EXPECT_EQ(colorIndexOf(w.get(), L"Wedge4Color"), 140);
}

// The Bell wrapper is bound to a BaseSkirt_Virura grid, which cannot serve the wedge colours. The
// get fails with the open error and leaves the variant empty.
TEST_F(PaletteTest, TheBellsWedgeColoursFailCleanlyOnAnotherGrid) {
  const ZcDbObjectId id = addGrid(L"BaseSkirt_Virura");
  ZcComPtr<IDispatch> w = wrapper(wrapperNamed(L"Skirt_Bell").clsid, id);
  ZcVariant v;
  std::wstring error;
  EXPECT_EQ(zcDispatchGet(w.get(), L"Wedge2Color", &v, &error), DISP_E_EXCEPTION);
  EXPECT_EQ(error, L"Failed to open object.");
  EXPECT_EQ(v.vt, VT_EMPTY);
}

// ---------------------------------------------------------------- base point and normal

struct ExpanderTest : ServerFixture {
  // Tests here move the current user system; resetting it to world before the base checks keeps it
  // from carrying into the next test.
  void TearDown() override {
    zcSetCurrentUcs(ZcGePoint3d::kOrigin, ZcGeVector3d::kXAxis, ZcGeVector3d::kYAxis);
    ServerFixture::TearDown();
  }
  // The expected HRESULT is checked inside the helper. A result that is not a double returns
  // -12345, which no test expects.
  double row(DISPID id, DWORD cookie, HRESULT expect = S_OK) {
    ZcVariant v;
    EXPECT_EQ(expander->GetElementValue(id, cookie, &v), expect);
    return v.vt == VT_R8 ? v.dblVal : -12345.0;
  }
  // Reads the stored base point from the entity itself, not through the wrapper.
  ZcGePoint3d base() { return withGrid(grid, [](DynamicGridEnt* g) { return g->getBasePoint(); }); }
  // ASSERT_TRUE in this void helper returns only from the helper, so a test calling open continues
  // even when the expander is missing.
  void open(const wchar_t* stem) {
    const WrapperDef& def = wrapperNamed(stem);
    grid = addGrid(def.entityClass);
    w = wrapper(def, grid);
    expander = as<IOPMPropertyExpander>(w.get(), IID_IOPMPropertyExpander);
    ASSERT_TRUE(expander);
  }
  ZcDbObjectId grid;
  ZcComPtr<IDispatch> w;
  ZcComPtr<IOPMPropertyExpander> expander;
};

// With the world system, the base rows equal the world coordinates.
TEST_F(ExpanderTest, BaseRowsArePositionsInTheUserSystemAndNormalRowsDirections) {
  open(L"Jeans");
  ZcVariant point;
  ZcAxPoint3d(ZcGePoint3d(100, 200, 5)).setVariant(&point);
  ASSERT_EQ(zcDispatchPut(w.get(), L"Base", point), S_OK);
  EXPECT_EQ(base(), ZcGePoint3d(100, 200, 5));
  EXPECT_EQ(row(1, 0), 100.0);
  EXPECT_EQ(row(1, 1), 200.0);
  EXPECT_EQ(row(1, 2), 5.0);
  // A system turned 90 degrees about z and shifted.
  zcSetCurrentUcs(ZcGePoint3d(10, 20, 0), ZcGeVector3d::kYAxis, -ZcGeVector3d::kXAxis);
  // Trace: point (100,200,5) minus origin (10,20,0) is (90,180,5). The x axis is world y, giving
  // 180; the y axis is minus world x, giving -90; z stays 5. The normal, world z, stays z.
  EXPECT_NEAR(row(1, 0), 180.0, 1e-9);
  EXPECT_NEAR(row(1, 1), -90.0, 1e-9);
  EXPECT_NEAR(row(1, 2), 5.0, 1e-9);
  EXPECT_NEAR(row(2, 0), 0.0, 1e-12);
  EXPECT_NEAR(row(2, 2), 1.0, 1e-12);
  ZcVariant y(L"-40");
  // The row value comes as text and is parsed. User point (180,-40,5) maps back to world (10+40,
  // 20+180, 5) = (50,200,5).
  ASSERT_EQ(expander->SetElementValue(1, 1, y), S_OK);
  EXPECT_NEAR(row(1, 0), 180.0, 1e-9);
  EXPECT_NEAR(row(1, 1), -40.0, 1e-9);
  EXPECT_NEAR(row(1, 2), 5.0, 1e-9);
  EXPECT_TRUE(base().isEqualTo(ZcGePoint3d(50, 200, 5)));
  // Automation carries world coordinates whatever the user system.
  ZcVariant world;
  ASSERT_EQ(zcDispatchGet(w.get(), L"Base", &world), S_OK);
  ZcAxPoint3d got;
  ASSERT_EQ(got.fromVariant(world), S_OK);
  EXPECT_TRUE(got.isEqualTo(ZcGePoint3d(50, 200, 5)));
}

// Cases: cookie 3 is past the three rows 0–2; "five" is not a number; 1e999 overflows a double;
// the normal refuses writes; id 5 has no rows and sets no error text.
TEST_F(ExpanderTest, BadElementWritesAreRefusedWithTheGridUnchanged) {
  open(L"BaseSkirt_Virura");
  const ZcGePoint3d before = base();
  struct Case {
    DISPID id;
    DWORD cookie;
    const wchar_t* text;
    HRESULT expected;
    const wchar_t* error;
  };
  for (const Case& c : {Case{1, 3, L"5", E_INVALIDARG, L"Invalid argument."},
                        Case{1, 0, L"five", DISP_E_TYPEMISMATCH, L"Invalid argument."},
                        Case{1, 0, L"1e999", DISP_E_OVERFLOW, L"Invalid argument."},
                        Case{2, 2, L"0", E_ACCESSDENIED, L"Invalid argument."},  // the normal is read-only
                        Case{5, 0, L"5", E_NOTIMPL, L""}}) {
    ZcVariant v(c.text);
    EXPECT_EQ(expander->SetElementValue(c.id, c.cookie, v), c.expected) << c.id << "/" << c.cookie;
    // takeError also clears the error, so each case sees only its own text.
    EXPECT_EQ(takeError().first, c.error);
  }
  EXPECT_EQ(base(), before);
  auto ext = as<IOPMPropertyExtension>(w.get(), IID_IOPMPropertyExtension);
  BOOL editable = TRUE;
  EXPECT_EQ(ext->Editable(2, &editable), S_OK);
  EXPECT_FALSE(editable);
  EXPECT_EQ(ext->Editable(1, &editable), S_OK);
  EXPECT_TRUE(editable);
  // A NaN double given directly is refused like bad text, and a NaN point through Automation
  // raises an exception. Both leave the base point as it was.
  ZcVariant nan;
  nan.vt = VT_R8;
  nan.dblVal = std::nan("");
  EXPECT_EQ(expander->SetElementValue(1, 0, nan), E_INVALIDARG);
  ZcVariant badPoint;
  ZcAxPoint3d(ZcGePoint3d(std::nan(""), 0, 0)).setVariant(&badPoint);
  EXPECT_EQ(zcDispatchPut(w.get(), L"Base", badPoint), DISP_E_EXCEPTION);
  EXPECT_EQ(base(), before);
}

// Outputs are pre-filled with junk counts, pointers and values, so the test sees the method
// overwrite them rather than leave them.
TEST_F(ExpanderTest, OutputsAreAlwaysWrittenAndCountedArraysAreZeroedOnRefusal) {
  open(L"Jeans");
  auto browsing = as<IPerPropertyBrowsing>(w.get(), IID_IPerPropertyBrowsing);
  CALPOLESTR strings{7, reinterpret_cast<LPOLESTR*>(0x1)};
  CADWORD cookies{7, reinterpret_cast<DWORD*>(0x1)};
  // Id 3 is a measurement and has no rows.
  EXPECT_EQ(expander->GetElementStrings(3, &strings, &cookies), E_NOTIMPL);
  EXPECT_EQ(strings.cElems, 0u);
  EXPECT_EQ(strings.pElems, nullptr);
  EXPECT_EQ(cookies.pElems, nullptr);
  strings = {7, reinterpret_cast<LPOLESTR*>(0x1)};
  EXPECT_EQ(browsing->GetPredefinedStrings(3, &strings, &cookies), E_NOTIMPL);
  EXPECT_EQ(strings.pElems, nullptr);
  EXPECT_EQ(browsing->GetPredefinedStrings(3, nullptr, &cookies), E_POINTER);
  // A refused lookup must clear a variant that already held 1.5.
  ZcVariant stale(1.5);
  EXPECT_EQ(browsing->GetPredefinedValue(101, 2, &stale), E_INVALIDARG);
  EXPECT_EQ(stale.vt, VT_EMPTY);
  EXPECT_EQ(expander->GetElementValue(7, 0, &stale), E_NOTIMPL);
  EXPECT_EQ(stale.vt, VT_EMPTY);
  EXPECT_EQ(expander->GetElementValue(1, 0, nullptr), E_POINTER);
  // Both values start at 5 and must be zeroed when the call is refused.
  std::int16_t grouping = 5;
  LONG count = 5;
  EXPECT_EQ(expander->GetElementGrouping(3, &grouping), E_NOTIMPL);
  EXPECT_EQ(grouping, 0);
  EXPECT_EQ(expander->GetGroupCount(3, &count), E_NOTIMPL);
  EXPECT_EQ(count, 0);
  // The normal expands to three rows.
  EXPECT_EQ(expander->GetGroupCount(2, &count), S_OK);
  EXPECT_EQ(count, 3);
  // Rows of the base point, from the task allocator.
  ASSERT_EQ(expander->GetElementStrings(1, &strings, &cookies), S_OK);
  ASSERT_EQ(strings.cElems, 3u);
  EXPECT_STREQ(strings.pElems[2], L"Base Z");
  for (ULONG i = 0; i < strings.cElems; ++i) CoTaskMemFree(strings.pElems[i]);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
  // A failure without a text clears what an earlier failure left.
  EXPECT_EQ(expander->GetElementValue(1, 9, &stale), E_INVALIDARG);
  EXPECT_EQ(expander->GetElementValue(1, 0, nullptr), E_POINTER);
  EXPECT_EQ(takeError().first, L"");
}

// ---------------------------------------------------------------- errors and erased grids

TEST_F(PaletteTest, FailuresNameTheWrappersProgIdAndInterface) {
  // The wrapper is bound to the model-space block record, which is not a grid, so opening it as a
  // grid fails.
  for (const WrapperDef& def : wrapperDefs()) {
    // Bound to an object that is no grid: every accessor fails.
    ZcComPtr<IDispatch> w = wrapper(def, modelSpace());
    std::wstring error;
    HRESULT hr = S_OK;
    ZcVariant v;
    // Late-bound by name, the failure comes back as DISP_E_EXCEPTION with its text.
    EXPECT_EQ(zcDispatchGet(w.get(), def.measurements[0].name, &v, &error), DISP_E_EXCEPTION);
    EXPECT_EQ(error, L"Failed to open object.");
    // The accessor's own report, through the early-bound side.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Invoke by id returns the accessor's own E_FAIL. The error information names the source
    // progIdBase plus ".Entity" and the wrapper's interface GUID.
    hr = w->Invoke(kFirstMeasurementId, IID{}, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
    EXPECT_EQ(hr, E_FAIL);
    GUID iid{};
    const auto [text, source] = takeError(&iid);
    EXPECT_EQ(text, L"Failed to open object.");
    EXPECT_EQ(source, std::wstring(def.progIdBase) + L".Entity");
    EXPECT_EQ(iid, def.iid);
    // The wrapper's interface, the expander, per-property browsing and the base object report
    // error information; the connection point container does not.
    auto support = as<ISupportErrorInfo>(w.get(), IID_ISupportErrorInfo);
    for (const IID& reporting : {def.iid, IID_IOPMPropertyExpander, IID_IPerPropertyBrowsing, IID_IZcadBaseObject})
      EXPECT_EQ(support->InterfaceSupportsErrorInfo(reporting), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IConnectionPointContainer), S_FALSE);
  }
}

// The grid is erased directly in the database while the wrapper stays bound to it.
TEST_F(PaletteTest, AnErasedGridIsReadButNotWritten) {
  const WrapperDef& def = wrapperNamed(L"BaseTrousers_Aldrich");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ZcComPtr<IDispatch> w = wrapper(def, id);
  ASSERT_EQ(putDouble(w.get(), L"ob", 960), S_OK);
  ZcDbObject* o = nullptr;
  ASSERT_EQ(zcdbOpenObject(o, id, ZcDb::kForWrite), Zcad::eOk);
  ASSERT_EQ(o->erase(), Zcad::eOk);
  o->close();
  // Reads still succeed on the erased grid; puts of a measurement or a switch fail with the open
  // error.
  EXPECT_EQ(getDouble(w.get(), L"ob"), 960.0);
  EXPECT_EQ(colorIndexOf(w.get(), L"FrontColor"), 41);
  std::wstring error;
  EXPECT_EQ(putDouble(w.get(), L"ob", 1000, &error), DISP_E_EXCEPTION);
  EXPECT_EQ(error, L"Failed to open object.");
  ZcVariant hidden(LONG{1});
  EXPECT_EQ(zcDispatchPut(w.get(), L"VisFront", hidden), DISP_E_EXCEPTION);
  // The entity still holds 960 and its front shown, so neither failed put reached it.
  EXPECT_EQ(withGrid(id, [](DynamicGridEnt* g) { return g->getMeasurement(L"ob."); }), 960.0);
  EXPECT_EQ(withGrid(id, [](DynamicGridEnt* g) { return g->getVisFront(); }), 1);
}

// The database counts every open for write as a change to the drawing, and
// a host asks to keep changes by that count: a write that changes nothing
// must leave it as it was.
TEST_F(ExpanderTest, AWriteThatChangesNothingLeavesTheDrawingUnchanged) {
  // Measurements and base point are recorded first, to show at the end that no refused write
  // touched them.
  open(L"BaseSkirt_Virura");
  const Measurements::Map measurements =
      withGrid(grid, [](DynamicGridEnt* g) { return g->gridCalculator()->getMeasurements().values(); });
  const ZcGePoint3d basePoint = base();
  const WrapperDef& jeans = wrapperNamed(L"Jeans");
  // A Jeans grid is erased while its wrapper and expander remain bound, giving the erased-grid
  // cases below.
  const ZcDbObjectId erasedId = addGrid(jeans.entityClass);
  ZcComPtr<IDispatch> erased = wrapper(jeans, erasedId);
  auto erasedExpander = as<IOPMPropertyExpander>(erased.get(), IID_IOPMPropertyExpander);
  {
    ZcDbObject* o = nullptr;
    ASSERT_EQ(zcdbOpenObject(o, erasedId, ZcDb::kForWrite), Zcad::eOk);
    ASSERT_EQ(o->erase(), Zcad::eOk);
    o->close();
  }
  // The Bell wrapper bound to a non-Bell grid gives the wedge-colour case.
  ZcComPtr<IDispatch> bellOnSkirt = wrapper(wrapperNamed(L"Skirt_Bell").clsid, grid);
  ZcVariant colour;
  {
    ZcComPtr<IZcadZcCmColor> color;
    ASSERT_EQ(CoCreateInstance(CLSID_ZcadZcCmColor, nullptr, CLSCTX_ALL, IID_IZcadZcCmColor, color.putVoid()), S_OK);
    ZcCmColor c;
    c.setColorIndex(3);
    color->put_EntityColor(static_cast<LONG>(c.color()));
    colour.vt = VT_DISPATCH;
    // detach hands the colour object's reference to the variant, so it outlives the inner block.
    colour.pdispVal = color.detach();
  }
  ZcVariant point;
  ZcAxPoint3d(ZcGePoint3d(5, 0, 0)).setVariant(&point);
  // A row far out in a shifted system: a world point past what a double holds.
  const double kFar = 1.5e308;
  struct Case {
    const char* name;
    std::function<HRESULT()> call;
    HRESULT expected;
  };
  const Case cases[] = {
      {"a measurement against its rule", [&] { return putDouble(w.get(), L"ot", -825); }, DISP_E_EXCEPTION},
      {"a measurement not finite", [&] { return putDouble(w.get(), L"ot", std::nan("")); }, DISP_E_EXCEPTION},
      {"a base row out of reach",
       [&] {
         // The system is reset inside the call, so later cases run in world coordinates even when
         // this one fails.
         zcSetCurrentUcs(ZcGePoint3d(kFar, 0, 0), ZcGeVector3d::kXAxis, ZcGeVector3d::kYAxis);
         const HRESULT hr = expander->SetElementValue(1, 0, ZcVariant(kFar));
         zcSetCurrentUcs(ZcGePoint3d::kOrigin, ZcGeVector3d::kXAxis, ZcGeVector3d::kYAxis);
         return hr;
       },
       E_INVALIDARG},
      {"the normal, which stores nothing", [&] { return zcDispatchPut(w.get(), L"Normal", point); }, S_OK},
      {"the bell's wedge colour on another grid",
       [&] { return zcDispatchPut(bellOnSkirt.get(), L"Wedge2Color", colour, DISPATCH_PROPERTYPUTREF); },
       DISP_E_EXCEPTION},
      {"an erased grid's measurement", [&] { return putDouble(erased.get(), L"ot", 700); }, DISP_E_EXCEPTION},
      {"an erased grid's switch", [&] { return zcDispatchPut(erased.get(), L"VisFront", ZcVariant(LONG{1})); },
       DISP_E_EXCEPTION},
      {"an erased grid's colour",
       [&] { return zcDispatchPut(erased.get(), L"FrontColor", colour, DISPATCH_PROPERTYPUTREF); },
       DISP_E_EXCEPTION},
      {"an erased grid's base point", [&] { return zcDispatchPut(erased.get(), L"Base", point); },
       DISP_E_EXCEPTION},
      {"an erased grid's base row", [&] { return erasedExpander->SetElementValue(1, 0, ZcVariant(5.0)); }, E_FAIL},
  };
  for (const Case& c : cases) {
    // Each refused or empty write must leave the modification count as it was. takeError clears
    // each case's error information before the next case.
    const std::uint64_t before = db->modificationCount();
    EXPECT_EQ(c.call(), c.expected) << c.name;
    EXPECT_EQ(db->modificationCount(), before) << c.name;
    takeError();
  }
  // The grid's measurements and base point must match the values recorded at the start.
  EXPECT_EQ(withGrid(grid, [](DynamicGridEnt* g) { return g->gridCalculator()->getMeasurements().values(); }),
            measurements);
  EXPECT_EQ(base(), basePoint);
  // What the count shows: a value taken.
  const std::uint64_t before = db->modificationCount();
  // The count does rise on a real change, which shows the check above can detect one.
  ASSERT_EQ(putDouble(w.get(), L"ot", 700), S_OK);
  EXPECT_GT(db->modificationCount(), before);
}

// For a registered class, binding a null id creates a new grid of that class whose first
// measurement reads 0. Otherwise binding fails with the wrapper's own creation text.
TEST_F(PaletteTest, CreationMakesAGridOfTheWrappersClassOrFailsWithItsText) {
  for (const WrapperDef& def : wrapperDefs()) {
    SCOPED_TRACE(utf8(def.stem));
    HRESULT bound = S_OK;
    const bool registered = isRegisteredClass(def.entityClass);
    ZcComPtr<IDispatch> w = wrapper(def.clsid, ZcDbObjectId::kNull, &bound);
    if (registered) {
      ASSERT_EQ(bound, S_OK);
      auto base = as<IZcadBaseObject>(w.get(), IID_IZcadBaseObject);
      ZcDbObjectId id;
      ASSERT_EQ(base->GetObjectId(&id), S_OK);
      // The new id is recorded so TearDown checks that it was left closed.
      grids.push_back(id);
      ZcDbObject* o = nullptr;
      ASSERT_EQ(zcdbOpenObject(o, id, ZcDb::kForRead), Zcad::eOk);
      EXPECT_STREQ(o->isA()->name(), def.entityClass);
      o->close();
      EXPECT_EQ(getDouble(w.get(), def.measurements[0].name), 0.0);
    } else {
      EXPECT_EQ(bound, E_FAIL);
      EXPECT_EQ(takeError().first, def.createFailure);
    }
  }
  // An owner that is no block: nothing is left behind.
  const std::size_t before = grids.size();
  ZcComPtr<IZcadBaseObject> base;
  ASSERT_EQ(CoCreateInstance(wrapperNamed(L"Jeans").clsid, nullptr, CLSCTX_ALL, IID_IZcadBaseObject, base.putVoid()),
            S_OK);
  ZcDbObjectId none;
  // The owner given is a grid, not a block. Creation fails with the Jeans creation text and the id
  // stays null.
  EXPECT_EQ(base->SetObjectId(none, addGrid(L"Jeans")), E_FAIL);
  EXPECT_EQ(takeError().first, L"Failed to create Jeans.");
  EXPECT_TRUE(none.isNull());
  // The grids list grew only by the owner grid from addGrid.
  EXPECT_EQ(grids.size(), before + 1);
}

// ---------------------------------------------------------------- faults

TEST_F(PaletteTest, InjectedFaultsFailCleanlyAndLeaveNothingHeld) {
  // Each case arms one fault knob for one call and expects a failure with no document lock held
  // and the measurements unchanged.
  const WrapperDef& def = wrapperNamed(L"Skirt_Bell");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ZcComPtr<IDispatch> w = wrapper(def, id);
  auto expander = as<IOPMPropertyExpander>(w.get(), IID_IOPMPropertyExpander);
  auto browsing = as<IPerPropertyBrowsing>(w.get(), IID_IPerPropertyBrowsing);
  const Measurements::Map measurements =
      withGrid(id, [](DynamicGridEnt* g) { return g->gridCalculator()->getMeasurements().values(); });
  struct Case {
    const char* name;
    // A pointer to the bool member of ZcFaultKnobs that the case arms.
    bool ZcFaultKnobs::*knob;
    std::function<HRESULT()> call;
    HRESULT expected;
  };
  const Case cases[] = {
      {"lock/measurement put", &ZcFaultKnobs::documentLock, [&] { return putDouble(w.get(), L"ot", 5); },
       DISP_E_EXCEPTION},
      {"lock/element put", &ZcFaultKnobs::documentLock,
       [&] { return expander->SetElementValue(1, 0, ZcVariant(5.0)); }, E_FAIL},
      {"open/measurement get", &ZcFaultKnobs::openObject,
       [&] { ZcVariant v; return zcDispatchGet(w.get(), L"ot", &v); }, DISP_E_EXCEPTION},
      {"open/colour get", &ZcFaultKnobs::openObject,
       [&] { ZcVariant v; return zcDispatchGet(w.get(), L"FrontColor", &v); }, DISP_E_EXCEPTION},
      {"open/element get", &ZcFaultKnobs::openObject,
       [&] { ZcVariant v; return expander->GetElementValue(1, 0, &v); }, E_FAIL},
      {"allocation/choices", &ZcFaultKnobs::allocation,
       [&] {
         CALPOLESTR s{};
         CADWORD c{};
         const HRESULT hr = browsing->GetPredefinedStrings(101, &s, &c);
         // Any array pointer left set turns the result into E_UNEXPECTED, so the case passes only
         // with both arrays null and E_OUTOFMEMORY.
         return s.pElems || c.pElems ? E_UNEXPECTED : hr;
       },
       E_OUTOFMEMORY},
      {"allocation/rows", &ZcFaultKnobs::allocation,
       [&] {
         CALPOLESTR s{};
         CADWORD c{};
         const HRESULT hr = expander->GetElementStrings(2, &s, &c);
         return s.pElems || c.pElems ? E_UNEXPECTED : hr;
       },
       E_OUTOFMEMORY},
      {"colour object/get", &ZcFaultKnobs::colorObject,
       [&] { ZcVariant v; return zcDispatchGet(w.get(), L"Wedge4Color", &v); }, DISP_E_EXCEPTION},
      {"type library/creation", &ZcFaultKnobs::typeLibrary,
       [&] {
         // A type library fault makes creation of the class fail outright.
         ZcComPtr<IUnknown> u;
         return CoCreateInstance(def.clsid, nullptr, CLSCTX_ALL, IID_IUnknown, u.putVoid());
       },
       TYPE_E_CANTLOADLIBRARY},
  };
  for (const Case& c : cases) {
    zcFaultKnobs().*(c.knob) = true;
    const HRESULT hr = c.call();
    // All knobs are reset right after the call, before any expectation, so no fault stays armed
    // into a later case.
    zcFaultKnobs() = ZcFaultKnobs();
    EXPECT_EQ(hr, c.expected) << c.name;
    EXPECT_EQ(zcDocManager->curDocument()->lockCount(), 0) << c.name;
    takeError();
  }
  EXPECT_EQ(withGrid(id, [](DynamicGridEnt* g) { return g->gridCalculator()->getMeasurements().values(); }),
            measurements);
}

TEST_F(PaletteTest, TheServerCountsLiveWrappersAndKnowsOnlyItsClasses) {
  ZcComPtr<IDispatch> w = wrapper(wrapperNamed(L"Jeans"), addGrid(L"Jeans"));
  EXPECT_EQ(serverCanUnload(), S_FALSE);
  // Assigning an empty pointer releases the only wrapper, after which the server reports it can
  // unload.
  w = ZcComPtr<IDispatch>();
  EXPECT_EQ(serverCanUnload(), S_OK);
  HMODULE server = GetModuleHandle(kServerModule.c_str());
  ASSERT_NE(server, nullptr);
  auto getClassObject =
      reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(GetProcAddress(server, "DllGetClassObject"));
  // out starts non-null. IID_IDispatch is no class of the server, so the call must refuse it and
  // null the output.
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(getClassObject(IID_IDispatch, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(PaletteTest, WrappersFollowTheClassesOfAReloadedDatabaseModule) {
  // After the reload, SetUp's check finds the module loaded again.
  ASSERT_TRUE(zcrxDynamicLinker()->unloadModule(kDatabaseModule.c_str(), false));
  ASSERT_TRUE(zcrxDynamicLinker()->loadModule(kDatabaseModule.c_str(), false));
  const WrapperDef& def = wrapperNamed(L"Skirt_Bell");
  HRESULT bound = E_UNEXPECTED;
  // A null id creates a new Bell grid from the reloaded module's class, which reads its default
  // wedge colour.
  ZcComPtr<IDispatch> w = wrapper(def.clsid, ZcDbObjectId::kNull, &bound);
  ASSERT_EQ(bound, S_OK);
  EXPECT_EQ(colorIndexOf(w.get(), L"Wedge2Color"), 11);
  auto base = as<IZcadBaseObject>(w.get(), IID_IZcadBaseObject);
  ZcDbObjectId id;
  base->GetObjectId(&id);
  // The created grid is recorded so TearDown checks that it was left closed.
  grids.push_back(id);
}

}  // namespace
