/*
 * Locale-free versions of `_wtof` and `_wtoi`. Each skips leading blanks, takes an optional sign,
 * reads digits until one does not fit, and returns 0 for null or digitless text. `_wtof` rebuilds
 * the number as ASCII for `from_chars` and maps out-of-range results to infinity or zero. `_wtoi`
 * saturates at the `int` limits.
 */
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "zc/string.h"

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

double _wtof(const wchar_t* text) {
  if (!text) return 0.0;
  const wchar_t* p = text;
  while (isBlank(*p)) ++p;
  // The number is copied out as plain ASCII so that from_chars, which knows
  // no locale, converts it.
  std::string number;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  // Examples: "12.5" gives 1 and "0.03" gives -2. Text made only of zeros keeps INT_MIN.
  int firstSignificant = INT_MIN;  // decimal order of the first non-zero digit
  int intDigits = 0, fracDigits = 0;
  for (; isDigit(*p); ++p, ++intDigits) number += static_cast<char>(*p);
  if (*p == L'.') {
    number += '.';
    for (++p; isDigit(*p); ++p, ++fracDigits) {
      number += static_cast<char>(*p);
      if (*p != L'0' && firstSignificant == INT_MIN) firstSignificant = -(fracDigits + 1);
    }
  }
  if (intDigits + fracDigits == 0) return 0.0;
  for (int i = 0; i < intDigits; ++i) {
    if (number[static_cast<std::size_t>(i)] != '0') {
      firstSignificant = intDigits - i - 1;
      break;
    }
  }
  long exponent = 0;
  if (*p == L'e' || *p == L'E') {
    const wchar_t* e = p + 1;
    bool negativeExponent = false;
    if (*e == L'+' || *e == L'-') negativeExponent = *e++ == L'-';
    if (isDigit(*e)) {
      // Capping keeps `exponent` from overflowing `long` on a long run of digits.
      constexpr long kExponentCap = 100000;  // far past any double's range
      for (; isDigit(*e); ++e) exponent = std::min(kExponentCap, exponent * 10 + (*e - L'0'));
      if (negativeExponent) exponent = -exponent;
      number += 'e' + std::to_string(exponent);
    }
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // "1e400" has order 0+400, so it overflows to HUGE_VAL. "1e-400" stays negative and becomes 0.
    const bool overflow = firstSignificant != INT_MIN && firstSignificant + exponent >= 0;
    value = overflow ? HUGE_VAL : 0.0;
  }
  return negative ? -value : value;
}

int _wtoi(const wchar_t* text) {
  if (!text) return 0;
  const wchar_t* p = text;
  while (isBlank(*p)) ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  long long value = 0;
  for (; isDigit(*p); ++p) {
    value = value * 10 + (*p - L'0');
    // Capping at INT_MAX+1 lets "-2147483648" reach INT_MIN, and keeps longer digit runs from
    // overflowing.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
