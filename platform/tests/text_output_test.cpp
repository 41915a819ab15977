/*
 * Checks the command-line output capture. zcutPrintf formats text and appends it to a buffer,
 * which zcCommandLinePeek reads and zcCommandLineTake reads and empties, and it also passes each
 * print to an optional listener. The fixture empties the buffer before each test and removes the
 * listener and empties the buffer after it, so no test sees another's output.
 */
#include "zc/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { zcCommandLineTake(); }
  void TearDown() override {
    zcCommandLineSetListener({});
    zcCommandLineTake();
  }
};

TEST_F(CommandLine, PrintsAreCapturedUntilTaken) {
  // The return value counts the characters printed: the line feed, ot, the colon, the space and
  // 70.50 make 10.
  EXPECT_EQ(zcutPrintf(L"\n%s: %0.2f", L"ot", 70.5), 10);
  zcutPrintf(L"%s", L"!");
  EXPECT_EQ(zcCommandLinePeek(), L"\not: 70.50!");
  EXPECT_EQ(zcCommandLineTake(), L"\not: 70.50!");
  EXPECT_EQ(zcCommandLinePeek(), L"");
  EXPECT_EQ(zcCommandLineTake(), L"");
}

TEST_F(CommandLine, TextPrintedThroughPercentSIsUnchanged) {
  const wchar_t* text = L"100% %s %d %q0 ż";
  zcutPrintf(L"%s", text);
  EXPECT_EQ(zcCommandLineTake(), text);
  zcutPrintf(L"%s", CString(text));
  EXPECT_EQ(zcCommandLineTake(), text);
}

TEST_F(CommandLine, ListenerSeesEachPrint) {
  std::vector<std::wstring> seen;
  zcCommandLineSetListener([&](const std::wstring& t) { seen.push_back(t); });
  zcutPrintf(L"a%d", 1);
  zcutPrintf(L"");
  zcutPrintf(L"b");
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"a1", L"", L"b"}));
  EXPECT_EQ(zcCommandLineTake(), L"a1b");  // the capture goes on beside the listener

  zcCommandLineSetListener({});
  zcutPrintf(L"c");
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CommandLine, ListenerMayPrintAndReplaceItself) {
  int calls = 0;
  zcCommandLineSetListener([&](const std::wstring&) {
    ++calls;
    zcCommandLineSetListener({});  // destroys the stored listener while it runs
    zcutPrintf(L"[echo]");
  });
  zcutPrintf(L"x");
  zcutPrintf(L"y");
  // The listener removes itself on its first call, so its own [echo] print and the later y reach
  // only the capture.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(zcCommandLineTake(), L"x[echo]y");
}

}  // namespace
