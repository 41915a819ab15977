/*
 * Sends each piece of output through the host's command line as one virtual print(text) call.
 * Printer splits line arrays and line breaks into separate calls. ZWPrinter counts every call in a
 * module-wide counter and either shows the text or, while a Silence lives, keeps only the first
 * text. Silences nest as a stack through outer_, so only the innermost one records.
 */
#include "Printer.h"

#include "zc/output.h"

namespace {
const wchar_t* const kLineBreak = L"\n";
const wchar_t* const kTextFormat = L"%s";
const wchar_t* const kIntFormat = L"%i";
const wchar_t* const kDoubleFormat = L"%0.6f";
const wchar_t* const kStatusPrefix = L" es: ";
const wchar_t* const kPointFormat = L"%0.4f, %0.4f, %0.4f";
const wchar_t* const kNumberFormatHead = L"%0.";
const wchar_t* const kNumberDecimals = L"4";
const wchar_t* const kNumberFormatTail = L"f";
}  // namespace

// Each line follows its break: two lines print five texts (break, line, break, line, break).
void Printer::print(const CStringArray& lines) {
  for (const CString& line : lines) {
    newLine();
    print(line);
  }
  newLine();
}

void Printer::newLine() { print(CString(kLineBreak)); }

namespace {
std::uint64_t printed = 0;
ZWPrinter::Silence* silence = nullptr;
}  // namespace

// Counted even while silenced, so printedCount includes output that was not shown; only the
// innermost Silence keeps a text, and an empty first_ lets a later text take its place.
void ZWPrinter::print(const CString& text) {
  ++printed;
  if (silence) {
    if (silence->first_.IsEmpty()) silence->first_ = text;
    return;
  }
  zcutPrintf(kTextFormat, text.GetString());
}

// Restoring outer_ assumes Silences end in the reverse order they began, as scope-bound objects
// do.
ZWPrinter::Silence::Silence() : outer_(silence) { silence = this; }
ZWPrinter::Silence::~Silence() { silence = outer_; }

void printFailureLine(const CString& text) { ZWPrinter().print(text + kLineBreak); }

std::uint64_t ZWPrinter::printedCount() { return printed; }

void ZWPrinter::print(const CStringArray& lines) { Printer::print(lines); }

void FilePrinter::print(const CString&) {}

void printInt(int value) {
  ZWPrinter printer;
  printer.print(CString(kLineBreak));
  CString text;
  text.Format(kIntFormat, value);
  printer.print(text);
}

void printDouble(double value) {
  ZWPrinter printer;
  printer.print(CString(kLineBreak));
  CString text;
  text.Format(kDoubleFormat, value);
  printer.print(text);
}

void printErrorStatus(Zcad::ErrorStatus status) {
  ZWPrinter().print(CString(kLineBreak));
  ZWPrinter().print(CString(kStatusPrefix) + zcadErrorStatusText(status));
  ZWPrinter().print(CString(kLineBreak));
}

CString formatPoint(const ZcGePoint3d& point) {
  CString text;
  text.Format(kPointFormat, point.x, point.y, point.z);
  return text;
}

CString formatNumber(double value) {
  // Builds "%0.4f" from its parts and formats through the two-argument form.
  const CString format = CString(kNumberFormatHead) + kNumberDecimals + kNumberFormatTail;
  return formatNumber(value, format);
}

CString formatNumber(double value, const CString& format) {
  CString text;
  text.Format(format.GetString(), value);
  return text;
}
