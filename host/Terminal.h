// The interactive terminal: readline with history; Escape and Ctrl-C
// cancel what is asked (the escape answer), Ctrl-D at an empty line ends
// the input.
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
