// The interactive terminal: readline with history; Ctrl-C cancels what is
// asked (the escape answer), Ctrl-D at an empty line ends the input.
#pragma once

#include <optional>
#include <string>

namespace host {

class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::optional<std::wstring> readLine();
};

}  // namespace host
