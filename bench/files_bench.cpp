// What opening and saving a drawing of many grids costs, in both of the
// host's formats: the real database module is loaded (so every grid read
// reads the defaults file, as in the host), a drawing of N base skirts is
// encoded once, then decoded; and what one grid costs in memory.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "Drawing.h"
#include "DrawingFiles.h"
#include "DynamicGridEnt.h"
#include "INI.h"
#include "zc/db.h"
#include "zc/modules.h"

namespace {

const wchar_t* const kGridClass = L"BaseSkirt_Virura";
const wchar_t* const kSection = L"BaseSkirt-Virura";

bool loadDatabaseModule() {
  static const bool loaded =
      zcrxDynamicLinker()->loadModule(CString(SELVAR_DIST_DIR "/SelvarDB.zrx").GetString(), false);
  return loaded;
}

ZcDbObjectId modelSpaceOf(const ZcDbDatabase& db) {
  for (const host::BlockInfo& b : host::blocksOf(&db))
    if (b.isModelSpace) return b.id;
  return ZcDbObjectId::kNull;
}

// A drawing of n grids with the shipped measurements, side by side.
host::DatabasePtr drawingOf(int n) {
  host::DatabasePtr db(new ZcDbDatabase);
  const Measurements table = INI(CString(SELVAR_DIST_DIR "/Config/SelvarDefaults.ini")).readSection(kSection);
  ZcRxClass* desc = ZcRxClass::cast(zcrxClassDictionary()->at(kGridClass));
  ZcDbBlockTableRecord* model = nullptr;
  if (!desc || zcdbOpenObject(model, modelSpaceOf(*db), ZcDb::kForWrite) != Zcad::eOk) return nullptr;
  for (int i = 0; i < n; ++i) {
    DynamicGridEnt* grid = asDynamicGridEnt(desc->create());
    grid->setMeasurements(table);
    grid->setBasePoint(ZcGePoint3d(700.0 * i, 0, 0));
    ZcDbObjectId id;
    model->appendZcDbEntity(id, grid);
    grid->close();
  }
  model->close();
  return db;
}

std::string encoded(const ZcDbDatabase* db, host::DrawingFormat format) {
  std::string bytes;
  host::SaveSummary summary;
  std::wstring error;
  host::encodeDrawing(db, format, bytes, summary, error);
  return bytes;
}

void Save(benchmark::State& state, host::DrawingFormat format) {
  if (!loadDatabaseModule()) return state.SkipWithError("SelvarDB.zrx does not load");
  const host::DatabasePtr db = drawingOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(encoded(db.get(), format).size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Open(benchmark::State& state, host::DrawingFormat format) {
  if (!loadDatabaseModule()) return state.SkipWithError("SelvarDB.zrx does not load");
  const std::string bytes = encoded(drawingOf(static_cast<int>(state.range(0))).get(), format);
  for (auto _ : state) {
    host::OpenSummary summary;
    std::wstring error;
    host::DatabasePtr read = host::decodeDrawing(bytes, format, summary, error, false);
    benchmark::DoNotOptimize(read.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The heap a drawing of n grids holds, per grid.
void MemoryPerGrid(benchmark::State& state) {
  if (!loadDatabaseModule()) return state.SkipWithError("SelvarDB.zrx does not load");
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    host::DatabasePtr db = drawingOf(n);
    const std::size_t after = mallinfo2().uordblks;
    state.counters["bytes_per_grid"] = static_cast<double>(after - before) / n;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (auto [name, format] : {std::pair{"Dxf", host::DrawingFormat::kDxf}, {"Binary", host::DrawingFormat::kBinary}}) {
    benchmark::RegisterBenchmark((std::string("Save/") + name).c_str(), Save, format)
        ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Open/") + name).c_str(), Open, format)
        ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("MemoryPerGrid", MemoryPerGrid)->Arg(1000)->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
