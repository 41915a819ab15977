#include "Terminal.h"

#include <errno.h>
#include <signal.h>
#include <sys/select.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <readline/history.h>
#include <readline/readline.h>

#include "Console.h"
#include "Text.h"
#include "zc/input.h"

namespace host {

namespace {

constexpr int kHistoryLength = 1000;

volatile sig_atomic_t gInterrupted = 0;

void onInterrupt(int) { gInterrupted = 1; }

// The line readline hands over, once per read.
bool gLineDone = false;
bool gHandlerInstalled = false;
std::optional<std::string> gLine;

void removeHandler() {
  if (gHandlerInstalled) rl_callback_handler_remove();
  gHandlerInstalled = false;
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
  gLine = std::string(line);
  if (*line) add_history(line);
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
  std::fputs("\r", stdout);
  std::fflush(stdout);
  gInterrupted = 0;
  gLineDone = false;
  gLine.reset();
  rl_callback_handler_install(prompt.c_str(), onLine);
  gHandlerInstalled = true;
  bool interrupted = false;
  while (!gLineDone) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(fileno(rl_instream), &read);
    const int ready = ::select(fileno(rl_instream) + 1, &read, nullptr, nullptr, nullptr);
    if (ready < 0) {
      if (errno == EINTR && gInterrupted) {
        interrupted = true;
        break;
      }
      if (errno == EINTR) continue;
      gLine.reset();
      break;
    }
    rl_callback_read_char();
  }
  if (interrupted) {
    rl_free_line_state();
    rl_callback_sigcleanup();
    std::fputs("\n", stdout);
  }
  removeHandler();
  consoleOutput().lineEnded();
  if (interrupted) return std::wstring(ZCED_ESCAPE_ANSWER);
  if (!gLine) return std::nullopt;
  return wide(*gLine);
}

}  // namespace host
