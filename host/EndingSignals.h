// The signals that end a session from outside: every one whose default
// action ends the program and that a user or a supervisor sends (SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
// SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR, SIGSTKFLT and the real-time ones), or
// output that finds its reader gone; not those of the program's own faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT), nor SIGXFSZ,
// which the host ignores so that a write past the file-size limit fails.
// Their handler only notes the first one and wakes whatever waits (an input
// reader, the output); the session then ends as at the end of its input,
// keeping what is not saved, and the program ends by that signal, with its
// status. Calls they interrupt are not resumed: a write blocked on output
// nobody reads returns.
#pragma once

#include <stdexcept>
#include <string>

namespace host {

// Catches them, each that comes as by default: one that comes ignored (as
// under nohup) stays ignored, and one that has a handler keeps it. With
// `atTerminal`, SIGINT and SIGHUP are left to the terminal: Ctrl-C cancels
// what is asked, and a hang-up ends the input as Ctrl-D does.
void catchEndingSignals(bool atTerminal);
// The first that came; 0 for none.
int endingSignal();
// Readable once one came (and then for good): whatever waits on input or
// output waits on it too. -1 before catchEndingSignals.
int endingSignalFd();
// Output to a reader that is gone ends the session as SIGPIPE does, also
// when that signal comes ignored.
void noteOutputBroken();
// "SIGTERM", "SIGINT", "SIGRTMIN+2", "SIGRTMAX", ... (as kill -l names them).
std::wstring endingSignalName(int signal);
// Ends the program by `signal` as if it had not been caught.
[[noreturn]] void endBySignal(int signal);

// Long work that loses nothing when it stops part-way (a drawing built
// beside the open one, which stays until the new one is whole) stops once
// an ending signal has come, so that the session ends without waiting for
// it: while one of these lives, stopIfEnding throws WorkStopped. Elsewhere
// (SAVE, the recovery file) the work goes on to its end.
class StoppableWork {
 public:
  StoppableWork();
  ~StoppableWork();
  StoppableWork(const StoppableWork&) = delete;
  StoppableWork& operator=(const StoppableWork&) = delete;
};

// Says "stopped by SIGTERM" (as the failure of the work that stopped).
class WorkStopped : public std::runtime_error {
 public:
  explicit WorkStopped(int signal);
};

// Throws WorkStopped within a StoppableWork once an ending signal came.
void stopIfEnding();

}  // namespace host
