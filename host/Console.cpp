#include "Console.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <istream>
#include <streambuf>

#include "DxfText.h"
#include "EndingSignals.h"
#include "Text.h"
#include "zc/format.h"
#include "zc/input.h"
#include "zc/output.h"

namespace host {

// Linux's memory devices: /dev/null, /dev/zero, /dev/full...
constexpr unsigned kMemoryDevicesMajor = 1;

// Standard output or standard error, written so that an ending signal
// never waits on it. What never keeps a writer waiting (a file, a disk,
// /dev/null) is written as it is, asking nothing first: a line costs one
// call. A pipe or a terminal is written through a description of its own
// that does not block (one made non-blocking would be so for every process
// sharing it, a shell too), a socket with calls that do not block; any
// other device after asking whether it takes bytes.
class ConsoleOutput::Channel {
 public:
  enum class Written { kAll, kGone, kHungUp, kGivenUp, kFailed };

  Channel(int fd, bool readsStandardInput) : fd_(fd) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return;
    terminal_ = S_ISCHR(st.st_mode) && ::isatty(fd_);
    if (terminal_) {
      struct stat input {};
      endsInput_ = readsStandardInput && ::fstat(STDIN_FILENO, &input) == 0 && S_ISCHR(input.st_mode) &&
                   input.st_rdev == st.st_rdev;
      // Asked now: a hang-up takes the terminal from the session.
      controlling_ = ::tcgetsid(fd_) != -1;
      leader_ = controlling_ && ::getsid(0) == ::getpid();
      group_ = ::getpgrp();
      if (controlling_) noteForeground();
    }
    if (S_ISSOCK(st.st_mode)) {
      way_ = Way::kSocket;
    } else if (S_ISFIFO(st.st_mode) || terminal_) {
      // Fails for a pipe whose reader is gone: a write then says so.
      own_ = ::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (own_ >= 0) way_ = Way::kOwnDescription;
    } else if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode) ||
               (S_ISCHR(st.st_mode) && ::major(st.st_rdev) == kMemoryDevicesMajor)) {
      way_ = Way::kAsIs;
    }
  }
  ~Channel() {
    if (own_ >= 0) ::close(own_);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // kGone: its reader is gone (EPIPE); kHungUp: it is a terminal that hung
  // up (EIO) where the hang-up ends the session; kGivenUp: it took no more
  // once an ending signal had come; kFailed: it takes no more for another
  // cause (errno says which).
  Written write(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      ssize_t n = -1;
      switch (way_) {
        case Way::kSocket:
          n = ::send(fd_, p, left, MSG_DONTWAIT);
          if (n < 0 && errno == ENOTSOCK) {
            way_ = Way::kAsking;
            continue;
          }
          break;
        case Way::kOwnDescription:
          if (controlling_ && !leader_) noteForeground();
          n = ::write(own_, p, left);
          break;
        case Way::kAsIs:
          n = ::write(fd_, p, left);
          break;
        case Way::kAsking:
          // No more than a pipe takes at once whenever it has room.
          if (!takesMore()) return Written::kGivenUp;
          n = ::write(fd_, p, std::min<std::size_t>(left, PIPE_BUF));
          break;
      }
      if (n > 0) {
        p += n;
        left -= static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        if (!takesMore()) return Written::kGivenUp;
      } else if (n < 0 && errno == EPIPE) {
        return Written::kGone;
      } else if (n < 0 && errno == EIO && terminal_ && hangUpComes()) {
        return Written::kHungUp;
      } else {
        if (n == 0) errno = EIO;  // a device that takes nothing
        return Written::kFailed;
      }
    }
    return Written::kAll;
  }

 private:
  // Waits until it takes bytes, or says whether it does at once once an
  // ending signal has come.
  bool takesMore() const {
    for (;;) {
      const bool ending = endingSignal() != 0;
      pollfd ready[] = {{fd_, POLLOUT, 0}, {endingSignalFd(), POLLIN, 0}};
      const int polled = ::poll(ready, ending || ready[1].fd < 0 ? 1 : 2, ending ? 0 : -1);
      if (polled < 0 && errno != EINTR) return true;  // the write says what is wrong
      if (polled > 0 && ready[0].revents != 0) return true;
      if (ending) return false;
    }
  }

  // The kernel sends a hang-up's SIGHUP to the session's leader and to
  // the terminal's foreground group alone (a job put in the background and
  // disowned gets none), and once it has hung up the terminal no longer
  // says which group that was: it is asked before each write.
  void noteForeground() {
    const pid_t foreground = ::tcgetpgrp(fd_);
    if (foreground != -1) foreground_ = foreground == group_;
  }

  // Whether the hang-up of the terminal, which made the write fail, ends
  // the session: the input read from that terminal ends, or SIGHUP comes
  // to this process, of the session it is the controlling terminal of (its
  // leader, or in its foreground group), where that signal is neither
  // ignored nor blocked. Elsewhere nothing ends it, and the write failed
  // as on a broken disk.
  bool hangUpComes() const {
    if (endsInput_) return true;
    if (!controlling_ || !(leader_ || foreground_)) return false;
    const int failure = errno;
    struct sigaction action {};
    sigset_t blocked;
    sigemptyset(&blocked);
    const bool comes = ::sigaction(SIGHUP, nullptr, &action) == 0 && action.sa_handler != SIG_IGN &&
                       ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) == 0 && !sigismember(&blocked, SIGHUP);
    errno = failure;
    return comes;
  }

  enum class Way { kAsIs, kSocket, kOwnDescription, kAsking };

  int fd_;
  int own_ = -1;
  bool terminal_ = false;
  bool endsInput_ = false;
  bool controlling_ = false;
  bool leader_ = false;
  bool foreground_ = false;
  pid_t group_ = 0;
  Way way_ = Way::kAsking;
};

ConsoleOutput::ConsoleOutput() = default;

ConsoleOutput::~ConsoleOutput() = default;

void ConsoleOutput::install(bool readsStandardInput) {
  readsStandardInput_ = readsStandardInput;
  openChannels();
  zcCommandLineSetListener([this](const std::wstring& text) { write(text); });
}

void ConsoleOutput::openChannels() {
  if (out_) return;
  out_ = std::make_unique<Channel>(STDOUT_FILENO, readsStandardInput_);
  err_ = std::make_unique<Channel>(STDERR_FILENO, readsStandardInput_);
}

void ConsoleOutput::send(std::string_view bytes) {
  openChannels();
  if (!broken_) {
    switch (out_->write(bytes)) {
      case Channel::Written::kGone:
        // Nobody reads on: the session ends, and what is said after this
        // that matters goes to standard error.
        broken_ = true;
        noteOutputBroken();
        break;
      case Channel::Written::kFailed: {
        // Nothing more is written after the first piece lost, so that the
        // output holds the session's start whole, not pieces of the rest.
        const int failure = errno;
        broken_ = failed_ = true;
        sayOnStandardError("zchost: the output cannot be written (" + std::string(std::strerror(failure)) +
                           "); the rest of it is not written.\n");
        break;
      }
      case Channel::Written::kHungUp:
      case Channel::Written::kGivenUp:
        broken_ = true;
        break;
      case Channel::Written::kAll:
        break;
    }
  }
  if (broken_ && toStandardError_) err_->write(bytes);
}

void ConsoleOutput::sayOnStandardError(std::string_view line) {
  openChannels();
  err_->write(line);
}

void ConsoleOutput::write(const std::wstring& text) {
  // What a message quotes of a file or of the user (a layer's name, a
  // mistyped command) may hold control characters: none reaches the output
  // raw, whichever message quotes it.
  const std::string bytes = zcShownUtf8(text);
  send(bytes);
  const std::size_t end = bytes.rfind('\n');
  if (end == std::string::npos) openLine_ += bytes;
  else openLine_ = bytes.substr(end + 1);
}

void ConsoleOutput::writeBytes(std::string_view bytes) { send(bytes); }

ConsoleOutput& consoleOutput() {
  static ConsoleOutput output;
  return output;
}

namespace {

// Standard input read as it comes, until it ends or a signal ends the
// session, even while a read waits for a line that may never come.
class StandardInput final : public std::streambuf {
 public:
  bool unreadable() const { return unreadable_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (unreadable_) return traits_type::eof();  // said once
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
      if (n < 0) {
        const int failure = errno;
        consoleOutput().sayOnStandardError("zchost: standard input cannot be read (" +
                                           std::string(std::strerror(failure)) + "); it ends here.\n");
        unreadable_ = true;
      }
      if (n <= 0) return traits_type::eof();
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
  }

 private:
  char buffer_[1 << 16];
  bool unreadable_ = false;
};

StandardInput& standardInput() {
  static StandardInput input;
  return input;
}

}  // namespace

std::optional<std::wstring> readStandardInputLine() {
  static std::istream in(&standardInput());
  std::string line;
  // A line cut short by the signal is no answer the user gave.
  if (!zcedReadLine(in, line) || endingSignal()) return std::nullopt;
  std::optional<std::wstring> text = userText(line);
  std::wstring answer = text ? std::move(*text) : zcedUnreadableLine(line);
  // The input queue shows a cancel itself, and says that a line too long
  // or unreadable is refused instead of showing it.
  const std::wstring_view bare = trimmed(std::wstring_view(answer));
  if (!text || answer.size() > ZCED_MAX_LINE_LENGTH) zcutPrintf(L"\n");
  else if (bare != ZCED_CANCEL_ANSWER && bare != ZCED_ESCAPE_ANSWER) zcutPrintf(L"%s\n", answer.c_str());
  consoleOutput().lineEnded();
  return answer;
}

bool standardInputUnreadable() { return standardInput().unreadable(); }

std::wstring inputLineText(std::string_view bytes) {
  std::optional<std::wstring> text = userText(bytes);
  return text ? std::move(*text) : zcedUnreadableLine(bytes);
}

}  // namespace host
