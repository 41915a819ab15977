// The host's wide-printf. Each conversion is checked here and its number is
// printed by snprintf with a narrow format built from the checked parts only,
// so no host format ever reaches the C library's own (different) wide rules.

#include "zc/format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "text_internal.h"
#include "zc/string.h"

namespace {

// Cap on widths and precisions: a stray "%*d" with a huge count must not
// make a gigabyte of blanks.
constexpr int kMaxField = 4096;
// Precision `%q` uses when none is given; it matches printf's default for `%f`.
constexpr int kDefaultRealPrecision = 6;
// Flag characters that are accepted. Each one is copied unchanged into the narrow format.
constexpr std::string_view kFlags = "-+ #0";

// Holding the va_list in a struct lets helpers take it by reference and go
// on where the previous conversion stopped.
struct Args {
  va_list ap;
};

// `kInt32` (from "I32") and `kWide` (from "w") have no case of their own in the argument readers,
// so they read an `int` as `kNone` does. `kLongDouble` matters only to real conversions.
enum class Length { kNone, kChar, kShort, kLong, kLongLong, kSize, kIntMax, kPtrDiff, kInt32, kLongDouble, kWide };

// Parsed parts of one conversion. A width or precision of -1 means none was given, and
// `narrowFormat` then leaves it out.
struct Directive {
  std::string flags;
  int width = -1;
  int precision = -1;
  Length length = Length::kNone;

  bool has(char flag) const { return flags.find(flag) != std::string::npos; }
  // Keeps each flag once, so "%--5d" still builds "%-5lld".
  void add(char flag) {
    if (!has(flag)) flags += flag;
  }
};

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Reads decimal digits and leaves `p` on the first non-digit. Clamping at every step keeps the
// `int` from overflowing: "99999" gives 4096.
int readCount(const wchar_t*& p) {
  int v = 0;
  for (; isDigit(*p); ++p) v = std::min(kMaxField, v * 10 + (*p - L'0'));
  return v;
}

// Flags "-0", width 5, precision 2, length "ll" and 'd' give "%-05.2lld". Conversions reaching
// here are ASCII letters, so the char cast keeps them.
std::string narrowFormat(const Directive& directive, const char* length, wchar_t conversion) {
  std::string f = "%" + directive.flags;
  if (directive.width >= 0) f += std::to_string(directive.width);
  if (directive.precision >= 0) f += "." + std::to_string(directive.precision);
  f += length;
  f += static_cast<char>(conversion);
  return f;
}

// Two passes: the first measures, the second writes into n+1 chars to leave room for the
// terminator, which is then cut off. A zero or negative count gives empty text.
template <typename... T>
std::string printNarrow(const std::string& format, T... values) {
  const int n = std::snprintf(nullptr, 0, format.c_str(), values...);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), values...);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Pads with blanks only, on the right when '-' is set and on the left otherwise. Width 5 with text
// "ab" adds 3 blanks.
void appendPadded(std::wstring& out, std::wstring_view text, const Directive& directive) {
  const auto pad = static_cast<std::size_t>(std::max(0, directive.width - static_cast<int>(text.size())));
  if (!directive.has('-')) out.append(pad, L' ');
  out += text;
  if (directive.has('-')) out.append(pad, L' ');
}

void appendAscii(std::wstring& out, const std::string& text) { out.append(text.begin(), text.end()); }

// Reads the promoted argument type, then narrows for hh and h (300 with hh gives 44). The result
// is widened to long long so every signed conversion can print with "ll".
long long signedArg(Args& a, Length length) {
  switch (length) {
    case Length::kChar: return static_cast<signed char>(va_arg(a.ap, int));
    case Length::kShort: return static_cast<short>(va_arg(a.ap, int));
    case Length::kLong: return va_arg(a.ap, long);
    case Length::kLongLong: return va_arg(a.ap, long long);
    case Length::kSize:
    case Length::kPtrDiff: return va_arg(a.ap, std::ptrdiff_t);
    case Length::kIntMax: return va_arg(a.ap, std::intmax_t);
    default: return va_arg(a.ap, int);
  }
}

// Unsigned counterpart of `signedArg`: -1 read with hh gives 255.
unsigned long long unsignedArg(Args& a, Length length) {
  switch (length) {
    case Length::kChar: return static_cast<unsigned char>(va_arg(a.ap, int));
    case Length::kShort: return static_cast<unsigned short>(va_arg(a.ap, int));
    case Length::kLong: return va_arg(a.ap, unsigned long);
    case Length::kLongLong: return va_arg(a.ap, unsigned long long);
    case Length::kSize: return va_arg(a.ap, std::size_t);
    case Length::kPtrDiff: return static_cast<unsigned long long>(va_arg(a.ap, std::ptrdiff_t));
    case Length::kIntMax: return va_arg(a.ap, std::uintmax_t);
    default: return va_arg(a.ap, unsigned int);
  }
}

// "%s" is wide in the host's wide printf and "%S" narrow; "h" makes either
// narrow, "l" and "w" wide.
bool isNarrowText(wchar_t conversion, Length length) {
  // "%hs" and "%S" read narrow text, while "%ls", "%ws" and "%s" read wide text.
  if (length == Length::kShort) return true;
  if (length == Length::kLong || length == Length::kWide) return false;
  return conversion == L'S' || conversion == L'C';
}

// A real as the host lists coordinates: fixed decimals, trailing zeros and
// a bare point dropped, and no "-0".
std::string unitReal(double value, int precision) {
  // 1.5 with precision 6 prints "1.500000" and ends as "1.5". -0.0000001 prints "-0.000000", loses
  // its zeros and point to become "-0", and ends as "0".
  std::string text = printNarrow("%.*f", precision, value);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

// Leaves `p` on the conversion character. "I64" and "I32" take three characters, while any other
// "I" means size and takes only itself. Characters it does not know take none.
void readLength(const wchar_t*& p, Directive& directive) {
  int used = 1;
  switch (*p) {
    case L'h':
      directive.length = p[1] == L'h' ? Length::kChar : Length::kShort;
      used = p[1] == L'h' ? 2 : 1;
      break;
    case L'l':
      directive.length = p[1] == L'l' ? Length::kLongLong : Length::kLong;
      used = p[1] == L'l' ? 2 : 1;
      break;
    case L'I':
      if (p[1] == L'6' && p[2] == L'4') directive.length = Length::kLongLong;
      else if (p[1] == L'3' && p[2] == L'2') directive.length = Length::kInt32;
      else directive.length = Length::kSize;
      used = directive.length == Length::kSize ? 1 : 3;
      break;
    case L'L': directive.length = Length::kLongDouble; break;
    case L'w': directive.length = Length::kWide; break;
    case L'z': directive.length = Length::kSize; break;
    case L'j': directive.length = Length::kIntMax; break;
    case L't': directive.length = Length::kPtrDiff; break;
    default: used = 0; break;
  }
  p += used;
}

}  // namespace

// Works on a `va_copy`, so the caller still owns `args` and must end it. A null format gives empty
// text.
std::wstring zcFormatV(const wchar_t* format, va_list args) {
  std::wstring out;
  if (!format) return out;
  Args a;
  va_copy(a.ap, args);
  const wchar_t* p = format;
  while (*p) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    // The start is kept so that an unknown conversion can be copied back verbatim.
    const wchar_t* const start = p++;
    Directive directive;
    // Characters are checked to be below 0x80 before the narrowing cast, so a wide character whose
    // low byte matches a flag is not taken.
    for (; *p && *p < 0x80 && kFlags.find(static_cast<char>(*p)) != std::string_view::npos; ++p)
      directive.add(static_cast<char>(*p));
    if (*p == L'*') {
      ++p;
      const int w = va_arg(a.ap, int);
      if (w < 0) directive.add('-');
      // A negative `*` width means left-justify at its magnitude. Comparing with -kMaxField before
      // negating avoids negating INT_MIN.
      directive.width = w < 0 ? (w < -kMaxField ? kMaxField : -w) : std::min(w, kMaxField);
    } else if (isDigit(*p)) {
      directive.width = readCount(p);
    }
    if (*p == L'.') {
      ++p;
      if (*p == L'*') {
        ++p;
        const int v = va_arg(a.ap, int);
        directive.precision = v < 0 ? -1 : std::min(v, kMaxField);  // negative: as if none was given
      } else {
        directive.precision = readCount(p);
      }
    }
    readLength(p, directive);
    // This is 0 when the format ends in the middle of a directive, which leads to the default
    // case.
    const wchar_t conversion = *p;
    switch (conversion) {
      case L'%':
        out += L'%';
        break;
      case L'd':
      case L'i':
        // "ll" is always used because `signedArg` has already widened the value to long long.
        appendAscii(out, printNarrow(narrowFormat(directive, "ll", conversion), signedArg(a, directive.length)));
        break;
      case L'u':
      case L'o':
      case L'x':
      case L'X':
        appendAscii(out, printNarrow(narrowFormat(directive, "ll", conversion), unsignedArg(a, directive.length)));
        break;
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G':
      case L'a':
      case L'A':
        if (directive.length == Length::kLongDouble)
          appendAscii(out, printNarrow(narrowFormat(directive, "L", conversion), va_arg(a.ap, long double)));
        else
          appendAscii(out, printNarrow(narrowFormat(directive, "", conversion), va_arg(a.ap, double)));
        break;
      case L's':
      case L'S': {
        std::wstring text;
        // Narrow text is decoded as UTF-8, and a null pointer prints as "(null)".
        if (isNarrowText(conversion, directive.length)) {
          const char* s = va_arg(a.ap, const char*);
          text = s ? zcUtf8ToWide(s) : L"(null)";
        } else {
          const wchar_t* s = va_arg(a.ap, const wchar_t*);
          text = s ? s : L"(null)";
        }
        // Precision cuts the text to that many wide characters before padding.
        if (directive.precision >= 0 && static_cast<std::size_t>(directive.precision) < text.size())
          text.resize(static_cast<std::size_t>(directive.precision));
        appendPadded(out, text, directive);
        break;
      }
      case L'c':
      case L'C': {
        const int v = va_arg(a.ap, int);
        wchar_t ch = static_cast<wchar_t>(v);
        // A narrow byte of 0x80 or more is not a whole UTF-8 character, so U+FFFD is printed
        // instead.
        if (isNarrowText(conversion, directive.length)) {
          const auto byte = static_cast<unsigned char>(v);
          ch = byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(zc_text::kReplacementChar);
        }
        appendPadded(out, std::wstring_view(&ch, 1), directive);
        break;
      }
      // A 'q' followed by a digit reads a double and prints it with `unitReal`. The digit is
      // consumed and not otherwise used.
      case L'q':
        if (isDigit(p[1])) {
          ++p;
          const double value = va_arg(a.ap, double);
          const std::string text =
              unitReal(value, directive.precision >= 0 ? directive.precision : kDefaultRealPrecision);
          appendPadded(out, std::wstring(text.begin(), text.end()), directive);
          break;
        }
        [[fallthrough]];
      default:
        // Not a conversion of the host's: the text stays as written.
        out.append(start, conversion ? p + 1 : p);
        break;
    }
    // Stops here so that `p` is never advanced past the terminator.
    if (!*p) break;
    ++p;
  }
  va_end(a.ap);
  return out;
}

std::wstring zcFormat(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text = zcFormatV(format, args);
  va_end(args);
  return text;
}

// Each character that `zcShownAsCode` picks becomes an 8-character code, so ESC becomes
// "<U+001B>". Other characters are copied as they are.
std::wstring zcShownText(std::wstring_view text) {
  std::wstring shown;
  shown.reserve(text.size());
  for (const wchar_t c : text) {
    if (!zcShownAsCode(c)) {
      shown += c;
      continue;
    }
    wchar_t code[zc_text::kShownCodeLength];
    shown.append(code, zc_text::writeShownCode(static_cast<char32_t>(c), code));
  }
  return shown;
}
