// Text output of the modules: the command-line printer, a printer bound to a
// file path, and the formatting of numbers, points and error statuses.
#pragma once

#include <cstdint>

#include "zc/errors.h"
#include "zc/ge.h"
#include "zc/string.h"

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = default;
  Printer& operator=(const Printer&) = default;
  virtual ~Printer() = default;

  // Each element after a line break, and one more line break at the end.
  virtual void print(const CStringArray& lines);
  virtual void print(const CString& text) = 0;
  virtual void newLine();
};

// The host's command line; the text is printed as it is, never read as a
// format.
class ZWPrinter : public Printer {
 public:
  void print(const CString& text) override;
  void print(const CStringArray& lines) override;
  // How many texts this module has printed so far: a computation that
  // printed is repeated, never reused.
  static std::uint64_t printedCount();

  // While one lives, texts are counted but not shown: a grid built only to
  // see whether it builds says nothing. Remembers the first text it kept.
  class Silence {
   public:
    Silence();
    ~Silence();
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;
    // The first text printed while this lived; empty when none.
    const CString& firstText() const { return first_; }

   private:
    friend class ZWPrinter;
    Silence* outer_;
    CString first_;
  };
};

// A construction's failure line: the text as it stands, ending its line, so
// that what is printed next starts on a line of its own.
void printFailureLine(const CString& text);

// Bound to a file path; the text is dropped: nothing opens or writes the file.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(const CString& filePath) : path_(filePath) {}
  ~FilePrinter() override = default;

  using Printer::print;
  void print(const CString& text) override;
  const CString& filePath() const { return path_; }

 private:
  CString path_;
};

// Each prints a line break, then the value, through a ZWPrinter.
void printInt(int value);
void printDouble(double value);
// A line break, " es: " and the host's text for the status, a line break.
void printErrorStatus(Zcad::ErrorStatus status);

// "x, y, z" with four decimals each.
CString formatPoint(const ZcGePoint3d& point);
// Four decimals.
CString formatNumber(double value);
CString formatNumber(double value, const CString& format);
