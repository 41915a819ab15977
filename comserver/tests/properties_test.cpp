// Every measurement property of every wrapper, reached as the palette and
// automation reach it: late-bound by name, written into exactly its entity
// key (remapped where the key is not the name), scaled where the palette
// shows a percentage.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "MeasurementRules.h"
#include "ServerFixture.h"
#include "zc/output.h"
#include "zc/shell.h"

namespace {

struct MeasurementRow {
  const wchar_t* wrapper;  // the wrapper's stem
  const wchar_t* property;
  const wchar_t* key;      // the entity's measurement key
  double scale;            // palette units per entity unit
};

// All 231 measurement properties.
const MeasurementRow kMeasurements[] = {
    {L"BaseSkirt_Apuzo", L"AB", L"AB", 1.0},
    {L"BaseSkirt_Apuzo", L"AC", L"AC", 1.0},
    {L"BaseSkirt_Apuzo", L"ot", L"ot", 1.0},
    {L"BaseSkirt_Apuzo", L"ob", L"ob", 1.0},
    {L"BaseSkirt_Apuzo", L"DD1", L"DD1", 1.0},
    {L"BaseSkirt_Apuzo", L"CF", L"CF", 1.0},
    {L"BaseSkirt_Apuzo", L"FF1", L"FF1", 1.0},
    {L"BaseSkirt_Apuzo", L"DpD1p", L"D'D1'", 1.0},
    {L"BaseSkirt_Ignatowski", L"ZWo", L"ZWo", 1.0},
    {L"BaseSkirt_Ignatowski", L"ot", L"ot", 1.0},
    {L"BaseSkirt_Ignatowski", L"ob", L"ob", 1.0},
    {L"BaseSkirt_Ruzezaduv", L"ZW", L"ZW", 1.0},
    {L"BaseSkirt_Ruzezaduv", L"ot", L"ot", 1.0},
    {L"BaseSkirt_Ruzezaduv", L"ob", L"ob", 1.0},
    {L"BaseSkirt_Ruzezaduv", L"dk1", L"dk1", 1.0},
    {L"BaseSkirt_Virura", L"ZWo", L"ZWo", 1.0},
    {L"BaseSkirt_Virura", L"ot", L"ot", 1.0},
    {L"BaseSkirt_Virura", L"obt", L"obt", 1.0},
    {L"BaseSkirt_Virura", L"TB", L"TB", 1.0},
    {L"BaseSkirt_Virura", L"TD", L"TD", 1.0},
    {L"BaseSkirt_Virura", L"dzp", L"dzp", 1.0},
    {L"BaseSkirt_Virura", L"dzt", L"dzt", 1.0},
    {L"BaseSkirt_Virura", L"uzp", L"uzp", 1.0},
    {L"BaseSkirt_Virura", L"swb", L"swb", 1.0},
    {L"BaseSkirt_Virura", L"szt", L"szt", 1.0},
    {L"BaseSkirt_Virura", L"szp", L"szp", 1.0},
    {L"BaseSkirt_Virura", L"dk1", L"dk1", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"ZWo", L"ZWo", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"ot", L"ot", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"obt", L"obt", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"TD", L"TD", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"dzp", L"dzp", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"dzt", L"dzt", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"dk1", L"dk1", 1.0},
    {L"BaseSkirt_Vedavezudazid", L"dt1", L"dt1", 1.0},
    {L"BaseTrousers_Aldrich", L"ot", L"ot", 1.0},
    {L"BaseTrousers_Aldrich", L"ob", L"ob.", 1.0},
    {L"BaseTrousers_Aldrich", L"WB", L"WB", 1.0},
    {L"BaseTrousers_Aldrich", L"WS", L"WS", 1.0},
    {L"BaseTrousers_Aldrich", L"ZTv", L"ZTv", 1.0},
    {L"BaseTrousers_Aldrich", L"SN", L"SN", 1.0},
    {L"BaseTrousers_Virura", L"ot", L"ot", 1.0},
    {L"BaseTrousers_Virura", L"ob", L"ob.", 1.0},
    {L"BaseTrousers_Virura", L"obp", L"obp", 1.0},
    {L"BaseTrousers_Virura", L"obt", L"obt", 1.0},
    {L"BaseTrousers_Virura", L"ZTv", L"ZTv", 1.0},
    {L"BaseTrousers_Virura", L"ZUo", L"ZUo", 1.0},
    {L"BaseTrousers_Virura", L"ND", L"ND", 1.0},
    {L"BaseTrousers_Virura", L"WT", L"WT", 1.0},
    {L"BaseTrousers_Virura", L"WS", L"WS", 1.0},
    {L"BaseTrousers_Virura", L"WD", L"WD", 1.0},
    {L"BaseTrousers_Virura", L"dk1", L"DK1", 1.0},
    {L"BaseTrousers_Virura", L"WPD", L"WPD", 1.0},
    {L"BaseTrousers_Virura", L"MPP1", L"MPP1", 1.0},
    {L"BaseTrousers_Virura", L"MPP2", L"MPP2", 1.0},
    {L"BaseTrousers_Virura", L"MLT", L"MLT", 1.0},
    {L"BaseTrousers_Virura", L"GZP", L"GZP", 1.0},
    {L"BaseTrousers_Virura", L"DT", L"DT", 1.0},
    {L"BaseTrousers_Virura", L"DK3", L"DK3", 1.0},
    {L"BaseTrousers_Virura", L"MLK", L"MLK", 1.0},
    {L"BaseTrousers_Virura", L"ZP", L"ZP", 1.0},
    {L"BaseTrousers_Virura", L"LZT", L"LZT", 1.0},
    {L"BaseTrousers_Virura", L"LBT", L"LBT", 1.0},
    {L"BaseTrousers_Virura", L"DK4", L"DK4", 1.0},
    {L"BaseTrousers_Virura", L"MPT", L"MPT", 1.0},
    {L"BaseTrousers_Virura", L"GZT", L"GZT", 1.0},
    {L"BaseTrousers_Virura", L"ZT", L"ZT", 1.0},
    {L"BaseTrousers_Virura", L"DK6", L"DK6", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"ZWo", L"ZWo", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"ot", L"ot", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"obt", L"obt", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"ZTv", L"ZTv", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"ZUo", L"ZUo", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"ZKo", L"ZKo", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"SN", L"SN", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"SP", L"SP", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"a", L"a", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"ZP", L"ZP", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"ZT", L"ZT", 1.0},
    {L"BaseTrousers_Vedavezudazid", L"dk", L"DK", 1.0},
    {L"BlouseBase", L"ZWo", L"ZWo", 1.0},
    {L"BlouseBase", L"opx", L"opx", 1.0},
    {L"BlouseBase", L"dKopx", L"dKopx", 1.0},
    {L"BlouseBase", L"ot", L"ot", 1.0},
    {L"BlouseBase", L"obt", L"obt", 1.0},
    {L"BlouseBase", L"dKobt", L"dKobt", 1.0},
    {L"BlouseBase", L"SyTy", L"SyTy", 1.0},
    {L"BlouseBase", L"SySvXp", L"SySvXp", 1.0},
    {L"BlouseBase", L"SySvXpTp", L"SySvXpTp", 1.0},
    {L"BlouseBase", L"os", L"os", 1.0},
    {L"BlouseBase", L"dk1", L"dK1", 1.0},
    {L"BlouseBase", L"dKpp", L"dKpp", 1.0},
    {L"BlouseBase", L"DB", L"DB", 1.0},
    {L"BlouseBase", L"szp", L"SZP", 1.0},
    {L"BlouseBase", L"szt", L"SZT", 1.0},
    {L"BlouseBase", L"swb", L"SWB", 1.0},
    {L"BlouseBase", L"ZPD", L"ZPD", 1.0},
    {L"BlouseBase", L"ZTG", L"ZTG", 1.0},
    {L"BlouseBase", L"ZTD", L"ZTD", 1.0},
    {L"BlouseBase", L"RvNv", L"RvNv", 1.0},
    {L"BlouseBase", L"DK3", L"dK3", 1.0},
    {L"BlouseBase", L"DK4", L"dK4", 1.0},
    {L"BlouseBase", L"dK5", L"dK5", 1.0},
    {L"BlouseSimple", L"ZWo", L"ZWo", 1.0},
    {L"BlouseSimple", L"opx", L"opx", 1.0},
    {L"BlouseSimple", L"ot", L"ot", 1.0},
    {L"BlouseSimple", L"obt", L"obt", 1.0},
    {L"BlouseSimple", L"RvRv", L"RvRv", 1.0},
    {L"BlouseSimple", L"dk1", L"dK1", 1.0},
    {L"BlouseSimple", L"dK2", L"dK2", 1.0},
    {L"BlouseSimple", L"DK3", L"dK3", 1.0},
    {L"BlouseSimple", L"DK4", L"dK4", 1.0},
    {L"BlouseSimple", L"RX1", L"RX1", 1.0},
    {L"BlouseSimple", L"RvN", L"RvN", 1.0},
    {L"BlouseSimple", L"SDR", L"SDR", 1.0},
    {L"DressBase", L"ZWo", L"ZWo", 1.0},
    {L"DressBase", L"opx", L"opx", 1.0},
    {L"DressBase", L"ot", L"ot", 1.0},
    {L"DressBase", L"obt", L"obt", 1.0},
    {L"DressBase", L"RvNv", L"RvNv", 1.0},
    {L"DressBase", L"SR", L"SR", 1.0},
    {L"DressBase", L"SD", L"SD", 1.0},
    {L"DressBase", L"DD", L"DD", 1.0},
    {L"DressBase", L"dk1", L"dK1", 1.0},
    {L"DressBase", L"dt1", L"dT1", 1.0},
    {L"DressBase", L"dK2", L"dK2", 1.0},
    {L"DressBase", L"dKopx", L"dKopx", 1.0},
    {L"DressBase", L"dKot", L"dKot", 1.0},
    {L"DressBase", L"dKobt", L"dKobt", 1.0},
    {L"DressBase", L"ZG1", L"ZG1", 1.0},
    {L"DressBase", L"ZD1", L"ZD1", 1.0},
    {L"DressBase", L"ZG2", L"ZG2", 1.0},
    {L"DressBase", L"ZD2", L"ZD2", 1.0},
    {L"DressBase", L"DK3", L"dK3", 1.0},
    {L"DressBase", L"DK4", L"dK4", 1.0},
    {L"FullCircle", L"ot", L"ot", 1.0},
    {L"FullCircle", L"DS", L"DS", 1.0},
    {L"FullCircle", L"dk", L"dk", 1.0},
    {L"HalfCircle", L"ot", L"ot", 1.0},
    {L"HalfCircle", L"DS", L"DS", 1.0},
    {L"HalfCircle", L"dk", L"dk", 1.0},
    {L"Jeans", L"ZWo", L"ZWo", 1.0},
    {L"Jeans", L"ot", L"ot", 1.0},
    {L"Jeans", L"obt", L"obt", 1.0},
    {L"Jeans", L"ZTv", L"ZTv", 1.0},
    {L"Jeans", L"ZUo", L"ZUo", 1.0},
    {L"Jeans", L"ZKo", L"ZKo", 1.0},
    {L"Jeans", L"SN", L"SN", 1.0},
    {L"Jeans", L"dk", L"DK", 1.0},
    {L"Jeans", L"a", L"a", 1.0},
    {L"Jeans", L"SKT", L"SKT", 1.0},
    {L"Jeans", L"PKT", L"PKT", 1.0},
    {L"Jeans", L"SKP", L"SKP", 1.0},
    {L"Jeans", L"GKP", L"GKP", 1.0},
    {L"Kimono", L"ZWo", L"ZWo", 1.0},
    {L"Kimono", L"opx", L"opx", 1.0},
    {L"Kimono", L"os", L"os", 1.0},
    {L"Kimono", L"SyTy", L"SyTy", 1.0},
    {L"Kimono", L"RvRv", L"RvRv", 1.0},
    {L"Kimono", L"RvNv", L"RvNv", 1.0},
    {L"Kimono", L"LB", L"LB", 1.0},
    {L"Kimono", L"SR", L"SR", 1.0},
    {L"Kimono", L"KNR", L"KNR", 1.0},
    {L"Kimono", L"PP", L"PP", 1.0},
    {L"Kimono", L"SL", L"SL", 1.0},
    {L"Kimono", L"GL", L"GL", 1.0},
    {L"Leggins", L"ot", L"ot", 1.0},
    {L"Leggins", L"ob", L"ob.", 1.0},
    {L"Leggins", L"ol", L"ol", 1.0},
    {L"Leggins", L"oh", L"oh", 1.0},
    {L"Leggins", L"ZTv", L"ZTv", 1.0},
    {L"Leggins", L"ZUo", L"ZUo", 1.0},
    {L"Leggins", L"WS", L"WS", 1.0},
    {L"Leggins", L"WL", L"WL", 1.0},
    {L"Leggins", L"WD", L"WD", 1.0},
    {L"Leggins", L"dk1", L"dK1", 1.0},
    {L"Leggins", L"dK2", L"dK2", 1.0},
    {L"Leggins", L"DK3", L"dK3", 1.0},
    {L"Leggins", L"DT", L"dT", 1.0},
    {L"Leggins", L"Shrink", L"Shrink", 100.0},
    {L"NoTuck", L"ZWo", L"ZWo", 1.0},
    {L"NoTuck", L"opx", L"opx", 1.0},
    {L"NoTuck", L"ot", L"ot", 1.0},
    {L"NoTuck", L"obt", L"obt", 1.0},
    {L"NoTuck", L"dKopx", L"DKopx", 1.0},
    {L"NoTuck", L"Rv1", L"Rv1", 1.0},
    {L"NoTuck", L"Rv2", L"Rv2", 1.0},
    {L"NoTuck", L"SP", L"Sp", 1.0},
    {L"NoTuck", L"Rvh", L"Rvh", 1.0},
    {L"NoTuck", L"DKr", L"DKr", 1.0},
    {L"Princesse", L"ZWo", L"ZWo", 1.0},
    {L"Princesse", L"opx2", L"opx2", 1.0},
    {L"Princesse", L"opx", L"opx", 1.0},
    {L"Princesse", L"ot", L"ot", 1.0},
    {L"Princesse", L"ob", L"ob", 1.0},
    {L"QuarterCircle", L"ot", L"ot", 1.0},
    {L"QuarterCircle", L"DS", L"DS", 1.0},
    {L"QuarterCircle", L"dk", L"dk", 1.0},
    {L"ShirtBase", L"ZWo", L"ZWo", 1.0},
    {L"ShirtBase", L"opx", L"opx", 1.0},
    {L"ShirtBase", L"ot", L"ot", 1.0},
    {L"ShirtBase", L"obt", L"obt", 1.0},
    {L"ShirtBase", L"DB", L"DB", 1.0},
    {L"ShirtBase", L"DR", L"DR", 1.0},
    {L"ShirtBase", L"Slz", L"Slz", 1.0},
    {L"ShirtBase", L"SR", L"SR", 1.0},
    {L"ShirtBase", L"dKopx", L"dKopx", 1.0},
    {L"ShirtBase", L"dKot", L"dKot", 1.0},
    {L"ShirtBase", L"dKobt", L"dKobt", 1.0},
    {L"ShirtBase", L"dK5", L"dK5", 1.0},
    {L"ShirtBase", L"DK6", L"dK6", 1.0},
    {L"ShirtBase", L"ZG1", L"ZG1", 1.0},
    {L"ShirtBase", L"ZD1", L"ZD1", 1.0},
    {L"ShirtBase", L"ZG2", L"ZG2", 1.0},
    {L"ShirtBase", L"ZD2", L"ZD2", 1.0},
    {L"ShirtBase", L"Kws", L"Kws", 1.0},
    {L"ShirtBase", L"Kwk", L"Kwk", 1.0},
    {L"ShirtBase", L"Kmk", L"Kmk", 1.0},
    {L"ShirtBase", L"Mw", L"Mw", 1.0},
    {L"ShirtBase", L"Mor", L"Mor", 1.0},
    {L"ShirtBase", L"Mz", L"Mz", 1.0},
    {L"Skirt_Banana", L"ZWo", L"ZWo", 1.0},
    {L"Skirt_Banana", L"ot", L"ot", 1.0},
    {L"Skirt_Banana", L"obt", L"obt", 1.0},
    {L"Skirt_Banana", L"obt2", L"obt2", 1.0},
    {L"Skirt_Banana", L"DS", L"DS.", 1.0},
    {L"Skirt_Bell", L"ZW", L"ZW", 1.0},
    {L"Skirt_Bell", L"ot", L"ot", 1.0},
    {L"Skirt_Bell", L"ob", L"ob", 1.0},
    {L"Skirt_Bell", L"dk1", L"dk1", 1.0},
    {L"Skirt_Bell", L"dK2", L"dk2", 1.0},
};

// Keys an entity derives from a written one (its calculator's own rule):
// they may change with it.
const std::set<std::pair<std::wstring, std::wstring>> kDerivedKeys = {
    {L"BaseSkirt_Virura", L"swb"}, {L"BaseSkirt_Virura", L"szt"}, {L"BaseSkirt_Virura", L"szp"},
    {L"BaseSkirt_Virura", L"BB1"}, {L"BaseSkirt_Virura", L"t"},   {L"BaseSkirt_Vedavezudazid", L"bb1"},
    {L"BaseSkirt_Vedavezudazid", L"t"},
};

using MeasurementPropertiesTest = ServerFixture;

Measurements::Map measurementsOf(ZcDbObjectId id) {
  return ServerFixture::withGrid(id, [](DynamicGridEnt* g) { return g->gridCalculator()->getMeasurements().values(); });
}

// The value filed under `key`, or none.
std::optional<double> valueIn(const Measurements::Map& table, std::wstring_view key) {
  for (const auto& [k, value] : table)
    if (k.view() == key) return value;
  return std::nullopt;
}

TEST_F(MeasurementPropertiesTest, TheTableCoversEveryWrapperInOrder) {
  std::size_t row = 0;
  for (const WrapperDef& def : wrapperDefs())
    for (const MeasurementProperty& m : def.measurements) {
      ASSERT_LT(row, std::size(kMeasurements));
      const MeasurementRow& r = kMeasurements[row++];
      EXPECT_EQ(std::wstring(r.wrapper), def.stem);
      EXPECT_EQ(std::wstring(r.property), m.name);
    }
  EXPECT_EQ(row, std::size(kMeasurements));
  EXPECT_EQ(row, 231u);
}

TEST_F(MeasurementPropertiesTest, APutByNameWritesExactlyItsKeyAndTheGetReadsItBack) {
  for (const MeasurementRow& r : kMeasurements) {
    SCOPED_TRACE(utf8(std::wstring(r.wrapper) + L"." + r.property));
    const WrapperDef& def = wrapperNamed(r.wrapper);
    const ZcDbObjectId id = addGrid(def.entityClass);
    if (id.isNull()) {
      ASSERT_FALSE(isRegisteredClass(def.entityClass));
      continue;  // the class-less case is the creation test's
    }
    ZcComPtr<IDispatch> w = wrapper(def, id);
    ASSERT_TRUE(w);
    const Measurements::Map before = measurementsOf(id);
    // A value inside the key's rule, with a fraction that must come through.
    const MeasurementRule* rule = measurementRule(def.entityClass, r.key);
    ASSERT_NE(rule, nullptr);
    const double kShown = (rule->min + rule->max) / 2 * r.scale + 0.25;
    ASSERT_EQ(putDouble(w.get(), r.property, kShown), S_OK);
    const Measurements::Map after = measurementsOf(id);
    const std::optional<double> written = valueIn(after, r.key);
    ASSERT_TRUE(written);
    EXPECT_DOUBLE_EQ(*written, kShown / r.scale);
    for (const auto& [key, value] : after) {
      if (key.str() == r.key || kDerivedKeys.count({r.wrapper, key.str()})) continue;
      EXPECT_EQ(valueIn(before, key.view()), value) << "changed too: " << key.toUtf8();
    }
    if (std::wstring(r.key) != r.property) {
      EXPECT_FALSE(valueIn(after, r.property)) << "the property's name became a key";
    }
    EXPECT_DOUBLE_EQ(getDouble(w.get(), r.property), *written * r.scale);
  }
}

TEST_F(MeasurementPropertiesTest, NamesAreFoundIgnoringCaseAndAbsentNamesAreUnknown) {
  for (const WrapperDef& def : wrapperDefs()) {
    ZcComPtr<IDispatch> w = wrapper(def, addGrid(def.entityClass));
    if (!w) continue;
    for (std::size_t k = 0; k < def.measurements.size(); ++k) {
      std::wstring upper = def.measurements[k].name;
      for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
      const OLECHAR* names[] = {upper.c_str()};
      DISPID id = DISPID_UNKNOWN;
      EXPECT_EQ(w->GetIDsOfNames(IID{}, names, 1, 0, &id), S_OK) << utf8(upper);
      // Measurement names that differ only in case across the library
      // share one form; the DISPID is this interface's own.
      EXPECT_EQ(id, kFirstMeasurementId + static_cast<DISPID>(k)) << utf8(upper);
    }
    const OLECHAR* absent[] = {L"NoSuchProperty"};
    DISPID id = 0;
    EXPECT_EQ(w->GetIDsOfNames(IID{}, absent, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
  }
}

TEST_F(MeasurementPropertiesTest, ShrinkIsAPercentageOfTheEntitysFraction) {
  const WrapperDef& def = wrapperNamed(L"Leggins");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ASSERT_FALSE(id.isNull());
  ZcComPtr<IDispatch> w = wrapper(def, id);
  auto shrink = [&] { return withGrid(id, [](DynamicGridEnt* g) { return g->getMeasurement(L"Shrink"); }); };
  EXPECT_EQ(getDouble(w.get(), L"Shrink"), 0.0);  // a grid without the key
  ASSERT_EQ(putDouble(w.get(), L"Shrink", 20), S_OK);
  EXPECT_DOUBLE_EQ(shrink(), 0.2);
  EXPECT_EQ(getDouble(w.get(), L"Shrink"), 20.0);
  ASSERT_EQ(putDouble(w.get(), L"Shrink", 7), S_OK);
  EXPECT_EQ(shrink(), 0.07);
  EXPECT_EQ(getDouble(w.get(), L"Shrink"), 0.07 * 100.0);  // scaled both ways, never held as typed
  ASSERT_EQ(putDouble(w.get(), L"Shrink", 0), S_OK);
  EXPECT_EQ(shrink(), 0.0);
}

TEST_F(MeasurementPropertiesTest, ValuesThatCannotBeAMeasurementAreRefusedAndChangeNothing) {
  const WrapperDef& def = wrapperNamed(L"Leggins");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ZcComPtr<IDispatch> w = wrapper(def, id);
  ASSERT_EQ(putDouble(w.get(), L"ot", 700), S_OK);
  ASSERT_EQ(putDouble(w.get(), L"Shrink", 10), S_OK);
  const Measurements::Map before = measurementsOf(id);
  struct Case {
    const wchar_t* property;
    double value;
    const wchar_t* error;
  };
  const double inf = std::numeric_limits<double>::infinity();
  constexpr const wchar_t* kInvalid = L"Invalid argument.";
  constexpr const wchar_t* kShrink = L"A shrink is a per cent from 0 to under 100.";
  for (const Case& c : {Case{L"ot", std::nan(""), kInvalid}, Case{L"ot", inf, kInvalid}, Case{L"ot", -inf, kInvalid},
                        Case{L"Shrink", 100, kShrink}, Case{L"Shrink", 150, kShrink}, Case{L"Shrink", -1, kShrink},
                        Case{L"Shrink", std::nan(""), kInvalid}}) {
    std::wstring error;
    EXPECT_EQ(putDouble(w.get(), c.property, c.value, &error), DISP_E_EXCEPTION) << utf8(c.property) << c.value;
    EXPECT_EQ(error, c.error) << utf8(c.property) << c.value;
  }
  EXPECT_EQ(measurementsOf(id), before);
}

// What a body or its garment cannot be is refused in the words of the
// key's rule, the grid dialog's too, and changes nothing; what it can be
// is taken, an ease of 0 included.
TEST_F(MeasurementPropertiesTest, ImpossibleBodiesAreRefusedInTheRulesWords) {
  struct Case {
    const wchar_t* wrapper;
    const wchar_t* property;
    double value;
    const wchar_t* error;  // null: taken
  };
  constexpr const wchar_t* kWaist = L"A waist girth is a length from 300 to 2500 mm.";
  const Case cases[] = {
      {L"BaseSkirt_Virura", L"ot", -825, kWaist},
      {L"BaseSkirt_Virura", L"ot", 0, kWaist},
      {L"BaseSkirt_Virura", L"ot", 1e9, kWaist},
      {L"BaseSkirt_Virura", L"obt", 0, L"A hip girth is a length from 400 to 2500 mm."},
      {L"BaseSkirt_Virura", L"ZWo", -1680, L"A body height is a length from 500 to 2500 mm."},
      {L"BaseSkirt_Virura", L"dk1", -1, L"A hip ease is a length from 0 to 300 mm."},
      {L"BaseSkirt_Virura", L"ot", 640.5, nullptr},
      // Each key in its own words, its bounds those of what it measures,
      // and a skirt reaching past its hip line.
      {L"BaseSkirt_Virura", L"dzt", 1000, L"A back dart length is a length from 0 to 400 mm."},
      {L"BaseSkirt_Virura", L"TB", 400, nullptr},
      {L"BaseSkirt_Virura", L"TD", 150, L"A skirt length must be longer than the hip depth (TB, 400 mm)."},
      {L"BaseSkirt_Virura", L"TD", 400, L"A skirt length must be longer than the hip depth (TB, 400 mm)."},
      {L"BaseSkirt_Virura", L"TD", 401, nullptr},
      {L"BaseSkirt_Virura", L"TB", 420, L"A hip depth is a length from 80 to 400 mm."},
      {L"BlouseSimple", L"DK3", 600, nullptr},  // a tunic
      {L"BlouseSimple", L"DK3", 2000, L"A hem depth below the waist is a length from 0 to 1600 mm."},
      // The construction lays the hem off below the waist only.
      {L"BlouseSimple", L"DK3", -200, L"A hem depth below the waist is a length from 0 to 1600 mm."},
      {L"BlouseSimple", L"DK3", 0, nullptr},
      {L"BlouseBase", L"DK3", 1000, L"An addition to the sleeve length is a length from 0 to 300 mm."},
      {L"DressBase", L"DK3", -10, nullptr},  // the sleeve narrowed at the elbow
      {L"Jeans", L"ot", -5, kWaist},
      {L"Jeans", L"ot", 0.001, kWaist},
      {L"Jeans", L"ZTv", 1000, nullptr},
      {L"Jeans", L"ZUo", 1000, L"An inside leg must be shorter than the outside leg (ZTv, 1000 mm)."},
      {L"Jeans", L"ZUo", 760, nullptr},
      {L"Jeans", L"ZTv", 700, L"An outside leg must be longer than the inside leg (ZUo, 760 mm)."},
      {L"ShirtBase", L"DK6", 0, nullptr},
      {L"BaseSkirt_Ruzezaduv", L"dk1", -150, nullptr},  // a hem above the knee line
      {L"Kimono", L"RvNv", 560, nullptr},
      {L"Kimono", L"KNR", 600, L"A sleeve slope must be at most the arm length (RvNv, 560 mm)."},
      {L"Leggins", L"Shrink", 100, L"A shrink is a per cent from 0 to under 100."},
      {L"BaseSkirt_Apuzo", L"AB", 200, nullptr},
      {L"BaseSkirt_Apuzo", L"AC", 600, nullptr},
      {L"BaseSkirt_Apuzo", L"AC", 190, L"A skirt length must be longer than the hip depth (AB, 200 mm)."},
      {L"BaseSkirt_Apuzo", L"FF1", 600, L"A back pleat length must be shorter than the skirt length (AC, 600 mm)."},
      // Darts end above the hip line, and the pleat, rising from the hem,
      // below it.
      {L"BaseSkirt_Apuzo", L"FF1", 590,
       L"A back pleat length must be at most the skirt length less the hip depth (AC - AB, 400 mm)."},
      {L"BaseSkirt_Apuzo", L"FF1", 400, nullptr},
      {L"BaseSkirt_Apuzo", L"DD1", 300, L"A back dart length must be at most the hip depth (AB, 200 mm)."},
      {L"BaseSkirt_Apuzo", L"DD1", 200, nullptr},
      {L"BaseSkirt_Apuzo", L"AB", 190, L"A hip depth must be at least the back dart length (DD1, 200 mm)."},
      {L"BaseSkirt_Virura", L"dzt", 401, L"A back dart length is a length from 0 to 400 mm."},
      {L"BaseSkirt_Virura", L"dzt", 400, nullptr},
      {L"BaseSkirt_Virura", L"TB", 300, L"A hip depth must be at least the back dart length (dzt, 400 mm)."},
  };
  std::map<std::wstring, std::pair<ZcDbObjectId, ZcComPtr<IDispatch>>> made;
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(std::wstring(c.wrapper) + L"." + c.property + L" = " + std::to_wstring(c.value)));
    const WrapperDef& def = wrapperNamed(c.wrapper);
    auto it = made.find(c.wrapper);
    if (it == made.end()) {
      const ZcDbObjectId id = addGrid(def.entityClass);
      ASSERT_FALSE(id.isNull());
      it = made.emplace(c.wrapper, std::make_pair(id, wrapper(def, id))).first;
    }
    const auto& [id, w] = it->second;
    const Measurements::Map before = measurementsOf(id);
    std::wstring error;
    const HRESULT hr = putDouble(w.get(), c.property, c.value, &error);
    if (c.error) {
      EXPECT_EQ(hr, DISP_E_EXCEPTION);
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(measurementsOf(id), before);
    } else {
      EXPECT_EQ(hr, S_OK) << utf8(error);
      EXPECT_EQ(getDouble(w.get(), c.property), c.value);
    }
  }
}

// In a Polish session a refusal is Polish, its words agreeing with the
// name; the report of a grid the edit leaves unbuilt is too.
TEST_F(MeasurementPropertiesTest, RefusalsSpeakTheSessionsLanguage) {
  struct Case {
    const wchar_t* wrapper;
    const wchar_t* property;
    double value;
    const wchar_t* error;  // null: taken
  };
  const Case cases[] = {
      {L"BaseSkirt_Virura", L"TB", 200, nullptr},
      {L"Jeans", L"ZTv", 1035, nullptr},
      {L"Jeans", L"ZUo", 760, nullptr},
      {L"Kimono", L"RvNv", 560, nullptr},
      {L"BaseSkirt_Virura", L"ot", -825, L"Obwód talii to długość od 300 do 2500 mm."},
      {L"BaseSkirt_Virura", L"dzt", 1000, L"Długość zaszewki tyłu to długość od 0 do 400 mm."},
      {L"BaseSkirt_Virura", L"TD", 150, L"Długość spódnicy musi być dłuższa niż głębokość bioder (TB, 200 mm)."},
      {L"BaseSkirt_Virura", L"dzt", 300, L"Długość zaszewki tyłu nie może być dłuższa niż głębokość bioder (TB, 200 mm)."},
      {L"Jeans", L"ZUo", 1100, L"Długość wewnętrzna nogi musi być krótsza niż długość zewnętrzna nogi (ZTv, 1035 mm)."},
      {L"Jeans", L"ZTv", 700, L"Długość zewnętrzna nogi musi być dłuższa niż długość wewnętrzna nogi (ZUo, 760 mm)."},
      {L"Kimono", L"KNR", 600, L"Nachylenie rękawa nie może być dłuższe niż długość ręki (RvNv, 560 mm)."},
      {L"BaseSkirt_Virura", L"swb", -1, L"Wcięcie boku to długość od 0 do 300 mm."},
      {L"Leggins", L"Shrink", 100, L"Skurcz to procent od 0 do poniżej 100."},
  };
  zcSetHostLanguage(L"pl");
  std::map<std::wstring, ZcComPtr<IDispatch>> made;
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(std::wstring(c.wrapper) + L"." + c.property));
    const WrapperDef& def = wrapperNamed(c.wrapper);
    if (!made.count(c.wrapper)) made.emplace(c.wrapper, wrapper(def, addGrid(def.entityClass)));
    IDispatch* w = made.at(c.wrapper).get();
    ASSERT_TRUE(w);
    std::wstring error;
    EXPECT_EQ(putDouble(w, c.property, c.value, &error), c.error ? DISP_E_EXCEPTION : S_OK);
    EXPECT_EQ(error, c.error ? c.error : L"");
  }
  zcSetHostLanguage(L"");
}

// An edit whose value the method regrades others from names the value the
// user gave and what it made of them, for as long as both stand, in the
// session's language: a grid drawn whole says the value made lies outside
// its rule, not that it cannot be built; one that breaks a shape says which.
TEST_F(MeasurementPropertiesTest, AnEditSaysWhatItMadeOfTheGrid) {
  struct Step {
    const wchar_t* language;
    const wchar_t* property;
    double value;
    const wchar_t* said;  // null: a step that sets the body up
  };
  const struct {
    const wchar_t* wrapper;
    std::vector<Step> steps;
  } cases[] = {
      {L"BaseSkirt_Virura",
       {{L"en", L"ZWo", 1640, nullptr},
        {L"en", L"obt", 1040, nullptr},
        {L"en", L"dk1", 10, nullptr},
        // A waist over the hips: the negative side intake parts the side
        // seams, which are said with what made them.
        {L"en", L"ot", 1200,
         L"The grid BaseSkirt_Virura is drawn, but its side seams differ in length: ot 1200, which makes swb -80 (a "
         L"side intake at the waist is a length from 0 to 300 mm).\n"},
        {L"pl", L"TD", 700,
         L"Siatka BaseSkirt_Virura jest rysowana, ale szwy boczne tyłu i przodu różnią się długością: ot 1200, co "
         L"daje swb -80 (wcięcie boku to długość od 0 do 300 mm).\n"},
        // Regraded again from the hips: the hips are what made it now.
        {L"en", L"obt", 1000,
         L"The grid BaseSkirt_Virura is drawn, but its side seams differ in length: obt 1000, which makes swb -100 "
         L"(a side intake at the waist is a length from 0 to 300 mm).\n"}}},
      // Drawn whole, but breaking a shape its method promises, which no
      // rule of one key can tell (the skirt has no hip depth to hold the
      // dart to).
      {L"BaseSkirt_Vedavezudazid",
       {{L"en", L"ZWo", 1640, nullptr},
        {L"en", L"ot", 780, nullptr},
        {L"en", L"obt", 1040, nullptr},
        {L"en", L"TD", 650, nullptr},
        {L"en", L"dzp", 90, nullptr},
        {L"en", L"dzt", 140, nullptr},
        {L"en", L"dk1", 5, nullptr},
        {L"en", L"dt1", 5, nullptr},
        {L"en", L"dzt", 300,
         L"The grid BaseSkirt_Vedavezudazid is drawn, but its back dart ends below the hip line: dzt 300.\n"},
        {L"en", L"dzt", 140, nullptr},
        {L"pl", L"TD", 150,
         L"Siatka BaseSkirt_Vedavezudazid jest rysowana, ale dół leży powyżej linii bioder: TD 150.\n"},
        // A hem below the floor.
        {L"en", L"TD", 1162,
         L"The grid BaseSkirt_Vedavezudazid is drawn, but its hem lies below the floor: TD 1162.\n"},
        {L"pl", L"TD", 1200, L"Siatka BaseSkirt_Vedavezudazid jest rysowana, ale dół leży poniżej podłogi: TD 1200.\n"}}},
  };
  for (const auto& c : cases) {
    const WrapperDef& def = wrapperNamed(c.wrapper);
    const ZcDbObjectId id = addGrid(def.entityClass);
    ZcComPtr<IDispatch> w = wrapper(def, id);
    ASSERT_TRUE(w);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(utf8(std::wstring(c.wrapper) + L"." + step.property + L" " + step.language));
      zcSetHostLanguage(step.language);
      zcCommandLineTake();
      ASSERT_EQ(putDouble(w.get(), step.property, step.value), S_OK);
      const std::wstring said = zcCommandLineTake();
      if (step.said) {
        EXPECT_NE(said.find(step.said), std::wstring::npos) << utf8(said);
      }
    }
  }
  zcSetHostLanguage(L"");
}

// A grid a drawing stored with a value now outside its rule draws as it
// was; an edit of another key says what is true, in the session's
// language: the value lies outside its rule, and the grid is drawn.
TEST_F(MeasurementPropertiesTest, AStoredValueOutsideItsRuleIsSaidAsSuchBesideADrawnGrid) {
  const WrapperDef& def = wrapperNamed(L"BaseSkirt_Virura");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ZcDbObject* o = nullptr;
  ASSERT_EQ(zcdbOpenObject(o, id, ZcDb::kForWrite, true), Zcad::eOk);
  // A sound skirt but for its hip ease, as a stored drawing brings it (the
  // girths last: the method splits the intakes from them). A skirt longer
  // than its rule takes hangs below the floor, which is said instead.
  for (const auto& [key, value] : {std::pair<const wchar_t*, double>{L"ZWo", 1640}, {L"TB", 200}, {L"dzp", 60},
                                   {L"uzp", 60}, {L"dzt", 140}, {L"dk1", -5}, {L"ot", 780}, {L"obt", 1040},
                                   {L"TD", 640}})
    asDynamicGridEnt(o)->setMeasurement(key, value);
  o->close();
  ZcComPtr<IDispatch> w = wrapper(def, id);
  ASSERT_TRUE(w);
  const struct {
    const wchar_t* language;
    double dzt;
    const wchar_t* said;
  } steps[] = {
      {L"en", 150, L"\nThe grid BaseSkirt_Virura is drawn, but dk1 -5 lies outside its rule: a hip ease is "},
      {L"pl", 160, L"\nSiatka BaseSkirt_Virura jest rysowana, ale dk1 -5 jest poza dopuszczalnym zakresem: luz w biodrach "},
  };
  for (const auto& step : steps) {
    zcSetHostLanguage(step.language);
    zcCommandLineTake();
    ASSERT_EQ(putDouble(w.get(), L"dzt", step.dzt), S_OK);
    const std::wstring said = L"\n" + zcCommandLineTake();
    EXPECT_NE(said.find(step.said), std::wstring::npos) << utf8(said);
    EXPECT_EQ(said.find(L"cannot be built"), std::wstring::npos) << utf8(said);
    EXPECT_EQ(said.find(L"nie można zbudować"), std::wstring::npos) << utf8(said);
  }
  zcSetHostLanguage(L"");
  EXPECT_EQ(valueIn(measurementsOf(id), L"dk1"), -5.0);
  withGrid(id, [](DynamicGridEnt* grid) {
    const GridBuildReport report = grid->buildReport();
    EXPECT_TRUE(report.builds());
    ASSERT_EQ(report.outsideRules.size(), 1u);
    EXPECT_EQ(report.outsideRules[0].value.key, CString(L"dk1"));
  });
}

// A grid whose intakes were spread for another waist (a defaults file's or
// a stored drawing's table, which spreads nothing) says at an edit of
// another key that its waist does not add up, in the session's language;
// typing the waist spreads its intakes anew, and nothing more is said.
TEST_F(MeasurementPropertiesTest, AnEditOfAGridWhoseIntakesCloseAnotherWaistSaysSo) {
  const WrapperDef& def = wrapperNamed(L"BaseSkirt_Virura");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ZcDbObject* o = nullptr;
  ASSERT_EQ(zcdbOpenObject(o, id, ZcDb::kForWrite, true), Zcad::eOk);
  // The shipped skirt's values, its intakes spread for a waist of 780.
  Measurements table = asDynamicGridEnt(o)->gridCalculator()->getMeasurements();
  for (const auto& [key, value] : {std::pair<const wchar_t*, double>{L"ZWo", 1640}, {L"ot", 600}, {L"obt", 1040},
                                   {L"TB", 200}, {L"TD", 640}, {L"dzp", 60}, {L"uzp", 60}, {L"dzt", 140}, {L"dk1", 10},
                                   {L"szp", 15}, {L"szt", 35}, {L"swb", 80}})
    table.setValue(key, value);
  asDynamicGridEnt(o)->setMeasurements(table);
  o->close();
  ZcComPtr<IDispatch> w = wrapper(def, id);
  ASSERT_TRUE(w);
  const struct {
    const wchar_t* language;
    const wchar_t* property;
    double value;
    const wchar_t* said;  // null: nothing is said
  } steps[] = {
      // The intakes, and what the waist makes of them.
      {L"en", L"TD", 650,
       L"\nThe grid BaseSkirt_Virura is drawn, but its waist does not add up to half the waist girth with its ease: "
       L"szp 15, szt 35, swb 80, where ot 600, obt 1040, dk1 10 make szp 25, szt 60, swb 135.\n"},
      {L"pl", L"TD", 640,
       L"\nSiatka BaseSkirt_Virura jest rysowana, ale talia nie daje połowy obwodu talii z luzem: szp 15, szt 35, "
       L"swb 80, gdzie ot 600, obt 1040, dk1 10 dają szp 25, szt 60, swb 135.\n"},
      {L"en", L"ot", 600, nullptr},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(utf8(std::wstring(step.property) + L" " + step.language));
    zcSetHostLanguage(step.language);
    zcCommandLineTake();
    ASSERT_EQ(putDouble(w.get(), step.property, step.value), S_OK);
    const std::wstring said = L"\n" + zcCommandLineTake();
    if (step.said) {
      EXPECT_NE(said.find(step.said), std::wstring::npos) << utf8(said);
    } else {
      EXPECT_EQ(said, L"\n") << utf8(said);
    }
  }
  zcSetHostLanguage(L"");
  // Spread for the waist of 600: the shipped hips leave an intake of 220.
  EXPECT_EQ(valueIn(measurementsOf(id), L"swb"), 135.0);
}

// A report names a value in the unit its reader types it in: a shrink a
// stored drawing brought as the fraction 1 is the 100 % the palette shows.
TEST_F(MeasurementPropertiesTest, AStoredShrinkIsSaidInPerCent) {
  const WrapperDef& def = wrapperNamed(L"Leggins");
  const ZcDbObjectId id = addGrid(def.entityClass);
  ZcDbObject* o = nullptr;
  ASSERT_EQ(zcdbOpenObject(o, id, ZcDb::kForWrite, true), Zcad::eOk);
  asDynamicGridEnt(o)->setMeasurement(L"Shrink", 1.0);
  o->close();
  ZcComPtr<IDispatch> w = wrapper(def, id);
  ASSERT_TRUE(w);
  zcCommandLineTake();
  ASSERT_EQ(putDouble(w.get(), L"DT", 25), S_OK);
  const std::wstring said = zcCommandLineTake();
  EXPECT_NE(said.find(L"Shrink 100 % "), std::wstring::npos) << utf8(said);
  EXPECT_NE(said.find(L"a shrink is a per cent from 0 to under 100"), std::wstring::npos) << utf8(said);
  EXPECT_EQ(said.find(L"Shrink 1 "), std::wstring::npos) << utf8(said);
  EXPECT_EQ(said.find(L"Shrink 1,"), std::wstring::npos) << utf8(said);
  EXPECT_EQ(said.find(L"Shrink 1."), std::wstring::npos) << utf8(said);
}

// The palette and the grid dialog show a value in the same unit: the
// wrapper's scale is the one the key's rule gives.
TEST_F(MeasurementPropertiesTest, EveryPropertyShowsItsKeyInTheUnitOfItsRule) {
  for (const WrapperDef& def : wrapperDefs())
    for (const MeasurementProperty& m : def.measurements) {
      const MeasurementRule* rule = measurementRule(def.entityClass, m.entityKey());
      ASSERT_NE(rule, nullptr) << utf8(m.name);
      EXPECT_EQ(m.scale, measurementDisplayScale(rule->kind)) << utf8(std::wstring(def.stem) + L"." + m.name);
    }
}

TEST_F(MeasurementPropertiesTest, TextAndIntegerArgumentsAreCoercedToTheDoubleTheyName) {
  const WrapperDef& def = wrapperNamed(L"BaseSkirt_Apuzo");
  ZcComPtr<IDispatch> w = wrapper(def, addGrid(def.entityClass));
  ZcVariant text(L" 62.5 ");
  EXPECT_EQ(zcDispatchPut(w.get(), L"DpD1p", text), S_OK);
  EXPECT_EQ(getDouble(w.get(), L"DpD1p"), 62.5);
  ZcVariant whole(LONG{80});
  EXPECT_EQ(zcDispatchPut(w.get(), L"DpD1p", whole), S_OK);
  EXPECT_EQ(getDouble(w.get(), L"DpD1p"), 80.0);
  ZcVariant garbage(L"80mm");
  EXPECT_EQ(zcDispatchPut(w.get(), L"DpD1p", garbage), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(getDouble(w.get(), L"DpD1p"), 80.0);
}

}  // namespace

// A report in the palette names every key as the palette's row that shows
// it ("ob" for the key "ob.", "DK3" for "dK3"), never by the entity's key
// where the row is another name: a stored value outside its rule, said
// beside an edit of another row, for every row of every wrapper. Rows the
// broken shapes do not read (the dress's sleeve allowances, the simple
// blouse's DK4, the shirt's DK6) are not named at all.
TEST_F(MeasurementPropertiesTest, AReportNamesEveryKeyAsThePalettesRow) {
  constexpr double kStored = -7777;  // outside every rule
  const std::set<std::wstring> unread = {L"BlouseSimple.DK4", L"DressBase.DK3", L"DressBase.DK4", L"ShirtBase.DK6"};
  for (const WrapperDef& def : wrapperDefs())
    for (const MeasurementProperty& row : def.measurements) {
      SCOPED_TRACE(utf8(std::wstring(def.stem) + L"." + row.name));
      const ZcDbObjectId id = addGrid(def.entityClass);
      ZcDbObject* o = nullptr;
      ASSERT_EQ(zcdbOpenObject(o, id, ZcDb::kForWrite, true), Zcad::eOk);
      asDynamicGridEnt(o)->setMeasurement(row.entityKey(), kStored);
      o->close();
      ZcComPtr<IDispatch> w = wrapper(def, id);
      ASSERT_TRUE(w);
      // An edit of another row its rules take.
      std::wstring said;
      bool edited = false;
      for (const MeasurementProperty& other : def.measurements) {
        if (&other == &row) continue;
        zcCommandLineTake();
        const MeasurementRule* rule = measurementRule(def.entityClass, other.entityKey());
        ASSERT_NE(rule, nullptr);
        const double within = rule->min + (std::min(rule->max, rule->min + 1000) - rule->min) / 2;
        edited = putDouble(w.get(), other.name, within * other.scale) == S_OK;
        said = zcCommandLineTake();
        if (edited) break;
      }
      ASSERT_TRUE(edited);
      if (std::wstring_view(row.name) == row.entityKey()) continue;
      const std::wstring value = L" " + std::to_wstring(static_cast<int>(kStored * row.scale));
      EXPECT_EQ(said.find(row.entityKey() + value), std::wstring::npos) << utf8(said);
      if (!unread.count(std::wstring(def.stem) + L"." + row.name)) {
        EXPECT_NE(said.find(row.name + value), std::wstring::npos) << utf8(said);
      }
    }
}
