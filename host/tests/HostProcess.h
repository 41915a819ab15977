// zchost run as a user's pipeline or a supervisor runs it: its standard
// input, output and error on pipes of the caller's, which sends it lines,
// reads what it says, signals it and waits for its end. The host's script
// tests and its benchmark both drive it by this.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <initializer_list>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace hosttest {

// How the host runs.
struct HostOptions {
  // After the program's name: zchost reading typed input from standard
  // input by default.
  std::vector<std::string> arguments = {"-"};
  // Its working folder; empty for the caller's.
  std::string folder;
  // "NAME=value" set, "NAME" unset, in the caller's environment.
  std::vector<std::string> environment;
  // Signals it finds ignored, as under nohup; every other one comes as
  // by default, whatever the caller does with it.
  std::vector<int> ignoredSignals;
  // Its standard error on the pipe of its output, else on one of its own.
  bool errorsWithOutput = false;
  // Standard descriptors it starts without, as `zchost >&-` starts it.
  std::vector<int> closed;
  // Its standard output on a terminal whose other side the caller holds
  // (and reads as it reads the pipe), in a session of its own: with
  // `controllingTerminal`, the terminal is that session's controlling one,
  // else the session has none. stopReading() then closes the terminal, as
  // a terminal window that goes away: its hang-up.
  bool outputOnTerminal = false;
  bool controllingTerminal = false;
  // With `controllingTerminal`: the host in a process group of its own,
  // which is not the terminal's foreground group, as a job a shell put in
  // the background; the session's leader, which ignores the hang-up,
  // waits for it and ends as it ended (its status, or 128 and the signal).
  bool backgroundGroup = false;
};

class HostProcess {
 public:
  using Options = HostOptions;

  // Runs `program` (zchost, or a program that runs it): started() says
  // whether it did. It dumps no core.
  explicit HostProcess(const std::string& program, const Options& options = Options()) {
    int in[2], out[2], err[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (options.outputOnTerminal ? !openTerminal(out) : ::pipe2(out, O_CLOEXEC) != 0) {
      closeAll({in[0], in[1]});
      return;
    }
    if (!options.errorsWithOutput && ::pipe2(err, O_CLOEXEC) != 0) {
      closeAll({in[0], in[1], out[0], out[1]});
      return;
    }
    // Everything the child needs is made before it is: between fork and
    // exec it only calls what a signal handler may.
    std::vector<std::string> words = {program};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> settings = environmentWith(options.environment);
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (options.outputOnTerminal &&
          (::setsid() < 0 || (options.controllingTerminal && ::ioctl(out[1], TIOCSCTTY, 0) < 0)))
        ::_exit(127);
      if (options.backgroundGroup && !leadsItsSession({in[0], in[1], out[0], out[1], err[0], err[1]})) ::_exit(127);
      if (::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
          ::dup2(options.errorsWithOutput ? out[1] : err[1], STDERR_FILENO) < 0)
        ::_exit(127);
      for (int fd : options.closed) ::close(fd);
      struct sigaction action {};
      sigemptyset(&action.sa_mask);
      for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        action.sa_handler = SIG_DFL;
        for (int ignored : options.ignoredSignals)
          if (ignored == signal) action.sa_handler = SIG_IGN;
        ::sigaction(signal, &action, nullptr);
      }
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(127);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    closeAll({in[0], out[1], err[1]});
    if (pid_ < 0) {
      closeAll({in[1], out[0], err[0]});
      return;
    }
    input_ = in[1];
    output_ = out[0];
    error_ = err[0];
  }
  ~HostProcess() {
    closeAll({input_, output_, error_});
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Writes the lines to its input, all of them.
  bool send(std::string_view lines) {
    while (!lines.empty()) {
      const ssize_t n = ::write(input_, lines.data(), lines.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      lines.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // A wait that ends only with what it waits for.
  static constexpr std::chrono::milliseconds kNoLimit{-1};

  // Reads its output until `text` comes after what the last await found
  // (so that "Command: " is the next prompt); false when the output ended
  // first, or `limit` passed.
  bool await(std::string_view text, std::chrono::milliseconds limit = kNoLimit) {
    const Deadline deadline(limit);
    for (;;) {
      const std::size_t at = output.find(text, awaited_);
      if (at != std::string::npos) {
        awaited_ = at + text.size();
        return true;
      }
      pollfd ready{output_, POLLIN, 0};
      const int polled = output_ < 0 ? 0 : ::poll(&ready, 1, deadline.left());
      if (polled == 0) return false;
      if (polled < 0 && errno == EINTR) continue;
      if (!readMore(output_, output)) return false;
    }
  }
  // The end of its output's pipe that the caller reads (to ask what the
  // pipe holds); -1 once it stopped reading.
  int outputFd() const { return output_; }
  // Waits, reading nothing, until the output pipe is nearly full and the
  // process asleep (in a call that waits, as /proc says): what a host whose
  // reader stopped reading then waits on. False where the pipe tells
  // nothing, or once `limit` passed.
  bool waitUntilOutputHeld(std::chrono::milliseconds limit = kNoLimit) const {
    const int capacity = ::fcntl(output_, F_GETPIPE_SZ);
    if (capacity <= 0) return false;
    const Deadline deadline(limit);
    for (int held = 0; held < capacity - 4096 || !asleep();) {
      if (::ioctl(output_, FIONREAD, &held) != 0 || deadline.left() == 0) return false;
      ::usleep(1000);
    }
    return true;
  }
  // Where the last await's text ended in the output.
  std::size_t awaited() const { return awaited_; }
  void closeInput() { closeAll({std::exchange(input_, -1)}); }
  // As a reader that has had enough goes away.
  void stopReading() { closeAll({std::exchange(output_, -1)}); }

  // Whether it ends within `limit`, reading nothing meanwhile (output it
  // cannot write may be what keeps it waiting). Then wait() collects it.
  bool endsWithin(std::chrono::milliseconds limit) {
    if (ended_) return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    for (;;) {
      if (reap(WNOHANG)) break;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      if (fd >= 0) {
        pollfd ended{fd, POLLIN, 0};
        ::poll(&ended, 1, static_cast<int>(left.count()));
      } else {
        ::usleep(1000);  // no process descriptor to wait on (an old kernel)
      }
    }
    if (fd >= 0) ::close(fd);
    return ended_;
  }

  // Reads all it writes until it ends; its wait status. With a `limit`,
  // -1 once that passed first (the output still open: a process it started
  // may hold it).
  int wait(std::chrono::milliseconds limit = kNoLimit) {
    const Deadline deadline(limit);
    for (;;) {
      pollfd ready[2];
      int count = 0;
      for (int fd : {output_, error_})
        if (fd >= 0) ready[count++] = {fd, POLLIN, 0};
      if (count == 0) break;
      const int polled = ::poll(ready, static_cast<nfds_t>(count), deadline.left());
      if (polled == 0) return ended_ || reap(WNOHANG) ? status_ : -1;
      if (polled < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (int i = 0; i < count; ++i) {
        if (ready[i].revents == 0) continue;
        const bool isOutput = ready[i].fd == output_;
        if (!readMore(ready[i].fd, isOutput ? output : errors)) closeAll({std::exchange(isOutput ? output_ : error_, -1)});
      }
    }
    if (!ended_) reap(0);
    return status_;
  }
  // The resources it used, once it ended (its peak resident memory).
  const rusage& usage() const { return usage_; }

  // What it wrote on standard output (with standard error when they share
  // the pipe) and on standard error.
  std::string output, errors;

 private:
  // What is left of a limit, as poll takes it: -1 for none.
  class Deadline {
   public:
    explicit Deadline(std::chrono::milliseconds limit)
        : limited_(limit >= limit.zero()), end_(std::chrono::steady_clock::now() + (limited_ ? limit : limit.zero())) {}
    int left() const {
      if (!limited_) return -1;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
      return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }

   private:
    bool limited_;
    std::chrono::steady_clock::time_point end_;
  };

  bool asleep() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && line.compare(name, 4, ") S ") == 0;
  }

  // In the session's leader: forks the process that goes on to run the
  // program, in a group of its own (true there); the leader, holding none
  // of the caller's pipes and terminal ends (`held`), waits for it and ends
  // as it did. Calls only what a signal handler may.
  static bool leadsItsSession(std::initializer_list<int> held) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGHUP, &ignore, nullptr);
    const pid_t job = ::fork();
    if (job < 0) return false;
    if (job == 0) return ::setpgid(0, 0) == 0;
    closeAll(held);
    int status = 0;
    while (::waitpid(job, &status, 0) < 0)
      if (errno != EINTR) ::_exit(127);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }

  // A pseudo-terminal: the caller's side in ends[0], the program's in
  // ends[1], neither the caller's controlling terminal.
  static bool openTerminal(int ends[2]) {
    ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ends[1] = -1;
    if (ends[0] >= 0 && ::grantpt(ends[0]) == 0 && ::unlockpt(ends[0]) == 0)
      if (const char* name = ::ptsname(ends[0])) ends[1] = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ends[1] >= 0) return true;
    closeAll({ends[0]});
    return false;
  }

  static void closeAll(std::initializer_list<int> fds) {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }

  static std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e) settings.emplace_back(*e);
    for (const std::string& change : changes) {
      const std::string name = change.substr(0, change.find('='));
      std::erase_if(settings, [&name](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; });
      if (change.find('=') != std::string::npos) settings.push_back(change);
    }
    return settings;
  }

  static bool readMore(int fd, std::string& into) {
    if (fd < 0) return false;
    char buffer[65536];
    ssize_t n;
    do n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  bool reap(int options) {
    pid_t waited;
    do waited = ::wait4(pid_, &status_, options, &usage_);
    while (waited < 0 && errno == EINTR);
    if (waited == pid_) ended_ = true;
    return ended_;
  }

  pid_t pid_ = -1;
  int input_ = -1, output_ = -1, error_ = -1;
  std::size_t awaited_ = 0;
  bool ended_ = false;
  int status_ = -1;
  rusage usage_{};
};

}  // namespace hosttest
