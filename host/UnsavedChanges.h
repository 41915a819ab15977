// Whether the drawing holds changes that no file has: the database's
// modification count, compared with the count noted when the drawing was
// last opened, saved or started; and the file it was opened from or last
// saved to.
#pragma once

#include <sys/stat.h>

#include <string>

namespace host {

// The current drawing as it stands now is what its file holds.
void markDrawingSaved();
// The current drawing has changed since it was marked (or is another
// drawing than the one marked).
bool drawingHasUnsavedChanges();

// The drawing was opened from or saved to the file at `path` (as it is
// now: a file replaced since by another program is another file).
void noteDrawingFile(const std::wstring& path);
// That file's path, absolute; empty for a drawing never opened or saved.
const std::wstring& drawingFilePath();
// Whether the file of `st` (as stat() gives it for a path) is that very
// file as it was: by device and inode, so that another spelling of its path
// or a link to it is the same file, and by the size and modification time
// it had when noted, so that one another program changed since is not.
bool isOwnDrawingFile(const struct stat& st);

}  // namespace host
