// zchost: the stand-in CAD host a person or a script drives. It starts with
// one empty drawing, loads the system's modules from its own folder, and
// runs commands from the terminal, a script file or standard input.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AllocatorSettings.h"
#include "Console.h"
#include "DialogForm.h"
#include "DrawingFiles.h"
#include "EndingSignals.h"
#include "HostCommands.h"
#include "Terminal.h"
#include "Text.h"
#include "zc/format.h"
#include "zc/input.h"
#include "zc/output.h"

namespace {

// The program's exit statuses besides 0.
// The input stopped before its end: at a command that gave up, at a line
// that ran no command (both named on the output's last lines), or at
// standard input that could not be read (standard error says why).
constexpr int kExitScriptStopped = 1;
constexpr int kExitUsage = 2;
// The input ended with changes no file had: they are in a recovery file
// (the output names it).
constexpr int kExitEndedUnsaved = 3;
// A SAVE or a VIEW of the script did not write its file (the last line
// names it), or the output was not written whole (standard error says so).
constexpr int kExitNotWritten = 4;
// The input ended with changes no file had, and no folder took the
// recovery file: they are lost (the output says why).
constexpr int kExitChangesLost = 5;

constexpr const char* kUsage =
    "usage: zchost [--no-modules] [script]\n"
    "  script        a file of commands and answers, one per line (UTF-8, else\n"
    "                the code page of the language setting);\n"
    "                without one, commands come from the terminal or standard input\n"
    "  --no-modules  start without loading the modules beside the program\n";

// A standard descriptor the program was started without (`zchost >&-`,
// as some supervisors start programs) is held on /dev/null: else the next
// descriptor the host opens (its signal pipe, a drawing file) takes its
// number, and its output or its input would be that. Where there is no
// /dev/null, on the root folder, which takes no bytes and gives none.
void holdClosedStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int held = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held < 0) held = ::open("/", O_RDONLY | O_DIRECTORY);
    // The lowest free number, which is fd, as the ones below it are open.
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

// An argument as standard error shows it: no control character of it
// reaches a terminal raw.
std::string shownArgument(const std::string& argument) { return zcShownUtf8(host::wide(argument)); }

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardDescriptors();
  // A write past the file-size limit fails (EFBIG) instead of killing the
  // program with the drawing: SAVE says so and the session goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  host::startWithAllocatorSettings(argv);
  bool loadModules = true;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-modules") {
      loadModules = false;
    } else if (arg == "-h" || arg == "--help") {
      if (std::fputs(kUsage, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
      std::fprintf(stderr, "zchost: the output cannot be written (%s).\n", std::strerror(errno));
      return kExitNotWritten;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::fprintf(stderr, "zchost: unknown option %s\n%s", shownArgument(arg).c_str(), kUsage);
      return kExitUsage;
    } else if (script.empty()) {
      script = arg;
    } else {
      std::fprintf(stderr, "zchost: one script at most\n%s", kUsage);
      return kExitUsage;
    }
  }

  // Typed input (a terminal, or standard input) that ends keeps what the
  // user has not saved; a script file ends where its author chose, as its
  // QUIT does.
  const bool typed = script.empty() || script == "-";
  const bool atTerminal = script.empty() && ::isatty(STDIN_FILENO);
  // Ended from outside (SIGTERM, SIGINT, SIGHUP, a reader of the output
  // gone...), a session ends as at the end of its input, what is not saved
  // kept. At the terminal Ctrl-C cancels what is asked, and a hang-up ends
  // the input.
  host::catchEndingSignals(atTerminal);
  host::consoleOutput().install(typed);
  host::registerHostCommands();
  host::registerDrawingFileReader();
  host::installDialogForms();

  std::unique_ptr<host::Terminal> terminal;
  bool discardAgreed = false;
  if (!script.empty() && script != "-") {
    if (zcedInputPushScriptFile(host::wide(script), &host::inputLineText) != Zcad::eOk) {
      const int failure = errno;
      std::fprintf(stderr, "zchost: cannot read the script %s: %s\n", shownArgument(script).c_str(),
                   std::strerror(failure));
      return kExitUsage;
    }
  } else if (atTerminal) {
    terminal = std::make_unique<host::Terminal>();
    host::setInteractiveSession(true);
    // A terminal that closes (a hang-up) ends the input as Ctrl-D does: the
    // reads after it find the end, and what is not saved is kept as below,
    // where the hang-up's signal would end the program with it lost.
    std::signal(SIGHUP, SIG_IGN);
    zcedInputSetLineReader([&terminal, &discardAgreed]() -> std::optional<std::wstring> {
      static bool asking = false;
      std::optional<std::wstring> line = terminal->readLine();
      // A second Ctrl-D while asking leaves; so does a signal.
      if (line || asking || host::endingSignal()) return line;
      // Ctrl-D: leaving loses what is not saved, so ask first; a "No"
      // cancels what was asked instead.
      asking = true;
      discardAgreed = host::mayDiscardChanges();
      asking = false;
      if (discardAgreed || zcedInputEnded()) return std::nullopt;
      return std::wstring(ZCED_ESCAPE_ANSWER);
    });
    zcutPrintf(L"zchost: the drawing host of the grids. Type HELP for the commands, QUIT to leave.\n");
  } else {
    zcedInputSetLineReader(&host::readStandardInputLine);
  }

  if (loadModules) host::loadModulesFrom(host::programFolder(), {L"SelvarDB.zrx", L"Selvar_Ui.zrx"});
  host::runCommandLoop();
  zcedInputSetLineReader(nullptr);
  // A signal ends any session as typed input that ends does: what is not
  // saved is kept (a script's too, which did not end where its author
  // chose), then the program ends by the signal. Else input that stopped
  // at a command that gave up ends as input that ran out does: typed
  // changes go to a recovery file, a script's are said to be not kept; the
  // status says it stopped. Changes that no folder took are lost, which
  // the status says before anything else. A QUIT that asked nothing (in a
  // script, on standard input) lets them go, and says so as a script's end
  // does.
  int status = host::scriptStopped() || host::standardInputUnreadable() ? kExitScriptStopped : 0;
  // Output that could not be written gives its last lines (where the
  // changes went, what was not written) to standard error.
  if (host::consoleOutput().failed()) host::consoleOutput().fallBackToStandardError();
  if (const int signal = host::endingSignal()) {
    // What the output no longer takes (its reader gone, or it would keep
    // the program waiting) goes to standard error.
    host::consoleOutput().fallBackToStandardError();
    if (host::quitRequested()) host::sayChangesNotKeptAtEnd();
    else if (!discardAgreed) host::keepUnsavedChangesAtEnd(signal);
  } else if (typed && !discardAgreed && !host::quitRequested()) {
    switch (host::keepUnsavedChangesAtEnd()) {
      case host::ChangesAtEnd::kKept:
        if (!status) status = kExitEndedUnsaved;
        break;
      case host::ChangesAtEnd::kLost:
        status = kExitChangesLost;
        break;
      case host::ChangesAtEnd::kNone:
        break;
    }
  } else if (!discardAgreed) {
    host::sayChangesNotKeptAtEnd();
  }
  // Said last, so that a script's caller finds it on the last line.
  const bool filesNotWritten = host::sayFilesNotSaved();
  if ((filesNotWritten || host::consoleOutput().failed()) && status == 0) status = kExitNotWritten;
  // Also one that came as the session ended.
  if (const int signal = host::endingSignal()) {
    terminal.reset();  // the history kept
    host::endBySignal(signal);
  }
  return status;
}
