// Keyword, point, text and number input from the input queue.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "zc/input.h"
#include "zc/output.h"
#include "zc/string.h"

namespace {

// Each test starts with an empty queue, no input settings and empty command-line output. TearDown
// resets the input again, so an ended state or pending lines cannot reach the next test.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zcedInputReset();
    zcCommandLineTake();
  }
  void TearDown() override { zcedInputReset(); }
};

// Counts non-overlapping occurrences, because each search resumes after the previous match. For
// example, "aaaa" holds "aa" twice.
std::size_t countOf(const std::wstring& text, const std::wstring& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// gtest uses this as each parameter's name, so every case name must be unique and a valid
// test-name identifier.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& c) {
  return c.param.name;
}

// Gives n copies of one answer, used to reach the retry limit.
std::vector<std::wstring> repeated(const std::wstring& line, int n) {
  return std::vector<std::wstring>(static_cast<std::size_t>(n), line);
}

// ---------------------------------------------------------------- keywords

struct KwordCase {
  const char* name;
  int flags;
  const wchar_t* keywords;
  // Answers are queued in order, and each prompt takes the next one.
  std::vector<std::wstring> answers;
  // The value zcedGetKword must return.
  int result;
  const wchar_t* keyword;  // what the answer buffer holds afterwards
  std::size_t asked;       // how often the prompt was shown
};

// Three keywords with Polish marks, split at blanks. Two of them start with "Koł", so typing "Kol"
// relies on matching without marks.
const wchar_t* const kCircle = L"Koło Półkoła ĆwierćKoła";
// All four keywords start with "wg", and two start with "wgV", so "wgV" is ambiguous while "wgVi"
// and "wgA" are unique.
const wchar_t* const kSkirt = L"wgVedavezudazida wgViruraa wgApuzzo wgRuzezaduva";
// Each time this prompt appears in the output counts as one time the user was asked.
const wchar_t* const kPrompt = L"\nPick[...]:";

class KwordTest : public InputTest, public ::testing::WithParamInterface<KwordCase> {};

TEST_P(KwordTest, AnswerIsMatchedAgainstTheKeywords) {
  const KwordCase& c = GetParam();
  zcedInputPushLines(c.answers);
  // The buffer starts as "stale", so a case expecting "" proves that a cancel or an empty answer
  // clears it.
  wchar_t answer[100] = L"stale";
  ASSERT_EQ(zcedInitGet(c.flags, c.keywords), RTNORM);
  EXPECT_EQ(zcedGetKword(kPrompt, answer, 100), c.result);
  EXPECT_EQ(std::wstring(answer), c.keyword);
  // The transcript gets one entry per answer read, so its size must equal the number of times the
  // prompt was shown.
  EXPECT_EQ(zcedInputTakeTranscript().size(), c.asked);
  EXPECT_EQ(countOf(zcCommandLineTake(), kPrompt), c.asked);
}

// A whole keyword beats a longer keyword it begins, and a unique prefix picks its keyword. A match
// with marks beats one without: "kol" picks Kolor over Koło. With "Koło Kołnierz", "kol" matches
// both only without marks, so it is asked again and "kolo" settles it. A wrong or ambiguous answer
// asks again. "*Cancel*", Escape, or no more input gives RTCAN; after "*Cancel*" the queued
// "wgApuzzo" is never read. An empty answer gives RTNONE unless RSG_NONULL is set.
// ZCED_MAX_ATTEMPTS wrong answers, empty ones included, give RTCAN.
INSTANTIATE_TEST_SUITE_P(
    Keywords, KwordTest,
    ::testing::Values(
        KwordCase{"FullWord", RSG_NONULL, kCircle, {L"Półkoła"}, RTNORM, L"Półkoła", 1},
        KwordCase{"UniquePrefix", RSG_NONULL, kSkirt, {L"wgA"}, RTNORM, L"wgApuzzo", 1},
        KwordCase{"CaseIgnored", RSG_NONULL, kSkirt, {L"WGRUZ"}, RTNORM, L"wgRuzezaduva", 1},
        KwordCase{"PolishCaseIgnored", RSG_NONULL, kCircle, {L"KOŁO"}, RTNORM, L"Koło", 1},
        KwordCase{"PolishPrefixFolded", RSG_NONULL, kCircle, {L"ćw"}, RTNORM, L"ĆwierćKoła", 1},
        KwordCase{"MarksLeftOutPrefix", RSG_NONULL, kCircle, {L"cw"}, RTNORM, L"ĆwierćKoła", 1},
        KwordCase{"MarksLeftOutWholeWord", RSG_NONULL, kCircle, {L"CwiercKola"}, RTNORM, L"ĆwierćKoła", 1},
        KwordCase{"MarksLeftOutAnyCase", RSG_NONULL, kCircle, {L"POLKOLA"}, RTNORM, L"Półkoła", 1},
        KwordCase{"MarksLeftOutShortWord", RSG_NONULL, kCircle, {L"Kolo"}, RTNORM, L"Koło", 1},
        KwordCase{"MarksTypedWhereTheKeywordHasNone", RSG_NONULL, kSkirt, {L"wgĄp"}, RTNORM, L"wgApuzzo", 1},
        // Marks are left out only when nothing matches with them.
        KwordCase{"MarksKeptFirst", RSG_NONULL, L"Koło Kolor", {L"kol"}, RTNORM, L"Kolor", 1},
        KwordCase{"MarksLeftOutAmbiguous", RSG_NONULL, L"Koło Kołnierz", {L"kol", L"kolo"}, RTNORM, L"Koło", 2},
        KwordCase{"BlanksAroundAnswer", RSG_NONULL, kSkirt, {L"  wgViruraa\t"}, RTNORM, L"wgViruraa", 1},
        KwordCase{"WholeWordBeatsLongerWord", RSG_NONULL, L"Ko Koło", {L"ko"}, RTNORM, L"Ko", 1},
        KwordCase{"AmbiguousThenGood", RSG_NONULL, kSkirt, {L"wgV", L"wgVi"}, RTNORM, L"wgViruraa", 2},
        KwordCase{"UnknownThenGood", RSG_NONULL, kSkirt, {L"Aldrich", L"wgapuzzo"}, RTNORM, L"wgApuzzo", 2},
        KwordCase{"LongerThanKeywordIsUnknown", RSG_NONULL, kCircle, {L"Kołoo"}, RTCAN, L"", 2},
        KwordCase{"EmptyAllowed", 0, kSkirt, {L""}, RTNONE, L"", 1},
        KwordCase{"EmptyRefusedThenGood", RSG_NONULL, kSkirt, {L"", L"wgVe"}, RTNORM, L"wgVedavezudazida", 2},
        KwordCase{"Cancel", RSG_NONULL, kSkirt, {L"*Cancel*", L"wgApuzzo"}, RTCAN, L"", 1},
        KwordCase{"EscapeFromTerminal", RSG_NONULL, kSkirt, {L"\x1b"}, RTCAN, L"", 1},
        KwordCase{"EndOfInput", RSG_NONULL, kSkirt, {}, RTCAN, L"", 1},
        KwordCase{"EndOfInputAfterBadAnswer", RSG_NONULL, kSkirt, {L"x"}, RTCAN, L"", 2},
        KwordCase{"RetriesAreBounded", RSG_NONULL, kSkirt, repeated(L"x", 50), RTCAN, L"",
                  static_cast<std::size_t>(ZCED_MAX_ATTEMPTS)},
        KwordCase{"EmptyRefusalsAreBounded", RSG_NONULL, kSkirt, repeated(L"", 50), RTCAN, L"",
                  static_cast<std::size_t>(ZCED_MAX_ATTEMPTS)}),
    caseName<KwordCase>);

TEST_F(InputTest, RetriesLeaveLaterAnswersWaiting) {
  // One more wrong answer than the limit allows. The call gives up after the limit and leaves the
  // last line queued, so input is not ended, only this call.
  zcedInputPushLines(repeated(L"x", ZCED_MAX_ATTEMPTS + 1));
  wchar_t answer[100];
  zcedInitGet(RSG_NONULL, kSkirt);
  EXPECT_EQ(zcedGetKword(L"?", answer, 100), RTCAN);
  EXPECT_EQ(zcedInputPending(), 1u);
  EXPECT_FALSE(zcedInputEnded());
}

// zcedInitGet is used up by the next input call. The second zcedGetKword has no keywords, so it
// returns RTERROR without reading, and the second "wgA" stays queued.
TEST_F(InputTest, SettingsApplyToTheNextInputCallOnly) {
  zcedInputPushLines({L"wgA", L"wgA"});
  wchar_t answer[100];
  zcedInitGet(RSG_NONULL, kSkirt);
  EXPECT_EQ(zcedGetKword(L"?", answer, 100), RTNORM);
  // No keywords any more: the call is wrong, and takes no answer.
  EXPECT_EQ(zcedGetKword(L"?", answer, 100), RTERROR);
  EXPECT_EQ(zcedInputPending(), 1u);
}

TEST_F(InputTest, KeywordThatDoesNotFitTheBufferIsAnError) {
  // "wgVe" picks a keyword of 16 letters, which needs 17 slots, but the buffer holds 8. The call
  // fails and empties the buffer rather than cutting the keyword short.
  zcedInputPushLine(L"wgVe");
  wchar_t answer[8] = L"x";
  zcedInitGet(RSG_NONULL, kSkirt);
  EXPECT_EQ(zcedGetKword(L"?", answer, 8), RTERROR);
  EXPECT_EQ(std::wstring(answer), L"");
  // zcedInitGet is called again because the failed call used up the settings. A null buffer of
  // size 0 is an error too.
  zcedInitGet(RSG_NONULL, kSkirt);
  EXPECT_EQ(zcedGetKword(L"?", nullptr, 0), RTERROR);
}

TEST_F(InputTest, QueuedAnswersAreShownAfterTheirPrompt) {
  // A queued answer is echoed right after its prompt and ends with a newline, as if it had been
  // typed.
  zcedInputPushLine(L"wgApuzzo");
  wchar_t answer[100];
  zcedInitGet(RSG_NONULL, kSkirt);
  ASSERT_EQ(zcedGetKword(L"\nMethod[a/b]:", answer, 100), RTNORM);
  EXPECT_EQ(zcCommandLineTake(), L"\nMethod[a/b]:wgApuzzo\n");
}

TEST_F(InputTest, EndOfInputIsRememberedAndCancelsAtOnce) {
  wchar_t answer[100];
  // With nothing queued and no reader set, the first call ends the input. After that, every kind
  // of input call cancels at once without prompting or reading, until zcedInputReset clears the
  // end.
  zcedInitGet(RSG_NONULL, kSkirt);
  EXPECT_EQ(zcedGetKword(L"?", answer, 100), RTCAN);
  EXPECT_TRUE(zcedInputEnded());
  zcCommandLineTake();
  // A reader set later, or a line pushed later, does not undo the end.
  int reads = 0;
  zcedInputSetLineReader([&]() -> std::optional<std::wstring> { ++reads; return L"wgA"; });
  zcedInputPushLine(L"wgA");
  ZcGePoint3d p;
  double d = 0;
  int i = 0;
  std::wstring line;
  zcedInitGet(RSG_NONULL, kSkirt);
  EXPECT_EQ(zcedGetKword(L"?", answer, 100), RTCAN);
  EXPECT_EQ(zcedGetPoint(nullptr, L"?", p), RTCAN);
  EXPECT_EQ(zcedGetReal(L"?", &d), RTCAN);
  EXPECT_EQ(zcedGetInt(L"?", &i), RTCAN);
  EXPECT_EQ(zcedGetString(1, L"?", answer, 100), RTCAN);
  EXPECT_EQ(zcedGetLine(L"?", line), RTCAN);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(zcCommandLineTake(), L"");
  zcedInputReset();
  EXPECT_FALSE(zcedInputEnded());
}

// ---------------------------------------------------------------- the reader

TEST_F(InputTest, ReaderAnswersWhenNoLineWaits) {
  // The reader is asked only when no line is queued. Its "\r\n" is removed before matching, and
  // nullopt marks the end of input.
  std::vector<std::wstring> typed = {L"wgVi\r\n", L"3,4"};
  std::size_t next = 0;
  zcedInputSetLineReader([&]() -> std::optional<std::wstring> {
    if (next == typed.size()) return std::nullopt;
    return typed[next++];
  });
  zcedInputPushLine(L"wgR");
  wchar_t answer[100];
  zcedInitGet(RSG_NONULL, kSkirt);
  ASSERT_EQ(zcedGetKword(L"?", answer, 100), RTNORM);
  EXPECT_EQ(std::wstring(answer), L"wgRuzezaduva");  // the waiting line goes first
  zcedInitGet(RSG_NONULL, kSkirt);
  ASSERT_EQ(zcedGetKword(L"?", answer, 100), RTNORM);
  EXPECT_EQ(std::wstring(answer), L"wgViruraa");
  ZcGePoint3d p;
  ASSERT_EQ(zcedGetPoint(nullptr, L"?", p), RTNORM);
  EXPECT_EQ(p, ZcGePoint3d(3, 4, 0));
  EXPECT_EQ(zcedGetPoint(nullptr, L"?", p), RTCAN);  // the terminal closed
  EXPECT_TRUE(zcedInputEnded());
}

TEST_F(InputTest, ThrowingReaderEndsInput) {
  // A reader that throws is treated as the end of input.
  zcedInputSetLineReader([]() -> std::optional<std::wstring> { throw std::runtime_error("tty"); });
  std::wstring line;
  EXPECT_EQ(zcedGetLine(L"Command: ", line), RTCAN);
  EXPECT_TRUE(zcedInputEnded());
}

// A reader short of memory loses that line, not the input; only when memory
// stays short line after line does the input end.
TEST_F(InputTest, ReaderOutOfMemoryRefusesTheLine) {
  int reads = 0;
  // The first read fails, the second gives "OPEN", and every later read fails. That "OPEN" read
  // restarts the count: the failures after it give ZCED_MAX_ATTEMPTS - 1 refusals, then the next
  // failing read ends the input.
  zcedInputSetLineReader([&]() -> std::optional<std::wstring> {
    if (++reads == 1) throw std::bad_alloc();
    if (reads == 2) return L"OPEN";
    throw std::bad_alloc();
  });
  std::wstring line;
  EXPECT_EQ(zcedGetLine(L"Command: ", line), RTREJ);
  EXPECT_FALSE(zcedInputEnded());
  EXPECT_EQ(zcedGetLine(L"Command: ", line), RTNORM);
  EXPECT_EQ(line, L"OPEN");
  int refused = 0;
  while (zcedGetLine(L"Command: ", line) == RTREJ) ++refused;
  EXPECT_EQ(refused, ZCED_MAX_ATTEMPTS - 1);
  EXPECT_TRUE(zcedInputEnded());
}

TEST_F(InputTest, TranscriptKeepsPromptsAndAnswers) {
  // "x" is a wrong answer and "*Cancel*" cancels the same prompt, so "A?" yields two entries. "B?"
  // then hits the end of input, so its entry has no answer. Taking the transcript empties it.
  zcedInputPushLines({L"x", L"*Cancel*"});
  wchar_t answer[100];
  zcedInitGet(RSG_NONULL, kSkirt);
  EXPECT_EQ(zcedGetKword(L"A?", answer, 100), RTCAN);
  std::wstring line;
  EXPECT_EQ(zcedGetLine(L"B?", line), RTCAN);
  const auto t = zcedInputTakeTranscript();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].prompt, L"A?");
  EXPECT_EQ(t[0].answer, L"x");
  EXPECT_EQ(t[1].answer, L"*Cancel*");
  EXPECT_EQ(t[2].prompt, L"B?");
  EXPECT_FALSE(t[2].answer.has_value());
  EXPECT_TRUE(zcedInputTakeTranscript().empty());
}

TEST_F(InputTest, PromptStartsOnANewLine) {
  // The prompt needs a newline first because "half a line" left the output in the middle of a
  // line. The second prompt follows an echoed answer, which already ends its line.
  zcedInputPushLines({L"a", L"b"});
  zcutPrintf(L"half a line");
  std::wstring line;
  EXPECT_EQ(zcedGetLine(L"Command: ", line), RTNORM);
  EXPECT_EQ(zcedGetLine(L"Next: ", line), RTNORM);
  EXPECT_EQ(zcCommandLineTake(), L"half a line\nCommand: a\nNext: b\n");
}

// A host tells a command the user cancelled from one that gave up on its
// answers, and a script's line number from the lines read.
TEST_F(InputTest, TellsWhyInputWasCancelledAndCountsTheLinesRead) {
  // A cancel reason is kept until taken. kAnswered means the user typed "*Cancel*" or Escape,
  // kGaveUp means the wrong answers reached the limit, and kEnded means the input ran out. lines
  // counts the lines taken from the queue, wrong ones included. After "*Cancel*", the queued "7"
  // is never read.
  struct Case {
    std::vector<std::wstring> lines;
    ZcedCancel reason;
    std::size_t linesRead;
  };
  const Case cases[] = {
      {{L"7"}, ZcedCancel::kNone, 1},
      {{L"*Cancel*", L"7"}, ZcedCancel::kAnswered, 1},
      {{L"x", L"\x1b"}, ZcedCancel::kAnswered, 2},
      {repeated(L"x", ZCED_MAX_ATTEMPTS), ZcedCancel::kGaveUp, static_cast<std::size_t>(ZCED_MAX_ATTEMPTS)},
      {{L"x"}, ZcedCancel::kEnded, 1},
  };
  for (const Case& c : cases) {
    // Reset for each case, because an ended input would otherwise cancel every later case.
    zcedInputReset();
    zcedInputPushLines(c.lines);
    int value = 0;
    zcedGetInt(L"N: ", &value);
    EXPECT_EQ(zcedInputTakeCancel(), c.reason) << c.lines.size();
    // Taking the reason clears it, so a second take gives kNone.
    EXPECT_EQ(zcedInputTakeCancel(), ZcedCancel::kNone);
    EXPECT_EQ(zcedInputLinesRead(), c.linesRead);
  }
}

// ---------------------------------------------------------------- scripts

TEST_F(InputTest, ScriptTextGivesOneAnswerPerLine) {
  // Lines split at "\r\n" or "\n". A blank line becomes an empty answer, and the final newline
  // adds no extra line.
  zcedInputPushScript(L"SKIRT\r\nwgA\n\n1,2\n");
  std::vector<std::wstring> lines;
  std::wstring line;
  while (zcedGetLine(L"", line) == RTNORM) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"SKIRT", L"wgA", L"", L"1,2"}));
}

TEST_F(InputTest, ScriptFileIsReadAsUtf8) {
  const auto path = std::filesystem::temp_directory_path() / "ed_input_script.scr";
  {
    std::ofstream out(path, std::ios::binary);
    // The byte-order mark is dropped, so the first line matches exactly. The second line's Polish
    // letters must survive the zcUtf8ToWide conversion to select the keyword.
    out << "\xEF\xBB\xBF" "CircleSkirt\r\n" "P\xC3\xB3\xC5\x82" "\r\n";  // BOM, "Pół"
  }
  ASSERT_EQ(zcedInputPushScriptFile(path.wstring(), zcUtf8ToWide), Zcad::eOk);
  std::filesystem::remove(path);
  std::wstring line;
  ASSERT_EQ(zcedGetLine(L"", line), RTNORM);
  EXPECT_EQ(line, L"CircleSkirt");
  wchar_t answer[100];
  zcedInitGet(RSG_NONULL, kCircle);
  ASSERT_EQ(zcedGetKword(L"?", answer, 100), RTNORM);
  EXPECT_EQ(std::wstring(answer), L"Półkoła");
  // A missing file and a directory give different errors, and neither adds anything to the queue.
  EXPECT_EQ(zcedInputPushScriptFile(L"/nonexistent/dir/x.scr", zcUtf8ToWide), Zcad::eFileNotFound);
  EXPECT_EQ(zcedInputPushScriptFile(std::filesystem::temp_directory_path().wstring(), zcUtf8ToWide),
            Zcad::eFileAccessError);
  EXPECT_EQ(zcedInputPending(), 0u);
}

// A stream's lines as a reader hands them over: line ends of both kinds, an
// empty line, a last line without its end, and a line too long for the
// queue cut to what it takes to refuse it without taking the next line's.
TEST(ReadLine, TakesEveryLineAndNoMoreOfALongOneThanItNeeds) {
  // This line is more than twice the byte limit, so the reader must skip its rest and still return
  // "next" as the following line.
  const std::string overlong(2 * ZCED_MAX_LINE_BYTES + 5, 'x');
  std::istringstream in("a\r\nb\n\n" + overlong + "\r\nnext\nlast");
  std::vector<std::string> lines;
  // zcedReadLine works like getline on raw bytes. The last line counts even though it has no line
  // end.
  for (std::string line; zcedReadLine(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], std::string(ZCED_MAX_LINE_BYTES, 'x'));
  EXPECT_EQ(lines[4], "next");
  EXPECT_EQ(lines[5], "last");
}

// Past the longest line the queue takes, a line is refused before it is
// shown or recorded, and counts as a wrong answer; one of that length is
// taken.
TEST_F(InputTest, LineTooLongIsRefused) {
  // Exactly ZCED_MAX_LINE_LENGTH characters is accepted, and one more is refused. The refused
  // line's transcript entry holds an empty answer, not a missing one.
  const std::wstring longest(ZCED_MAX_LINE_LENGTH, L'7');
  zcedInputPushLines({longest + L"7", longest});
  std::wstring line;
  EXPECT_EQ(zcedGetLine(L"?", line), RTREJ);
  EXPECT_EQ(zcedGetLine(L"?", line), RTNORM);
  EXPECT_EQ(line, longest);
  const std::wstring printed = zcCommandLineTake();
  EXPECT_EQ(countOf(printed, L"The line is longer than 65536 characters; it is refused.\n"), 1u) << printed.size();
  // The output is shorter than two copies of the line, which shows only the accepted line was
  // echoed.
  EXPECT_LT(printed.size(), 2 * longest.size());  // the refused line is not shown
  const std::vector<ZcedExchange> transcript = zcedInputTakeTranscript();
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].answer, std::wstring());

  // Too-long lines count as wrong answers, so the limit of them gives up the call.
  zcedInputPushLines(repeated(longest + L"7", ZCED_MAX_ATTEMPTS));
  double value = 0.0;
  EXPECT_EQ(zcedGetReal(L"?", &value), RTCAN);
  EXPECT_EQ(zcedInputTakeCancel(), ZcedCancel::kGaveUp);
}

// A NUL would cut the answer short for a reader of C strings, and leaving it
// out would join what it separates ("1<NUL>2" read as 12): the line is
// refused, as a wrong answer is.
TEST_F(InputTest, LineHoldingANulIsRefused) {
  const auto path = std::filesystem::temp_directory_path() / "ed_input_nul.scr";
  {
    std::ofstream out(path, std::ios::binary);
    // The length 14 must be given explicitly, because a char pointer would stop at the first NUL:
    // 2 + 2 + 2 + 2 + 6 bytes.
    out << std::string("1\0" "2\n" "3\n" "a\0" "b.dxf\n", 14);
  }
  ASSERT_EQ(zcedInputPushScriptFile(path.wstring(), zcUtf8ToWide), Zcad::eOk);
  std::filesystem::remove(path);
  zcCommandLineTake();
  double value = 0.0;
  // "1" NUL "2" is refused, and the next line, "3", is taken.
  ASSERT_EQ(zcedGetReal(L"?", &value), RTNORM);
  EXPECT_EQ(value, 3.0);
  std::wstring line = L"x";
  // On a refusal the caller's string keeps its old value.
  EXPECT_EQ(zcedGetLine(L"", line), RTREJ);
  EXPECT_EQ(line, L"x");
  const std::wstring printed = zcCommandLineTake();
  EXPECT_EQ(printed.find(L"12"), std::wstring::npos) << printed;
  std::size_t refusals = 0;
  for (std::size_t at = 0; (at = printed.find(ZCED_NUL_REFUSED_MESSAGE, at)) != std::wstring::npos; ++at) ++refusals;
  EXPECT_EQ(refusals, 2u) << printed;

  // They count against the attempts like any wrong answer.
  zcedInputPushLines(repeated(std::wstring(L"1\0" L"2", 3), ZCED_MAX_ATTEMPTS + 1));
  EXPECT_EQ(zcedGetReal(L"?", &value), RTCAN);
  EXPECT_EQ(zcedInputPending(), 1u);
  EXPECT_EQ(zcedInputTakeCancel(), ZcedCancel::kGaveUp);
}

// A line that its reader could not read as text is refused before it is
// shown, as a wrong answer is; a byte's stand-in that is half of a pair is
// a character read.
TEST_F(InputTest, LineItsReaderCouldNotReadIsRefused) {
  // zcedUnreadableLine builds a line the way a reader would when some of its bytes could not be
  // read as text. Only that line is refused, its message is printed once, and none of its text is
  // echoed. The surrogate pair pushed after it is a complete character, so it is returned
  // unchanged.
  const std::wstring unread = zcedUnreadableLine("sp\xF3" "dnica\x81.dxf");
  EXPECT_EQ(unread, L"sp\xDCF3" L"dnica\xDC81.dxf");
  zcedInputPushLines({unread, L"3", L"\xD800\xDC80"});
  double value = 0.0;
  ASSERT_EQ(zcedGetReal(L"?", &value), RTNORM);
  EXPECT_EQ(value, 3.0);
  std::wstring line;
  ASSERT_EQ(zcedGetLine(L"?", line), RTNORM);
  EXPECT_EQ(line, L"\xD800\xDC80");
  const std::wstring printed = zcCommandLineTake();
  EXPECT_EQ(countOf(printed, ZCED_UNREADABLE_REFUSED_MESSAGE), 1u) << printed;
  EXPECT_EQ(printed.find(L"dnica"), std::wstring::npos) << printed;

  zcedInputPushLines(repeated(unread, ZCED_MAX_ATTEMPTS));
  EXPECT_EQ(zcedGetReal(L"?", &value), RTCAN);
  EXPECT_EQ(zcedInputTakeCancel(), ZcedCancel::kGaveUp);
}

// ---------------------------------------------------------------- points

struct PointCase {
  const char* name;
  const wchar_t* text;
  int result;
  ZcGePoint3d point;
};

class PointTest : public InputTest, public ::testing::WithParamInterface<PointCase> {};

// A rejected answer is followed by "9,9": the call must refuse the first
// answer and take the second.
TEST_P(PointTest, TypedPointIsParsed) {
  const PointCase& c = GetParam();
  // Every bad case is followed by "9,9", so a refusal shows up as kRetried rather than as a failed
  // result.
  zcedInputPushLines({c.text, L"9,9"});
  // The point starts at -1, -1, -1 and is checked only on RTNORM. The empty answer returns RTNONE
  // because RSG_NONULL is not set.
  ZcGePoint3d p(-1, -1, -1);
  EXPECT_EQ(zcedGetPoint(nullptr, L"Point: ", p), c.result);
  if (c.result == RTNORM) {
    EXPECT_TRUE(p.isEqualTo(c.point)) << p.x << "," << p.y << "," << p.z;
  }
}

// The point "9,9" gives, with z left at 0.
const ZcGePoint3d kRetried(9, 9, 0);

// Two or three comma-separated decimal numbers are accepted, with blanks around them, a sign, an
// exponent or a leading point. Anything else is refused and asked again: one or four numbers,
// empty parts, units, nan, inf, overflow, hex, "@" with no base point, non-ASCII digits, and words
// when no keywords are set.
INSTANTIATE_TEST_SUITE_P(
    Points, PointTest,
    ::testing::Values(
        PointCase{"TwoD", L"1,2", RTNORM, {1, 2, 0}},
        PointCase{"ThreeD", L"1.5,-2.25,3", RTNORM, {1.5, -2.25, 3}},
        PointCase{"Blanks", L"  10 , 20\t", RTNORM, {10, 20, 0}},
        PointCase{"ExponentAndSign", L"1e3,+2,-.5", RTNORM, {1000, 2, -0.5}},
        PointCase{"Empty", L"", RTNONE, {}},
        PointCase{"OneNumber", L"1", RTNORM, kRetried},
        PointCase{"FourNumbers", L"1,2,3,4", RTNORM, kRetried},
        PointCase{"Letters", L"a,b", RTNORM, kRetried},
        PointCase{"EmptyPart", L"1,,2", RTNORM, kRetried},
        PointCase{"TrailingComma", L"1,2,", RTNORM, kRetried},
        PointCase{"Semicolon", L"1;2", RTNORM, kRetried},
        PointCase{"TrailingText", L"1,2mm", RTNORM, kRetried},
        PointCase{"DoubleSign", L"+-1,2", RTNORM, kRetried},
        PointCase{"NotANumber", L"nan,1", RTNORM, kRetried},
        PointCase{"Infinite", L"inf,1", RTNORM, kRetried},
        PointCase{"OutOfRange", L"1e999,1", RTNORM, kRetried},
        PointCase{"Hex", L"0x10,1", RTNORM, kRetried},
        PointCase{"RelativeWithoutBase", L"@1,1", RTNORM, kRetried},
        PointCase{"NonAsciiDigits", L"١,٢", RTNORM, kRetried},
        PointCase{"KeywordWithoutKeywords", L"Close", RTNORM, kRetried}),
    caseName<PointCase>);

TEST_F(InputTest, PointPromptTakesKeywords) {
  // At a point prompt a keyword answer returns RTKWORD, and zcedGetInput then gives the full
  // keyword. "cl" is a unique prefix of Close. "c" starts both Close and Center, so the next line,
  // "Undo", is read instead.
  zcedInputPushLines({L"cl", L"c", L"Undo"});
  ZcGePoint3d p;
  wchar_t kw[20];
  zcedInitGet(0, L"Close Undo Center");
  EXPECT_EQ(zcedGetPoint(nullptr, L"?", p), RTKWORD);
  ASSERT_EQ(zcedGetInput(kw, 20), RTNORM);
  EXPECT_EQ(std::wstring(kw), L"Close");
  // "c" begins two keywords: asked again, "Undo" settles it.
  zcedInitGet(0, L"Close Undo Center");
  EXPECT_EQ(zcedGetPoint(nullptr, L"?", p), RTKWORD);
  ASSERT_EQ(zcedGetInput(kw, 20), RTNORM);
  EXPECT_EQ(std::wstring(kw), L"Undo");
  // "Undo" needs 5 slots, so a buffer of 3 is an error.
  EXPECT_EQ(zcedGetInput(kw, 3), RTERROR);  // does not fit
  // A point answer leaves no keyword behind.
  zcedInputPushLine(L"1,1");
  zcedInitGet(0, L"Close");
  EXPECT_EQ(zcedGetPoint(nullptr, L"?", p), RTNORM);
  // A point answer clears the last keyword, so zcedGetInput has nothing to give.
  EXPECT_EQ(zcedGetInput(kw, 20), RTERROR);
}

TEST_F(InputTest, RelativePointIsTakenFromTheBase) {
  const ZcGePoint3d base(2, 3, 4);
  // "@x,y[,z]" is added to the base point, and "@" alone is the base. For example, (2,3,4) plus
  // @1,-1 is (3,2,4), with z kept.
  zcedInputPushLines({L"@1,-1", L"@", L"@0,0,1"});
  ZcGePoint3d p;
  ASSERT_EQ(zcedGetPoint(&base, L"?", p), RTNORM);
  EXPECT_EQ(p, ZcGePoint3d(3, 2, 4));
  ASSERT_EQ(zcedGetPoint(&base, L"?", p), RTNORM);
  EXPECT_EQ(p, base);
  ASSERT_EQ(zcedGetPoint(&base, L"?", p), RTNORM);
  EXPECT_EQ(p, ZcGePoint3d(2, 3, 5));
}

TEST_F(InputTest, EmptyPointRefusedWhenAsked) {
  zcedInputPushLines({L"", L"4,5"});
  ZcGePoint3d p;
  // RSG_NONULL works without keywords: the empty line is refused and "4,5" is taken.
  zcedInitGet(RSG_NONULL, nullptr);
  ASSERT_EQ(zcedGetPoint(nullptr, L"?", p), RTNORM);
  EXPECT_EQ(p, ZcGePoint3d(4, 5, 0));
}

// ---------------------------------------------------------------- numbers, text

struct NumberCase {
  const wchar_t* text;
  bool isReal;  // a valid real
  double real;
  bool isInt;  // a valid int
  int integer;
};

TEST_F(InputTest, NumbersAreReadWithADecimalPoint) {
  // Only a decimal point counts, so "1,5" is refused, as are hex and "nan". "2147483648" is a
  // valid real but too big for an int. An integer rejects a fraction or an exponent even when it
  // has an exact value, like "1e2".
  const NumberCase cases[] = {
      {L"2.5", true, 2.5, false, 0},
      {L"-3", true, -3, true, -3},
      {L" +42 ", true, 42, true, 42},
      {L"1e2", true, 100, false, 0},
      {L"1,5", false, 0, false, 0},
      {L"2147483647", true, 2147483647.0, true, 2147483647},
      {L"2147483648", true, 2147483648.0, false, 0},
      {L"0x10", false, 0, false, 0},
      {L"12abc", false, 0, false, 0},
      {L"nan", false, 0, false, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    // The queue is reset before each call. After a valid answer, "7" would still be queued, and
    // after an invalid one the queue is empty.
    zcedInputReset();
    zcedInputPushLines({c.text, L"7"});
    double d = 0;
    ASSERT_EQ(zcedGetReal(L"?", &d), RTNORM);
    // An invalid answer is refused and "7" is taken in its place.
    EXPECT_EQ(d, c.isReal ? c.real : 7.0);
    zcedInputReset();
    zcedInputPushLines({c.text, L"7"});
    int i = 0;
    ASSERT_EQ(zcedGetInt(L"?", &i), RTNORM);
    EXPECT_EQ(i, c.isInt ? c.integer : 7);
  }
}

TEST_F(InputTest, NumberPromptsTakeEmptyAnswersAndKeywords) {
  zcedInputPushLines({L"", L"Def"});
  double d = 1;
  // With no RSG_NONULL, an empty answer returns RTNONE and leaves the caller's value at 1.
  EXPECT_EQ(zcedGetReal(L"?", &d), RTNONE);
  EXPECT_EQ(d, 1);
  int i = 0;
  zcedInitGet(0, L"Default");
  // "Def" begins "Default", so the number prompt returns RTKWORD. The null result pointer is
  // refused before anything is read.
  EXPECT_EQ(zcedGetInt(L"?", &i), RTKWORD);
  EXPECT_EQ(zcedGetReal(L"?", nullptr), RTERROR);
}

TEST_F(InputTest, StringInput) {
  zcedInputPushLines({L"  two words ", L"  two words ", L"", L"an answer much too long", L"short"});
  wchar_t s[20];
  // A nonzero first argument keeps the whole line, blanks included. Zero skips leading blanks and
  // stops at the first blank after the text.
  ASSERT_EQ(zcedGetString(1, L"?", s, 20), RTNORM);
  EXPECT_EQ(std::wstring(s), L"  two words ");
  ASSERT_EQ(zcedGetString(0, L"?", s, 20), RTNORM);  // a blank ends the answer
  EXPECT_EQ(std::wstring(s), L"two");
  ASSERT_EQ(zcedGetString(1, L"?", s, 20), RTNORM);
  EXPECT_EQ(std::wstring(s), L"");
  // 23 characters cannot fit 20 slots with the terminator, so the answer is refused and "short" is
  // read next.
  ASSERT_EQ(zcedGetString(1, L"?", s, 20), RTNORM);  // too long: asked again
  EXPECT_EQ(std::wstring(s), L"short");
}

}  // namespace
