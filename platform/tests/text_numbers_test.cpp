/*
 * Checks the number parsers _wtof and _wtoi, GUID text conversion, some result-code macros and
 * constants, and the names given to error statuses. The parsers are driven by tables of text and
 * expected value that cover leading blanks, signs, trailing text, overflow and a null pointer. The
 * GUID tests parse the braced form, format it back, and require bad text to leave the output
 * untouched. They also check that the parser works in a constant expression.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "zc/errors.h"
#include "zc/string.h"
#include "zc/win.h"

namespace {

TEST(Numbers, WtofTakesTheLeadingDecimalNumber) {
  struct Case {
    const wchar_t* text;
    double value;
  };
  // Only the leading number counts, so 12.5abc gives 12.5 and 70,5 stops at the comma. Overflow
  // gives HUGE_VAL with its sign, underflow gives 0, and text with no number gives 0.
  const Case cases[] = {
      {L"70,5", 70.0},  // the caller turns "," into "." first
      {L"70.5", 70.5},
      {L"0.1", 0.1},    // correctly rounded, not summed digit by digit
      {L"12.5abc", 12.5},
      {L"-3", -3.0},
      {L"+7.25", 7.25},
      {L"  42 ", 42.0},
      {L".5", 0.5},
      {L"5.", 5.0},
      {L"-.5e-1", -0.05},
      {L"1e3", 1000.0},
      {L"2E+2x", 200.0},
      {L"1e", 1.0},     // an exponent without digits is not part of the number
      {L"1e+", 1.0},
      {L"", 0.0},
      {L"abc", 0.0},
      {L".", 0.0},
      {L"-", 0.0},
      {L"e5", 0.0},
      {L"1e-400", 0.0},
      {L"0e99999", 0.0},
      {L"1e400", HUGE_VAL},
      {L"-1e400", -HUGE_VAL},
      {L"0.0001e400", HUGE_VAL},
      {L"123456789012345678901234567890", 123456789012345678901234567890.0},
  };
  for (const auto& c : cases) EXPECT_EQ(_wtof(c.text), c.value) << CString(c.text).toUtf8();
  EXPECT_EQ(_wtof(nullptr), 0.0);
}

TEST(Numbers, WtoiTakesTheLeadingInteger) {
  struct Case {
    const wchar_t* text;
    int value;
  };
  // Values beyond the int range clamp to INT_MAX or INT_MIN and do not wrap, and a fraction is
  // cut, so 3.9 gives 3.
  const Case cases[] = {
      {L"42", 42},          {L"-17x", -17},       {L" +5", 5},           {L"3.9", 3},
      {L"", 0},             {L"abc", 0},          {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN},
      {L"-2147483648", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(_wtoi(c.text), c.value) << CString(c.text).toUtf8();
  EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(Guid, ParsesAndFormatsTheRegistryForm) {
  constexpr const wchar_t* kText = L"{7AF9D4CE-6895-4558-88DA-C92165886D83}";
  GUID id{};
  ASSERT_TRUE(zcGuidFromString(kText, id));
  EXPECT_EQ(id.Data1, 0x7AF9D4CEu);
  EXPECT_EQ(id.Data2, 0x6895u);
  EXPECT_EQ(id.Data3, 0x4558u);
  // Data4 holds the last two groups as eight bytes in text order, 88DA and then C92165886D83.
  const std::uint8_t data4[8] = {0x88, 0xDA, 0xC9, 0x21, 0x65, 0x88, 0x6D, 0x83};
  EXPECT_TRUE(std::equal(std::begin(data4), std::end(data4), std::begin(id.Data4)));
  // Formatting writes upper-case hex, so the round trip gives back kText exactly.
  EXPECT_EQ(zcGuidToString(id), kText);

  GUID lower{};
  ASSERT_TRUE(zcGuidFromString(L"{7af9d4ce-6895-4558-88da-c92165886d83}", lower));
  EXPECT_TRUE(IsEqualGUID(lower, id));
  EXPECT_FALSE(IsEqualGUID(id, GUID_NULL));
  EXPECT_EQ(zcGuidToString(GUID_NULL), L"{00000000-0000-0000-0000-000000000000}");

  // Usable where the system declares its class ids.
  constexpr CLSID kConstant = [] {
    GUID g{};
    zcGuidFromString(L"{EC9231C3-5A17-11E7-B72E-BC5FF42AC839}", g);
    return g;
  }();
  static_assert(kConstant.Data1 == 0xEC9231C3u && kConstant.Data4[7] == 0x39);
}

TEST(Guid, RejectsMalformedTextAndLeavesTheOutputAlone) {
  const wchar_t* bad[] = {
      L"7AF9D4CE-6895-4558-88DA-C92165886D83",     // no braces
      L"{7AF9D4CE-6895-4558-88DA-C92165886D8}",    // short
      L"{7AF9D4CE-6895-4558-88DA-C92165886D833}",  // long
      L"{7AF9D4CE6-895-4558-88DA-C92165886D83}",   // dash misplaced
      L"{7AF9D4CE-6895-4558-88DA-C92165886DG3}",   // not hex
      L"{7AF9D4CE-6895-4558-88DA-C92165886D83)",
      L"",
  };
  for (const wchar_t* text : bad) {
    GUID id{};
    // A marker value is set first, so the test can see that a refused text wrote nothing into the
    // output.
    id.Data1 = 0x12345678;
    EXPECT_FALSE(zcGuidFromString(text, id)) << CString(text).toUtf8();
    EXPECT_EQ(id.Data1, 0x12345678u);
  }
}

TEST(Win, ResultCodes) {
  static_assert(SUCCEEDED(S_OK) && SUCCEEDED(S_FALSE));
  static_assert(FAILED(E_FAIL) && FAILED(E_POINTER) && FAILED(E_INVALIDARG) && FAILED(E_NOTIMPL) &&
                FAILED(E_OUTOFMEMORY) && FAILED(E_NOINTERFACE) && FAILED(CLASS_E_CLASSNOTAVAILABLE) &&
                FAILED(REGDB_E_CLASSNOTREG));
  static_assert(MAX_PATH == 260);
}

TEST(ErrorStatus, TextIsTheEnumeratorName) {
  EXPECT_STREQ(zcadErrorStatusText(Zcad::eOk), L"eOk");
  EXPECT_STREQ(zcadErrorStatusText(Zcad::eKeyNotFound), L"eKeyNotFound");
  EXPECT_STREQ(zcadErrorStatusText(Zcad::eFileNotFound), L"eFileNotFound");
  EXPECT_STREQ(zcadErrorStatusText(Zcad::eBlockIsReferenced), L"eBlockIsReferenced");
  EXPECT_EQ(static_cast<int>(Zcad::eFileNotFound), 76);
}

TEST(ErrorStatus, UnknownNumbersGetTextsThatStayValid) {
  // An unknown status gets a generated name that carries its number. The pointer must stay valid
  // and be the same on a later call for that number, even after a hundred other unknown numbers
  // have been named.
  const wchar_t* first = zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(12345));
  EXPECT_STREQ(first, L"eUnknownStatus12345");
  for (int n = 0; n < 100; ++n) zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(20000 + n));
  EXPECT_EQ(zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(12345)), first);
  EXPECT_STREQ(first, L"eUnknownStatus12345");
  // Negative numbers keep their sign in the generated name.
  EXPECT_STREQ(zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(-7)), L"eUnknownStatus-7");
}

}  // namespace
