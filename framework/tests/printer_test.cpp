/*
 * Checks what the printers put on the command line. Text is printed exactly as given, a list is
 * framed by line breaks, and a number or status starts on a new line. The formatting helpers
 * return text and print nothing, and the file printer writes nowhere. Each test reads back its own
 * output through zcCommandLineTake.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Printer.h"
#include "TempFolder.h"
#include "zc/output.h"

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  // Taking the buffered command-line output empties it, so each test sees only what it printed
  // itself.
  void SetUp() override { zcCommandLineTake(); }
};

TEST_F(PrinterTest, TextIsNeverAFormat) {
  ZWPrinter().print(CString(L"100% of %s and %d %n"));
  EXPECT_EQ(zcCommandLineTake(), L"100% of %s and %d %n");
}

TEST_F(PrinterTest, ListsFrameEveryElementWithLineBreaks) {
  CStringArray lines;
  ZWPrinter().print(lines);
  // An empty list still prints its single opening line break.
  EXPECT_EQ(zcCommandLineTake(), L"\n");
  lines.Add(L"first");
  lines.Add(L"second");
  lines.Add(L"third");
  ZWPrinter().print(lines);
  // One break opens the list and each element ends with its own break.
  EXPECT_EQ(zcCommandLineTake(), L"\nfirst\nsecond\nthird\n");
}

TEST_F(PrinterTest, NumbersAndStatuses) {
  printInt(-42);
  EXPECT_EQ(zcCommandLineTake(), L"\n-42");
  printDouble(1.5);
  EXPECT_EQ(zcCommandLineTake(), L"\n1.500000");
  printErrorStatus(Zcad::eFileNotFound);
  EXPECT_EQ(zcCommandLineTake(), std::wstring(L"\n es: ") + zcadErrorStatusText(Zcad::eFileNotFound) + L"\n");
}

TEST_F(PrinterTest, Formatting) {
  EXPECT_EQ(formatPoint({1, 2.5, -3}), CString(L"1.0000, 2.5000, -3.0000"));
  EXPECT_EQ(formatNumber(0.01), CString(L"0.0100"));
  EXPECT_EQ(formatNumber(-2.34567), CString(L"-2.3457"));
  EXPECT_EQ(formatNumber(2.0, L"%0.1f"), CString(L"2.0"));
  EXPECT_EQ(zcCommandLineTake(), L"");  // formatting prints nothing
}

TEST_F(PrinterTest, FilePrinterDropsTheText) {
  TempFolder folder;
  FilePrinter printer(folder.text("log.txt"));
  printer.print(CString(L"lost"));
  CStringArray lines;
  lines.Add(L"also lost");
  printer.print(lines);
  EXPECT_EQ(zcCommandLineTake(), L"");
  // The text reaches neither the command line nor a file on disk.
  EXPECT_FALSE(std::filesystem::exists(folder.file("log.txt")));
}

}  // namespace
