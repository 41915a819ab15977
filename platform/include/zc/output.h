// The host's command line: formatted output and its capture.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "zc/string.h"

// Prints to the command line with the host's wide-printf rules (see
// zc/format.h). Returns the number of characters printed.
int zcutPrintf(const wchar_t* format, ...);
int zcutPrintfV(const wchar_t* format, va_list args);
// A CString among the arguments is passed as its text (see zcPrintfArg).
template <typename... A>
  requires(std::is_base_of_v<CString, std::remove_cvref_t<A>> || ...)
int zcutPrintf(const wchar_t* format, const A&... args) {
  return zcutPrintf(format, zcPrintfArg(args)...);
}

// Everything printed since the last take (tests and the host program read it).
std::wstring zcCommandLineTake();
// Everything printed since the last take, without taking it.
const std::wstring& zcCommandLinePeek();
// A listener that sees each printed text as it is printed (the host program
// echoes it to the terminal); an empty function removes it.
void zcCommandLineSetListener(std::function<void(const std::wstring&)> listener);

// How many texts have been printed so far, taken or not: whether a call
// printed anything.
std::uint64_t zcCommandLinePrintedCount();

// Whether the command line stands at the start of a line: nothing printed
// yet, or the last text printed ended with "\n". A prompt starts on a new
// line whatever was printed before it.
bool zcCommandLineAtLineStart();
// The line was ended outside the command line (a terminal echoes the
// typed answer and its Enter).
void zcCommandLineLineEnded();
