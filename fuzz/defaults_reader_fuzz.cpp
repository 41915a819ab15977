// The defaults-file reader: any bytes as a defaults file. Its sections (the
// first few) become the measurements of grids of the module's classes,
// which are then saved in both formats and opened again.
#include <unistd.h>

#include <fstream>

#include "FuzzDrawing.h"
#include "INI.h"
#include "DynamicGridEnt.h"
#include "zc/db.h"

namespace {

constexpr int kMostSections = 8;

ZcDbObjectId modelSpaceOf(ZcDbDatabase& db) {
  for (const host::BlockInfo& b : host::blocksOf(&db))
    if (b.isModelSpace) return b.id;
  return ZcDbObjectId::kNull;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zcfuzz::loadModuleOnce();
  const std::string path = "/tmp/zcfuzz-defaults-" + std::to_string(::getpid()) + ".ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const INI ini{CString(host::wide(path))};
  const std::vector<ZcRxClass*>& classes = zcfuzz::gridClasses();
  ZcDbDatabase db;
  ZcDbBlockTableRecord* model = nullptr;
  if (classes.empty() || zcdbOpenObject(model, modelSpaceOf(db), ZcDb::kForWrite) != Zcad::eOk) return 0;
  for (int i = 0; i < ini.sectionCount() && i < kMostSections; ++i) {
    const CString name = INI::valueOf(ini.section(i), INI::kNameKey);
    DynamicGridEnt* grid = asDynamicGridEnt(classes[static_cast<std::size_t>(i) % classes.size()]->create());
    if (!grid) continue;
    grid->setMeasurements(ini.readSection(name));
    if (model->appendZcDbEntity(grid) == Zcad::eOk) grid->close();
    else delete grid;
  }
  model->close();
  zcfuzz::saveAndReopen(db);
  return 0;
}
