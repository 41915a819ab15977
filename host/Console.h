// The program's side of the command line: everything printed goes to
// standard output as UTF-8 as it is printed; answers come from the terminal
// (with line editing and history), from standard input, or from a script.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Prints the command line's output; remembers the line being written, which
// the terminal shows again as its prompt. It waits while the output takes
// no more (its reader reads slowly, a terminal is paused), but never once an
// ending signal has come (EndingSignals.h): the program then writes what the
// output takes at once and gives up on the rest.
class ConsoleOutput {
 public:
  ConsoleOutput();
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // Takes the command line's output, and looks at standard output and
  // error as they are at the start. `readsStandardInput`: the session reads
  // its input there (typed input), where a terminal's hang-up ends it.
  void install(bool readsStandardInput);
  void write(const std::wstring& text);
  // Bytes that are not the session's text (a terminal's carriage return),
  // written as the text is.
  void writeBytes(std::string_view bytes);
  const std::string& openLine() const { return openLine_; }
  void lineEnded() { openLine_.clear(); }
  // Whether nothing more goes to standard output: its reader is gone, it
  // took no more once an ending signal had come, its terminal hung up, or
  // it failed.
  bool broken() const { return broken_; }
  // Whether output was lost for another cause than a reader gone or a
  // hang-up that ends the session (a full disk, /dev/full, an I/O error, a
  // terminal gone whose hang-up never comes): standard error said so once,
  // and nothing more went to standard output.
  bool failed() const { return failed_; }
  // From now on, what standard output does not take (broken) goes to
  // standard error instead.
  void fallBackToStandardError() { toStandardError_ = true; }
  // A line of the program's own (`zchost: ...`) on standard error.
  void sayOnStandardError(std::string_view line);

  class Channel;

 private:
  void openChannels();
  void send(std::string_view bytes);

  std::string openLine_;
  bool readsStandardInput_ = false;
  bool broken_ = false;
  bool failed_ = false;
  bool toStandardError_ = false;
  std::unique_ptr<Channel> out_, err_;
};

ConsoleOutput& consoleOutput();

// Lines of standard input (not a terminal), each shown as it is read so that
// the output reads as the session went.
std::optional<std::wstring> readStandardInputLine();
// Whether standard input ended because it could not be read (standard
// error said why), not at its end.
bool standardInputUnreadable();

// A line of input (a script, standard input, the terminal) as the session
// reads it: UTF-8, else text of the session's code page, else a line the
// input refuses (zcedUnreadableLine).
std::wstring inputLineText(std::string_view bytes);

}  // namespace host
