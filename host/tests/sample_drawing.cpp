// Writes sample drawings through the host's file writers: the drawings that
// the end-to-end tests open in the host program and that a standard DXF
// reader checks.
//   zchost_sample_drawing <folder>
//       sample.dxf and sample.sdwg: test grids (see HostTestSupport.h)
//   zchost_sample_drawing <folder> --skirt <module folder>
//       skirt.dxf and skirt.sdwg: one grid of the database module's
//       "BaseSkirt_Virura", created through its class descriptor with the
//       defaults file's measurements, as the interface module creates one;
//       exit code 3 when the module has no such class yet
#include <cstdio>
#include <string>

#include "DrawingFiles.h"
#include "HostTestSupport.h"
#include "INI.h"
#include "Text.h"
#include "zc/modules.h"

namespace {

constexpr int kNoSkirtClass = 3;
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

int writeSkirt(const std::string& folder, const std::string& moduleFolder) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (!linker || !linker->loadModule(host::wide(moduleFolder + "/SelvarDB.zrx").c_str(), false)) return kNoSkirtClass;
  ZcRxClass* cls = host::registeredClass(L"BaseSkirt_Virura");
  DynamicGridEnt* grid = cls ? asDynamicGridEnt(cls->create()) : nullptr;
  if (!grid) return kNoSkirtClass;
  grid->setMeasurements(INI().readSection(L"BaseSkirt-Virura"));
  grid->setBasePoint(kSkirtBase);
  // The drawing goes before the module: its grid's code is the module's.
  bool written = false;
  {
    ZcDbDatabase db;
    ZcDbBlockTableRecord* model = nullptr;
    if (zcdbOpenObject(model, hosttest::modelSpaceOf(db), ZcDb::kForWrite) == Zcad::eOk) {
      if (model->appendZcDbEntity(grid) == Zcad::eOk) grid->close();
      else delete grid;
      model->close();
    } else {
      delete grid;
    }
    written = writeBoth(db, folder, "skirt");
  }
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[2]) == "--skirt") return writeSkirt(argv[1], argv[3]);
  if (argc != 2) {
    std::fputs("usage: zchost_sample_drawing <folder> [--skirt <module folder>]\n", stderr);
    return 2;
  }
  hosttest::TestClasses classes;
  ZcDbDatabase db;
  hosttest::buildSampleDrawing(db);
  return writeBoth(db, argv[1], "sample") ? 0 : 1;
}
