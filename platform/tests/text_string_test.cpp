/*
 * Checks CString and CStringArray: ordering and case folding, tokenizing, clamping of out-of-range
 * positions, the counts edits return, the raw buffer, UTF-8 conversion and index checks. The
 * UnderLocale tests run once for each listed locale. SetUp sets it and TearDown restores the saved
 * one, so any result that changes with the process locale fails in one of the runs. Most tests are
 * driven by tables of inputs and expected results.
 */
#include "zc/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

// Failures show the text, not a pointer.
void PrintTo(const CString& s, std::ostream* os) { *os << '"' << s.toUtf8() << '"'; }

namespace {

// Compare results may be any negative or positive number, and this maps them to -1, 0 or 1 to
// match the tables.
int sign(int v) { return (v > 0) - (v < 0); }

// Case folding and collation must not follow the process locale: each case
// runs under "C" (where the C library folds no accented letter) and under a
// UTF-8 locale (where it folds them), the Polish one included, which
// scripts/setup.sh makes.
class UnderLocale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The name is copied into a string because the pointer setlocale returns may be overwritten by
    // the next call.
    saved_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << "locale " << GetParam()
                                                           << " not installed (scripts/setup.sh makes it)";
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

std::string localeTestName(const ::testing::TestParamInfo<const char*>& locale) {
  std::string name = locale.param;
  // Test names may hold only letters, digits and underscores, so C.UTF-8 becomes C_UTF_8.
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale, ::testing::Values("C", "C.UTF-8", "pl_PL.UTF-8"), localeTestName);

struct OrderCase {
  const wchar_t* a;
  const wchar_t* b;
  int compareNoCase;  // ordinal after folding
  int collateNoCase;  // dictionary order
};

TEST_P(UnderLocale, CompareNoCaseAndCollateNoCase) {
  // The two orders differ for Polish letters. Ordinal order compares code points after folding, so
  // every Polish letter sorts after all ASCII letters and ą > b. Dictionary order puts each such
  // letter right after its base, so ą < b but Ł > l.
  const OrderCase cases[] = {
      {L"ABC", L"abc", 0, 0},
      {L"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", L"zażółć gęślą jaźń", 0, 0},
      {L"Ÿ", L"ÿ", 0, 0},
      {L"ÉÀÇ", L"éàç", 0, 0},
      {L"a", L"ą", -1, -1},
      {L"ą", L"b", 1, -1},  // ą after a, before b
      {L"Ąb", L"az", 1, 1},  // ą is a letter of its own, not a variant of a
      {L"ł", L"m", 1, -1},
      {L"Ł", L"l", 1, 1},
      {L"ś", L"T", 1, -1},
      {L"Ń", L"o", 1, -1},
      {L"źle", L"żle", -1, -1},
      {L"é", L"f", 1, -1},
      {L"a1", L"a_", -1, 1},  // signs before digits in a dictionary
      {L"", L"a", -1, -1},
      {L"ab", L"abc", -1, -1},
      {L"x", nullptr, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(CString(c.a).CompareNoCase(c.b)), c.compareNoCase) << CString(c.a).toUtf8();
    EXPECT_EQ(sign(CString(c.a).CollateNoCase(c.b)), c.collateNoCase) << CString(c.a).toUtf8();
    if (c.b) {
      // Swapping the arguments must flip the sign, which checks that the order is consistent both
      // ways.
      EXPECT_EQ(sign(CString(c.b).CollateNoCase(c.a)), -c.collateNoCase) << "reversed " << CString(c.a).toUtf8();
      // zcNamesEqualNoCase must agree with CompareNoCase on which names are equal.
      EXPECT_EQ(zcNamesEqualNoCase(c.a, c.b), c.compareNoCase == 0) << CString(c.a).toUtf8();
    }
  }
}

TEST_P(UnderLocale, CollateNoCaseSortsInPolishDictionaryOrder) {
  std::vector<CString> words = {L"żaba", L"zebra", L"Źdźbło", L"ćma",  L"Cebula", L"ala",
                                L"Ąkla", L"bąk",   L"łza",    L"Lis",  L"mak",    L"Ósemka",
                                L"osa",  L"śruba", L"Sok",    L"tak"};
  std::sort(words.begin(), words.end(), [](const CString& x, const CString& y) { return x.CollateNoCase(y) < 0; });
  // Each accented letter sorts right after its base letter and before the next one: ć after c, ł
  // after l, ó after o, ś after s, and z, ź, ż in that order, whatever the case.
  const std::vector<CString> expected = {L"ala", L"Ąkla", L"bąk",  L"Cebula", L"ćma",   L"Lis",  L"łza",    L"mak",
                                         L"osa", L"Ósemka", L"Sok", L"śruba",  L"tak", L"zebra", L"Źdźbło", L"żaba"};
  EXPECT_EQ(words, expected);
}

TEST_P(UnderLocale, MakeUpperAndMakeLower) {
  CString s(L"zażółć gęślą jaźń ÿ ı");
  EXPECT_EQ(s.MakeUpper(), L"ZAŻÓŁĆ GĘŚLĄ JAŹŃ Ÿ I");
  EXPECT_EQ(s.MakeLower(), L"zażółć gęślą jaźń ÿ i");
}

TEST(CString, CaseSensitiveOrder) {
  EXPECT_LT(CString(L"B").Compare(L"a"), 0);  // code units, upper case first
  EXPECT_EQ(CString(L"a").Compare(L"a"), 0);
  EXPECT_LT(CString(L"abc").Collate(L"ABC"), 0);  // case decides only a tie
  EXPECT_LT(CString(L"ABC").Collate(L"abd"), 0);
  EXPECT_EQ(CString(L"ą").Collate(L"ą"), 0);
}

TEST(CString, Tokenize) {
  struct Case {
    const wchar_t* text;
    const wchar_t* delimiters;
    std::vector<std::wstring> tokens;
  };
  const Case cases[] = {
      {L"a = 1 == 2", L"=", {L"a ", L" 1 ", L" 2"}},
      {L"  x  y ", L" ", {L"x", L"y"}},
      {L"a,b;;c", L",;", {L"a", L"b", L"c"}},
      {L"===", L"=", {}},
      {L"", L"=", {}},
      {L"ą ę", L" ", {L"ą", L"ę"}},
      {L"whole", L"", {L"whole"}},  // no delimiters: the rest, and the loop ends
      {L"whole", nullptr, {L"whole"}},
  };
  for (const auto& c : cases) {
    std::vector<std::wstring> tokens;
    int start = 0;
    // Tokenize moves start past each token. When none is left it sets start to -1 and returns an
    // empty string. The guard stops a loop that never ends.
    for (int guard = 0; guard < 100; ++guard) {
      CString token = CString(c.text).Tokenize(c.delimiters, start);
      if (start == -1) {
        EXPECT_TRUE(token.IsEmpty());
        break;
      }
      tokens.push_back(token.str());
    }
    EXPECT_EQ(start, -1) << CString(c.text).toUtf8();
    EXPECT_EQ(tokens, c.tokens) << CString(c.text).toUtf8();
  }
  // A start outside the string, negative or past its end, ends tokenizing at once.
  for (int start : {-3, 5, 99}) {
    CString token = CString(L"abc").Tokenize(L",", start);
    EXPECT_EQ(start, -1);
    EXPECT_TRUE(token.IsEmpty());
  }
}

TEST(CString, PositionsOutOfRangeAreClamped) {
  // Negative counts and positions act as 0, and counts past the end stop at the end, so Mid(-2, 2)
  // starts at 0 and gives ab.
  const CString s(L"abcdef");
  EXPECT_EQ(s.Left(-1), L"");
  EXPECT_EQ(s.Left(99), L"abcdef");
  EXPECT_EQ(s.Right(2), L"ef");
  EXPECT_EQ(s.Right(99), L"abcdef");
  EXPECT_EQ(s.Mid(4), L"ef");
  EXPECT_EQ(s.Mid(99), L"");
  EXPECT_EQ(s.Mid(-2, 2), L"ab");
  EXPECT_EQ(s.Mid(2, 99), L"cdef");
  EXPECT_EQ(s.Mid(2, -1), L"");
  EXPECT_EQ(s.Find(L'c'), 2);
  EXPECT_EQ(s.Find(L'c', 3), -1);
  EXPECT_EQ(s.Find(L'c', 99), -1);
  EXPECT_EQ(s.Find(L"cd", 1), 2);
  EXPECT_EQ(s.Find(L"", 0), 0);
  EXPECT_EQ(s.Find(static_cast<const wchar_t*>(nullptr)), -1);
  EXPECT_EQ(CString(L"a/b/c").ReverseFind(L'/'), 3);
  EXPECT_EQ(s.FindOneOf(L"xfe"), 4);

  CString t(L"abc");
  // Insert returns the new length. An index past the end appends, and a negative one inserts at
  // the front.
  EXPECT_EQ(t.Insert(99, L"d"), 4);
  EXPECT_EQ(t.Insert(-1, L"_"), 5);
  EXPECT_EQ(t, L"_abcd");
  // Delete also returns the new length: from _abcd, deleting 99 at index 2 leaves _a, and deleting
  // at 9, past the end, changes nothing.
  EXPECT_EQ(t.Delete(2, 99), 2);
  EXPECT_EQ(t.Delete(9), 2);
  EXPECT_EQ(t, L"_a");
}

TEST(CString, EditsCountWhatTheyChange) {
  CString s(L"a=b==c");
  // Replace returns the number of replacements: a=b==c holds one == and then a=b=c holds two =.
  EXPECT_EQ(s.Replace(L"==", L"="), 1);
  EXPECT_EQ(s, L"a=b=c");
  EXPECT_EQ(s.Replace(L"=", L"<>"), 2);
  EXPECT_EQ(s, L"a<>b<>c");
  // An empty search text replaces nothing, and a null replacement deletes each match.
  EXPECT_EQ(s.Replace(L"", L"x"), 0);
  EXPECT_EQ(s.Replace(L"<>", nullptr), 2);
  EXPECT_EQ(s, L"abc");
  EXPECT_EQ(s.Replace(L'b', L'\\'), 1);
  EXPECT_EQ(s.Remove(L'\\'), 1);
  EXPECT_EQ(s, L"ac");

  CString blanks(L" \t ot = 1 \r\n");
  EXPECT_EQ(CString(blanks).Trim(), L"ot = 1");
  EXPECT_EQ(CString(blanks).TrimLeft(), L"ot = 1 \r\n");
  EXPECT_EQ(CString(blanks).TrimRight(), L" \t ot = 1");
  // Given a set, TrimRight strips only those characters and only from the end, so the leading pair
  // stays.
  EXPECT_EQ(CString(L"\\\\a\\b\\\\").TrimRight(L"\\"), L"\\\\a\\b");
  EXPECT_EQ(CString(L"   ").Trim(), L"");
}

TEST(CString, Buffer) {
  CString s(L"ab");
  // Without a length, ReleaseBuffer takes the text up to the first NUL. With 2 it keeps exactly
  // two characters of what was written.
  wchar_t* p = s.GetBuffer(10);
  std::wcscpy(p, L"xyz");
  s.ReleaseBuffer();
  EXPECT_EQ(s, L"xyz");
  p = s.GetBuffer();
  p[1] = L'Y';
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, L"xY");
}

TEST(CString, Utf8) {
  const CString polish("zażółć");
  EXPECT_EQ(polish, L"zażółć");
  EXPECT_EQ(polish.toUtf8(), "zażółć");
  // The four bytes are one code point beyond the BMP, and CString counts it as length 1.
  EXPECT_EQ(CString("\xF0\x9F\x98\x80").GetLength(), 1);  // beyond the BMP: one character
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)), L"");
  // Broken input becomes U+FFFD, never lost input after it.
  EXPECT_EQ(zcUtf8ToWide("a\xC3" "b\xFF" "c\xE2\x82"), L"a\uFFFDb\uFFFDc\uFFFD");
  EXPECT_EQ(zcUtf8ToWide("\xC0\xAF"), L"\uFFFD\uFFFD");  // overlong form
  EXPECT_EQ(zcUtf8ToWide("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");  // surrogate
  // A lone surrogate half cannot be encoded, so it becomes the three UTF-8 bytes of U+FFFD.
  EXPECT_EQ(zcWideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(zcWideToUtf8(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");  // a UTF-16 pair
}

TEST(CStringArray, IndicesOutOfRangeRaise) {
  CStringArray a;
  a.Add(L"x");
  a.Add(L"y");
  EXPECT_EQ(a[1], L"y");
  // Every out-of-range index throws CInvalidArgException, including a write through operator[] and
  // a RemoveAt whose count runs past the end. The size stays 2 afterwards.
  EXPECT_THROW(a.GetAt(-1), CInvalidArgException);
  EXPECT_THROW(a.GetAt(2), CInvalidArgException);
  EXPECT_THROW(a[2] = L"z", CInvalidArgException);
  EXPECT_THROW(a.SetAt(5, L"z"), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(1, 2), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(-1), CInvalidArgException);
  EXPECT_THROW(a.InsertAt(-1, L"z"), CInvalidArgException);
  EXPECT_THROW(CStringArray().GetAt(0), CInvalidArgException);
  EXPECT_EQ(a.GetSize(), 2);

  // Removing zero elements at the end index is allowed.
  a.RemoveAt(2, 0);
  a.InsertAt(0, L"w");
  a.InsertAt(4, L"end");  // past the end: the gap is filled with empty strings
  ASSERT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a[0], L"w");
  EXPECT_EQ(a[3], L"");
  // From w, x, y, empty, end, removing two at index 1 leaves w, empty, end.
  a.RemoveAt(1, 2);
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[1], L"");
}

}  // namespace
