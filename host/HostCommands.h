// The host program's own commands, registered in the command stack under
// the host's group so that one dispatcher serves them and the modules'
// commands alike. Each asks for what it needs through the input queue, one
// answer per line.
#pragma once

#include <string>
#include <vector>

namespace host {

inline constexpr const wchar_t* kHostCommandGroup = L"ZCHOST";

struct HostCommandInfo {
  const wchar_t* name;
  const wchar_t* summary;
};
const std::vector<HostCommandInfo>& hostCommands();

void registerHostCommands();
bool quitRequested();

// Runs after every command: when the loaded modules changed, proxies of
// classes that are registered again become their entities.
void afterCommand();

// The folder the program runs from (where the modules are installed).
std::wstring programFolder();

// Loads the given modules from `folder` when they are there (file names
// compared ignoring case).
void loadModulesFrom(const std::wstring& folder, const std::vector<std::wstring>& fileNames);

// A session typed at a terminal (else a script: a file or standard input).
void setInteractiveSession(bool interactive);
// In a session typed at a terminal, asks before the drawing's unsaved
// changes are lost; true when they may be (or there are none, or it is a
// script).
bool mayDiscardChanges();

// What became of the drawing's unsaved changes as the session ended.
enum class ChangesAtEnd {
  kNone,     // it had none
  kKept,     // in a recovery file
  kLost,     // no folder took the recovery file
};
// When the drawing has changes that no file has: writes it to a recovery
// file (DrawingFiles.h) and says where, or that it cannot and why.
// `signal`: the session ends on that signal instead of at the end of input.
ChangesAtEnd keepUnsavedChangesAtEnd(int signal = 0);
// A script file that ends, or a QUIT that asked nothing (in a script or on
// standard input), where the drawing has unsaved changes: their author
// chose to end there, and the output says what became of them.
void sayChangesNotKeptAtEnd();

// In a script (a file or standard input), names the files that a SAVE did
// not write (it failed, or kept the file there) and those a VIEW kept, which
// no later SAVE or VIEW wrote (a file by what it is, under any spelling), as
// the run's last line; true when there are any.
bool sayFilesNotSaved();

// The command loop: "Command: " until QUIT, the end of input or a signal
// that ends the session (EndingSignals.h). A script
// stops at a command that gave up on its answers (scriptStopped()).
void runCommandLoop();
bool scriptStopped();

// The host's language setting asks for Polish (ZCHOST_LANGUAGE=pl).
bool polishSession();

}  // namespace host
