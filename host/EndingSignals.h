// The signals that end a session from outside: SIGTERM, SIGHUP and SIGPIPE
// (or output that finds its reader gone). Their handler only notes the
// first one and wakes an input reader that waits for a line; the session
// then ends as at the end of its input, keeping what is not saved, and the
// program ends by that signal, with its status.
#pragma once

namespace host {

// Catches them, each unless it comes ignored (as under nohup). With
// `hangUp` false SIGHUP is left as it is: a terminal's hang-up ends the
// input as Ctrl-D does.
void catchEndingSignals(bool hangUp);
// The first that came; 0 for none.
int endingSignal();
// Readable once one came (and then for good): an input reader waits on it
// beside its input. -1 before catchEndingSignals.
int endingSignalFd();
// Output to a reader that is gone ends the session as SIGPIPE does, also
// when that signal comes ignored.
void noteOutputBroken();
// "SIGTERM", "SIGHUP" or "SIGPIPE".
const wchar_t* endingSignalName(int signal);
// Ends the program by `signal` as if it had not been caught.
[[noreturn]] void endBySignal(int signal);

}  // namespace host
