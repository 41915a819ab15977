// Writes sample drawings through the host's file writers: the drawings that
// the end-to-end tests open in the host program and that a standard DXF
// reader checks.
//   zchost_sample_drawing <folder>
//       sample.dxf and sample.sdwg: test grids (see HostTestSupport.h), the
//       current colour an RGB value
//   zchost_sample_drawing <folder> --skirt <module folder>
//       skirt.dxf and skirt.sdwg: one grid of the database module's
//       "BaseSkirt_Virura", created through its class descriptor with the
//       defaults file's measurements, as the interface module creates one;
//       exit code 1, with the reason on standard error, when the module
//       does not load or has no such class
//   zchost_sample_drawing <folder> --skirt <module folder> <count>
//       skirts.dxf and skirts.sdwg: as many such grids, side by side: a
//       drawing large enough to run out of memory on
//   zchost_sample_drawing <folder> --families <module folder>
//       families.dxf: one grid of every grid class the database module
//       registers, side by side; families.txt lists them, one line each:
//       DXF name, handle (hex), base point x and y, and whether the grid
//       draws anything for proxy graphics ("draws": a garment family's
//       placeholder; "blank": a base class). Each grid has its family's
//       measurements.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "DrawingFiles.h"
#include "HostTestSupport.h"
#include "INI.h"
#include "Text.h"
#include "zc/modules.h"

namespace {

// No skirt drawing: the module did not load or lacks the class. A test
// that needs the drawing fails on it.
constexpr int kNoSkirtClass = 1;
constexpr std::uint32_t kCurrentRgb = 0x0A64C8;  // see check_dxf.py
const ZcGePoint3d kSkirtBase(1.0 / 3.0, 250.0, 0.0);

bool writeBoth(const ZcDbDatabase& db, const std::string& folder, const char* stem) {
  for (const char* ext : {".dxf", ".sdwg"}) {
    const std::wstring path = host::wide(folder + "/" + stem + ext);
    std::string bytes;
    host::SaveSummary summary;
    std::wstring error;
    if (!host::encodeDrawing(&db, host::formatOfPath(path), bytes, summary, error) ||
        !host::writeWholeFile(path, bytes, error)) {
      std::fprintf(stderr, "%s%s: %s\n", stem, ext, host::utf8(error).c_str());
      return false;
    }
  }
  return true;
}

int writeSkirts(const std::string& folder, const std::string& moduleFolder, int count, const char* stem) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  const std::string module = moduleFolder + "/SelvarDB.zrx";
  if (!linker || !linker->loadModule(host::wide(module).c_str(), false)) {
    std::fprintf(stderr, "%s does not load\n", module.c_str());
    return kNoSkirtClass;
  }
  ZcRxClass* cls = host::registeredClass(L"BaseSkirt_Virura");
  if (!cls) {
    std::fprintf(stderr, "%s registers no class BaseSkirt_Virura\n", module.c_str());
    return kNoSkirtClass;
  }
  const Measurements measurements = INI().readSection(L"BaseSkirt-Virura");
  // The drawing goes before the module: its grids' code is the module's.
  bool written = false;
  {
    ZcDbDatabase db;
    ZcDbBlockTableRecord* model = nullptr;
    if (zcdbOpenObject(model, hosttest::modelSpaceOf(db), ZcDb::kForWrite) != Zcad::eOk) return 1;
    constexpr double kSpacing = 1000.0;
    for (int i = 0; i < count; ++i) {
      DynamicGridEnt* grid = asDynamicGridEnt(cls->create());
      if (!grid) {
        model->close();
        std::fprintf(stderr, "BaseSkirt_Virura of %s creates no grid\n", module.c_str());
        return kNoSkirtClass;
      }
      grid->setMeasurements(measurements);
      grid->setBasePoint(kSkirtBase + ZcGeVector3d(i * kSpacing, 0.0, 0.0));
      if (model->appendZcDbEntity(grid) == Zcad::eOk) grid->close();
      else delete grid;
    }
    model->close();
    written = writeBoth(db, folder, stem);
  }
  return written ? 0 : 1;
}

// A grid with its family's measurements (built-in defaults and the
// defaults file), as a filed grid whose file states none gets them: its own
// data up to its base point read back in.
void giveFamilyMeasurements(DynamicGridEnt& grid) {
  ZcDbMemoryDxfFiler out, in;
  if (grid.dxfOutFields(&out) != Zcad::eOk) return;
  for (const ZcDbMemoryDxfFiler::Item& item : out.items()) {
    in.writeItem(item.value);
    if (item.value.restype == 10) break;
  }
  grid.dxfInFields(&in);
}

// A grid of each class derived from the grids' root class, created through
// its descriptor, with its family's measurements.
int writeFamilies(const std::string& folder, const std::string& moduleFolder) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (!linker || !linker->loadModule(host::wide(moduleFolder + "/SelvarDB.zrx").c_str(), false)) return 1;
  const ZcRxClass* root = host::registeredClass(L"DynamicGridEnt");
  if (!root) return 1;
  std::vector<ZcRxClass*> classes;
  for (const auto& [name, object] : zcrxClassDictionary()->entries())
    if (ZcRxClass* cls = ZcRxClass::cast(object); cls && cls->isDerivedFrom(root)) classes.push_back(cls);
  std::ofstream manifest(folder + "/families.txt");
  bool written = false;
  {
    ZcDbDatabase db;
    ZcDbBlockTableRecord* model = nullptr;
    if (zcdbOpenObject(model, hosttest::modelSpaceOf(db), ZcDb::kForWrite) != Zcad::eOk) return 1;
    constexpr double kSpacing = 1000.0;
    double x = 0.0;
    for (ZcRxClass* cls : classes) {
      DynamicGridEnt* grid = asDynamicGridEnt(cls->create());
      if (!grid) continue;
      const ZcGePoint3d base(x, 0.0, 0.0);
      x += kSpacing;
      grid->setBasePoint(base);
      giveFamilyMeasurements(*grid);
      ZcGiRecordingWorldDraw proxy(kZcGiSaveWorldDrawForProxy);
      grid->worldDraw(&proxy);
      ZcDbObjectId id;
      if (model->appendZcDbEntity(id, grid) != Zcad::eOk) {
        delete grid;
        continue;
      }
      grid->close();
      manifest << host::utf8(cls->dxfName()) << ' ' << host::hexText(id.handle().value()) << ' '
               << host::realText(base.x) << ' ' << host::realText(base.y) << ' '
               << (proxy.primitives().empty() ? "blank" : "draws") << '\n';
    }
    model->close();
    written = writeBoth(db, folder, "families");
  }
  return written && manifest.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[2]) == "--skirt") return writeSkirts(argv[1], argv[3], 1, "skirt");
  if (argc == 5 && std::string(argv[2]) == "--skirt") return writeSkirts(argv[1], argv[3], std::atoi(argv[4]), "skirts");
  if (argc == 4 && std::string(argv[2]) == "--families") return writeFamilies(argv[1], argv[3]);
  if (argc != 2) {
    std::fputs("usage: zchost_sample_drawing <folder> [--skirt <module folder> [count]|--families <module folder>]\n",
               stderr);
    return 2;
  }
  hosttest::TestClasses classes;
  ZcDbDatabase db;
  hosttest::buildSampleDrawing(db);
  // A current colour that DXF states in two header variables.
  ZcCmColor current;
  current.setRGB(kCurrentRgb >> 16, (kCurrentRgb >> 8) & 0xFF, kCurrentRgb & 0xFF);
  db.setCecolor(current);
  return writeBoth(db, argv[1], "sample") ? 0 : 1;
}
