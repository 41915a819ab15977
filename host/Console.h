// The program's side of the command line: everything printed goes to
// standard output as UTF-8 as it is printed; answers come from the terminal
// (with line editing and history), from standard input, or from a script.
#pragma once

#include <optional>
#include <string>

namespace host {

// Prints the command line's output; remembers the line being written, which
// the terminal shows again as its prompt.
class ConsoleOutput {
 public:
  void install();
  void write(const std::wstring& text);
  const std::string& openLine() const { return openLine_; }
  void lineEnded() { openLine_.clear(); }
  // Whether standard output lost its reader: nothing more goes there.
  bool broken() const { return broken_; }
  // From now on, with standard output broken, to standard error instead.
  void fallBackToStandardError() { toStandardError_ = true; }

 private:
  std::string openLine_;
  bool broken_ = false;
  bool toStandardError_ = false;
};

ConsoleOutput& consoleOutput();

// Lines of standard input (not a terminal), each shown as it is read so that
// the output reads as the session went.
std::optional<std::wstring> readStandardInputLine();

}  // namespace host
