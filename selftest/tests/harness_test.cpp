/*
 * Tests the suite run loop. For each non-null child the loop calls Initialize, then Evaluate only
 * if Initialize returned true, then Cleanup. A "." follows a pass and "name  failed!" follows a
 * failed or throwing step. An Initialize that returns false prints "Initialize failed!" and skips
 * Cleanup. Exceptions of any type are caught, the case is cleaned up once, and the loop moves on
 * to the next child. ScriptedCase logs and prints each step and throws where told. The tests also
 * check nested suites, the self-test command tree, and the base Print overloads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SelfTestFixture.h"
#include "Suites.h"
#include "TestCase.h"

namespace {

// A suite of the test's own, printing to the command line as the real ones.
class Suite : public Test_Fixture {
 public:
  // Owning a ZWPrinter sends this suite's text to the command line.
  explicit Suite(const wchar_t* name) : name_(name) { ownPrinter(std::make_unique<ZWPrinter>()); }
  CString GetName() const override { return name_; }

 private:
  CString name_;
};

enum class Step { Initialize, Evaluate, Cleanup };
enum class Throw { Nothing, Status, Standard, Other };

// The three throwing kinds cover an error status, a standard exception and a value of neither
// kind.
void throwAs(Throw kind) {
  switch (kind) {
    case Throw::Nothing:
      return;
    case Throw::Status:
      throw Zcad::eKeyNotFound;
    case Throw::Standard:
      throw std::runtime_error("broken");
    case Throw::Other:
      throw 42;
  }
}

// A case whose steps give what it is told, print a mark each, and are logged.
class ScriptedCase : public ZWTestCase {
 public:
  struct Script {
    const wchar_t* name;
    bool initialize = true;
    bool evaluate = true;
    Step throwIn = Step::Initialize;
    Throw kind = Throw::Nothing;
  };

  ScriptedCase(Script script, std::vector<std::wstring>& log) : script_(script), log_(log) {}

  bool Initialize() override { return step(Step::Initialize, L"I", script_.initialize); }
  bool Evaluate() override { return step(Step::Evaluate, L"E", script_.evaluate); }
  void Cleanup() override { step(Step::Cleanup, L"C", true); }
  CString GetName() const override { return script_.name; }

 private:
  bool step(Step which, const wchar_t* mark, bool result) {
    // The step is logged and marked before any throw, so the log shows every step reached.
    log_.push_back(std::wstring(script_.name) + L":" + mark);
    Print(CString(L"[") + mark + L"]");
    if (script_.throwIn == which) throwAs(script_.kind);
    return result;
  }

  Script script_;
  std::vector<std::wstring>& log_;
};

const std::wstring kClosing = L"\n_______ %s complete _____________ \n";

// Substitutes the suite name for the single %s.
std::wstring closing(const std::wstring& name) {
  std::wstring text = kClosing;
  text.replace(text.find(L"%s"), 2, name);
  return text;
}

using HarnessTest = SelfTestFixture;

TEST_F(HarnessTest, ASuiteWithoutChildrenPasses) {
  Suite suite(L"Empty");
  EXPECT_TRUE(suite.Evaluate());
  // A suite opens with a line break and closes with its closing line, even with no children.
  EXPECT_EQ(output(), L"\n\n_______ Empty complete _____________ \n");
  EXPECT_EQ(suite.passes(), 0);
}

TEST_F(HarnessTest, RunLoopTextsAndOrder) {
  std::vector<std::wstring> log;
  Suite suite(L"S");
  suite.addTest(new ScriptedCase({L"t_pass"}, log));
  suite.addTest(new ScriptedCase({L"t_fail", true, false}, log));
  suite.addTest(new ScriptedCase({L"t_noInit", false}, log));
  suite.addTest(new ScriptedCase({L"t_pass2"}, log));
  suite.addTest(nullptr);  // ignored
  EXPECT_FALSE(suite.Evaluate());
  // The passes are t_pass and t_pass2; the null child counts for nothing.
  EXPECT_EQ(suite.passes(), 2);
  EXPECT_EQ(output(),
            L"\n"
            L"[I][E]."
            L"[C]"
            L"[I][E]\nt_fail  failed! \n[C]"
            L"[I]t_noInit  Initialize failed! "
            L"[I][E].[C]" +
                closing(L"S"));
  EXPECT_EQ(log, (std::vector<std::wstring>{L"t_pass:I", L"t_pass:E", L"t_pass:C", L"t_fail:I", L"t_fail:E",
                                             L"t_fail:C", L"t_noInit:I", L"t_pass2:I", L"t_pass2:E",
                                             L"t_pass2:C"}));
}

TEST_F(HarnessTest, AThrowingCaseFailsAloneAndIsCleanedUpOnce) {
  struct Row {
    Step step;
    Throw kind;
    std::wstring expected;  // what the case and the loop print
    std::vector<std::wstring> log;
    int passes;
  };
  const std::wstring failed = L"\nt_throw  failed! \n";
  const std::vector<Row> rows = {
      {Step::Initialize, Throw::Status, L"[I]" + failed + L"[C]", {L"I", L"C"}, 1},
      {Step::Initialize, Throw::Other, L"[I]" + failed + L"[C]", {L"I", L"C"}, 1},
      {Step::Evaluate, Throw::Status, L"[I][E]" + failed + L"[C]", {L"I", L"E", L"C"}, 1},
      {Step::Evaluate, Throw::Standard, L"[I][E]" + failed + L"[C]", {L"I", L"E", L"C"}, 1},
      {Step::Evaluate, Throw::Other, L"[I][E]" + failed + L"[C]", {L"I", L"E", L"C"}, 1},
      // A clean-up that throws after a pass takes the pass back.
      {Step::Cleanup, Throw::Standard, L"[I][E].[C]" + failed, {L"I", L"E", L"C"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.step) * 10 + static_cast<int>(row.kind));
    std::vector<std::wstring> log;
    Suite suite(L"S");
    suite.addTest(new ScriptedCase({L"t_throw", true, true, row.step, row.kind}, log));
    suite.addTest(new ScriptedCase({L"t_next"}, log));
    EXPECT_FALSE(suite.Evaluate());
    // Only t_next's pass counts in every row.
    EXPECT_EQ(suite.passes(), row.passes);
    EXPECT_EQ(output(), L"\n" + row.expected + L"[I][E].[C]" + closing(L"S"));
    std::vector<std::wstring> expectedLog;
    for (const std::wstring& mark : row.log) expectedLog.push_back(L"t_throw:" + mark);
    for (const wchar_t* mark : {L"I", L"E", L"C"}) expectedLog.push_back(std::wstring(L"t_next:") + mark);
    EXPECT_EQ(log, expectedLog);
  }
}

TEST_F(HarnessTest, AFailingSuiteFailsInItsParent) {
  std::vector<std::wstring> log;
  Suite top(L"Top");
  auto* inner = new Suite(L"Inner");
  inner->addTest(new ScriptedCase({L"t_fail", true, false}, log));
  top.addTest(inner);
  top.addTest(new Suite(L"Fine"));
  EXPECT_FALSE(top.Evaluate());
  // A failing inner suite prints its closing line and is then reported failed by its parent. A
  // passing suite gets its "." after its closing line.
  EXPECT_EQ(output(), L"\n"
                      L"\n[I][E]\nt_fail  failed! \n[C]" +
                          closing(L"Inner") + L"\nInner  failed! \n" + L"\n" + closing(L"Fine") + L"." +
                          closing(L"Top"));
}

// The command's tree, and that a run leaves nothing behind: a second run
// prints the same. (The all-pass transcript is checked byte for byte with
// the module loaded, beside its defaults file: tests/module_test.cpp.)
TEST_F(HarnessTest, SelfTestCommandTree) {
  runSelfTest();
  const std::wstring first = output();
  EXPECT_NE(first.find(L"\n_______ T_Selvar complete _____________ \n"), std::wstring::npos);
  runSelfTest();
  // A second run prints the same, so the first left nothing behind.
  EXPECT_EQ(output(), first);

  T_Selvar top;
  // The top suite has three children.
  EXPECT_EQ(top.size(), 3u);
  EXPECT_EQ(top.GetName(), CString(L"T_Selvar"));
  EXPECT_EQ(T_Skirts().GetName(), CString(L"T_Skirts"));
  EXPECT_EQ(T_Skirts().size(), 15u);
  EXPECT_EQ(T_Trousers().GetName(), CString(L"T_Trousers"));
  EXPECT_EQ(T_Trousers().size(), 9u);
  EXPECT_EQ(T_LightClothing().GetName(), CString(L"T_LightClothing"));
}

TEST_F(HarnessTest, BaseTestsAndPrinting) {
  struct Bare : TestCase {
    bool Evaluate() override { return true; }
  } bare;
  EXPECT_EQ(bare.GetName(), CString(L"TestCase"));
  EXPECT_TRUE(bare.Initialize());
  // A bare TestCase has no printer, so Print goes nowhere. Default names are the class names.
  bare.Print(CString(L"unseen"));  // no printer: nothing
  EXPECT_EQ(output(), L"");

  struct Case : ZWTestCase {
    bool Evaluate() override { return true; }
  } zw;
  EXPECT_EQ(zw.GetName(), CString(L"ZWTestCase"));
  EXPECT_EQ(Test_Fixture().GetName(), CString(L"Test_Fixture"));
  zw.Print(CString(L"100% %s"));
  zw.Print(2.5);
  zw.Print(7);
  zw.Print(Zcad::eBlockNotFound);
  CStringArray lines;
  lines.Add(L"a");
  zw.Print(lines);
  // A string is printed as is, with % not treated as a format. A double prints with six decimals,
  // and a status prints as " es: " followed by its text.
  EXPECT_EQ(output(), std::wstring(L"100% %s\n2.500000\n7\n es: ") + zcadErrorStatusText(Zcad::eBlockNotFound) +
                          L"\n\na\n");
}

}  // namespace
