// Small text helpers of the host program: numbers written so that they read
// back bit for bit, handles in hex, names compared ignoring case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "zc/ge.h"

namespace host {

// The shortest decimal text that reads back as exactly `value`
// (locale-independent; "nan"/"inf" never occur for finite values).
std::string realText(double value);
std::wstring realTextW(double value);
// A coordinate as the host shows it: 4 decimals, trailing zeros and a
// bare point dropped ("12.5", "-0.3333", "7"; never "-0"); from 1e15 on,
// the shortest exact form ("1e+308").
std::wstring displayText(double value);
// "x, y, z" with each coordinate as displayText.
std::wstring pointText(const ZcGePoint3d& p);

// A whole text as a finite real, or nothing.
std::optional<double> parseReal(std::string_view text);
// A number as a person types it, with "." or "," as the decimal point.
std::optional<double> parseTypedReal(std::wstring_view text);
// A whole text as a decimal integer within [lo, hi], or nothing.
std::optional<long long> parseInteger(std::string_view text, long long lo, long long hi);
// The value of a hexadecimal digit (either case), or -1: by table, as every
// proxy graphics of a DXF file is read through it.
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = [] {
  std::array<std::int8_t, 256> digit{};
  digit.fill(-1);
  for (int c = '0'; c <= '9'; ++c) digit[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) digit[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) digit[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
  return digit;
}();
template <typename Char>
constexpr int hexDigitValue(Char c) {
  const auto code = static_cast<std::make_unsigned_t<Char>>(c);
  return code < kHexDigitValues.size() ? kHexDigitValues[code] : -1;
}
// Hex digits only (no prefix), 1 to 16 of them, as a handle value.
std::optional<std::uint64_t> parseHex(std::wstring_view text);
std::optional<std::uint64_t> parseHex(std::string_view text);
std::string hexText(std::uint64_t value);  // upper case, no leading zeros
std::wstring hexTextW(std::uint64_t value);

std::wstring_view trimmed(std::wstring_view s);
std::string_view trimmed(std::string_view s);
bool equalNoCase(std::wstring_view a, std::wstring_view b);
// The text with its letter case folded as equalNoCase folds it: a key under
// which names equal but for case meet.
std::wstring foldedCase(std::wstring_view text);
// The lines of a multi-line text ("\P" between lines).
std::vector<std::wstring> textLines(const std::wstring& text);
// ASCII letters in upper case, everything else as it is.
std::wstring upperAscii(std::wstring text);
// A count with its noun in the number the count takes: "1 entity",
// "0 entities", "2 entities".
std::wstring counted(std::size_t count, std::wstring_view one, std::wstring_view many);
// The file extension in lower case with its dot (".dxf"), or "".
std::wstring extensionOf(const std::wstring& path);

std::string utf8(std::wstring_view text);
std::wstring wide(std::string_view text);

}  // namespace host
