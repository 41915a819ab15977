// SAVE through the real dispatcher, on a file system made to behave as the
// test needs: the calls SAVE makes are wrapped at link time (--wrap), so
// that another file can appear at the target while the drawing is written
// (as a second host saving under the same name makes one), so that another
// session (a child process) saves the same file at a chosen moment, and so
// that a file system without unnamed files, without a rename that never
// replaces or one that exchanges, or without links too, a folder that takes
// no file, no lock, or may not be read, can be played in the test's own
// folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DrawingFiles.h"
#include "HostCommands.h"
#include "HostTestSupport.h"
#include "Text.h"
#include "UnsavedChanges.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/output.h"

namespace {

namespace fs = std::filesystem;

// What the wrapped calls play.
struct FileSystem {
  bool unnamedFiles = true;
  bool renameNoReplace = true;
  bool exchanges = true;
  bool links = true;
  // A folder that takes no lock (flock fails with this), or that may be
  // written but not read (mode 0300: opening it to read is refused).
  int lockRefusal = 0;
  bool unreadableFolders = false;
  // Made (with `appearing` as its bytes) at the first sync of a file:
  // written over in place (as cp does) or, `renamedIn`, a new file renamed
  // over it (as a save does).
  std::string appearsAt, appearing;
  bool renamedIn = false;
  // Or later: once the saved file is in place (at the sync of its folder),
  // or once the file there is read to its end.
  enum class Moment { kFirstSync, kPlaced, kRead } appearsWhen = Moment::kFirstSync;
  // A folder where no file can be made (as on a read-only or full file
  // system): each try fails with `refusal` and is counted.
  struct stat refusing {};
  int refusal = 0;
  int refused = 0;
  // Another session at a moment of this one's: run as a file is about to
  // be renamed onto this path or exchanged with the file there (or,
  // `afterwards`, once it is exchanged), each at the next such call.
  struct Step {
    bool afterwards;
    std::function<void()> run;
  };
  std::string renamingTo;
  std::deque<Step> whileRenaming;
  // Written to once this process waits for a lock another holds, which it
  // then waits for without end.
  int waitingReport = -1;
  // A folder's sync fails with this (as on a disk that fails its writes).
  int folderSyncRefusal = 0;
};
FileSystem gFileSystem;

bool inRefusingFolder(const char* path, int flags) {
  if (gFileSystem.refusal == 0) return false;
  std::string folder = path;
  if ((flags & O_TMPFILE) != O_TMPFILE) {
    if (!(flags & O_CREAT)) return false;
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
  }
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && st.st_dev == gFileSystem.refusing.st_dev &&
         st.st_ino == gFileSystem.refusing.st_ino;
}

}  // namespace

extern "C" {

int __real_open(const char* path, int flags, ...);
int __real_fsync(int fd);
int __real_renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags);
int __real_link(const char* oldPath, const char* newPath);
int __real_rename(const char* oldPath, const char* newPath);
int __real_flock(int fd, int operation);
ssize_t __real_read(int fd, void* data, size_t size);

int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (inRefusingFolder(path, flags)) {
    ++gFileSystem.refused;
    errno = gFileSystem.refusal;
    return -1;
  }
  if ((flags & O_TMPFILE) == O_TMPFILE && !gFileSystem.unnamedFiles) {
    errno = EOPNOTSUPP;
    return -1;
  }
  if (gFileSystem.unreadableFolders && (flags & O_TMPFILE) != O_TMPFILE && (flags & O_DIRECTORY) &&
      (flags & O_ACCMODE) == O_RDONLY) {
    errno = EACCES;
    return -1;
  }
  return __real_open(path, flags, mode);
}

void atRenaming(const char* path, bool afterwards) {
  std::deque<FileSystem::Step>& steps = gFileSystem.whileRenaming;
  if (steps.empty() || gFileSystem.renamingTo != path || steps.front().afterwards != afterwards) return;
  const std::function<void()> run = std::move(steps.front().run);
  steps.pop_front();
  run();
}

void appear() {
  const std::string path = std::exchange(gFileSystem.appearsAt, {});
  const std::string written = gFileSystem.renamedIn ? path + ".another" : path;
  std::ofstream(written, std::ios::binary) << gFileSystem.appearing;
  if (written != path) __real_rename(written.c_str(), path.c_str());
}

int __wrap_fsync(int fd) {
  struct stat synced {};
  const bool folder = ::fstat(fd, &synced) == 0 && S_ISDIR(synced.st_mode);
  using Moment = FileSystem::Moment;
  if (!gFileSystem.appearsAt.empty() && gFileSystem.appearsWhen == (folder ? Moment::kPlaced : Moment::kFirstSync))
    appear();
  if (folder && gFileSystem.folderSyncRefusal != 0) {
    errno = gFileSystem.folderSyncRefusal;
    return -1;
  }
  return __real_fsync(fd);
}

ssize_t __wrap_read(int fd, void* data, size_t size) {
  const ssize_t n = __real_read(fd, data, size);
  struct stat read {}, there {};
  if (n == 0 && !gFileSystem.appearsAt.empty() && gFileSystem.appearsWhen == FileSystem::Moment::kRead &&
      ::fstat(fd, &read) == 0 && ::stat(gFileSystem.appearsAt.c_str(), &there) == 0 && read.st_dev == there.st_dev &&
      read.st_ino == there.st_ino)
    appear();
  return n;
}

int __wrap_renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags) {
  if ((!gFileSystem.renameNoReplace && (flags & RENAME_NOREPLACE)) ||
      (!gFileSystem.exchanges && (flags & RENAME_EXCHANGE))) {
    errno = EINVAL;
    return -1;
  }
  if (!(flags & RENAME_EXCHANGE)) return __real_renameat2(oldFolder, oldPath, newFolder, newPath, flags);
  atRenaming(newPath, false);
  const int exchanged = __real_renameat2(oldFolder, oldPath, newFolder, newPath, flags);
  if (exchanged == 0) atRenaming(newPath, true);
  return exchanged;
}

int __wrap_link(const char* oldPath, const char* newPath) {
  if (!gFileSystem.links) {
    errno = EPERM;
    return -1;
  }
  return __real_link(oldPath, newPath);
}

int __wrap_rename(const char* oldPath, const char* newPath) {
  atRenaming(newPath, false);
  return __real_rename(oldPath, newPath);
}

int __wrap_flock(int fd, int operation) {
  if (gFileSystem.lockRefusal != 0) {
    errno = gFileSystem.lockRefusal;
    return -1;
  }
  const int locked = __real_flock(fd, operation);
  // Said as it begins to wait, and then it waits for the lock for as long
  // as it takes, however slowly the holder goes on.
  if (locked != 0 && errno == EWOULDBLOCK && gFileSystem.waitingReport >= 0) {
    (void)!::write(std::exchange(gFileSystem.waitingReport, -1), "w", 1);
    return __real_flock(fd, operation & ~LOCK_NB);
  }
  return locked;
}

}  // extern "C"

namespace {

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      host::registerHostCommands();
      return true;
    }();
    (void)registered;
    std::string pattern = ::testing::TempDir() + "zchost-save-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    auto* db = new ZcDbDatabase;
    hosttest::buildSampleDrawing(*db);
    ASSERT_EQ(zcDocManager->newDrawing(db), Zcad::eOk);
    zcCommandLineTake();
  }
  void TearDown() override {
    gFileSystem = {};
    zcedInputReset();
    zcDocManager->newDrawing(nullptr);
    zcCommandLineTake();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Runs a command with its answers; what it printed.
  std::wstring run(const wchar_t* command, const std::vector<std::wstring>& answers) {
    zcedInputReset();
    zcedInputPushLines(answers);
    zcCommandLineTake();
    EXPECT_EQ(zcedInvokeCommand(command), RTNORM) << host::utf8(command);
    return zcCommandLineTake();
  }

  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
  }

  hosttest::TestClasses classes_;
  fs::path folder_;
};

#define EXPECT_PRINTED(printed, text) \
  EXPECT_NE((printed).find(text), std::wstring::npos) << host::utf8(printed)
#define EXPECT_NOT_PRINTED(printed, text) \
  EXPECT_EQ((printed).find(text), std::wstring::npos) << host::utf8(printed)

// A file that appears under the new file's name while the drawing is
// written is asked about as any other drawing, and kept on No, whichever
// way the file system lets a file be made without replacing one.
TEST_F(SaveTest, AFileThatAppearsWhileSavingIsAskedAboutOnEveryFileSystem) {
  const struct {
    const char* name;
    bool unnamedFiles, renameNoReplace, links;
  } fileSystems[] = {
      {"unnamed files", true, true, true},
      {"a rename that never replaces", false, true, true},
      {"links", false, false, true},
      {"neither", false, false, false},
  };
  const std::string other = "another host's drawing";
  for (const auto& f : fileSystems) {
    // Without an answer, no file appears: nothing is asked, the file is made.
    for (const wchar_t* answer : {static_cast<const wchar_t*>(nullptr), L"No", L"Yes"}) {
      SCOPED_TRACE(std::string(f.name) + (answer ? ", answered " + host::utf8(answer) : ", none appears"));
      const fs::path target = folder_ / "new.sdwg";
      const std::wstring name = host::wide(target.string());
      fs::remove(target);
      gFileSystem = {};
      gFileSystem.unnamedFiles = f.unnamedFiles;
      gFileSystem.renameNoReplace = f.renameNoReplace;
      gFileSystem.links = f.links;
      if (!answer) {
        const std::wstring printed = run(L"SAVE", {name});
        EXPECT_NOT_PRINTED(printed, L"Replace it?");
        EXPECT_PRINTED(printed, L"Saved " + name);
        EXPECT_TRUE(host::isDrawingFile(contentOf(target)));
      } else {
        gFileSystem.appearsAt = target.string();
        gFileSystem.appearing = other;
        const std::wstring printed = run(L"SAVE", {name, answer});
        EXPECT_PRINTED(printed, name + L" exists. Replace it? [Yes/No] <No>: ");
        const bool replaced = answer == std::wstring(L"Yes");
        EXPECT_PRINTED(printed, replaced ? L"Saved " + name : L"The drawing is not saved; " + name + L" is kept.");
        EXPECT_EQ(contentOf(target) == other, !replaced);
      }
      EXPECT_EQ(filesInFolder(), std::vector<std::string>{"new.sdwg"});
    }
  }
}

// The drawing's own file, once another program wrote over it in place
// (same inode) since this session opened or saved it, is another drawing.
TEST_F(SaveTest, AnOwnFileChangedInPlaceSinceOpenOrSaveIsAskedAbout) {
  const fs::path own = folder_ / "own.sdwg";
  const std::wstring name = host::wide(own.string());
  const struct {
    const char* name;
    bool opened;  // else saved there
    bool sameSize;
  } cases[] = {{"opened, copied over", true, false},
               {"saved, copied over", false, false},
               {"saved, written over at its size", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(own);
    EXPECT_PRINTED(run(L"SAVE", {name}), L"Saved " + name);
    if (c.opened) {
      EXPECT_PRINTED(run(L"OPEN", {name}), L"Opened " + name);
    }
    // Unchanged, it is saved over without a question.
    EXPECT_NOT_PRINTED(run(L"SAVE", {name, L"No"}), L"Replace it?");
    const std::string saved = contentOf(own);
    const struct stat before = [&] {
      struct stat st {};
      ::stat(own.c_str(), &st);
      return st;
    }();
    std::string other = c.sameSize ? std::string(saved.size(), 'x') : "another drawing";
    std::ofstream(own, std::ios::binary) << other;  // truncated in place, as cp does: the inode stays
    if (c.sameSize) {
      // The same size and a modification time of its own, however coarse
      // the file system's clock.
      const timespec later[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 2, before.st_mtim.tv_nsec}};
      ASSERT_EQ(::utimensat(AT_FDCWD, own.c_str(), later, 0), 0);
    }
    struct stat after {};
    ASSERT_EQ(::stat(own.c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    const std::string written = contentOf(own);
    const std::wstring printed = run(L"SAVE", {name, L"No"});
    EXPECT_PRINTED(printed, name + L" exists. Replace it? [Yes/No] <No>: No");
    EXPECT_PRINTED(printed, L"The drawing is not saved; " + name + L" is kept.");
    EXPECT_EQ(contentOf(own), written);
    // Replaced on Yes, it is the drawing's own again.
    EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Saved " + name);
    EXPECT_NOT_PRINTED(run(L"SAVE", {name, L"No"}), L"Replace it?");
  }
}

// A file the drawing's own was when SAVE began, which another program
// changes while the drawing is written (written over in place, or another
// file put there), is asked about once the drawing is written and kept on
// No.
TEST_F(SaveTest, AnOwnFileChangedWhileSavingIsAskedAbout) {
  const fs::path own = folder_ / "own.sdwg";
  const std::wstring name = host::wide(own.string());
  const std::string other = "another program's file";
  for (const bool renamedIn : {false, true}) {
    for (const wchar_t* answer : {L"No", L"Yes"}) {
      SCOPED_TRACE(std::string(renamedIn ? "another file put there" : "written over in place") + ", answered " +
                   host::utf8(answer));
      EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Saved " + name);
      gFileSystem.appearsAt = own.string();
      gFileSystem.appearing = other;
      gFileSystem.renamedIn = renamedIn;
      const std::wstring printed = run(L"SAVE", {name, answer});
      EXPECT_PRINTED(printed, name + L" exists. Replace it? [Yes/No] <No>: ");
      const bool replaced = answer == std::wstring(L"Yes");
      EXPECT_PRINTED(printed, replaced ? L"Saved " + name : L"The drawing is not saved; " + name + L" is kept.");
      EXPECT_EQ(contentOf(own) == other, !replaced);
      EXPECT_EQ(filesInFolder(), std::vector<std::string>{"own.sdwg"});
    }
  }
}

// A file another session puts there as soon as SAVE has put its own in
// place, or while OPEN builds the drawing of the file it read, is not taken
// for the drawing's own: the next SAVE asks.
TEST_F(SaveTest, AFileReplacedJustAfterSaveOrOpenIsNotTheDrawingsOwn) {
  const fs::path own = folder_ / "own.sdwg";
  const std::wstring name = host::wide(own.string());
  const std::string other = "another session's drawing";
  for (const auto when : {FileSystem::Moment::kPlaced, FileSystem::Moment::kRead}) {
    const bool opening = when == FileSystem::Moment::kRead;
    SCOPED_TRACE(opening ? "OPEN" : "SAVE");
    EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Saved " + name);
    gFileSystem = {};
    gFileSystem.appearsAt = own.string();
    gFileSystem.appearing = other;
    gFileSystem.renamedIn = true;
    gFileSystem.appearsWhen = when;
    EXPECT_PRINTED(run(opening ? L"OPEN" : L"SAVE", {name}), (opening ? L"Opened " : L"Saved ") + name);
    EXPECT_TRUE(gFileSystem.appearsAt.empty());
    const std::wstring printed = run(L"SAVE", {name, L"No"});
    EXPECT_PRINTED(printed, name + L" exists. Replace it? [Yes/No] <No>: No");
    EXPECT_EQ(contentOf(own), other);
  }
}

// What a session saving the same file told its user, as its status.
constexpr int kToldNothing = 10, kToldSaved = 1, kToldAsked = 2;

// Another session of the drawing's file: a child process, the drawing and
// its file as this one has them, on the same file system, that adds a grid
// and saves the file (forked inside this session's SAVE, it saves as SAVE
// does, answering `answer` when asked, and writing to `report`, if any,
// once it waits for a lock). What is done in it is its own.
pid_t anotherSession(const fs::path& file, bool answer, int report, const std::function<void()>& atRename = {}) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only what it opens itself: a lock this process holds is not its.
  if (report >= 0) {
    ::close_range(3, static_cast<unsigned>(report) - 1, 0);
    ::close_range(static_cast<unsigned>(report) + 1, ~0U, 0);
  } else {
    ::close_range(3, ~0U, 0);
  }
  const FileSystem played = std::exchange(gFileSystem, {});
  gFileSystem.exchanges = played.exchanges;
  gFileSystem.lockRefusal = played.lockRefusal;
  gFileSystem.unreadableFolders = played.unreadableFolders;
  gFileSystem.waitingReport = report;
  if (atRename) {
    gFileSystem.renamingTo = file.string();
    gFileSystem.whileRenaming = {{false, atRename}};
  }
  hosttest::appendGrid(*host::currentDrawing(), {ZcGePoint3d(500.0, 0.0, 0.0), 100.0, 50.0, L"0", 1, 1});
  bool asked = false;
  const bool saved = host::saveDrawing(host::wide(file.string()), [&](const std::wstring&) {
    asked = true;
    return answer;
  }) == host::WriteOutcome::kWritten;
  ::_exit(kToldNothing + (saved ? kToldSaved : 0) + (asked ? kToldAsked : 0));
}

int exitOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Two sessions that opened one file save it at the same moment: the other
// session checks the file just as this one puts its own in place (by an
// exchange, or a rename where the file system exchanges no files). Of the
// two, one writes unasked; the other is asked as for a file changed since
// it was opened, and its No keeps what the first wrote. A session killed
// as it puts its file in place holds up no other.
TEST_F(SaveTest, OfTwoSessionsSavingOneFileAtOnceOnlyOneWritesUnasked) {
  const fs::path own = folder_ / "own.sdwg";
  const std::wstring name = host::wide(own.string());
  const std::string mine = hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary);
  for (const bool exchanges : {true, false}) {
    for (const bool replaced : {false, true}) {
      SCOPED_TRACE(std::string(exchanges ? "exchanged" : "renamed") + (replaced ? ", answered Yes" : ", answered No"));
      gFileSystem = {};
      EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Saved " + name);
      gFileSystem.exchanges = exchanges;
      int report[2];
      ASSERT_EQ(::pipe(report), 0);
      pid_t other = -1;
      gFileSystem.renamingTo = own.string();
      gFileSystem.whileRenaming = {{false, [&] {
                                      other = anotherSession(own, replaced, report[1]);
                                      ::close(report[1]);
                                      // On until the other waits for this one, or has ended without.
                                      char waiting = 0;
                                      while (::read(report[0], &waiting, 1) < 0 && errno == EINTR) {
                                      }
                                    }}};
      const std::wstring printed = run(L"SAVE", {name});
      ::close(report[0]);
      EXPECT_NOT_PRINTED(printed, L"Replace it?");
      EXPECT_PRINTED(printed, L"Saved " + name);
      ASSERT_GT(other, 0);
      EXPECT_EQ(exitOf(other), kToldNothing + kToldAsked + (replaced ? kToldSaved : 0));
      EXPECT_EQ(contentOf(own) == mine, !replaced);
      EXPECT_EQ(filesInFolder(), std::vector<std::string>{"own.sdwg"});
      // Whoever wrote it, it is not what this session saved any more.
      if (replaced) {
        EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Replace it?");
      }
    }
  }
  gFileSystem = {};

  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t killed = anotherSession(own, false, report[1], [] { ::raise(SIGKILL); });
  ::close(report[1]);
  ::close(report[0]);
  EXPECT_EQ(exitOf(killed), 128 + SIGKILL);
  const std::wstring printed = run(L"SAVE", {name});
  EXPECT_NOT_PRINTED(printed, L"Replace it?");
  EXPECT_PRINTED(printed, L"Saved " + name);
}

// Where the folder cannot be locked (it takes no lock, or may be written
// but not read), of two sessions saving one file at once the first to put
// its file in place writes and the other is asked: the other session saves
// between this one's look at the file there and its exchange (this one is
// asked), or between its exchange and its look at what came out (the other
// is asked, about this one's file).
TEST_F(SaveTest, WithoutTheFoldersLockTheFirstWritesAndTheOtherIsAsked) {
  const fs::path own = folder_ / "own.sdwg";
  const std::wstring name = host::wide(own.string());
  const std::string mine = hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary);
  const struct {
    const char* name;
    int lockRefusal;
    bool unreadable;
  } folders[] = {{"a folder that takes no lock", ENOLCK, false}, {"a folder that may not be read", 0, true}};
  for (const auto& f : folders) {
    for (const bool afterExchange : {false, true}) {
      for (const bool yes : {false, true}) {
        SCOPED_TRACE(std::string(f.name) + (afterExchange ? ", after the exchange" : ", before the exchange") +
                     (yes ? ", answered Yes" : ", answered No"));
        gFileSystem = {};
        EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Saved " + name);
        gFileSystem.lockRefusal = f.lockRefusal;
        gFileSystem.unreadableFolders = f.unreadable;
        int other = -1;
        gFileSystem.renamingTo = own.string();
        gFileSystem.whileRenaming = {{afterExchange, [&] { other = exitOf(anotherSession(own, yes, -1)); }}};
        const std::wstring printed = run(L"SAVE", {name, yes ? L"Yes" : L"No"});
        EXPECT_TRUE(gFileSystem.whileRenaming.empty());
        EXPECT_NOT_PRINTED(printed, L"unguarded");
        // Asked: this one before the exchange, the other after it.
        EXPECT_EQ(printed.find(L"Replace it?") != std::wstring::npos, !afterExchange) << host::utf8(printed);
        EXPECT_PRINTED(printed, afterExchange || yes ? L"Saved " + name : L"The drawing is not saved; " + name + L" is kept.");
        EXPECT_EQ(other, kToldNothing + kToldSaved * (!afterExchange || yes) + kToldAsked * afterExchange);
        EXPECT_EQ(contentOf(own) == mine, afterExchange != yes);
        EXPECT_TRUE(host::isDrawingFile(contentOf(own)));
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"own.sdwg"});
      }
    }
  }
}

// Sessions that exchange their files with the one there at the same moment
// each take out another's for a while: however their exchanges interleave,
// each file taken out goes back and the written one comes back, and what is
// there then is asked about.
TEST_F(SaveTest, FilesExchangedAtOnceByOtherSessionsAllGoBack) {
  const fs::path own = folder_ / "own.sdwg", first = folder_ / "first", slot = folder_ / "another";
  const std::wstring name = host::wide(own.string());
  const std::string mine = hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "answered Yes" : "answered No");
    gFileSystem = {};
    EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Saved " + name);
    std::ofstream(first) << "the first session's drawing";
    std::ofstream(slot) << "another session's drawing";
    // The other session's exchange of its file with the one there.
    const auto exchange = [&] {
      ASSERT_EQ(__real_renameat2(AT_FDCWD, slot.c_str(), AT_FDCWD, own.c_str(), RENAME_EXCHANGE), 0);
    };
    gFileSystem.lockRefusal = ENOLCK;
    gFileSystem.renamingTo = own.string();
    gFileSystem.whileRenaming = {
        // A first session puts its file there between this one's look and
        // its exchange;
        {false, [&] { ASSERT_EQ(__real_rename(first.c_str(), own.c_str()), 0); }},
        // another exchanges its file with this one's as this one takes the
        // first's back, and takes its own back in two turns, the second
        // just after this one's second turn.
        {false, exchange},
        {false, exchange},
        {true, exchange}};
    const std::wstring printed = run(L"SAVE", {name, yes ? L"Yes" : L"No"});
    EXPECT_TRUE(gFileSystem.whileRenaming.empty());
    EXPECT_PRINTED(printed, name + L" exists. Replace it? [Yes/No] <No>: ");
    EXPECT_EQ(contentOf(own), yes ? mine : "the first session's drawing");
    EXPECT_EQ(contentOf(slot), "another session's drawing");
    std::vector<std::string> names = filesInFolder();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"another", "own.sdwg"}));
    fs::remove(slot);
  }

  // The other, asked about this one's file in that instant, replaced it:
  // this SAVE fails, what replaced its file goes back in place, and what
  // its exchange took out is left under the name it says.
  gFileSystem = {};
  EXPECT_PRINTED(run(L"SAVE", {name, L"Yes"}), L"Saved " + name);
  std::ofstream(first) << "the first session's drawing";
  std::ofstream(slot) << "another session's drawing";
  const fs::path left = own.string() + ".zchost-" + std::to_string(::getpid()) + "-0";
  gFileSystem.lockRefusal = ENOLCK;
  gFileSystem.renamingTo = own.string();
  gFileSystem.whileRenaming = {{false, [&] { ASSERT_EQ(__real_rename(first.c_str(), own.c_str()), 0); }},
                               {false, [&] {
                                  ASSERT_EQ(__real_renameat2(AT_FDCWD, slot.c_str(), AT_FDCWD, own.c_str(),
                                                             RENAME_EXCHANGE),
                                            0);
                                  fs::remove(slot);
                                }}};
  EXPECT_PRINTED(run(L"SAVE", {name}), L"Cannot save " + name +
                                           L": the file there changed as it was replaced; what was taken from "
                                           L"there is kept as " +
                                           host::wide(left.string()) + L".");
  EXPECT_EQ(contentOf(own), "another session's drawing");
  EXPECT_EQ(contentOf(left), "the first session's drawing");
  std::vector<std::string> names = filesInFolder();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"own.sdwg", left.filename().string()}));
}

// However the file is put in place, a link to it stays a link and the file
// keeps its mode; where neither the folder's lock nor an exchange is to be
// had, SAVE says that nothing guards the file against another session
// replacing it at the same moment.
TEST_F(SaveTest, AReplacedFileKeepsItsModeAndLinkAndSAVESaysWhereNothingGuardsIt) {
  const fs::path file = folder_ / "file.sdwg", link = folder_ / "link.sdwg";
  const std::wstring name = host::wide(link.string());
  EXPECT_PRINTED(run(L"SAVE", {host::wide(file.string())}), L"Saved ");
  fs::create_symlink("file.sdwg", link);
  const std::string mine = hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary);
  const struct {
    const char* name;
    int lockRefusal;
    bool exchanges;
  } cases[] = {{"locked, exchanged", 0, true},
               {"locked, renamed", 0, false},
               {"no lock, exchanged", ENOLCK, true},
               {"no lock, renamed", ENOLCK, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gFileSystem = {};
    gFileSystem.lockRefusal = c.lockRefusal;
    gFileSystem.exchanges = c.exchanges;
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::wstring printed = run(L"SAVE", {name});
    EXPECT_PRINTED(printed, L"Saved " + name);
    EXPECT_EQ(printed.find(L"is not locked and its file system exchanges no files: the file there is replaced "
                           L"unguarded against another session replacing it at the same moment.") != std::wstring::npos,
              c.lockRefusal != 0 && !c.exchanges)
        << host::utf8(printed);
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentOf(file), mine);
    std::vector<std::string> names = filesInFolder();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file.sdwg", "link.sdwg"}));
  }
}

// A folder whose sync fails once the file is in place holds the drawing
// all the same: SAVE says it saved, and that the folder could not be
// synced; the drawing is saved and the file is its own.
TEST_F(SaveTest, AFolderThatFailsItsSyncHoldsTheSavedDrawingAndSAVESaysSo) {
  const fs::path target = folder_ / "synced.sdwg";
  const std::wstring name = host::wide(target.string());
  const std::string mine = hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary);
  const struct {
    const char* name;
    bool there, exchanges;
  } cases[] = {{"a new file", false, true}, {"its own exchanged", true, true}, {"its own renamed over", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gFileSystem = {};
    fs::remove(target);
    if (c.there) {
      EXPECT_PRINTED(run(L"SAVE", {name}), L"Saved " + name);
    }
    hosttest::appendGrid(*host::currentDrawing(), hosttest::kSampleGrids[1]);
    gFileSystem.exchanges = c.exchanges;
    gFileSystem.folderSyncRefusal = EIO;
    const std::wstring printed = run(L"SAVE", {name});
    EXPECT_PRINTED(printed, L"Saved " + name + L": ");
    EXPECT_PRINTED(printed, L"The folder of " + name +
                                L" could not be synced (Input/output error): the file is in place, but a crash of "
                                L"the system may yet lose it.\n");
    EXPECT_NOT_PRINTED(printed, L"Cannot save");
    EXPECT_EQ(contentOf(target), hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary));
    EXPECT_NE(contentOf(target), mine);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"synced.sdwg"});
    EXPECT_FALSE(host::drawingHasUnsavedChanges());

    // Its own file, replaced without a question; its folder synced now.
    gFileSystem.folderSyncRefusal = 0;
    const std::wstring again = run(L"SAVE", {name, L"No"});
    EXPECT_NOT_PRINTED(again, L"Replace it?");
    EXPECT_NOT_PRINTED(again, L"could not be synced");
  }
}

// A drawing whose name is as long as a file name may be, or nearly, is
// saved over itself on every file system: its temporary name is cut short
// to fit. What a host killed as it saved it left under such a name is said
// at its SAVE, and not at that of a file whose name the cut one begins with.
TEST_F(SaveTest, ADrawingOfANameAsLongAsAFileNameMayBeIsSavedOverItself) {
  // A process id no process has (past the most the kernel gives), whose
  // length cuts every name below.
  const std::string ended = std::to_string(std::numeric_limits<pid_t>::max());
  for (const std::size_t length : {242, 250, 255}) {
    const std::string fileName = std::string(length - 5, 'n') + ".sdwg";
    const fs::path target = folder_ / fileName;
    const std::wstring name = host::wide(target.string());
    for (const bool unnamedFiles : {true, false}) {
      SCOPED_TRACE(std::to_string(length) + (unnamedFiles ? " bytes, unnamed files" : " bytes, named files"));
      gFileSystem = {};
      gFileSystem.unnamedFiles = unnamedFiles;
      fs::remove(target);
      EXPECT_PRINTED(run(L"SAVE", {name}), L"Saved " + name);
      hosttest::appendGrid(*host::currentDrawing(), hosttest::kSampleGrids[1]);
      const std::wstring printed = run(L"SAVE", {name, L"No"});
      EXPECT_NOT_PRINTED(printed, L"Replace it?");
      EXPECT_PRINTED(printed, L"Saved " + name);
      EXPECT_EQ(contentOf(target), hosttest::encoded(*host::currentDrawing(), host::DrawingFormat::kBinary));
      EXPECT_EQ(filesInFolder(), std::vector<std::string>{fileName});
    }
    // Left by a session that ended: the name cut short, as its own mark
    // says; the same under the uncut mark is the name a file of the cut
    // name would leave.
    const std::string stem = fileName.substr(0, 255 - (1 + std::string("zchost~").size() + ended.size() + 2));
    const std::string left = stem + ".zchost~" + ended + "-0", notLeft = stem + ".zchost-" + ended + "-0";
    std::ofstream(folder_ / left) << "left";
    std::ofstream(folder_ / notLeft) << "not left";
    const std::wstring said = L" was left by a session that ended while it saved ";
    const std::wstring printed = run(L"SAVE", {name});
    EXPECT_PRINTED(printed, host::wide((folder_ / left).string()) + said + name + L";");
    EXPECT_NOT_PRINTED(printed, host::wide(notLeft) + said);
    const std::wstring cutName = host::wide((folder_ / stem).string());
    const std::wstring opened = run(L"OPEN", {cutName});
    EXPECT_PRINTED(opened, host::wide((folder_ / notLeft).string()) + said + cutName + L";");
    EXPECT_NOT_PRINTED(opened, host::wide(left) + said);
    EXPECT_EQ(contentOf(folder_ / left), "left");
    for (const fs::path& made : {target, folder_ / left, folder_ / notLeft}) fs::remove(made);
  }
}

// A recovery file is made wherever SAVE makes a new file, whatever the
// file system lacks, under the first name no file holds.
TEST_F(SaveTest, ARecoveryFileIsMadeOnEveryFileSystem) {
  const struct {
    const char* name;
    bool unnamedFiles, renameNoReplace, links;
  } fileSystems[] = {
      {"unnamed files", true, true, true},
      {"a rename that never replaces", false, true, true},
      {"links", false, false, true},
      {"neither", false, false, false},
  };
  std::ofstream(folder_ / "skirt.recovered-1.sdwg") << "taken";
  const hosttest::EnvironmentSetting home("HOME", nullptr);
  for (const auto& f : fileSystems) {
    SCOPED_TRACE(f.name);
    gFileSystem = {};
    gFileSystem.unnamedFiles = f.unnamedFiles;
    gFileSystem.renameNoReplace = f.renameNoReplace;
    gFileSystem.links = f.links;
    std::wstring written, error;
    EXPECT_TRUE(host::writeRecoveryFile(hosttest::recoveryContent(f.name), host::wide((folder_ / "skirt.sdwg").string()),
                                        written, error))
        << host::utf8(error);
    EXPECT_EQ(written, host::wide((folder_ / "skirt.recovered-2.sdwg").string()));
    EXPECT_EQ(contentOf(folder_ / "skirt.recovered-2.sdwg"), f.name);
    EXPECT_EQ(contentOf(folder_ / "skirt.recovered-1.sdwg"), "taken");
    std::vector<std::string> names = filesInFolder();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"skirt.recovered-1.sdwg", "skirt.recovered-2.sdwg"}));
    fs::remove(folder_ / "skirt.recovered-2.sdwg");
  }
}

// A recovery file of a drawing whose name is as long as a file name may be,
// or nearly, is made beside it under that name cut short to fit.
TEST_F(SaveTest, ARecoveryFileOfADrawingOfALongNameIsNamedWithinAFileNamesLength) {
  const hosttest::EnvironmentSetting home("HOME", nullptr);
  for (const std::size_t length : {242, 250, 255}) {
    SCOPED_TRACE(length);
    const std::string stem(length - 5, 'n');
    std::wstring written, error;
    EXPECT_TRUE(host::writeRecoveryFile(hosttest::recoveryContent("recovered"),
                                        host::wide((folder_ / (stem + ".sdwg")).string()), written, error))
        << host::utf8(error);
    const std::string name = stem.substr(0, 255 - std::string(".recovered-1.sdwg").size()) + ".recovered-1.sdwg";
    EXPECT_EQ(written, host::wide((folder_ / name).string()));
    EXPECT_EQ(contentOf(folder_ / name), "recovered");
    fs::remove(folder_ / name);
  }
}

// A temporary folder that takes no file (read-only, full) passes to /tmp;
// and the working folder, under any name, is tried once.
TEST_F(SaveTest, ARecoveryFileTriesEachFolderOnceAndTmpAfterTmpdir) {
  const fs::path working = fs::current_path();
  const fs::path refusing = folder_ / "refusing", temporary = folder_ / "tmp", gone = folder_ / "gone";
  for (const auto& made : {refusing, temporary, gone}) fs::create_directory(made);
  const hosttest::EnvironmentSetting home("HOME", nullptr);
  // A name of this test's own in /tmp.
  const std::string stem = "zchost-save-test-" + std::to_string(::getpid());
  const fs::path inTmp = fs::path("/tmp") / (stem + ".recovered-1.sdwg");
  for (const int refusal : {EROFS, ENOSPC}) {
    SCOPED_TRACE(std::strerror(refusal));
    gFileSystem = {};
    ASSERT_EQ(::stat(refusing.c_str(), &gFileSystem.refusing), 0);
    gFileSystem.refusal = refusal;
    std::wstring written, error;
    {
      // Nowhere else takes it: not the drawing's folder, not the working
      // folder (gone), not home (unset).
      fs::current_path(gone);
      fs::remove(gone);
      const hosttest::EnvironmentSetting tmpdir("TMPDIR", refusing.c_str());
      EXPECT_TRUE(host::writeRecoveryFile(hosttest::recoveryContent("recovered"),
                                          host::wide("/no/such/folder/" + stem + ".sdwg"), written, error))
          << host::utf8(error);
      fs::current_path(working);
      fs::create_directory(gone);
    }
    EXPECT_EQ(written, host::wide(inTmp.string()));
    EXPECT_EQ(contentOf(inTmp), "recovered");
    EXPECT_EQ(gFileSystem.refused, 1);
    fs::remove(inTmp);

    // The drawing's folder by its full path is the working folder ".".
    gFileSystem.refused = 0;
    fs::current_path(refusing);
    {
      const hosttest::EnvironmentSetting tmpdir("TMPDIR", temporary.c_str());
      EXPECT_TRUE(host::writeRecoveryFile(hosttest::recoveryContent("recovered"),
                                          host::wide((refusing / "skirt.sdwg").string()), written, error))
          << host::utf8(error);
    }
    fs::current_path(working);
    EXPECT_EQ(gFileSystem.refused, 1);
    EXPECT_EQ(written, host::wide((temporary / "skirt.recovered-1.sdwg").string()));
    fs::remove(temporary / "skirt.recovered-1.sdwg");
  }
}

}  // namespace
