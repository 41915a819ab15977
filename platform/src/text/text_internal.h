// Helpers shared by the text area's sources; not part of the stand-in's API.
#pragma once

#include <cstddef>
#include <string_view>

namespace zc_text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one UTF-8 sequence from `n` (> 0) bytes at `p` into `cp` and
// returns the bytes it took (at least 1). A broken sequence gives U+FFFD and
// takes only its longest valid beginning, so decoding resumes at the next
// possible lead byte.
std::size_t decodeUtf8(const unsigned char* p, std::size_t n, char32_t& cp);

// A character as a message shows it by its code (zcShownAsCode):
// "<U+001B>", written at `to`; past it returned.
inline constexpr std::size_t kShownCodeLength = 8;
template <typename Char>
Char* writeShownCode(char32_t c, Char* to) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  *to++ = '<';
  *to++ = 'U';
  *to++ = '+';
  for (int shift = 12; shift >= 0; shift -= 4) *to++ = static_cast<Char>(kDigits[(c >> shift) & 0xF]);
  *to++ = '>';
  return to;
}

// Upper case of the letters that zcFoldCase folds.
wchar_t upperCase(wchar_t ch);

// Dictionary order (<0, 0, >0); with `ignoreCase` false, strings that differ
// only in letter case put lower case first.
int collate(std::wstring_view a, std::wstring_view b, bool ignoreCase);

}  // namespace zc_text
