// The defaults-file reader: any bytes as a defaults file. Its sections (the
// first few) become the measurements of grids of the module's classes,
// which are then saved in both formats and opened again. Bytes without a
// byte-order mark and without a NUL read as the same bytes after the UTF-8
// mark do.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

void writeFile(const std::string& path, std::string_view prefix, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool startsWith(const std::uint8_t* data, std::size_t size, std::string_view mark) {
  return size >= mark.size() && std::memcmp(data, mark.data(), mark.size()) == 0;
}

// Text free of NUL bytes and of a mark is UTF-8, whatever it holds.
void checkReadAsUtf8(const INI& ini, const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16Mark = "\xFF\xFE";
  if (startsWith(data, size, kUtf8Mark) || startsWith(data, size, kUtf16Mark) || std::memchr(data, 0, size)) return;
  const std::string path = "/tmp/zcfuzz-defaults-utf8-" + std::to_string(::getpid()) + ".ini";
  writeFile(path, kUtf8Mark, data, size);
  const INI marked{CString(host::wide(path))};
  if (marked.sectionCount() != ini.sectionCount()) std::abort();
  for (int i = 0; i < ini.sectionCount(); ++i)
    if (marked.section(i) != ini.section(i)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zcfuzz::loadModuleOnce();
  const std::string path = "/tmp/zcfuzz-defaults-" + std::to_string(::getpid()) + ".ini";
  writeFile(path, {}, data, size);
  const INI ini{CString(host::wide(path))};
  checkReadAsUtf8(ini, data, size);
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
