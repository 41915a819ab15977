// What a grid's redraw costs the user. First the figure paid after every
// edit and at every drag sample: a new calculator computing afresh, drawn
// into a recording. Then the repaint of a grid that did not change (the
// grid's own current computation drawn), and a drag sample as the jig makes
// it: the base point set to the sampled point twice (the jig's sample and
// update), then a redraw. Last the report every placement and palette edit
// makes, of a grid that builds and of grids that do not.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "INI.h"
#include "blouses/BlouseBase.h"
#include "blouses/BlouseNoTuck.h"
#include "blouses/BlouseSimple.h"
#include "dress_shirt/DressBase.h"
#include "dress_shirt/ShirtBase.h"
#include "blouses/Kimono.h"
#include "blouses/Princesse.h"
#include "skirts/BaseSkirt_Apuzo.h"
#include "skirts/BaseSkirt_Ignatowski.h"
#include "skirts/BaseSkirt_Ruzezaduv.h"
#include "skirts/BaseSkirt_Vedavezudazid.h"
#include "skirts/BaseSkirt_Virura.h"
#include "skirts/CircleSkirts.h"
#include "skirts/Skirt_Banana.h"
#include "skirts/Skirt_Bell.h"
#include "trousers/BaseTrousers_Aldrich.h"
#include "trousers/BaseTrousers_Vedavezudazid.h"
#include "trousers/BaseTrousers_Virura.h"
#include "trousers/Jeans.h"
#include "trousers/Leggins.h"
#include "zc/gi.h"
#include "zc/modules.h"

namespace {

// The shipped defaults of a family (the module is not loaded here, so the
// file is named directly).
template <class Grid>
Measurements shippedDefaults(const wchar_t* section) {
  Measurements table;
  for (const MeasurementDefault& entry : Grid::kFamily.builtins) table.addValue(entry.key, entry.value);
  table.merge(INI(CString(SELVAR_DEFAULTS_FILE)).readSection(section));
  return table;
}

template <class Grid>
void Repaint(benchmark::State& state, const wchar_t* section) {
  Grid grid;
  grid.setMeasurements(shippedDefaults<Grid>(section));
  grid.setBasePoint(ZcGePoint3d(100, 150, 0));
  std::size_t primitives = 0;
  for (auto _ : state) {
    ZcGiRecordingWorldDraw draw;
    grid.worldDraw(&draw);
    primitives = draw.primitiveCount();
    benchmark::DoNotOptimize(primitives);
  }
  state.counters["primitives"] = static_cast<double>(primitives);
}

// A grid drawn through a new calculator, as when its own computation is not
// current.
template <class Grid>
struct DrawnAfresh : Grid {
  bool drawAfresh(ZcGiWorldDraw* worldDraw) {
    typename Grid::SketchType sketch(worldDraw);
    sketch.setCalculator(new typename Grid::CalculatorType());
    return this->drawFamily(worldDraw, sketch);
  }
};

template <class Grid>
void RedrawAfresh(benchmark::State& state, const wchar_t* section) {
  DrawnAfresh<Grid> grid;
  grid.setMeasurements(shippedDefaults<Grid>(section));
  grid.setBasePoint(ZcGePoint3d(100, 150, 0));
  for (auto _ : state) {
    ZcGiRecordingWorldDraw draw;
    grid.drawAfresh(&draw);
    benchmark::DoNotOptimize(draw.primitiveCount());
  }
}

template <class Grid>
void JigSample(benchmark::State& state, const wchar_t* section) {
  Grid grid;
  grid.setMeasurements(shippedDefaults<Grid>(section));
  double x = 0.0;
  for (auto _ : state) {
    x += 1.0;
    grid.setBasePoint(ZcGePoint3d(x, 0, 0));  // the jig's sample
    grid.setBasePoint(ZcGePoint3d(x, 0, 0));  // its update, at the sampled point
    ZcGiRecordingWorldDraw draw;
    grid.worldDraw(&draw);
    benchmark::DoNotOptimize(draw.primitiveCount());
  }
}

// The reports of `table` the loop asks for, each of which builds where
// `builds` says so.
template <class Grid>
void reportEach(benchmark::State& state, const Measurements& table, bool builds) {
  Grid grid;
  grid.setMeasurements(table);
  grid.setBasePoint(ZcGePoint3d(100, 150, 0));
  // What a family resolves once (its layout, its tables' positions) is
  // paid before, as by the grid's first draw.
  benchmark::DoNotOptimize(grid.buildReport().measurements.data());
  std::int64_t built = 0;
  for (auto _ : state) {
    const GridBuildReport report = grid.buildReport();
    benchmark::DoNotOptimize(report.measurements.data());
    if (report.builds()) ++built;
  }
  if (built != (builds ? state.iterations() : 0))
    state.SkipWithError(builds ? "the shipped values do not build" : "the edit builds");
}

// The report a placement and every palette edit make: the grid built as a
// redraw does, its shapes (and a trousers' seams) checked, at its shipped
// values, which it holds.
template <class Grid>
void Report(benchmark::State& state, const wchar_t* section) {
  reportEach<Grid>(state, shippedDefaults<Grid>(section), true);
}

// The report of a palette edit the grid is not drawn right from, on a grid
// of the family's defaults (its built-in ones: the module, which finds the
// defaults file, is not loaded here): which values keep it so is found by
// drawing it again with each value off the defaults set back.
struct Edit {
  const wchar_t* key;
  double value;
};

template <class Grid>
void ReportNotBuilt(benchmark::State& state, const wchar_t* section, std::vector<Edit> edits) {
  Measurements table = shippedDefaults<Grid>(section);
  for (const Edit& e : edits) table.setValue(e.key, e.value);
  reportEach<Grid>(state, table, false);
}

// A fixed count of iterations where SELVAR_BENCH_ITERATIONS gives one: run
// under callgrind twice, the difference of the two runs' instructions is
// that of the difference in iterations alone.
benchmark::internal::Benchmark* counted(benchmark::internal::Benchmark* bench) {
  if (const char* count = std::getenv("SELVAR_BENCH_ITERATIONS")) bench->Iterations(std::atoll(count));
  return bench;
}

template <class Grid>
void registerNotBuilt(const char* name, const wchar_t* section, std::vector<Edit> edits) {
  counted(benchmark::RegisterBenchmark((std::string("ReportNotBuilt/") + name).c_str(), ReportNotBuilt<Grid>,
                                       section, std::move(edits)));
}

// The four figures, in the order they are reported: every family's
// afresh computation first.
enum class Figure { kAfresh, kRepaint, kDrag, kReport };

template <class Grid>
void registerFamily(Figure figure, const char* name, const wchar_t* section) {
  switch (figure) {
    case Figure::kAfresh:
      benchmark::RegisterBenchmark((std::string("RedrawAfresh/") + name).c_str(), RedrawAfresh<Grid>, section);
      break;
    case Figure::kRepaint:
      benchmark::RegisterBenchmark((std::string("Repaint/") + name).c_str(), Repaint<Grid>, section);
      break;
    case Figure::kDrag:
      benchmark::RegisterBenchmark((std::string("JigSample/") + name).c_str(), JigSample<Grid>, section);
      break;
    case Figure::kReport:
      counted(benchmark::RegisterBenchmark((std::string("Report/") + name).c_str(), Report<Grid>, section));
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Figure figure : {Figure::kAfresh, Figure::kRepaint, Figure::kDrag, Figure::kReport}) {
    registerFamily<BaseSkirt_Virura>(figure, "BaseSkirt_Virura", L"BaseSkirt-Virura");
    registerFamily<BaseSkirt_Vedavezudazid>(figure, "BaseSkirt_Vedavezudazid", L"BaseSkirt-Vedavezudazid");
    registerFamily<BaseSkirt_Apuzo>(figure, "BaseSkirt_Apuzo", L"BaseSkirt-Apuzo");
    registerFamily<BaseSkirt_Ruzezaduv>(figure, "BaseSkirt_Ruzezaduv", L"BaseSkirt-Ruzezaduv");
    registerFamily<BaseSkirt_Ignatowski>(figure, "BaseSkirt_Ignatowski", L"BaseSkirt-Ignatowski");
    registerFamily<FullCircle_Skirt>(figure, "FullCircle_Skirt", L"Skirt-Circle");
    registerFamily<HalfCircle_Skirt>(figure, "HalfCircle_Skirt", L"Skirt-HalfCircle");
    registerFamily<QuarterCircle_Skirt>(figure, "QuarterCircle_Skirt", L"Skirt-QuarterCircle");
    registerFamily<Skirt_Banana>(figure, "Skirt_Banana", L"Skirt-Banana");
    registerFamily<Skirt_Bell>(figure, "Skirt_Bell", L"Skirt-Bell");
    registerFamily<BaseTrousers_Aldrich>(figure, "BaseTrousers_Aldrich", L"BaseTrousers-Aldrich");
    registerFamily<BaseTrousers_Virura>(figure, "BaseTrousers_Virura", L"BaseTrousers-Virura");
    registerFamily<BaseTrousers_Vedavezudazid>(figure, "BaseTrousers_Vedavezudazid", L"BaseTrousers-Vedavezudazid");
    registerFamily<Jeans>(figure, "Jeans", L"Jeans");
    registerFamily<Leggins>(figure, "Leggins", L"Leggins");
    registerFamily<BlouseBase>(figure, "BlouseBase", L"BlouseBase-DedodaredVedavezudazid");
    registerFamily<BlouseSimple>(figure, "BlouseSimple", L"BlouseSimple-Ruzezaduv");
    registerFamily<BlouseNoTuck>(figure, "BlouseNoTuck", L"Blouse-NoTuck");
    registerFamily<DressBase>(figure, "DressBase", L"DressBase-Virura");
    registerFamily<ShirtBase>(figure, "ShirtBase", L"ShirtBase-Virura");
    registerFamily<Kimono>(figure, "Kimono", L"Kimono");
    registerFamily<Princesse>(figure, "Princesse", L"Blouse-Princesse");
  }
  // Palette edits the rules take and the grid is not drawn right from: a
  // hem below the floor, side seams of unequal length, both darts past the
  // hem, a chest the front cannot close. The database module is loaded, as
  // in the host, so that the report's defaults are the shipped ones.
  zcrxDynamicLinker()->loadModule(CString(SELVAR_DIST_DIR "/SelvarDB.zrx").GetString(), false);
  registerNotBuilt<BaseSkirt_Virura>("BaseSkirt_Virura", L"BaseSkirt-Virura", {{L"TD", 1152}});
  registerNotBuilt<BaseTrousers_Aldrich>("BaseTrousers_Aldrich", L"BaseTrousers-Aldrich", {{L"WS", 210}});
  registerNotBuilt<BlouseBase>("BlouseBase", L"BlouseBase-DedodaredVedavezudazid", {{L"ZPD", 300}, {L"ZTD", 300}});
  registerNotBuilt<BlouseSimple>("BlouseSimple", L"BlouseSimple-Ruzezaduv", {{L"opx", 600}});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
