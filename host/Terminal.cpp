#include "Terminal.h"

#include <errno.h>
#include <signal.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <readline/history.h>
#include <readline/readline.h>

#include "Console.h"
#include "EndingSignals.h"
#include "Text.h"
#include "zc/input.h"

namespace host {

namespace {

constexpr int kHistoryLength = 1000;

volatile sig_atomic_t gInterrupted = 0;

// Escape alone, as CAD users press it to cancel, against the escape
// sequences of keys (arrows, Alt+key) whose bytes follow at once.
constexpr int kEscape = 0x1b;
constexpr int kEscapeSequenceWaitMs = 30;
bool gEscaped = false;

void onInterrupt(int) { gInterrupted = 1; }

// The line readline hands over, once per read.
bool gLineDone = false;
bool gHandlerInstalled = false;
std::optional<std::string> gLine;

void removeHandler() {
  if (gHandlerInstalled) rl_callback_handler_remove();
  gHandlerInstalled = false;
}

int readKey(FILE* in) {
  const int key = rl_getc(in);
  if (key != kEscape) return key;
  fd_set more;
  FD_ZERO(&more);
  FD_SET(fileno(in), &more);
  timeval wait{0, kEscapeSequenceWaitMs * 1000};
  if (::select(fileno(in) + 1, &more, nullptr, nullptr, &wait) > 0) return key;
  // Ends the line; readLine then answers with the escape.
  gEscaped = true;
  return '\n';
}

void onLine(char* line) {
  // Removed here, or readline shows the prompt again for a next line that
  // the host has not asked for.
  removeHandler();
  gLineDone = true;
  if (!line) {
    gLine.reset();
    return;
  }
  // Of a line too long for the input queue, only what it takes to refuse it.
  const std::size_t length = std::strlen(line);
  gLine = std::string(line, std::min(length, ZCED_MAX_LINE_BYTES));
  if (*line && !gEscaped && length <= ZCED_MAX_LINE_BYTES) add_history(line);
  std::free(line);
}

std::string historyPath() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.zchost_history" : std::string();
}

}  // namespace

Terminal::Terminal() {
  // Readline reads and shows UTF-8 when the character type says so; numbers
  // keep the C locale.
  if (!std::setlocale(LC_CTYPE, "") || std::strstr(std::setlocale(LC_CTYPE, nullptr), "UTF-8") == nullptr)
    std::setlocale(LC_CTYPE, "C.UTF-8");
  rl_catch_signals = 0;
  rl_getc_function = readKey;
  // What readline writes (the prompt, the typed line, its terminal's
  // settings) goes out as the program's output does: a terminal paused
  // with Ctrl-S keeps it waiting, but not once a signal ends the session.
  static cookie_io_functions_t toConsole{};
  toConsole.write = [](void*, const char* bytes, std::size_t size) -> ssize_t {
    consoleOutput().writeBytes(std::string_view(bytes, size));
    return static_cast<ssize_t>(size);
  };
  if (FILE* out = ::fopencookie(nullptr, "w", toConsole)) {
    std::setvbuf(out, nullptr, _IONBF, 0);
    rl_outstream = out;
  }
  using_history();
  stifle_history(kHistoryLength);
  const std::string path = historyPath();
  if (!path.empty()) read_history(path.c_str());
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a read in progress returns
  sigaction(SIGINT, &action, nullptr);
}

Terminal::~Terminal() {
  const std::string path = historyPath();
  if (!path.empty()) write_history(path.c_str());
}

std::optional<std::wstring> Terminal::readLine() {
  // The prompt is on the screen already; readline writes it again over it so
  // that it knows where the answer starts.
  const std::string prompt = consoleOutput().openLine();
  consoleOutput().writeBytes("\r");
  gInterrupted = 0;
  gEscaped = false;
  gLineDone = false;
  gLine.reset();
  rl_callback_handler_install(prompt.c_str(), onLine);
  gHandlerInstalled = true;
  bool interrupted = false;
  // A signal that ends the session ends the line unfinished, as the end of
  // input.
  const int ending = endingSignalFd();
  bool ended = false;
  while (!gLineDone) {
    if (endingSignal()) {
      ended = true;
      break;
    }
    fd_set read;
    FD_ZERO(&read);
    FD_SET(fileno(rl_instream), &read);
    if (ending >= 0) FD_SET(ending, &read);
    const int ready = ::select(std::max(fileno(rl_instream), ending) + 1, &read, nullptr, nullptr, nullptr);
    if (ready < 0) {
      if (errno == EINTR && gInterrupted) {
        interrupted = true;
        break;
      }
      if (errno == EINTR) continue;
      gLine.reset();
      break;
    }
    if (!FD_ISSET(fileno(rl_instream), &read)) continue;
    rl_callback_read_char();
  }
  if (interrupted || ended) {
    rl_free_line_state();
    rl_callback_sigcleanup();
    consoleOutput().writeBytes("\n");
  }
  removeHandler();
  consoleOutput().lineEnded();
  if (ended) return std::nullopt;
  if (interrupted || gEscaped) return std::wstring(ZCED_ESCAPE_ANSWER);
  if (!gLine) return std::nullopt;
  return inputLineText(*gLine);
}

}  // namespace host
