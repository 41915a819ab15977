// The host's wide-printf formatter.
//
// Its rules differ from glibc's wide printf, which is why host formats are
// never handed to it:
//   %s %ls %ws   a wide string (const wchar_t*); null prints "(null)"
//   %S %hs       a narrow (UTF-8) string
//   %c %lc %wc   a wide character; %C %hc a narrow one
//   %d %i %u %o %x %X   integers, length h hh l ll I64 I32 I z j t
//   %f %F %e %E %g %G %a %A   reals (L: long double)
//   %%           a percent sign
//   %W.Pq0       a real in the drawing's unit format: decimal with P places
//                (default 6), trailing zeros and a bare point dropped, at
//                least W wide ("-" flag: left-aligned). %q1 ... %q9 alike.
// Flags "-+ #0", width and precision (also "*") apply as in C. Widths and
// precisions above 4096 are cut to 4096. Anything else, "%n" and "%p" among
// it, is copied to the output as written and takes no argument.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

#include "zc/string.h"

std::wstring zcFormatV(const wchar_t* format, va_list args);
std::wstring zcFormat(const wchar_t* format, ...);
// A CString among the arguments is passed as its text (see zcPrintfArg).
template <typename... A>
  requires(std::is_base_of_v<CString, std::remove_cvref_t<A>> || ...)
std::wstring zcFormat(const wchar_t* format, const A&... args) {
  return zcFormat(format, zcPrintfArg(args)...);
}

// Whether a message shows the character as its code: a control character
// (C0 but the tab, DEL, C1), which a terminal would act on (an escape
// sequence sets its title) or show as nothing.
constexpr bool zcShownAsCode(wchar_t c) { return (c < L' ' && c != L'\t') || (c >= L'\x7F' && c <= L'\x9F'); }
// A text of a file or of the user as a message shows it: each such
// character as its code ("<U+001B>").
std::wstring zcShownText(std::wstring_view text);
// Output as UTF-8 (zcWideToUtf8) as a message shows it: each such
// character but the line feed (the output's own line ends) as its code.
std::string zcShownUtf8(std::wstring_view text);
