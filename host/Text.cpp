/*
 * Converts between numbers and text and does small string work for the host: real numbers written
 * shortest or for display, parsing of reals, bounded integers and hex digits, trimming, case
 * folding, extensions, line splitting, and UTF-8 to wide conversion through the zc string
 * functions. The parsers share one rule: they trim spaces and tabs, drop one leading '+', and give
 * nothing unless all of the remaining text is read.
 */
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "zc/string.h"

namespace host {

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// realText and parseReal round-trip.
std::string realText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::wstring realTextW(double value) { return wide(realText(value)); }

std::wstring displayText(double value) {
  constexpr int kDisplayDecimals = 4;
  // Beyond this, fixed notation would print digits nobody reads.
  constexpr double kFixedLimit = 1e15;
  // Infinite, NaN and very large values fall back to the shortest form, so 1e20 shows as "1e+20"
  // and not as twenty digits.
  if (!std::isfinite(value) || std::fabs(value) >= kFixedLimit) return realTextW(value);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", kDisplayDecimals, value);
  std::string text = buffer;
  // Trailing zeros are trimmed, then a bare point: 2.5 prints "2.5000" and becomes "2.5"; 3 prints
  // "3.0000" and becomes "3".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative value such as -0.00001 prints "-0.0000" and trims to "-0", which is shown as
  // "0".
  if (text == "-0") text = "0";
  return wide(text);
}

std::wstring pointText(const ZcGePoint3d& p) {
  return displayText(p.x) + L", " + displayText(p.y) + L", " + displayText(p.z);
}

std::optional<double> parseReal(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "inf" and "nan", and isfinite refuses them here; text left over, as in
  // "1.5x", also fails.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> parseTypedReal(std::wstring_view text) {
  std::string typed = utf8(text);
  // A comma typed as the decimal mark reads as a point: "1,5" gives 1.5.
  std::replace(typed.begin(), typed.end(), ',', '.');
  return parseReal(typed);
}

std::optional<long long> parseInteger(std::string_view text, long long lo, long long hi) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both bounds are inclusive; a value that overflows long long fails in from_chars before the
  // bounds are checked.
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
  return value;
}

namespace {
template <typename Char>
std::optional<std::uint64_t> parseHexDigits(std::basic_string_view<Char> text) {
  // Sixteen hex digits fill 64 bits, so more could overflow; no "0x" prefix is accepted.
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (Char c : text) {
    const int digit = hexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}
}  // namespace

std::optional<std::uint64_t> parseHex(std::wstring_view text) { return parseHexDigits(text); }
std::optional<std::uint64_t> parseHex(std::string_view text) { return parseHexDigits(text); }

std::string hexText(std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  std::string text(buffer, result.ptr);
  // Letters are made uppercase: 255 gives "FF".
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  return text;
}

std::wstring hexTextW(std::uint64_t value) { return wide(hexText(value)); }

std::wstring_view trimmed(std::wstring_view s) {
  while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == L' ' || s.back() == L'\t' || s.back() == L'\r')) s.remove_suffix(1);
  // Trailing carriage returns are trimmed, but leading ones are not.
  return s;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool equalNoCase(std::wstring_view a, std::wstring_view b) { return zcNamesEqualNoCase(a, b); }

std::wstring counted(std::size_t count, std::wstring_view one, std::wstring_view many) {
  return std::to_wstring(count) + L" " + std::wstring(count == 1 ? one : many);
}

std::wstring foldedCase(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) c = zcFoldCase(c);
  return out;
}

std::wstring extensionOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  const std::size_t dot = path.rfind(L'.');
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension; "x.SVG" gives
  // ".svg".
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return L"";
  std::wstring ext = path.substr(dot);
  for (wchar_t& c : ext) c = zcFoldCase(c);
  return ext;
}

std::string utf8(std::wstring_view text) { return zcWideToUtf8(text); }
std::vector<std::wstring> textLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  for (std::size_t start = 0;;) {
    // Splits at each backslash-P pair: "a\Pb" gives "a" and "b", and text ending in the pair gives
    // an empty last line.
    const std::size_t at = text.find(L"\\P", start);
    lines.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
    if (at == std::wstring::npos) return lines;
    start = at + 2;
  }
}

std::wstring upperAscii(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

std::wstring wide(std::string_view text) { return zcUtf8ToWide(text); }

}  // namespace host
