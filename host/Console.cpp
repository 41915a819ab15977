#include "Console.h"

#include <cstdio>
#include <iostream>

#include "Text.h"
#include "zc/input.h"
#include "zc/output.h"

namespace host {

void ConsoleOutput::install() {
  zcCommandLineSetListener([this](const std::wstring& text) { write(text); });
}

void ConsoleOutput::write(const std::wstring& text) {
  const std::string bytes = utf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  const std::size_t end = bytes.rfind('\n');
  if (end == std::string::npos) openLine_ += bytes;
  else openLine_ = bytes.substr(end + 1);
}

ConsoleOutput& consoleOutput() {
  static ConsoleOutput output;
  return output;
}

std::optional<std::wstring> readStandardInputLine() {
  std::string line;
  if (!zcedReadLine(std::cin, line)) return std::nullopt;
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
