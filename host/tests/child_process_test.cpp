// A helper program run for its output: whatever it does, it ends within its
// limits and is reaped, and only a clean exit counts as done.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "ChildProcess.h"
#include "EndingSignals.h"

namespace {

using host::RunOutcome;

TEST(ChildProcess, EndsWithinItsLimitsAndIsAlwaysReaped) {
  using namespace std::chrono_literals;
  const struct {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    host::RunLimits limits;
    RunOutcome outcome;
    const char* output;
  } cases[] = {
      {"Done", "/bin/echo", {"view"}, {10s, 1024}, RunOutcome::kDone, "view\n"},
      {"ExitsWithAFailure", "/bin/sh", {"-c", "echo part; exit 3"}, {10s, 1024}, RunOutcome::kFailed, ""},
      {"KilledBySignal", "/bin/sh", {"-c", "kill -9 $$"}, {10s, 1024}, RunOutcome::kFailed, ""},
      {"NeverEnds", "/bin/sleep", {"600"}, {200ms, 1024}, RunOutcome::kTimedOut, ""},
      {"ClosesItsOutputAndGoesOn", "/bin/sh", {"-c", "exec >&- sleep 600"}, {200ms, 1024}, RunOutcome::kTimedOut,
       ""},
      {"WritesWithoutEnd", "/usr/bin/yes", {}, {10s, 65536}, RunOutcome::kTooMuchOutput, ""},
      {"NotThere", "/nonexistent/converter", {}, {10s, 1024}, RunOutcome::kNotStarted, ""},
  };
  for (const auto& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(host::runProgram(c.program, "helper", c.args, c.limits, out), c.outcome) << c.name;
    EXPECT_EQ(out, c.output) << c.name;
    // No child is left, running or unreaped.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << c.name;
    EXPECT_EQ(errno, ECHILD) << c.name;
  }
}

// Its standard input is the file it is given, read from its start, and
// else nothing (never the host's own input, a script the host reads).
TEST(ChildProcess, ReadsTheFileItIsGivenAndNoOtherInput) {
  using namespace std::chrono_literals;
  const int file = ::memfd_create("input", MFD_CLOEXEC);
  ASSERT_GE(file, 0);
  const std::string text = "<svg/>\n";
  ASSERT_EQ(::write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(::lseek(file, 0, SEEK_SET), 0);
  std::string out;
  EXPECT_EQ(host::runProgram("/bin/cat", "helper", {}, {10s, 1024}, out, file), RunOutcome::kDone);
  EXPECT_EQ(out, text);
  ::close(file);
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_GE(::dup2(input[0], STDIN_FILENO), 0);
  ASSERT_EQ(::write(input[1], "OPEN\n", 5), 5);
  EXPECT_EQ(host::runProgram("/bin/cat", "helper", {}, {10s, 1024}, out), RunOutcome::kDone);
  EXPECT_EQ(out, "");
  ::dup2(saved, STDIN_FILENO);
  for (int fd : {saved, input[0], input[1]}) ::close(fd);
}

// An ending signal that comes while the program runs ends it at once, as
// it writes or after it closed its output: the session does not wait for
// it, and it is reaped. In a process of its own, which the signal would
// end: the program sends it.
TEST(ChildProcess, AnEndingSignalEndsItAtOnce) {
  using namespace std::chrono_literals;
  for (const char* script : {"kill -TERM $PPID; exec sleep 600", "exec >&-; kill -TERM $PPID; exec sleep 600"}) {
    SCOPED_TRACE(script);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      host::catchEndingSignals(false);
      std::string out;
      const RunOutcome outcome = host::runProgram("/bin/sh", "helper", {"-c", script}, {60s, 1024}, out);
      const bool reaped = ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
      ::_exit(outcome == RunOutcome::kStopped && reaped && host::endingSignal() == SIGTERM ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

}  // namespace
