// Writes grids.dxf: one grid of every class of the database module that
// reports a palette wrapper, with its defaults-file measurements, side by
// side. Prints "<handle> <class>" per grid for the test that opens it.
//   zchost_palette_drawing <folder> <module folder>
#include <cstdio>
#include <string>

#include "DrawingFiles.h"
#include "HostTestSupport.h"
#include "INI.h"
#include "Text.h"
#include "zc/modules.h"

namespace {

// Pairs a class name to look up in the class registry with the defaults-file section whose
// measurements a grid of that class is given.
struct GridOfFamily {
  const wchar_t* className;
  const wchar_t* section;
};
// Every garment class with a wrapper and its section of the defaults file.
constexpr GridOfFamily kGrids[] = {
    {L"BaseSkirt_Apuzo", L"BaseSkirt-Apuzo"},
    {L"BaseSkirt_Ignatowski", L"BaseSkirt-Ignatowski"},
    {L"BaseSkirt_Ruzezaduv", L"BaseSkirt-Ruzezaduv"},
    {L"BaseSkirt_Virura", L"BaseSkirt-Virura"},
    {L"BaseSkirt_Vedavezudazid", L"BaseSkirt-Vedavezudazid"},
    {L"BaseTrousers_Aldrich", L"BaseTrousers-Aldrich"},
    {L"BaseTrousers_Virura", L"BaseTrousers-Virura"},
    {L"BaseTrousers_Vedavezudazid", L"BaseTrousers-Vedavezudazid"},
    {L"BlouseBase", L"BlouseBase-DedodaredVedavezudazid"},
    {L"BlouseSimple", L"BlouseSimple-Ruzezaduv"},
    {L"DressBase", L"DressBase-Virura"},
    {L"FullCircle_Skirt", L"Skirt-Circle"},
    {L"HalfCircle_Skirt", L"Skirt-HalfCircle"},
    {L"Jeans", L"Jeans"},
    {L"Kimono", L"Kimono"},
    {L"Leggins", L"Leggins"},
    {L"BlouseNoTuck", L"Blouse-NoTuck"},
    {L"Princesse", L"Blouse-Princesse"},
    {L"QuarterCircle_Skirt", L"Skirt-QuarterCircle"},
    {L"ShirtBase", L"ShirtBase-Virura"},
    {L"Skirt_Banana", L"Skirt-Banana"},
    {L"Skirt_Bell", L"Skirt-Bell"},
};
// Gap along X between the base points of consecutive placed grids: the first sits at 0, the second
// at 2000, the third at 4000.
constexpr double kSpacing = 2000.0;

}  // namespace

// Exit status 2 means a wrong argument count, 3 the module not loaded, 1 model space not opened or
// the drawing not written, and 0 written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zchost_palette_drawing <folder> <module folder>\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  // The classes are found by name below, so this load has to come first.
  if (!linker || !linker->loadModule(host::wide(std::string(argv[2]) + "/SelvarDB.zrx").c_str(), false)) return 3;
  bool written = false;
  {
    ZcDbDatabase db;
    ZcDbBlockTableRecord* model = nullptr;
    if (zcdbOpenObject(model, hosttest::modelSpaceOf(db), ZcDb::kForWrite) != Zcad::eOk) return 1;
    double x = 0.0;
    for (const GridOfFamily& g : kGrids) {
      ZcRxClass* cls = host::registeredClass(g.className);
      // A class not found, or one that does not create a DynamicGridEnt, gives null and is
      // skipped.
      DynamicGridEnt* grid = cls ? asDynamicGridEnt(cls->create()) : nullptr;
      CLSID wrapper{};
      // A grid without a wrapper class ID is discarded and never printed, so the list holds only
      // grids with wrappers.
      if (!grid || grid->getClassID(&wrapper) != Zcad::eOk) {
        delete grid;
        continue;
      }
      grid->setMeasurements(INI().readSection(g.section));
      grid->setBasePoint(ZcGePoint3d(x, 0.0, 0.0));
      // X advances before the append, so a failed append leaves an empty slot.
      x += kSpacing;
      // The model did not take the grid, so it is deleted here.
      if (model->appendZcDbEntity(grid) != Zcad::eOk) {
        delete grid;
        continue;
      }
      // Printed only after a successful append; the test reads each line as a handle and a class
      // name.
      std::printf("%s %s\n", host::hexText(grid->handle().value()).c_str(), CString(g.className).toUtf8().c_str());
      grid->close();
    }
    model->close();
    const std::wstring path = host::wide(folder + "/grids.dxf");
    std::string bytes;
    host::SaveSummary summary;
    std::wstring error;
    // The file is written only if encoding succeeds; the error text is not printed.
    written = host::encodeDrawing(&db, host::formatOfPath(path), bytes, summary, error) &&
              host::writeWholeFile(path, bytes, error);
  }
  return written ? 0 : 1;
}
