// The interface module's parts on their own: the keyword prompt, the text
// file reader of the bibliography, and the rows of the grid dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GridDialog.h"
#include "HelpAndBibliography.h"
#include "KWordSelector.h"
#include "zc/input.h"
#include "zc/output.h"

namespace {

using namespace kword_status;

// ---------------------------------------------------------------- keyword prompt

struct HostReply {
  int status;
  const wchar_t* answer;
};

// One row of the keyword table: the keywords and default index given, what the fake host replies,
// and the status, keyword, prompt and input bits expected back.
struct KeywordCase {
  const char* name;
  std::vector<const wchar_t*> keywords;
  int defaultIndex;
  std::optional<HostReply> reply;  // none: the host must not be asked
  int expectedStatus;
  const wchar_t* expectedKeyword;
  const wchar_t* expectedPrompt;
  // RSG_NONULL whenever there is no valid default, so the host refuses an empty answer; 0 when a
  // default is in range, so an empty answer takes it.
  int expectedBits;
};

// For example, with two keywords and default 1 the prompt gets "<wgAldrich>" and an empty answer
// returns wgAldrich, while default 2 is out of range, so there is no marker and the empty answer
// comes back as kNone.
const KeywordCase kKeywordCases[] = {
    {"keyword chosen", {L"wgViruraa", L"wgAldrich"}, -1, HostReply{RTNORM, L"wgAldrich"}, kNormal, L"wgAldrich",
     L"\n[wgViruraa/wgAldrich]:", RSG_NONULL},
    {"no keywords: nothing asked", {}, -1, std::nullopt, kFailure, L"", nullptr, 0},
    {"cancel", {L"Koło", L"Półkoła"}, -1, HostReply{RTCAN, L""}, kCancel, L"", L"\n[Koło/Półkoła]:", RSG_NONULL},
    {"empty answer chooses a valid default", {L"wgViruraa", L"wgAldrich"}, 1, HostReply{RTNONE, L""}, kNormal,
     L"wgAldrich", L"\n[wgViruraa/wgAldrich]<wgAldrich>:", 0},
    {"default out of range: no marker, empty answer returned", {L"wgViruraa", L"wgAldrich"}, 2,
     HostReply{RTNONE, L""}, kNone, L"", L"\n[wgViruraa/wgAldrich]:", RSG_NONULL},
    {"negative default", {L"wgViruraa"}, -7, HostReply{RTNONE, L""}, kNone, L"", L"\n[wgViruraa]:", RSG_NONULL},
    {"a host failure goes back to the caller", {L"wgViruraa"}, -1, HostReply{RTERROR, L""}, RTERROR, L"",
     L"\n[wgViruraa]:", RSG_NONULL},
    {"any other result goes back too", {L"wgViruraa"}, 0, HostReply{RTKWORD, L"wgViruraa"}, RTKWORD, L"",
     L"\n[wgViruraa]<wgViruraa>:", 0},
};

class KeywordTable : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordTable, StatusKeywordAndPrompt) {
  const KeywordCase& c = GetParam();
  int calls = 0;
  CString prompt, keywords;
  int bits = -1;
  // The lambda stands in for the host; it records what it was passed, and for a row with no reply
  // it returns RTERROR, though such a row expects no call at all.
  KWordSelector selector(L"", [&](const CString& p, const CString& k, int b, CString& answer) {
    ++calls;
    prompt = p;
    keywords = k;
    bits = b;
    answer = c.reply ? c.reply->answer : L"";
    return c.reply ? c.reply->status : RTERROR;
  });
  for (const wchar_t* k : c.keywords) selector.addKeyword(k);
  selector.setDefaultIndex(c.defaultIndex);

  EXPECT_EQ(selector.getKeyword(), c.expectedStatus);
  EXPECT_EQ(selector.chosenKeyword(), CString(c.expectedKeyword));
  EXPECT_EQ(calls, c.reply ? 1 : 0) << "asked once at most, never again";
  // The row with no keywords has no prompt, since the host is never asked.
  if (c.expectedPrompt) {
    EXPECT_EQ(prompt, CString(c.expectedPrompt));
    EXPECT_EQ(bits, c.expectedBits);
    // The host is given the same keywords as the prompt, joined by single blanks.
    EXPECT_EQ(keywords, selector.joinKeywords(L" "));
  }
}

// Builds each case's test name from its row name, with every character that is not a letter or
// digit replaced by "_", since test names take only those.
INSTANTIATE_TEST_SUITE_P(KWordSelector, KeywordTable, ::testing::ValuesIn(kKeywordCases),
                         [](const ::testing::TestParamInfo<KeywordCase>& row) {
                           std::string n = row.param.name;
                           // The cast to unsigned char keeps isalnum defined for bytes above 127.
                           for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// indexOfKeyword takes only an exact, case-sensitive match: neither upper case nor a prefix one
// letter short is found, and an empty selector joins to the empty string.
TEST(KWordSelector, IndexIsExactAndLetterCaseCounts) {
  KWordSelector selector(L"x");
  selector.addKeyword(L"wgApuzzo");
  selector.addKeyword(L"wgViruraa");
  EXPECT_EQ(selector.indexOfKeyword(L"wgViruraa"), 1);
  EXPECT_EQ(selector.indexOfKeyword(L"WGVIRURAA"), -1);
  EXPECT_EQ(selector.indexOfKeyword(L"wgVirura"), -1);
  EXPECT_EQ(KWordSelector(L"y").joinKeywords(L"/"), CString(L""));
}

// Through the host's own keyword input: a whole word or a unique prefix in
// any case, Polish letters too; the keyword comes back as listed, however
// long.
struct TypedKeyword {
  const wchar_t* typed;
  const wchar_t* chosen;
};

TEST(KWordSelector, HostInputTakesPrefixesInAnyCase) {
  const TypedKeyword cases[] = {
      {L"półkoła", L"Półkoła"},       {L"ĆWIERĆKOŁA", L"ĆwierćKoła"}, {L"ćw", L"ĆwierćKoła"},
      {L"koło", L"Koło"},             {L"WGVEDA", L"wgVedavezudazidaiPiskorskiej"},
  };
  for (const TypedKeyword& c : cases) {
    // Each case starts from an empty input queue holding only its own typed line.
    zcedInputReset();
    zcedInputPushLine(c.typed);
    KWordSelector selector(L"Kind");
    for (const wchar_t* k : {L"Koło", L"Półkoła", L"ĆwierćKoła", L"wgVedavezudazidaiPiskorskiej"}) selector.addKeyword(k);
    EXPECT_EQ(selector.getKeyword(), kNormal) << CString(c.typed).toUtf8();
    EXPECT_EQ(selector.chosenKeyword(), CString(c.chosen)) << CString(c.typed).toUtf8();
  }
  // An empty answer is refused and asked again; the end of input cancels.
  zcedInputReset();
  // "nonsense" matches no keyword either; with the input then used up the call cancels, and the
  // chosen keyword stays empty.
  zcedInputPushLines({L"", L"nonsense"});
  KWordSelector selector(L"Kind");
  selector.addKeyword(L"Koło");
  EXPECT_EQ(selector.getKeyword(), kCancel);
  EXPECT_EQ(selector.chosenKeyword(), CString(L""));
  zcedInputReset();
  // Drains the command line so that its prompts do not reach later tests.
  zcCommandLineTake();
}

// ---------------------------------------------------------------- text files

struct TextFileCase {
  const char* name;
  std::optional<std::string> bytes;  // none: no file
  bool opens;
  std::vector<const wchar_t*> lines;
};

// UTF-16LE bytes, low byte first, with an optional FF FE mark; only the low 16 bits of each
// wchar_t are written, which is enough for the letters used here.
std::string utf16le(const std::wstring& text, bool bom) {
  std::string out = bom ? "\xFF\xFE" : "";
  for (wchar_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
  }
  return out;
}

// An absent file fails; an empty file opens with no lines; CR LF and LF both end a line, and a
// final line break adds no empty last line.
TEST(Bibliography, ReadsEveryUnicodeFormAndJoinsTheLines) {
  const std::wstring three = L"Spódnica, Virura\r\nSpodnie, Aldrich\r\nĆwierć koła\r\n";
  const TextFileCase cases[] = {
      {"absent", std::nullopt, false, {}},
      {"empty", std::string(), true, {}},
      {"UTF-16LE with BOM", utf16le(three, true), true, {L"Spódnica, Virura", L"Spodnie, Aldrich", L"Ćwierć koła"}},
      {"UTF-16LE without BOM", utf16le(three, false), true,
       {L"Spódnica, Virura", L"Spodnie, Aldrich", L"Ćwierć koła"}},
      {"UTF-8 with BOM", "\xEF\xBB\xBFSp\xC3\xB3" "dnica\nDwa\n", true, {L"Spódnica", L"Dwa"}},
      {"UTF-8 without BOM", "Sp\xC3\xB3" "dnica\r\nDwa\n", true, {L"Spódnica", L"Dwa"}},
  };
  // One temporary file serves every case; it is removed first, so the absent case finds none.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "selvar_ui_bibliography.txt";
  for (const TextFileCase& c : cases) {
    std::filesystem::remove(file);
    // Written in binary, so the bytes reach the file without newline translation.
    if (c.bytes) std::ofstream(file, std::ios::binary) << *c.bytes;
    CStringArray lines;
    EXPECT_EQ(readTextLines(CString(file.wstring()), lines), c.opens) << c.name;
    ASSERT_EQ(lines.GetSize(), static_cast<int>(c.lines.size())) << c.name;
    CString joined;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(lines[static_cast<int>(i)], CString(c.lines[i])) << c.name;
      // The expected join puts "\n" between the lines only, with none after the last.
      joined += (i ? L"\n" : L"") + CString(c.lines[i]);
    }
    EXPECT_EQ(joinLines(lines, L"\n"), joined) << c.name;
  }
  std::filesystem::remove(file);
}

// ---------------------------------------------------------------- rows of the grid dialog

class CountingGrid : public CMFCPropertyGridCtrl {
 public:
  // Counts the calls to OnPropertyChanged, that is, the changes the grid announces.
  int changes = 0;

 protected:
  void OnPropertyChanged(CMFCPropertyGridProperty*) override { ++changes; }
};

struct RowEdit {
  double value;
  const wchar_t* shown;
  const wchar_t* typed;  // null: no edit
  bool taken;
  double after;
  bool announced;
};

// Both "." and "," are read as the decimal point; text equal in value, such as "70.0" for 70,
// changes nothing and is not announced; "7O", "70mm" and empty text are refused; 1e-7 is shown as
// "0.0000001" without an exponent.
TEST(MeasurementRow, ShowsTheShortestExactTextAndReadsBothDecimalPoints) {
  const RowEdit cases[] = {
      {62.5, L"62.5", L"62.5", true, 62.5, false},      // the shown text given back
      {62.5, L"62.5", L"62,75", true, 62.75, true},     // "," as the decimal point
      {62.5, L"62.5", L" 63.25 ", true, 63.25, true},
      {70.0, L"70", L"70.0", true, 70.0, false},        // same value, nothing to announce
      {70.0, L"70", L"7O", false, 70.0, false},         // not a number
      {70.0, L"70", L"70mm", false, 70.0, false},
      {70.0, L"70", L"", false, 70.0, false},
      {0.1, L"0.1", nullptr, true, 0.1, false},
      {-12.125, L"-12.125", nullptr, true, -12.125, false},
      {1e-7, L"0.0000001", nullptr, true, 1e-7, false},
  };
  for (const RowEdit& c : cases) {
    CountingGrid grid;
    auto* group = new CMFCPropertyGridProperty(CString(L"Measurements"));
    grid.AddProperty(group);
    auto* row = new UI_PropertiesProperty(L"ot", c.value);
    // Precision 0, yet 62.5 shows as "62.5", so the shown text is not rounded to the precision.
    row->setPrecision(0);
    group->AddSubItem(row);
    EXPECT_EQ(row->FormatProperty(), CString(c.shown));
    if (c.typed) {
      EXPECT_EQ(grid.userEdit(row, c.typed), c.taken) << CString(c.typed).toUtf8();
    }
    // A refused edit leaves the value as it was.
    EXPECT_EQ(row->GetValue().dblVal(), c.after) << c.shown;
    // There is exactly one announcement, and only when an edit changed the value.
    EXPECT_EQ(grid.changes, c.announced ? 1 : 0) << c.shown;
  }
}

// Setting a value from code is silent, while a choice by the user is announced once; free text is
// refused by a drop-down.
TEST(MeasurementRow, CodeSideSetsAreNotAnnounced) {
  CountingGrid grid;
  auto* combo = new Combo_Property(L"Group", 1);
  CStringArray texts;
  texts.Add(L"A");
  texts.Add(L"A");  // equal texts: once, with the first one's id
  texts.Add(L"B");
  // Ids run parallel to the texts: the second "A" and its id 11 are dropped, which leaves two
  // options with ids 10 and 12.
  combo->setOptions(texts, {10, 11, 12});
  grid.AddProperty(combo);
  EXPECT_EQ(combo->GetOptionCount(), 2);
  combo->SetValue(COleVariant(L"B"));
  EXPECT_EQ(combo->selectedId(), 12);
  EXPECT_EQ(grid.changes, 0);
  EXPECT_FALSE(grid.userEdit(combo, L"free text")) << "a drop-down takes only its options";
  EXPECT_TRUE(grid.userChoose(combo, 0));
  EXPECT_EQ(combo->selectedId(), 10);
  EXPECT_EQ(grid.changes, 1);
}

TEST(GridDialogRows, LeftColumnIsThreeTenthsAndRowsStartEmpty) {
  Grid_grid grid;
  grid.buildRows(640);
  // The left column is three tenths of the width: 640 × 0.3 = 192.
  EXPECT_EQ(grid.GetLeftColumnWidth(), 192);
  // Three top rows: the first with three options, the second with none, and the third with no
  // sub-items.
  ASSERT_EQ(grid.GetPropertyCount(), 3);
  EXPECT_EQ(grid.GetProperty(0)->GetOptionCount(), 3);
  EXPECT_EQ(grid.GetProperty(1)->GetOptionCount(), 0);
  EXPECT_EQ(grid.GetProperty(2)->GetSubItemsCount(), 0);
  // -1 while no group is chosen.
  EXPECT_EQ(grid.selectedGroupId(), -1);
  EXPECT_EQ(grid.makeEntityFromGrid(), nullptr) << "no garment chosen: nothing to place";
}

}  // namespace
