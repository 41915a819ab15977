// The interface module as the host loads it, from a copy of the install
// folder made for each test (so that each test chooses the text library it
// finds there), with a fresh drawing, and a presenter that keeps what the
// dialogs showed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DynamicGridEnt.h"
#include "zc/db.h"
#include "zc/dialog.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/modules.h"
#include "zc/output.h"
#include "zc/propgrid.h"
#include "zc/shell.h"

namespace fs = std::filesystem;

enum class TextLibrary { kAbsent, kWithoutSetUp, kTestTexts, kShipped };

// One row of a property grid as shown.
struct ShownRow {
  std::wstring name;
  std::wstring value;
  std::vector<std::wstring> options;
  int depth;
};

struct ShownDialog {
  UINT templateId;
  std::wstring title;
  std::vector<ShownRow> rows;
  std::vector<std::pair<int, std::wstring>> controls;  // id and text
};

class RecordingPresenter : public ZcDialogPresenter {
 public:
  void show(const CDialog& dialog) override {
    ShownDialog shown{dialog.templateId(), dialog.GetWindowText().str(), {}, {}};
    for (CWnd* control : dialog.controls()) {
      shown.controls.emplace_back(control->GetDlgCtrlID(), control->GetWindowText().str());
      if (CMFCPropertyGridCtrl* grid = control->asPropertyGrid()) {
        for (const auto& [row, depth] : grid->rowsInOrder()) {
          ShownRow r{row->GetName(), row->FormatProperty().str(), {}, depth};
          for (int i = 0; i < row->GetOptionCount(); ++i) r.options.emplace_back(row->GetOption(i));
          shown.rows.push_back(std::move(r));
        }
      }
    }
    shows.push_back(std::move(shown));
  }
  void hidden(const CDialog&) override { ++hiddenCount; }
  void closed(const CDialog&, int) override { ++closedCount; }

  std::vector<ShownDialog> shows;
  int hiddenCount = 0;
  int closedCount = 0;
};

class UiModuleFixture : public ::testing::Test {
 protected:
  static inline const fs::path kDist = SELVAR_DIST_DIR;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "selvar_ui_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    zcedInputReset();
    zcCommandLineTake();
    presenter.shows.clear();
    presenter.hiddenCount = presenter.closedCount = 0;
    zcSetDialogPresenter(&presenter);
    zcSetHostLanguage(L"");
  }

  void TearDown() override {
    zcedInputReset();
    // The grids go before the code that deletes them.
    zcDocManager->newDrawing();
    for (const wchar_t* name : {L"Selvar_Ui.zrx", L"SelvarDB.zrx"})
      if (zcrxAppIsLoaded(name)) zcrxDynamicLinker()->unloadModule(name, false);
    zcSetDialogPresenter(nullptr);
    zcSetDocumentOpener(nullptr);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // The modules and Config/ copied into the test's folder, with the text
  // library asked for.
  void install(TextLibrary library = TextLibrary::kTestTexts) {
    for (const char* name : {"SelvarDB.zrx", "Selvar_Ui.zrx"}) fs::copy_file(kDist / name, folder / name);
    fs::copy(kDist / "Config", folder / "Config", fs::copy_options::recursive);
    switch (library) {
      case TextLibrary::kAbsent:
        break;
      case TextLibrary::kWithoutSetUp:
        fs::copy_file(SELVAR_NO_SETUP_LIBRARY, folder / "Selvar_LP.dll");
        break;
      case TextLibrary::kTestTexts:
        fs::copy_file(SELVAR_TEST_TEXT_LIBRARY, folder / "Selvar_LP.dll");
        break;
      case TextLibrary::kShipped:
        fs::copy_file(kDist / "Selvar_LP.dll", folder / "Selvar_LP.dll");
        break;
    }
  }

  std::wstring path(const char* name) const { return (folder / name).wstring(); }

  bool loadUi() { return zcrxDynamicLinker()->loadModule(path("Selvar_Ui.zrx").c_str(), false); }
  bool unloadUi() { return zcrxDynamicLinker()->unloadModule(path("Selvar_Ui.zrx").c_str(), false); }

  // Runs a command with its answers; the command line it printed.
  std::wstring run(const wchar_t* command, const std::vector<std::wstring>& answers) {
    zcCommandLineTake();
    zcedInputPushLines(answers);
    zcedInvokeCommand(command);
    return zcCommandLineTake();
  }

  // The entities of model space, oldest first.
  static std::vector<ZcDbObjectId> entities() {
    std::vector<ZcDbObjectId> ids;
    ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
    ZcDbBlockTableRecord* space = nullptr;
    if (zcdbOpenObject(space, db->currentSpaceId(), ZcDb::kForRead) != Zcad::eOk) return ids;
    ZcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; it && !it->done(); it->step()) {
      ZcDbObjectId id;
      it->getEntityId(id);
      ids.push_back(id);
    }
    delete it;
    space->close();
    return ids;
  }

  // The class name of an entity and one of its measurements (or base point)
  // read through the grid interface.
  struct GridView {
    std::wstring className;
    DynamicGridEnt* grid;
  };
  template <typename F>
  static void withGrid(ZcDbObjectId id, F use) {
    ZcDbEntity* entity = nullptr;
    ASSERT_EQ(zcdbOpenObject(entity, id, ZcDb::kForRead), Zcad::eOk);
    use(std::wstring(entity->isA()->name()), asDynamicGridEnt(entity));
    entity->close();
  }

  fs::path folder;
  RecordingPresenter presenter;
};
