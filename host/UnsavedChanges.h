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

// A file as stat() showed it when it was noted: by its device and inode,
// so that another spelling of its path or a link to it is the same file,
// and by its size and modification time then, so that one another program
// wrote over since, even in place, is another.
class NotedFile {
 public:
  NotedFile() = default;
  explicit NotedFile(const struct stat& st)
      : device_(st.st_dev), inode_(st.st_ino), size_(st.st_size), modified_(st.st_mtim) {}
  bool isStill(const struct stat& st) const {
    return st.st_dev == device_ && st.st_ino == inode_ && st.st_size == size_ &&
           st.st_mtim.tv_sec == modified_.tv_sec && st.st_mtim.tv_nsec == modified_.tv_nsec;
  }

 private:
  dev_t device_ = 0;
  ino_t inode_ = 0;
  off_t size_ = 0;
  timespec modified_{};
};

// The drawing was opened from or saved to the file at `path`: the file
// `written` shows (as SAVE wrote it, which another session may have
// replaced since), else the file there now.
void noteDrawingFile(const std::wstring& path, const struct stat* written = nullptr);
// That file's path, absolute; empty for a drawing never opened or saved.
const std::wstring& drawingFilePath();
// Whether the file of `st` (as stat() gives it for a path) is that very
// file as it was when noted (NotedFile).
bool isOwnDrawingFile(const struct stat& st);

}  // namespace host
