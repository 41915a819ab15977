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

 private:
  std::string openLine_;
};

ConsoleOutput& consoleOutput();

// Lines of standard input (not a terminal), each shown as it is read so that
// the output reads as the session went.
std::optional<std::wstring> readStandardInputLine();

}  // namespace host
