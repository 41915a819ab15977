// What the property palette costs per call on a grid of the real modules:
// one measurement put by name (document lock, open, set, recompute, close),
// on a grid drawn right and on one drawn but not right, and one listing of
// every row's value.
#include <benchmark/benchmark.h>

#include <string>

#include "zc/axhost.h"
#include "zc/modules.h"
#include "zc/string.h"

namespace {

const std::wstring kDist = CString(SELVAR_DIST_DIR).str();

struct Palette {
  ZcComPtr<IDispatch> dispatch;
  ZcComPtr<ITypeInfo> typeInfo;
  ZcDbObjectId grid;
};

// A Virura skirt in model space with its palette, created as the palette
// creates a new grid and given every measurement a placed grid has (the
// shipped values): a grid the report finds sound, as a user's is.
Palette openPalette() {
  Palette p;
  if (!zcrxAppIsLoaded((kDist + L"/SelvarDB.zrx").c_str()))
    zcrxDynamicLinker()->loadModule((kDist + L"/SelvarDB.zrx").c_str(), false);
  CLSID clsid{};
  ZcComPtr<IZcadBaseObject> base;
  if (FAILED(CLSIDFromProgID(L"BaseSkirt_Virura.Entity", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZcadBaseObject, base.putVoid())))
    return p;
  ZcDbBlockTable* table = nullptr;
  ZcDbObjectId model;
  zcdbHostApplicationServices()->workingDatabase()->getBlockTable(table, ZcDb::kForRead);
  table->getAt(L"*Model_Space", model);
  table->close();
  if (FAILED(base->SetObjectId(p.grid, model))) return p;
  base->QueryInterface(IID_IDispatch, p.dispatch.putVoid());
  p.dispatch->GetTypeInfo(0, 0, p.typeInfo.put());
  const std::pair<const wchar_t*, double> measurements[] = {
      {L"ZWo", 1640}, {L"ot", 780},  {L"obt", 1040}, {L"TB", 200}, {L"TD", 640},
      {L"dzp", 60},   {L"uzp", 60},  {L"dzt", 140},  {L"dk1", 10}};
  for (const auto& [name, value] : measurements) zcDispatchPut(p.dispatch.get(), name, ZcVariant(value));
  return p;
}

// One measurement edited to and fro between two values.
void PutToAndFro(benchmark::State& state, const wchar_t* key, double a, double b) {
  Palette p = openPalette();
  if (!p.dispatch) {
    state.SkipWithError("no palette");
    return;
  }
  double v = a;
  for (auto _ : state) {
    ZcVariant value(v);
    benchmark::DoNotOptimize(zcDispatchPut(p.dispatch.get(), key, value));
    v = v == a ? b : a;
  }
}

void MeasurementPut(benchmark::State& state) { PutToAndFro(state, L"ot", 700, 720); }
BENCHMARK(MeasurementPut);

// An edit the grid is drawn from but not right (its hem below the floor):
// the report that says so names the value by trials.
void MeasurementPutNotBuilt(benchmark::State& state) { PutToAndFro(state, L"TD", 1152, 1151); }
BENCHMARK(MeasurementPutNotBuilt);

void ListingOfEveryRow(benchmark::State& state) {
  Palette p = openPalette();
  if (!p.dispatch) {
    state.SkipWithError("no palette");
    return;
  }
  for (auto _ : state)
    for (const ZcPropertyDesc& property : p.typeInfo->desc().properties) {
      ZcVariant value;
      benchmark::DoNotOptimize(zcDispatchGet(p.dispatch.get(), property.name.c_str(), &value));
    }
}
BENCHMARK(ListingOfEveryRow);

}  // namespace
