// A helper program run for its output: whatever it does, it ends within its
// limits and is reaped, and only a clean exit counts as done.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

#include "ChildProcess.h"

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

}  // namespace
