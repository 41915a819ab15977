// SAVE through the real dispatcher, on a file system made to behave as the
// test needs: the calls SAVE makes are wrapped at link time (--wrap), so
// that another file can appear at the target while the drawing is written
// (as a second host saving under the same name makes one), and so that a
// file system without unnamed files, without a rename that never replaces,
// or without links too, can be played in the test's own folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DrawingFiles.h"
#include "HostCommands.h"
#include "HostTestSupport.h"
#include "Text.h"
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
  bool links = true;
  // Made (with `appearing` as its bytes) at the first sync of a file.
  std::string appearsAt, appearing;
};
FileSystem gFileSystem;

}  // namespace

extern "C" {

int __real_open(const char* path, int flags, ...);
int __real_fsync(int fd);
int __real_renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags);
int __real_link(const char* oldPath, const char* newPath);

int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if ((flags & O_TMPFILE) == O_TMPFILE && !gFileSystem.unnamedFiles) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return __real_open(path, flags, mode);
}

int __wrap_fsync(int fd) {
  if (!gFileSystem.appearsAt.empty()) {
    const std::string path = std::exchange(gFileSystem.appearsAt, {});
    std::ofstream(path, std::ios::binary) << gFileSystem.appearing;
  }
  return __real_fsync(fd);
}

int __wrap_renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags) {
  if (!gFileSystem.renameNoReplace && (flags & RENAME_NOREPLACE)) {
    errno = EINVAL;
    return -1;
  }
  return __real_renameat2(oldFolder, oldPath, newFolder, newPath, flags);
}

int __wrap_link(const char* oldPath, const char* newPath) {
  if (!gFileSystem.links) {
    errno = EPERM;
    return -1;
  }
  return __real_link(oldPath, newPath);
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
      gFileSystem = {f.unnamedFiles, f.renameNoReplace, f.links, {}, {}};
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

}  // namespace
