#include "Console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <istream>
#include <streambuf>

#include "EndingSignals.h"
#include "Text.h"
#include "zc/input.h"
#include "zc/output.h"

namespace host {

void ConsoleOutput::install() {
  zcCommandLineSetListener([this](const std::wstring& text) { write(text); });
}

void ConsoleOutput::write(const std::wstring& text) {
  const std::string bytes = utf8(text);
  if (!broken_) {
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if ((std::fflush(stdout) != 0 || !written) && errno == EPIPE) {
      // Nobody reads on: the session ends, and what is said after this
      // that matters goes to standard error.
      broken_ = true;
      noteOutputBroken();
    }
  }
  if (broken_ && toStandardError_) std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  const std::size_t end = bytes.rfind('\n');
  if (end == std::string::npos) openLine_ += bytes;
  else openLine_ = bytes.substr(end + 1);
}

ConsoleOutput& consoleOutput() {
  static ConsoleOutput output;
  return output;
}

namespace {

// Standard input read as it comes, until it ends or a signal ends the
// session, even while a read waits for a line that may never come.
class StandardInput final : public std::streambuf {
 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
      if (endingSignal()) return traits_type::eof();
      pollfd ready[] = {{STDIN_FILENO, POLLIN, 0}, {endingSignalFd(), POLLIN, 0}};
      if (::poll(ready, ready[1].fd >= 0 ? 2 : 1, -1) < 0) {
        if (errno == EINTR) continue;
        return traits_type::eof();
      }
      if (endingSignal()) return traits_type::eof();
      if (ready[0].revents == 0) continue;
      const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  char buffer_[1 << 16];
};

}  // namespace

std::optional<std::wstring> readStandardInputLine() {
  static StandardInput input;
  static std::istream in(&input);
  std::string line;
  // A line cut short by the signal is no answer the user gave.
  if (!zcedReadLine(in, line) || endingSignal()) return std::nullopt;
  std::wstring answer = wide(line);
  // The input queue shows a cancel itself, and says that a line too long
  // is refused instead of showing it.
  const std::wstring_view bare = trimmed(std::wstring_view(answer));
  if (answer.size() > ZCED_MAX_LINE_LENGTH) zcutPrintf(L"\n");
  else if (bare != ZCED_CANCEL_ANSWER && bare != ZCED_ESCAPE_ANSWER) zcutPrintf(L"%s\n", answer.c_str());
  consoleOutput().lineEnded();
  return answer;
}

}  // namespace host
