#include "EndingSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace host {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGPIPE};

volatile sig_atomic_t gSignal = 0;
// A process forked for a helper program shares the pipe until it runs the
// program: its signals are its own.
pid_t gOwner = 0;
int gWake[2] = {-1, -1};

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

void catchEndingSignals(bool hangUp) {
  gOwner = ::getpid();
  if (::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  // Calls under way go on; a reader waiting in poll or select is woken
  // all the same.
  action.sa_flags = SA_RESTART;
  for (int signal : kEndingSignals) {
    if (signal == SIGHUP && !hangUp) continue;
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    // Without a pipe to wake a reader by, the signal ends the program as
    // it did.
    if (gWake[1] >= 0) ::sigaction(signal, &action, nullptr);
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

const wchar_t* endingSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return L"SIGTERM";
    case SIGHUP: return L"SIGHUP";
    case SIGPIPE: return L"SIGPIPE";
    default: return L"a signal";
  }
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

}  // namespace host
