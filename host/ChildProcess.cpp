#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <thread>

#include "EndingSignals.h"

extern char** environ;

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// How often a program that closed its output is looked at until it ends.
constexpr std::chrono::milliseconds kExitPoll{5};

std::chrono::milliseconds timeLeft(Clock::time_point deadline) {
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

// Between fork and exec only async-signal-safe calls: the child must not
// outlive this process (it would be left running when the host is killed).
[[noreturn]] void execChild(const char* program, char* const* argv, int input, int output, pid_t parent) {
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
  const int devNull = ::open("/dev/null", O_RDWR);
  if (devNull < 0 || ::dup2(input >= 0 ? input : devNull, STDIN_FILENO) < 0 ||
      ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(devNull, STDERR_FILENO) < 0)
    ::_exit(127);
  ::execve(program, argv, environ);
  ::_exit(127);
}

// Reads the program's output until it closes it, a limit is passed, an
// ending signal comes or reading fails.
RunOutcome readOutput(int fd, Clock::time_point deadline, std::size_t limit, std::string& out) {
  char buffer[65536];
  for (;;) {
    // The signal's pipe stays readable once one came: none is missed
    // between this look and the wait.
    if (endingSignal()) return RunOutcome::kStopped;
    const std::chrono::milliseconds left = timeLeft(deadline);
    if (left.count() == 0) return RunOutcome::kTimedOut;
    pollfd ready[2] = {{fd, POLLIN, 0}, {endingSignalFd(), POLLIN, 0}};
    const int polled = ::poll(ready, 2, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    if (polled < 0 && errno != EINTR) return RunOutcome::kFailed;
    if (polled <= 0 || ready[0].revents == 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return RunOutcome::kDone;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return RunOutcome::kFailed;
    }
    if (static_cast<std::size_t>(n) > limit - std::min(limit, out.size())) return RunOutcome::kTooMuchOutput;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Waits for the program to end: at most until the deadline or an ending
// signal, where it is killed, unless it has been already. False when it was
// lost.
bool reap(pid_t pid, Clock::time_point deadline, bool killed, RunOutcome& outcome, int& status) {
  for (;;) {
    const pid_t waited = ::waitpid(pid, &status, killed ? 0 : WNOHANG);
    if (waited == pid) return true;
    if (waited < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (endingSignal() || timeLeft(deadline).count() == 0) {
      ::kill(pid, SIGKILL);
      killed = true;
      outcome = endingSignal() ? RunOutcome::kStopped : RunOutcome::kTimedOut;
      continue;
    }
    std::this_thread::sleep_for(std::min(kExitPoll, timeLeft(deadline)));
  }
}

}  // namespace

RunOutcome runProgram(const char* program, const char* name, const std::vector<std::string>& args,
                      const RunLimits& limits, std::string& out, int input) {
  out.clear();
  if (!program || ::access(program, X_OK) != 0) return RunOutcome::kNotStarted;
  std::vector<std::string> words = {name};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return RunOutcome::kNotStarted;
  const pid_t parent = ::getpid();
  const Clock::time_point deadline = Clock::now() + limits.time;
  const pid_t pid = ::fork();
  if (pid == 0) execChild(program, argv.data(), input, ends[1], parent);
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return RunOutcome::kNotStarted;
  }
  RunOutcome outcome = readOutput(ends[0], deadline, limits.outputBytes, out);
  ::close(ends[0]);
  const bool killed = outcome != RunOutcome::kDone;
  if (killed) ::kill(pid, SIGKILL);
  int status = 0;
  if (!reap(pid, deadline, killed, outcome, status)) return RunOutcome::kFailed;
  if (outcome == RunOutcome::kDone && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) outcome = RunOutcome::kFailed;
  if (outcome != RunOutcome::kDone) out.clear();
  return outcome;
}

}  // namespace host
