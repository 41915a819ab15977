// What placing a grid by command costs on the real modules: the keyword,
// the grid made with its starting measurements (the defaults file held to
// its rules), the drag's pick and what the placement says. Each placed
// grid is erased again outside the timing, so that every placement meets
// the same drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zc/db.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/modules.h"
#include "zc/output.h"
#include "zc/string.h"

namespace {

const std::wstring kDist = CString(SELVAR_DIST_DIR).str();

bool loadModules() {
  const std::wstring ui = kDist + L"/Selvar_Ui.zrx";
  return zcrxAppIsLoaded(ui.c_str()) || zcrxDynamicLinker()->loadModule(ui.c_str(), false);
}

// The newest entity of model space, erased.
void eraseLast() {
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  ZcDbBlockTableRecord* space = nullptr;
  if (zcdbOpenObject(space, db->currentSpaceId(), ZcDb::kForRead) != Zcad::eOk) return;
  ZcDbObjectId last;
  ZcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; it && !it->done(); it->step()) it->getEntityId(last);
  delete it;
  space->close();
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenObject(entity, last, ZcDb::kForWrite) != Zcad::eOk) return;
  entity->erase();
  entity->close();
}

// One placement: the command, its keyword and the pick at the origin.
[[gnu::noinline]] void placeByCommand(const wchar_t* command, const wchar_t* keyword) {
  zcedInputPushLines({keyword, L"0,0"});
  zcedInvokeCommand(command);
}

void Placement(benchmark::State& state, const wchar_t* command, const wchar_t* keyword) {
  if (!loadModules()) {
    state.SkipWithError("the modules do not load");
    return;
  }
  zcDocManager->newDrawing();
  zcCommandLineTake();
  for (auto _ : state) {
    placeByCommand(command, keyword);
    state.PauseTiming();
    zcCommandLineTake();
    eraseLast();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(Placement, Skirt, L"SKIRT", L"wgViruraa");
BENCHMARK_CAPTURE(Placement, Trousers, L"SelvarTrousers", L"wgViruraa");
BENCHMARK_CAPTURE(Placement, CircleSkirt, L"CircleSkirt", L"Koło");

}  // namespace
