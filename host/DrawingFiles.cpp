#include "DrawingFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "AllocatorSettings.h"
#include "BinaryFormat.h"
#include "Drawing.h"
#include "DxfFormat.h"
#include "EndingSignals.h"
#include "Text.h"
#include "UnsavedChanges.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/filer.h"
#include "zc/output.h"

namespace host {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

namespace {

// A drawing file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxDrawingFileSize = std::uintmax_t{1} << 30;

constexpr const wchar_t* kNotAFile = L"it is not a file";
// Where a recovery file goes when no other folder takes it, $TMPDIR's
// neither.
constexpr const char* kTemporaryFolder = "/tmp";
constexpr const wchar_t* kNoDrawingFormat = L"the file name has no drawing format's extension (.sdwg or .dxf)";

std::wstring systemReason() { return wide(std::strerror(errno)); }

std::wstring fileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Said also when the file then does not open: the modules stay loaded.
void printLoadedModules(const OpenSummary& summary) {
  for (const std::wstring& module : summary.loadedModules)
    zcutPrintf(L"Loaded %s for the drawing's classes.\n", fileNameOf(module).c_str());
}

void printOpenSummary(const std::wstring& path, const OpenSummary& summary) {
  printLoadedModules(summary);
  zcutPrintf(L"Opened %s: %s.\n", path.c_str(), counted(summary.entities, L"entity", L"entities").c_str());
  if (summary.proxies > 0) {
    std::wstring names;
    for (const std::wstring& name : summary.proxyClasses) names += (names.empty() ? L"" : L", ") + name;
    // The others' notes say why their module does not read them.
    const std::wstring why = names.empty() ? L"" : L" (no loaded module provides " + names + L")";
    zcutPrintf(summary.proxies == 1 ? L"%s is kept as a proxy%s; its data is saved back unchanged.\n"
                                    : L"%s are kept as proxies%s; their data is saved back unchanged.\n",
               counted(summary.proxies, L"entity", L"entities").c_str(), why.c_str());
  }
  if (summary.renumbered) zcutPrintf(L"The file's handles could not be kept: the entities have new handles.\n");
  printOpenNotes(summary);
}

}  // namespace

void printOpenNotes(const OpenSummary& summary) {
  for (const std::wstring& note : summary.notes) zcutPrintf(L"Note: %s.\n", note.c_str());
}

namespace {

// The file a path names at last: a symbolic link is followed (each
// relative link from its own folder), so that a save writes the link's
// target and the link stays a link. A link that points nowhere names the
// file it would point to.
bool followLinks(const std::string& path, std::string& target, std::wstring& error) {
  constexpr int kMaxLinks = 40;  // as the kernel follows them
  target = path;
  for (int links = 0; links < kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) == link.size()) {
      if (n >= 0) errno = ENAMETOOLONG;
      error = systemReason();
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    target = link.starts_with('/') ? link : folderOf(target) + "/" + link;
  }
  errno = ELOOP;
  error = systemReason();
  return false;
}

int openNoInterrupt(const char* path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// One file (or folder) however its path is spelt.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The file `st` shows as the one `was` showed, its data unchanged since:
// the same inode, size and modification time. Renaming a file moves its
// change time, not these.
bool sameFileUnchangedButMoved(const struct stat& st, const struct stat& was) {
  return sameFile(st, was) && st.st_size == was.st_size && st.st_mtim.tv_sec == was.st_mtim.tv_sec &&
         st.st_mtim.tv_nsec == was.st_mtim.tv_nsec;
}

// The same, its attributes unchanged too, and not moved (the change time
// moves with any write, and no program sets it back).
bool sameFileUnchanged(const struct stat& st, const struct stat& was) {
  return sameFileUnchangedButMoved(st, was) && st.st_ctim.tv_sec == was.st_ctim.tv_sec &&
         st.st_ctim.tv_nsec == was.st_ctim.tv_nsec;
}

// What a file system that lacks a call (or one of its flags) answers.
bool lacksTheCall(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// A written file's temporary name: the target's name, a dot, this mark, the
// process id, a dash and a count. Where that passes the longest name a
// folder takes, the target's name is cut short (at a character's start)
// and the other mark tells so, so that a shorter target's name that a cut
// one begins with never claims it.
constexpr std::string_view kTemporaryMark = "zchost-";
constexpr std::string_view kCutTemporaryMark = "zchost~";
static_assert(kCutTemporaryMark.size() == kTemporaryMark.size());

// A file name `name` that `suffix` more bytes follow, cut short (at a
// character's start) where the whole would pass the longest name a folder
// takes.
std::string_view fittingBefore(std::string_view name, std::size_t suffix) {
  if (name.size() + suffix <= NAME_MAX) return name;
  std::size_t keep = NAME_MAX - std::min<std::size_t>(suffix, NAME_MAX);
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep);
}

// The temporary name beside the target named `target` (a file name, no
// folder) for its process id and count.
std::string temporaryNameBeside(std::string_view target, std::string_view pidAndCount) {
  const std::string_view kept = fittingBefore(target, 1 + kTemporaryMark.size() + pidAndCount.size());
  return std::string(kept) + "." + std::string(kept.size() < target.size() ? kCutTemporaryMark : kTemporaryMark) +
         std::string(pidAndCount);
}

// The process that made a temporary name beside the target `target` names,
// as temporaryNameBeside spells it; 0 for any other name.
pid_t temporaryNameMaker(std::string_view name, std::string_view target) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return 0;
  std::string_view pidAndCount = name.substr(dot + 1);
  if (!pidAndCount.starts_with(kTemporaryMark) && !pidAndCount.starts_with(kCutTemporaryMark)) return 0;
  pidAndCount.remove_prefix(kTemporaryMark.size());
  if (temporaryNameBeside(target, pidAndCount) != name) return 0;
  const std::size_t dash = pidAndCount.find('-');
  if (dash == std::string_view::npos) return 0;
  const auto canonical = [](std::string_view digits, auto& value) {
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return failed == std::errc() && end == digits.data() + digits.size() && !digits.starts_with('-') &&
           (digits.size() == 1 || !digits.starts_with('0'));
  };
  pid_t pid = 0;
  unsigned long count = 0;
  return canonical(pidAndCount.substr(0, dash), pid) && canonical(pidAndCount.substr(dash + 1), count) && pid > 0 ? pid : 0;
}

// No process of that id runs (one that runs as another user answers EPERM).
bool processEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// What SAVEs of a host that ended part-way left beside `path`'s file (links
// followed, as SAVE follows them), sorted: between its exchange and its
// unlink, the file that was there; while it took back another session's
// file, that session's drawing. Each is said, never removed: it may hold a
// drawing that is nowhere else.
void sayLeftBySaves(const std::wstring& path) {
  std::string target;
  std::wstring ignored;
  if (!followLinks(utf8(path), target, ignored)) return;
  const std::size_t slash = target.find_last_of('/');
  const std::string beside = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(beside.size());
  DIR* folder = ::opendir(beside.empty() ? "." : beside.c_str());
  if (!folder) return;
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t maker = temporaryNameMaker(entry->d_name, name);
    if (maker != 0 && processEnded(maker)) left.push_back(beside + entry->d_name);
  }
  ::closedir(folder);
  std::sort(left.begin(), left.end());
  for (const std::string& file : left)
    zcutPrintf(L"%s was left by a session that ended while it saved %s; it may hold a drawing kept nowhere else.\n",
               wide(file).c_str(), wide(target).c_str());
}

// How long a lock on the folder that another program holds is waited for.
// A host holds it for a look, an exchange and a check; one held longer is
// no host's step (a program that locks the folder for its own ends, or a
// stopped one).
constexpr std::chrono::seconds kForeignLockPatience{2};
// How often the lock is tried meanwhile.
constexpr std::chrono::milliseconds kLockRetry{10};

// Held by a host while it checks the file at a name in the folder and puts
// its own there, so that hosts saving into one folder at once take turns.
// The kernel lets go of it when the process ends, however it ends. A folder
// that takes no lock (some network shares), or that may not be read (a
// folder's lock needs it open for reading), is written without; so is one
// another program holds locked past a short while (which is said), or once
// an ending signal came: SAVE never waits on another program for good, and
// the exchange that puts the file in place keeps hosts apart there too.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(openNoInterrupt(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)) {
    if (fd_ >= 0 && !locked(folder)) ::close(std::exchange(fd_, -1));
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  bool locked(const std::string& folder) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kForeignLockPatience;
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno != EWOULDBLOCK && errno != EINTR) return false;
      // The signal's pipe stays readable once one came: none is missed
      // between this look and the wait.
      if (endingSignal()) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        zcutPrintf(L"Another program holds the folder \"%s\" locked: the file is put in place without the lock, as in "
                   L"a folder that takes no lock.\n",
                   wide(folder).c_str());
        return false;
      }
      pollfd ending{endingSignalFd(), POLLIN, 0};
      ::poll(&ending, 1, static_cast<int>(std::min(left, kLockRetry).count()));
    }
  }

  int fd_;
};

// A file written in the folder of its target and, once whole and on disk,
// put in its place: exchanged with the file there (or, where the file
// system cannot, renamed over it) while that is the one agreed to be
// replaced (which it keeps the mode of and, where this process may give
// them, the owner and group), or made under a name that no file holds,
// never replacing one that appeared meanwhile. It is written unnamed
// where the file system can (a process killed part-way leaves nothing
// behind), else under a temporary name of its own that a failure removes.
class ReplacingFile final : public ByteSink {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }

  // The target `path` names (following links), and the file there if any.
  bool aim(const std::wstring& path, std::wstring& error) {
    if (!followLinks(utf8(path), target_, error)) return false;
    exists_ = ::stat(target_.c_str(), &existing_) == 0;
    // A folder, a device or a pipe is never replaced by a file.
    if (exists_ && !S_ISREG(existing_.st_mode)) {
      error = kNotAFile;
      return false;
    }
    return true;
  }
  // The file at the target when it was aimed at; null for none.
  const struct stat* existing() const { return exists_ ? &existing_ : nullptr; }
  // The file as it was put in place.
  const struct stat& written() const { return written_; }
  // The file to write, once aimed.
  bool open(std::wstring& error) { return start(folderOf(target_), existing(), error); }
  // To make a new file in `folder` (published by publishNew).
  bool createIn(const std::string& folder, std::wstring& error) { return start(folder, nullptr, error); }

  bool take(const void* data, std::size_t size, std::wstring& error) override {
    if (writeAll(fd_, data, size)) return true;
    error = errno != 0 ? systemReason() : L"it cannot be written";
    return false;
  }

  // kUnsynced: in place, its folder not synced (`error` says why).
  enum class Placed { kPlaced, kKept, kFailed, kUnsynced };
  // The written file put at the target: in place of `agreed` (the file
  // there that may be replaced) only while that very file is there
  // unchanged, or under the target's name while no file holds it. Any other
  // file there (one another session saved, or another program wrote, while
  // this one was written) is asked about, the written file waiting for the
  // answer. The check and the replacement are one step for every host
  // saving into the folder.
  Placed place(std::optional<struct stat> agreed, const std::function<bool()>& mayReplace, std::wstring& error) {
    if (::fsync(fd_) != 0) {
      error = systemReason();
      return Placed::kFailed;
    }
    for (;;) {
      struct stat there {};
      {
        const FolderLock lock(folder_);
        // A link that appears there is no file to replace, as any other.
        if (::lstat(target_.c_str(), &there) != 0) {
          if (errno != ENOENT) {
            error = systemReason();
            return Placed::kFailed;
          }
          const int failed = placeNew();
          if (failed == 0) return placed(error);
          if (failed != EEXIST) {
            error = wide(std::strerror(failed));
            return Placed::kFailed;
          }
          continue;  // made just now by a program that takes no lock: seen next time
        }
        if (agreed && sameFileUnchanged(there, *agreed)) {
          if (temporary_.empty() && !linkUnnamed(error)) return Placed::kFailed;
          switch (replace(*agreed, lock.held(), error)) {
            case Replaced::kReplaced:
              return placed(error);
            case Replaced::kFailed:
              return Placed::kFailed;
            case Replaced::kAnother:
              break;
          }
          if (::lstat(target_.c_str(), &there) != 0) continue;  // as it is now
        }
      }
      if (!S_ISREG(there.st_mode)) {
        error = kNotAFile;
        return Placed::kFailed;
      }
      if (!mayReplace()) return Placed::kKept;
      // It replaces what the user agreed to, and keeps its mode as any
      // replaced file does.
      if (!adopt(there, error)) return Placed::kFailed;
      agreed = there;
    }
  }

  // The written file under the first of `names` that no file holds yet;
  // `published` tells which.
  bool publishNew(const std::function<std::string(int)>& names, std::string& published, std::wstring& error) {
    if (::fsync(fd_) != 0) {
      error = systemReason();
      return false;
    }
    constexpr int kMaxNames = 1000;
    for (int i = 1; i <= kMaxNames; ++i) {
      target_ = names(i);
      const int failed = placeNew();
      if (failed == 0) {
        published = target_;
        return placed(error) == Placed::kPlaced;
      }
      if (failed != EEXIST) {
        error = wide(std::strerror(failed));
        return false;
      }
    }
    error = L"every name for it is taken";
    return false;
  }

 private:
  bool start(const std::string& folder, const struct stat* replaced, std::wstring& error) {
    folder_ = folder;
    // A new file gets what the process's umask leaves of read and write
    // for all; a replaced one its own mode.
    const mode_t mode = replaced ? replaced->st_mode & 07777 : 0666;
    fd_ = openNoInterrupt(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ < 0) {
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = systemReason();
        return false;
      }
      if (!createNamed(mode, error)) return false;
    }
    return !replaced || adopt(*replaced, error);
  }

  enum class Replaced { kReplaced, kAnother, kFailed };
  // The written file, under its temporary name, in place of `agreed`, just
  // seen there: exchanged with the file there in one step, which is kept
  // there only where what came out is `agreed` (so of hosts that saw it
  // there at once the first to exchange writes; another's file may have
  // come in after the look). Any other file goes back (kAnother). A file
  // system that exchanges no files has it renamed over the file there, the
  // look just before its only guard where the folder is not locked (said).
  Replaced replace(const struct stat& agreed, bool locked, std::wstring& error) {
    if (!exchange()) {
      if (!lacksTheCall(errno)) {
        error = systemReason();
        return Replaced::kFailed;
      }
      if (!locked)
        zcutPrintf(L"The folder \"%s\" is not locked and its file system exchanges no files: the file there is "
                   L"replaced unguarded against another session replacing it at the same moment.\n",
                   wide(folder_).c_str());
      if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = systemReason();
        return Replaced::kFailed;
      }
      temporary_.clear();
      return Replaced::kReplaced;
    }
    struct stat out {};
    if (::lstat(temporary_.c_str(), &out) == 0 && sameFileUnchangedButMoved(out, agreed)) {
      ::unlink(std::exchange(temporary_, {}).c_str());
      return Replaced::kReplaced;
    }
    return takeBack(error) ? Replaced::kAnother : Replaced::kFailed;
  }

  // After an exchange that took out a file not to be replaced: that file
  // back at the target and the written one under its own name again. Other
  // hosts that exchange at the same moment may each hold another's file
  // for a turn: the exchange is made again until the written file comes
  // back. Where it cannot (the target gone, or the written file, which a
  // session that took it for the file there replaced), what the temporary
  // name then holds is left there and named.
  bool takeBack(std::wstring& error) {
    // Far more turns than hosts exchanging at once take.
    constexpr int kMaxExchanges = 1000;
    for (int i = 0; i < kMaxExchanges && exchange(); ++i) {
      struct stat back {}, own {};
      if (::fstat(fd_, &own) != 0) break;
      if (::lstat(temporary_.c_str(), &back) == 0 && sameFile(back, own)) return true;
      if (own.st_nlink == 0) {
        // What replaced it goes back in its place.
        (void)exchange();
        break;
      }
    }
    error = L"the file there changed as it was replaced; what was taken from there is kept as " +
            wide(std::exchange(temporary_, {}));
    return false;
  }

  // The file under the temporary name and the target's swapped, in one step.
  bool exchange() const {
    return ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0;
  }

  // The owner, group and mode of the file this one replaces. Only the
  // superuser may give a file away; a group of one's own is allowed. What
  // is not allowed stays as made.
  bool adopt(const struct stat& replaced, std::wstring& error) {
    if (::fchown(fd_, replaced.st_uid, replaced.st_gid) != 0) (void)::fchown(fd_, -1, replaced.st_gid);
    if (::fchmod(fd_, replaced.st_mode & 07777) != 0) {
      error = systemReason();
      return false;
    }
    return true;
  }

  // A name of its own beside the target (or hidden in the folder): the
  // process id and a count.
  std::string temporaryName(int i) const {
    const std::string pidAndCount = std::to_string(::getpid()) + "-" + std::to_string(i);
    if (target_.empty()) return folder_ + "/" + std::string(kTemporaryMark) + pidAndCount;
    const std::size_t slash = target_.find_last_of('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return target_.substr(0, name) + temporaryNameBeside(std::string_view(target_).substr(name), pidAndCount);
  }

  bool createNamed(mode_t mode, std::wstring& error) {
    for (int i = 0;; ++i) {
      const std::string name = temporaryName(i);
      fd_ = openNoInterrupt(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        temporary_ = name;
        return true;
      }
      if (errno != EEXIST) {
        error = systemReason();
        return false;
      }
    }
  }

  bool linkUnnamed(std::wstring& error) {
    for (int i = 0;; ++i) {
      const std::string name = temporaryName(i);
      const int failed = linkUnnamedAs(name);
      if (failed == 0) {
        temporary_ = name;
        return true;
      }
      if (failed != EEXIST) {
        error = wide(std::strerror(failed));
        return false;
      }
    }
  }

  // The unnamed file under `name`, which a link never takes from another
  // file (EEXIST). 0 or the system's error.
  int linkUnnamedAs(const std::string& name) const {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    // Without /proc, by the descriptor (which asks for a privilege).
    if (errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return errno;
  }

  // The named temporary under the target's name, never taking it from
  // another file (EEXIST): renamed where the file system renames without
  // replacing, else linked there and unlinked, else (a file system with
  // neither) renamed over an empty file made there exclusively. 0 or the
  // system's error.
  int moveNoReplace() {
    // What a file system that lacks the way answers (EPERM: no links).
    const auto lacks = [](int error) { return lacksTheCall(error) || error == EPERM; };
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
      temporary_.clear();
      return 0;
    }
    if (!lacks(errno)) return errno;
    if (::link(temporary_.c_str(), target_.c_str()) == 0) {
      ::unlink(std::exchange(temporary_, {}).c_str());
      return 0;
    }
    if (!lacks(errno)) return errno;
    const int placeholder = openNoInterrupt(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (placeholder < 0) return errno;
    struct stat made {};
    (void)::fstat(placeholder, &made);
    ::close(placeholder);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      const int failed = errno;
      // The empty file goes, unless another has taken its place since.
      struct stat there {};
      if (::stat(target_.c_str(), &there) == 0 && there.st_dev == made.st_dev && there.st_ino == made.st_ino)
        ::unlink(target_.c_str());
      return failed;
    }
    temporary_.clear();
    return 0;
  }

  // The written file under the target's name, which it never takes from
  // another file (EEXIST). 0 or the system's error.
  int placeNew() { return temporary_.empty() ? linkUnnamedAs(target_) : moveNoReplace(); }

  // Once the written file has its name: closed (its data is on disk
  // already, so a close has nothing left to fail on) and its name synced.
  // A folder that then fails its sync holds the file all the same.
  Placed placed(std::wstring& error) {
    (void)::fstat(fd_, &written_);
    ::close(std::exchange(fd_, -1));
    return syncFolder(error) ? Placed::kPlaced : Placed::kUnsynced;
  }

  // The new name on disk too. A file system that cannot sync a folder
  // (EINVAL) keeps its names its own way.
  bool syncFolder(std::wstring& error) const {
    const int fd = openNoInterrupt(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return true;  // written and named; there is nothing to sync it by
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    if (!synced) error = systemReason();
    ::close(fd);
    return synced;
  }

  std::string target_, folder_, temporary_;
  struct stat existing_ {}, written_ {};
  bool exists_ = false;
  int fd_ = -1;
};

bool writeDrawing(const ZcDbDatabase* db, DrawingFormat format, ByteSink& sink, SaveSummary& summary,
                  std::wstring& error) {
  if (format == DrawingFormat::kBinary) return writeBinaryDrawing(db, sink, summary, error);
  if (format == DrawingFormat::kDxf) return writeDxfDrawing(db, sink, summary, error);
  error = kNoDrawingFormat;
  return false;
}

}  // namespace

DrawingFormat formatOfPath(const std::wstring& path) {
  const std::wstring ext = extensionOf(path);
  if (ext == kBinaryExtension) return DrawingFormat::kBinary;
  if (ext == L".dxf") return DrawingFormat::kDxf;
  return DrawingFormat::kUnknown;
}

bool encodeDrawing(const ZcDbDatabase* db, DrawingFormat format, std::string& bytes, SaveSummary& summary,
                   std::wstring& error) {
  bytes.clear();
  StringSink sink(bytes);
  return writeDrawing(db, format, sink, summary, error);
}

bool isDrawingFile(const std::string& bytes) {
  if (bytes.compare(0, sizeof kBinaryMagic, kBinaryMagic, sizeof kBinaryMagic) == 0) return true;
  // ASCII DXF: a group code first, 0 (a section) or 999 (a comment), on a
  // line of its own; a byte-order mark and blanks may come before it.
  std::string_view text(bytes);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  const std::string_view code = trimmed(text.substr(0, end));
  return code == "0" || code == "999";
}

namespace {

bool readImage(const std::string& bytes, DrawingFormat format, DrawingImage& image, std::wstring& error) {
  const bool binary = bytes.compare(0, sizeof kBinaryMagic, kBinaryMagic, sizeof kBinaryMagic) == 0;
  if (binary || format == DrawingFormat::kBinary) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return readBinaryDrawing(data, image, error);
  }
  return readDxfDrawing(bytes, image, error);
}

}  // namespace

DatabasePtr decodeDrawing(const std::string& bytes, DrawingFormat format, OpenSummary& summary,
                          std::wstring& error, bool demandLoad) {
  DrawingImage image;
  if (!readImage(bytes, format, image, error)) return nullptr;
  return buildDrawing(std::move(image), summary, error, demandLoad);
}

DatabasePtr decodeDrawing(std::string&& bytes, DrawingFormat format, OpenSummary& summary, std::wstring& error,
                          bool demandLoad, const ClassFilter& leftOut) {
  DrawingImage image;
  const bool read = readImage(bytes, format, image, error);
  std::string().swap(bytes);
  if (!read) return nullptr;
  return buildDrawing(std::move(image), summary, error, demandLoad, leftOut);
}

bool namesSameFile(const std::wstring& a, const std::wstring& b) {
  if (a == b) return true;
  struct stat sa {}, sb {};
  return ::stat(utf8(a).c_str(), &sa) == 0 && ::stat(utf8(b).c_str(), &sb) == 0 && sameFile(sa, sb);
}

namespace {

// The whole of an open file, `st` its state when opened.
bool readOpenFile(int fd, const struct stat& st, std::string& bytes, std::wstring& error) {
  if (!S_ISREG(st.st_mode)) {
    error = kNotAFile;
    return false;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxDrawingFileSize) {
    error = L"it is larger than a drawing this host reads (1 GiB)";
    return false;
  }
  // In one read of the size the file had; a file that grew meanwhile is
  // read to its end after it.
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t size = 0;
  ssize_t n = 1;
  while (size < bytes.size() && (n = ::read(fd, bytes.data() + size, bytes.size() - size)) != 0) {
    if (n > 0) size += static_cast<std::size_t>(n);
    else if (errno != EINTR) break;
  }
  bytes.resize(size);
  char more[4096];
  while (n > 0 && (n = ::read(fd, more, sizeof more)) != 0) {
    if (n > 0) bytes.append(more, static_cast<std::size_t>(n));
    else if (errno == EINTR) n = 1;
  }
  if (n >= 0) return true;
  error = L"it cannot be read";
  return false;
}

}  // namespace

bool readWholeFile(const std::wstring& path, std::string& bytes, std::wstring& error, struct stat* read) {
  const std::string name = utf8(path);
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    error = systemReason();
    return false;
  }
  // What is no file is not opened (a pipe would wait for a writer).
  if (!S_ISREG(st.st_mode)) {
    error = kNotAFile;
    return false;
  }
  const int fd = openNoInterrupt(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = systemReason();
    if (fd >= 0) ::close(fd);
    return false;
  }
  const bool whole = readOpenFile(fd, st, bytes, error);
  ::close(fd);
  if (whole && read) *read = st;
  return whole;
}

WriteOutcome writeFileAsking(const std::wstring& path, const FileContent& content, const ReplacedUnasked& unasked,
                             const ReplaceQuestion& mayReplace, std::wstring& error, struct stat* written) {
  ReplacingFile file;
  if (!file.aim(path, error)) return WriteOutcome::kFailed;
  // The file there that may be replaced, once the user agreed or it needs
  // no question; none: no file may be.
  std::optional<struct stat> agreed;
  if (const struct stat* existing = file.existing()) {
    if (!unasked(*existing) && !mayReplace(path)) return WriteOutcome::kKept;
    agreed = *existing;
  }
  if (!file.open(error) || !content(file, error)) return WriteOutcome::kFailed;
  switch (const ReplacingFile::Placed placed = file.place(agreed, [&] { return mayReplace(path); }, error)) {
    case ReplacingFile::Placed::kPlaced:
    case ReplacingFile::Placed::kUnsynced:
      if (written) *written = file.written();
      return placed == ReplacingFile::Placed::kPlaced ? WriteOutcome::kWritten : WriteOutcome::kWrittenUnsynced;
    case ReplacingFile::Placed::kKept:
      return WriteOutcome::kKept;
    case ReplacingFile::Placed::kFailed:
      break;
  }
  return WriteOutcome::kFailed;
}

void sayFolderUnsynced(const std::wstring& path, const std::wstring& reason) {
  zcutPrintf(L"The folder of %s could not be synced (%s): the file is in place, but a crash of the system may yet "
             L"lose it.\n",
             path.c_str(), reason.c_str());
}

bool writeNewFile(const std::string& folder, const std::function<std::string(int)>& names, const FileContent& content,
                  std::string& written, std::wstring& error) {
  ReplacingFile file;
  return file.createIn(folder, error) && content(file, error) && file.publishNew(names, written, error);
}

bool writeWholeFile(const std::wstring& path, const std::string& bytes, std::wstring& error) {
  const auto always = [](const auto&) { return true; };
  const FileContent content = [&bytes](ByteSink& sink, std::wstring& failure) {
    return sink.take(bytes.data(), bytes.size(), failure);
  };
  return writeFileAsking(path, content, always, always, error) == WriteOutcome::kWritten;
}

namespace {

// Passes the bytes on, counting them and keeping their checksum, by which
// a file is seen to hold them without holding them all in memory.
class TallyingSink final : public ByteSink {
 public:
  explicit TallyingSink(ByteSink& next) : next_(next) {}
  bool take(const void* data, std::size_t size, std::wstring& error) override {
    crc_ = zcCrc32(static_cast<const std::uint8_t*>(data), size, crc_);
    size_ += size;
    return next_.take(data, size, error);
  }
  std::uint64_t size() const { return size_; }
  std::uint32_t crc() const { return crc_; }

 private:
  ByteSink& next_;
  std::uint64_t size_ = 0;
  std::uint32_t crc_ = 0;
};

bool readsBackAs(const std::string& path, const TallyingSink& written, std::wstring& error) {
  const int fd = openNoInterrupt(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    error = systemReason();
    return false;
  }
  std::uint8_t chunk[std::size_t{1} << 16];
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    crc = zcCrc32(chunk, static_cast<std::size_t>(n), crc);
    size += static_cast<std::uint64_t>(n);
  }
  if (n < 0) error = systemReason();
  ::close(fd);
  if (n < 0) return false;
  if (size == written.size() && crc == written.crc()) return true;
  error = L"it does not read back as written";
  return false;
}

constexpr const char* kRecoveredName = ".recovered-";
constexpr const char* kNeverFiledName = "drawing";

bool writeRecoveryFileIn(const std::string& folder, const std::string& stem, const RecoveryContent& content,
                         std::string& written, std::wstring& error) {
  const auto names = [&](int i) {
    const std::string suffix = kRecoveredName + std::to_string(i) + utf8(kBinaryExtension);
    return folder + "/" + std::string(fittingBefore(stem, suffix.size())) + suffix;
  };
  std::optional<TallyingSink> tally;
  const FileContent tallied = [&](ByteSink& sink, std::wstring& failure) {
    return content(tally.emplace(sink), failure);
  };
  if (!writeNewFile(folder, names, tallied, written, error)) return false;
  // Said to hold the drawing only once it is seen to; a copy that does not
  // is no copy.
  if (!readsBackAs(written, *tally, error)) {
    ::unlink(written.c_str());
    return false;
  }
  return true;
}

// A folder named by an environment variable, if it names one.
std::string folderFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  struct stat st {};
  if (!value || !*value || ::stat(value, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::string folder = value;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

bool writeRecoveryFile(const RecoveryContent& content, const std::wstring& besideFile, std::wstring& written,
                       std::wstring& error) {
  const std::string beside = utf8(besideFile);
  std::string stem = kNeverFiledName;
  // Where it may go, in this order: a folder that is gone, read-only or
  // full passes to the next.
  std::vector<std::string> folders;
  if (!beside.empty()) {
    folders.push_back(folderOf(beside));
    stem = utf8(fileNameOf(besideFile));
    const std::size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
  }
  // Each folder once, by what it is: the drawing's folder may be the
  // working folder, and so may home, under any spelling.
  const auto add = [&folders](std::string folder) {
    struct stat st {};
    const bool known = !folder.empty() && ::stat(folder.c_str(), &st) == 0;
    for (const std::string& listed : folders) {
      struct stat was {};
      if (listed == folder || (known && ::stat(listed.c_str(), &was) == 0 && sameFile(was, st))) return;
    }
    if (!folder.empty()) folders.push_back(std::move(folder));
  };
  add(".");
  add(folderFromEnvironment("HOME"));
  add(folderFromEnvironment("TMPDIR"));
  add(kTemporaryFolder);
  std::string path;
  for (const std::string& folder : folders) {
    if (!writeRecoveryFileIn(folder, stem, content, path, error)) continue;
    written = wide(path.starts_with("./") ? path.substr(2) : path);
    return true;
  }
  return false;
}

namespace {

WriteOutcome saveDrawingTo(const std::wstring& path, const ReplaceQuestion& mayReplace) {
  const DrawingFormat format = formatOfPath(path);
  if (format == DrawingFormat::kUnknown) {
    zcutPrintf(L"Cannot save %s: name the file with %s (this host's binary format) or .dxf.\n", path.c_str(),
               kBinaryExtension);
    return WriteOutcome::kFailed;
  }
  SaveSummary summary;
  std::wstring error;
  struct stat written {};
  WriteOutcome outcome = WriteOutcome::kFailed;
  try {
    const FileContent drawing = [format, &summary](ByteSink& sink, std::wstring& failure) {
      return writeDrawing(currentDrawing(), format, sink, summary, failure);
    };
    outcome = writeFileAsking(path, drawing, &isOwnDrawingFile, mayReplace, error, &written);
  } catch (...) {
    error = zcedExceptionText();
  }
  if (outcome == WriteOutcome::kKept) {
    zcutPrintf(L"The drawing is not saved; %s is kept.\n", path.c_str());
    return outcome;
  }
  if (outcome == WriteOutcome::kFailed) {
    zcutPrintf(L"Cannot save %s: %s.\n", path.c_str(), error.c_str());
    return outcome;
  }
  // The file holds the drawing, synced or not: it is the drawing's own.
  markDrawingSaved();
  noteDrawingFile(path, &written);
  zcutPrintf(L"Saved %s: %s", path.c_str(), counted(summary.entities, L"entity", L"entities").c_str());
  if (summary.proxies > 0)
    zcutPrintf(L" (%s)", counted(summary.proxies, L"kept as a proxy", L"kept as proxies").c_str());
  zcutPrintf(L".\n");
  if (summary.skipped > 0)
    zcutPrintf(summary.skipped == 1 ? L"%s without data was left out.\n" : L"%s without data were left out.\n",
               counted(summary.skipped, L"bare entity", L"bare entities").c_str());
  if (outcome == WriteOutcome::kWrittenUnsynced) sayFolderUnsynced(path, error);
  return outcome;
}

// The drawing of a file, built beside the open one, which stays untouched
// until the new one stands. Null with a message.
DatabasePtr drawingOfFile(const std::wstring& path, OpenSummary& summary, std::wstring& error, struct stat& read) {
  try {
    // Built beside the open drawing: a signal that ends the session stops
    // it, and the open drawing is what the session keeps.
    const StoppableWork stoppable;
    DrawingImage image;
    {
      std::string bytes;
      if (!readWholeFile(path, bytes, error, &read)) return nullptr;
      if (!isDrawingFile(bytes)) {
        error = L"not a drawing file";
        return nullptr;
      }
      if (!readImage(bytes, formatOfPath(path), image, error)) return nullptr;
    }
    return buildDrawing(std::move(image), summary, error, true);
  } catch (...) {
    error = zcedExceptionText();
    return nullptr;
  }
}

bool openDrawingFrom(const std::wstring& path) {
  std::wstring error;
  OpenSummary summary;
  // The file as it was read: one another session saves there meanwhile is
  // not the drawing's own.
  struct stat read {};
  DatabasePtr db = drawingOfFile(path, summary, error, read);
  if (!db) {
    printLoadedModules(summary);
    zcutPrintf(L"Cannot open %s: %s. The drawing is unchanged.\n", path.c_str(), error.c_str());
    return false;
  }
  // The open drawing goes only now, with the new one in its place.
  ZcDbDatabase* drawing = db.release();
  if (zcDocManager->newDrawing(drawing) != Zcad::eOk) {
    delete drawing;
    zcutPrintf(L"Cannot open %s: the drawing is locked. The drawing is unchanged.\n", path.c_str());
    return false;
  }
  markDrawingSaved();
  noteDrawingFile(path, &read);
  printOpenSummary(path, summary);
  return true;
}

}  // namespace

WriteOutcome saveDrawing(const std::wstring& path, const ReplaceQuestion& mayReplace) {
  const WriteOutcome saved = saveDrawingTo(path, mayReplace);
  sayLeftBySaves(path);
  return saved;
}

bool openDrawing(const std::wstring& path) {
  const bool opened = openDrawingFrom(path);
  sayLeftBySaves(path);
  return opened;
}

bool carryDrawingOver(const std::wstring& leavingModule, OpenSummary& summary, std::wstring& error) {
  try {
    DatabasePtr db;
    {
      // The drawing stays until the new one is whole: a signal that ends
      // the session may stop this.
      const StoppableWork stoppable;
      std::string bytes;
      StringSink sink(bytes);
      SaveSummary written;
      // Graphics only for the entities that become proxies: the others read
      // back as they were (or the carry-over fails).
      const EntityGraphics graphics = leavingModule.empty() ? EntityGraphics::kLeftOut : EntityGraphics::kWritten;
      if (!writeBinaryDrawing(currentDrawing(), sink, written, error, graphics, DrawingStructure::kAsItIs)) return false;
      ClassFilter leftOut;
      if (!leavingModule.empty())
        leftOut = [&leavingModule](const ZcRxClass& cls) { return classComesFrom(cls, leavingModule); };
      // No module is looked for: one just unloaded must not come back for
      // its own entities.
      db = decodeDrawing(std::move(bytes), DrawingFormat::kBinary, summary, error, false, leftOut);
    }
    if (!db) return false;
    if (!leavingModule.empty() && drawingHoldsObjectsOf(db.get(), leavingModule)) {
      error = L"some of its entities would still need " + fileNameOf(leavingModule);
      return false;
    }
    ZcDbDatabase* drawing = db.release();
    if (zcDocManager->newDrawing(drawing) != Zcad::eOk) {
      delete drawing;
      error = L"the drawing is locked";
      return false;
    }
    return true;
  } catch (...) {
    error = zcedExceptionText();
    return false;
  }
}

void registerDrawingFileReader() {
  zcdbSetDrawingFileReader([](const std::wstring& path, ZcDbDatabase*& drawing) {
    drawing = nullptr;
    std::string bytes;
    std::wstring error;
    if (::access(utf8(path).c_str(), F_OK) != 0) return Zcad::eFileNotFound;
    if (!readWholeFile(path, bytes, error)) return Zcad::eFileAccessError;
    OpenSummary summary;
    DatabasePtr db = isDrawingFile(bytes) ? decodeDrawing(std::move(bytes), formatOfPath(path), summary, error) : nullptr;
    if (!db) return Zcad::eCorruptData;
    drawing = db.release();
    return Zcad::eOk;
  });
}

}  // namespace host
