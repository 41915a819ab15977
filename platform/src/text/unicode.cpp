/*
 * Converts between UTF-8 and wide strings. `decodeUtf8` reads one sequence, taking from
 * `zcUtf8Lead` the sequence length and the allowed range of the second byte. `zcUtf8ToWide` loops
 * over it and stores each code point as one `wchar_t`. `encodeUtf8` goes the other way: it joins
 * surrogate pairs and turns lone surrogates and values past U+10FFFF into U+FFFD. Its shown form
 * also writes the characters `zcShownAsCode` picks, other than newline, as codes.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "text_internal.h"
#include "zc/format.h"
#include "zc/string.h"

namespace zc_text {

std::size_t decodeUtf8(const unsigned char* p, std::size_t n, char32_t& cp) {
  const unsigned char lead = p[0];
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  const auto [length, low, high] = zcUtf8Lead(lead);
  if (length == 0) {
    cp = kReplacementChar;
    return 1;
  }
  // Keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // Only the second byte has a narrowed range, and later bytes may be any of 0x80 to 0xBF. On
    // failure, `i` is the number of bytes in the valid prefix.
    const unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (i >= n || p[i] < lo || p[i] > hi) {
      cp = kReplacementChar;
      return i;
    }
    value = (value << 6) | (p[i] & 0x3F);
  }
  cp = value;
  return length;
}

}  // namespace zc_text

std::wstring zcUtf8ToWide(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t n = utf8.size();
  while (n > 0) {
    char32_t cp = 0;
    const std::size_t used = zc_text::decodeUtf8(p, n, cp);
    out += static_cast<wchar_t>(cp);
    p += used;
    n -= used;
  }
  return out;
}

namespace {

// Wide text as UTF-8, written in place: a character at most 4 bytes. With
// `kShown`, as a message shows it (zcShownUtf8), a code making room for
// itself.
template <bool kShown>
std::string encodeUtf8(std::wstring_view wide) {
  constexpr std::size_t kMostPerCharacter = 4;
  // Sized for the worst case of 4 bytes per character, then trimmed to what was written.
  std::string out(wide.size() * kMostPerCharacter, '\0');
  char* to = out.data();
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = static_cast<std::uint32_t>(wide[i]);
    if constexpr (kShown) {
      if (zcShownAsCode(static_cast<wchar_t>(cp)) && cp != U'\n') {
        const auto used = static_cast<std::size_t>(to - out.data());
        // A code takes 8 bytes, more than the 4 set aside, so the buffer is regrown to fit the
        // code plus the worst case for the remaining characters. `to` is reset because the resize
        // may move the data.
        out.resize(used + zc_text::kShownCodeLength + (wide.size() - i - 1) * kMostPerCharacter);
        to = zc_text::writeShownCode(cp, out.data() + used);
        continue;
      }
    }
    if (cp < 0x80) {
      *to++ = static_cast<char>(cp);
      continue;
    }
    // A UTF-16 pair that reached a wide string is still one character.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size()) {
      const char32_t next = static_cast<std::uint32_t>(wide[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // D83D followed by DE00 gives 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      }
    }
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = zc_text::kReplacementChar;
    if (cp < 0x800) {
      *to++ = static_cast<char>(0xC0 | (cp >> 6));
      *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *to++ = static_cast<char>(0xE0 | (cp >> 12));
      *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *to++ = static_cast<char>(0xF0 | (cp >> 18));
      *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace

std::string zcWideToUtf8(std::wstring_view wide) { return encodeUtf8<false>(wide); }

std::string zcShownUtf8(std::wstring_view text) { return encodeUtf8<true>(text); }
