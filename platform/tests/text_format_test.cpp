/*
 * Checks zcFormat, a printf-style formatter that returns a wide string, against exact expected
 * text, and checks CString's Format and AppendFormat. Each test builds a list of FormatCase rows
 * holding a formatted result and the wanted text, and expectAll compares them, naming the row on
 * failure. Narrow arguments through %S and %hs are read as UTF-8 and unknown conversions are
 * copied literally. The q0 conversion prints reals with trailing zeros dropped. The last test
 * covers how control characters are shown as codes in messages and in UTF-8 output.
 */
#include "zc/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "zc/string.h"

namespace {

// actual is formatted while the row is built, so each row holds the finished text, not a call to
// make later.
struct FormatCase {
  const char* what;
  std::wstring actual;
  std::wstring expected;
};

void expectAll(const std::vector<FormatCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(Format, StringsAndCharacters) {
  // %s and %ls take a wide string, %S and %hs a narrow UTF-8 one, so each two-byte letter of gęślą
  // must come out as one character. A null pointer of either kind prints (null).
  expectAll({
      {"%12s of empty", zcFormat(L"%12s|", L""), L"            |"},
      {"%12s", zcFormat(L"%12s", L"abc"), L"         abc"},
      {"%-5s", zcFormat(L"%-5s|", L"ab"), L"ab   |"},
      {"%.2s", zcFormat(L"%.2s", L"abcdef"), L"ab"},
      {"%s null", zcFormat(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)"},
      {"%s keeps % of its argument", zcFormat(L"%s", L"50% of %d %s"), L"50% of %d %s"},
      {"%s wide Polish", zcFormat(L"<%s>", L"zażółć"), L"<zażółć>"},
      {"%ls", zcFormat(L"%ls", L"w"), L"w"},
      {"%S narrow UTF-8", zcFormat(L"%S", "gęślą"), L"gęślą"},
      {"%hs narrow", zcFormat(L"%hs", "n"), L"n"},
      {"%S null", zcFormat(L"%S", static_cast<const char*>(nullptr)), L"(null)"},
      {"%c wide", zcFormat(L"%c", L'ł'), L"ł"},
      {"%lc wide", zcFormat(L"%lc", L'Ż'), L"Ż"},
      {"%3c", zcFormat(L"%3c", L'x'), L"  x"},
      {"%C narrow", zcFormat(L"%C", 'A'), L"A"},
      {"non-ASCII format text", zcFormat(L"żółw %d", 1), L"żółw 1"},
  });
}

TEST(Format, Integers) {
  // %hd of 70000 keeps the low 16 bits, so 70000 - 65536 = 4464, and %hhu of 300 keeps the low 8,
  // so 300 - 256 = 44. A negative * width means left alignment, so -4 pads 7 on the right.
  expectAll({
      {"%d", zcFormat(L"%d", -42), L"-42"},
      {"%i", zcFormat(L"%i", 7), L"7"},
      {"%5d", zcFormat(L"%5d", 42), L"   42"},
      {"%-5d", zcFormat(L"%-5d|", 42), L"42   |"},
      {"%05d", zcFormat(L"%05d", -42), L"-0042"},
      {"%+d", zcFormat(L"%+d", 5), L"+5"},
      {"%.3d", zcFormat(L"%.3d", 7), L"007"},
      {"%u", zcFormat(L"%u", 4000000000u), L"4000000000"},
      {"%x", zcFormat(L"%x", 255), L"ff"},
      {"%X", zcFormat(L"%X", 255), L"FF"},
      {"%#x", zcFormat(L"%#x", 255), L"0xff"},
      {"%ld", zcFormat(L"%ld", LONG_MIN), std::to_wstring(LONG_MIN)},
      {"%lld", zcFormat(L"%lld", 9000000000000LL), L"9000000000000"},
      {"%I64d", zcFormat(L"%I64d", -9000000000000LL), L"-9000000000000"},
      {"%zu", zcFormat(L"%zu", static_cast<std::size_t>(123456789012)), L"123456789012"},
      {"%hd truncates to short", zcFormat(L"%hd", 70000), L"4464"},
      {"%hhu truncates to char", zcFormat(L"%hhu", 300), L"44"},
      {"%*d", zcFormat(L"%*d|", 4, 7), L"   7|"},
      {"%*d negative width", zcFormat(L"%*d|", -4, 7), L"7   |"},
  });
}

TEST(Format, Reals) {
  // A negative precision given through * counts as none, so %.*f with -1 prints the default six
  // digits.
  expectAll({
      {"%f", zcFormat(L"%f", 1.5), L"1.500000"},
      {"%0.2f", zcFormat(L"%0.2f", 3.14159), L"3.14"},
      {"%0.6f", zcFormat(L"%0.6f", 2.0 / 3.0), L"0.666667"},
      {"%lf /= %lf", zcFormat(L"%lf /= %lf", 700.0, 700.5), L"700.000000 /= 700.500000"},
      {"%0.4f point", zcFormat(L"%0.4f, %0.4f, %0.4f", 1.0, 2.5, -3.0), L"1.0000, 2.5000, -3.0000"},
      {"\\n%s: %0.2f", zcFormat(L"\n%s: %0.2f", L"ot", 70.5), L"\not: 70.50"},
      {"%8.3f", zcFormat(L"%8.3f", 3.14159), L"   3.142"},
      {"%-8.3f", zcFormat(L"%-8.3f|", 3.14159), L"3.142   |"},
      {"%+.1f", zcFormat(L"%+.1f", 2.5), L"+2.5"},
      {"%*.*f", zcFormat(L"%*.*f", 8, 2, 3.14159), L"    3.14"},
      {"%.*f negative precision", zcFormat(L"%.*f", -1, 1.0), L"1.000000"},
      {"%e", zcFormat(L"%e", 12345.678), L"1.234568e+04"},
      {"%g", zcFormat(L"%g", 0.0001), L"0.0001"},
      {"%G", zcFormat(L"%G", 1e-10), L"1E-10"},
      {"%Lf", zcFormat(L"%Lf", 1.5L), L"1.500000"},
  });
}

TEST(Format, UnitReals) {
  // q0 rounds to the precision, then drops trailing zeros and a bare point, so 150.25 at precision
  // 16 shows as 150.25 and 12 at precision 0 as 12. The width pads on the left but never cuts, so
  // 1e-12 runs past 9 characters. A value that rounds to zero prints 0 without a minus sign.
  expectAll({
      {"1000", zcFormat(L"%9.16q0", 1000.0), L"     1000"},
      {"-3.5", zcFormat(L"%9.16q0", -3.5), L"     -3.5"},
      {"0.1", zcFormat(L"%9.16q0", 0.1), L"      0.1"},
      {"1e-12, wider than 9", zcFormat(L"%9.16q0", 1e-12), L"0.000000000001"},
      {"tiny negative is 0, not -0", zcFormat(L"%9.16q0", -1e-20), L"        0"},
      {"default precision 6", zcFormat(L"%q0", 2.0 / 3.0), L"0.666667"},
      {"precision 0", zcFormat(L"%.0q0", 12.0), L"12"},
      {"left-aligned", zcFormat(L"%-6q0|", 1.5), L"1.5   |"},
      {"base-point line",
       zcFormat(L"%12sbase , X=%9.16q0  Y=%9.16q0  Z=%9.16q0\n", L"", 100.0, 150.25, 0.0),
       L"            base , X=      100  Y=   150.25  Z=        0\n"},
  });
}

TEST(Format, PercentAndUnknownConversionsStayAsWritten) {
  // %n is printed as text and takes no argument, so the 3 goes to the %d after it. A conversion
  // cut off by the end of the format, such as %5, stays as written, and a null format gives an
  // empty string.
  expectAll({
      {"%%", zcFormat(L"100%%"), L"100%"},
      {"unknown", zcFormat(L"%y"), L"%y"},
      {"unknown with width", zcFormat(L"a%5kb"), L"a%5kb"},
      {"%n takes no argument", zcFormat(L"%n%d", 3), L"%n3"},
      {"%q without digit", zcFormat(L"%qx"), L"%qx"},
      {"lone % at end", zcFormat(L"50%"), L"50%"},
      {"cut-off conversion", zcFormat(L"abc%5"), L"abc%5"},
      {"null format", zcFormat(nullptr), L""},
  });
}

TEST(Format, HugeWidthsAreCapped) {
  // 1 << 30 asks for a width of over a billion. Both the * width and the literal width must stop
  // the output at 4096 characters.
  EXPECT_EQ(zcFormat(L"%*d", 1 << 30, 1).size(), 4096u);
  EXPECT_EQ(zcFormat(L"%999999999s", L"x").size(), 4096u);
}

TEST(Format, CStringFormatAndAppendFormat) {
  CString s;
  s.Format(L"%s=%0.2f", L"ot", 70.5);
  EXPECT_EQ(s, L"ot=70.50");
  // AppendFormat adds to the current text, and %% writes a single percent sign.
  s.AppendFormat(L"; %d%%", 5);
  EXPECT_EQ(s, L"ot=70.50; 5%");
  // The result may be formatted from the string itself.
  s.Format(L"[%s]", s.GetString());
  EXPECT_EQ(s, L"[ot=70.50; 5%]");
}

TEST(Format, CStringArgumentsPassTheirText) {
  const CString key(L"ot");
  // A CString passed through the variadic argument list must print its text, both in zcFormat and
  // in the CString members.
  EXPECT_EQ(zcFormat(L"%s=%d %s", key, 3, L"x"), L"ot=3 x");
  CString s;
  s.Format(L"[%s|%0.1f]", key, 1.5);
  EXPECT_EQ(s, L"[ot|1.5]");
  s.AppendFormat(L"%s%s", CString(L"a"), key);
  EXPECT_EQ(s, L"[ot|1.5]aot");
}

}  // namespace

// A control character of a file or of the user (C0 but the tab, DEL, C1)
// shows as its code in a message, and so in the output, which keeps its own
// line feeds; every other character stays, whatever bytes it takes.
TEST(Format, ControlCharactersShowAsTheirCodes) {
  std::string manyCodes;
  // A hundred codes of eight characters each make an 800-character result, checking that long
  // replacements are not cut.
  for (int i = 0; i < 100; ++i) manyCodes += "<U+001B>";
  const struct {
    std::wstring text;
    std::wstring shown;
    std::string output;
  } cases[] = {
      {L"a\x1B]0;T\x07", L"a<U+001B>]0;T<U+0007>", "a<U+001B>]0;T<U+0007>"},
      {L"x\ny\rz", L"x<U+000A>y<U+000D>z", "x\ny<U+000D>z"},
      {L"a\tb", L"a\tb", "a\tb"},
      {L"\x7F\x85\x9F\xA0", L"<U+007F><U+0085><U+009F>\xA0", "<U+007F><U+0085><U+009F>\xC2\xA0"},
      {L"za\x17C\xF3\x142\x107\x1B", L"za\x17C\xF3\x142\x107<U+001B>", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87<U+001B>"},
      {L"\xD83D\xDE00\x1B", L"\xD83D\xDE00<U+001B>", "\xF0\x9F\x98\x80<U+001B>"},  // a UTF-16 pair
      {std::wstring(100, L'\x1B'), zcUtf8ToWide(manyCodes), manyCodes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    // zcShownText turns every control character, line feed included, into <U+XXXX>. zcShownUtf8
    // keeps line feeds as real line breaks and encodes everything else as UTF-8, so NBSP becomes
    // C2 A0 and a UTF-16 pair becomes one four-byte sequence.
    EXPECT_EQ(zcShownText(c.text), c.shown);
    EXPECT_EQ(zcShownUtf8(c.text), c.output);
  }
}
