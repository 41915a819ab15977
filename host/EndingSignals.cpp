#include "EndingSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "Text.h"

namespace host {

namespace {

// Each one whose default action ends the program and that is no fault of
// the program's own: the real-time ones too.
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
                              SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL};
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

volatile sig_atomic_t gSignal = 0;
// A process forked for a helper program shares the pipe until it runs the
// program: its signals are its own.
pid_t gOwner = 0;
int gWake[2] = {-1, -1};
int gStoppable = 0;

void onEndingSignal(int signal) {
  if (::getpid() != gOwner) return;
  const int saved = errno;
  if (gSignal == 0) gSignal = signal;
  const char byte = 1;
  // Full only once many came: one byte wakes as well as many.
  (void)!::write(gWake[1], &byte, 1);
  errno = saved;
}

}  // namespace

void catchEndingSignals(bool atTerminal) {
  gOwner = ::getpid();
  // Without a pipe to wake a reader by, the signals end the program as
  // they did.
  if (::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) {
    gWake[0] = gWake[1] = -1;
    return;
  }
  const std::vector<int> signals = endingSignals();
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : signals) sigaddset(&action.sa_mask, signal);
  // No SA_RESTART: a call that waits (a write to output nobody reads, a
  // read of a terminal) returns, and whoever made it sees the note.
  action.sa_flags = 0;
  for (int signal : signals) {
    if (atTerminal && (signal == SIGINT || signal == SIGHUP)) continue;
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) != 0 ||
        before.sa_handler != SIG_DFL)
      continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int endingSignal() { return gSignal; }

int endingSignalFd() { return gWake[0]; }

void noteOutputBroken() {
  sigset_t all, before;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &before);
  if (gSignal == 0) gSignal = SIGPIPE;
  const char byte = 1;
  if (gWake[1] >= 0) (void)!::write(gWake[1], &byte, 1);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

std::wstring endingSignalName(int signal) {
  // A real-time one as kill -l names it: from the nearer end.
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
    const int aboveMin = signal - SIGRTMIN, belowMax = SIGRTMAX - signal;
    if (aboveMin <= belowMax) return aboveMin == 0 ? L"SIGRTMIN" : L"SIGRTMIN+" + std::to_wstring(aboveMin);
    return belowMax == 0 ? L"SIGRTMAX" : L"SIGRTMAX-" + std::to_wstring(belowMax);
  }
  const char* name = ::sigabbrev_np(signal);
  return name ? L"SIG" + wide(name) : L"signal " + std::to_wstring(signal);
}

void endBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);  // not reached: the signal ends the program
}

StoppableWork::StoppableWork() { ++gStoppable; }

StoppableWork::~StoppableWork() { --gStoppable; }

WorkStopped::WorkStopped(int signal) : std::runtime_error("stopped by " + utf8(endingSignalName(signal))) {}

void stopIfEnding() {
  if (gStoppable > 0 && gSignal != 0) throw WorkStopped(gSignal);
}

}  // namespace host
