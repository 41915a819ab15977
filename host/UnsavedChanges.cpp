#include "UnsavedChanges.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "Drawing.h"
#include "Text.h"
#include "zc/db.h"

namespace host {

namespace {

// The drawing by an id of its own: ids name their database by a serial
// number that is never given twice, where an address may be.
struct SavedState {
  ZcDbObjectId drawing;
  std::uint64_t modifications = 0;
};

SavedState& savedState() {
  static SavedState state;
  return state;
}

// One for the session: the drawing is replaced only by OPEN, which notes
// the new one's file, and a drawing carried over a module change keeps its
// own. The file by its device and inode, and by the size and modification
// time it had then: a file another program wrote over in place since keeps
// its inode but holds another drawing.
struct DrawingFile {
  std::wstring path;
  NotedFile noted;
};

DrawingFile& drawingFile() {
  static DrawingFile file;
  return file;
}

}  // namespace

void markDrawingSaved() {
  const ZcDbDatabase* db = currentDrawing();
  if (db) savedState() = {db->blockTableId(), db->modificationCount()};
  else savedState() = {};
}

bool drawingHasUnsavedChanges() {
  const ZcDbDatabase* db = currentDrawing();
  const SavedState& saved = savedState();
  return !db || db->blockTableId() != saved.drawing || db->modificationCount() != saved.modifications;
}

void noteDrawingFile(const std::wstring& path, const struct stat* written) {
  DrawingFile& file = drawingFile();
  struct stat st {};
  if (written) st = *written;
  else if (::stat(utf8(path).c_str(), &st) != 0) return;
  file.noted = NotedFile(st);
  file.path = path;
  if (!path.starts_with(L'/')) {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) file.path = wide(cwd) + L"/" + path;
  }
}

const std::wstring& drawingFilePath() { return drawingFile().path; }

bool isOwnDrawingFile(const struct stat& st) {
  const DrawingFile& file = drawingFile();
  return !file.path.empty() && file.noted.isStill(st);
}

}  // namespace host
