#include "zc/output.h"

#include <cstdint>
#include <utility>

#include "zc/format.h"

// The command line is used from the host's main thread only, as every host
// call is; a listener may itself print.
namespace {

std::wstring& capture() {
  static std::wstring text;
  return text;
}

bool& atLineStart() {
  static bool start = true;
  return start;
}

std::uint64_t& printedTexts() {
  static std::uint64_t count = 0;
  return count;
}

std::function<void(const std::wstring&)>& listener() {
  static std::function<void(const std::wstring&)> f;
  return f;
}

}  // namespace

int zcutPrintfV(const wchar_t* format, va_list args) {
  const std::wstring text = zcFormatV(format, args);
  capture() += text;
  if (!text.empty()) ++printedTexts();
  if (!text.empty()) atLineStart() = text.back() == L'\n';
  // A copy, so that a listener that replaces itself stays alive for this call.
  if (auto notify = listener()) notify(text);
  return static_cast<int>(text.size());
}

int zcutPrintf(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = zcutPrintfV(format, args);
  va_end(args);
  return n;
}

std::wstring zcCommandLineTake() { return std::exchange(capture(), std::wstring()); }

const std::wstring& zcCommandLinePeek() { return capture(); }

void zcCommandLineSetListener(std::function<void(const std::wstring&)> f) { listener() = std::move(f); }

bool zcCommandLineAtLineStart() { return atLineStart(); }

std::uint64_t zcCommandLinePrintedCount() { return printedTexts(); }

void zcCommandLineLineEnded() { atLineStart() = true; }
