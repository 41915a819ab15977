// A helper program run for its output (the view's converter): started by
// its absolute path, never through a search path, with its standard error
// discarded. It runs within a time and an output limit, is killed when it
// passes either, when an ending signal comes (the session does not wait for
// it) and when this process dies, and is always reaped.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace host {

struct RunLimits {
  std::chrono::milliseconds time;
  std::size_t outputBytes;
};

enum class RunOutcome {
  kDone,            // exited with status 0
  kFailed,          // exited otherwise, or was killed by a signal
  kNotStarted,      // not there, or the process could not be made
  kTimedOut,        // killed at the time limit
  kTooMuchOutput,   // killed at the output limit
  kStopped,         // killed as an ending signal came
};

// `args` are the program's arguments after its name (argv[0], `name`).
// `out` holds what it wrote to its standard output. Its standard input is
// `input` (a file, read from where its offset is) or else /dev/null.
RunOutcome runProgram(const char* program, const char* name, const std::vector<std::string>& args,
                      const RunLimits& limits, std::string& out, int input = -1);

}  // namespace host
