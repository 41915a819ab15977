#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "INI.h"
#include "MeasurementRules.h"
#include "TempFolder.h"
#include "zc/errors.h"
#include "zc/output.h"

namespace {

// A defaults file exercising every loading rule.
const wchar_t* const kDefaults =
    L"ot = 1\n"  // before any header: dropped
    L"; a comment line\n"
    L"[BaseSkirt-Virura] ; the section\n"
    L"ot = 70,5\n"
    L"ob. = 94.25 ; trailing comment\n"
    L"DS.=\t12\n"
    L"D'D1' = 3\n"
    L"= 9\n"
    L"a = 1 = 2\n"
    L"b === 3\n"
    L"no equals sign\n"
    L"c =\n"
    L"text [x] = 5\n"  // a header, not a key line
    L"[ Spaced ]\n"
    L"x = 1\n"
    L"[dup]\n"
    L"k = 1\n"
    L"k = 2\n"
    L"[DUP]\n"
    L"k = 3\n"
    L"[lower]\n"
    L"neg = -,5\n"
    L"plus = +3\n"
    L"word = abc\n"
    L"huge = 1e999\n"
    L"exp = 2.5e2x\n"
    L"Z\u0105 = \u017C\n";

std::string utf16(const std::wstring& text, bool bom) {
  std::string bytes = bom ? std::string("\xFF\xFE") : std::string();
  for (wchar_t ch : text) {
    bytes += static_cast<char>(ch & 0xFF);
    bytes += static_cast<char>((ch >> 8) & 0xFF);
  }
  return bytes;
}

std::string utf8(const std::wstring& text) { return "\xEF\xBB\xBF" + CString(text).toUtf8(); }

std::wstring withCrLf(const std::wstring& text) {
  std::wstring out;
  for (wchar_t ch : text) {
    if (ch == L'\n') out += L'\r';
    out += ch;
  }
  return out;
}

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override { zcCommandLineTake(); }
  TempFolder folder;
};

TEST_F(IniTest, LoadsEveryEncoding) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"UTF-16LE with BOM, CR LF", utf16(withCrLf(kDefaults), true)},
      {"UTF-16LE without BOM, LF", utf16(kDefaults, false)},
      {"UTF-8 with BOM, CR LF", utf8(withCrLf(kDefaults))},
      // What most editors here write.
      {"UTF-8 without BOM, CR LF", CString(withCrLf(kDefaults)).toUtf8()},
      {"UTF-8 without BOM, LF", CString(kDefaults).toUtf8()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write("SelvarDefaults.ini", c.bytes);
    const INI ini(folder.text("SelvarDefaults.ini"));
    EXPECT_EQ(zcCommandLineTake(), L"");
    ASSERT_EQ(ini.sectionCount(), 6);

    const Measurements skirt = ini.readSection(L"BaseSkirt-Virura");
    EXPECT_EQ(skirt.getValue(L"ot"), 70.5);
    EXPECT_EQ(skirt.getValue(L"ob."), 94.25);
    EXPECT_EQ(skirt.getValue(L"DS."), 12.0);
    EXPECT_EQ(skirt.getValue(L"D'D1'"), 3.0);
    // A value is all that follows the first "=", read here from its start.
    EXPECT_EQ(skirt.getValue(L"a"), 1.0);
    EXPECT_TRUE(skirt.hasValue(L"b"));
    EXPECT_EQ(skirt.getValue(L"b"), 0.0);
    EXPECT_TRUE(skirt.hasValue(L"__NAME"));
    EXPECT_EQ(skirt.getValue(L"__NAME"), 0.0);
    EXPECT_FALSE(skirt.hasValue(L""));
    EXPECT_TRUE(skirt.hasValue(L"c"));
    EXPECT_FALSE(skirt.hasValue(L"no equals sign"));
    EXPECT_EQ(skirt.size(), 8);

    const INISection first = ini.section(0);
    EXPECT_EQ(INI::valueOf(first, L"__NAME"), CString(L"BaseSkirt-Virura"));
    EXPECT_EQ(INI::valueOf(first, L"ot"), CString(L"70,5"));
    EXPECT_EQ(INI::valueOf(first, L"missing"), CString());
    EXPECT_EQ(INI::valueOf(ini.section(1), L"__NAME"), CString(L"x"));
    EXPECT_EQ(INI::valueOf(ini.section(2), L"__NAME"), CString(L" Spaced "));
    EXPECT_TRUE(ini.section(6).empty());
    EXPECT_TRUE(ini.section(-1).empty());

    const Measurements lower = ini.readSection(L"LoWeR");
    EXPECT_EQ(lower.getValue(L"neg"), -0.5);
    EXPECT_EQ(lower.getValue(L"plus"), 3.0);
    EXPECT_EQ(lower.getValue(L"word"), 0.0);
    EXPECT_EQ(lower.getValue(L"huge"), 0.0);
    EXPECT_EQ(lower.getValue(L"exp"), 250.0);
    EXPECT_TRUE(lower.hasValue(L"Z\u0105"));
  }
}

// A section's lines in the file's order, each key given twice or in
// another letter case on a line of its own, each line as written beside
// its key and value (the text before its first "=" and after it); white
// space around them, the carriage return a line ending "\r\r\n" leaves
// included, is no part of them. A line that is a comment alone is none.
TEST_F(IniTest, KeyLinesKeepTheFilesOrderWithoutWhiteSpaceAroundAValue) {
  folder.write("d.ini", utf16(L"[S]\r\r\nb = 2\r\r\na = 1 \t\u00A0\r\r\n; note\r\nb = 3\r\nB = 4 ; four\r\r\n"
                              L"TD: 640\r\n = 5\r\nc = = 6 = 7\r\n[T]\r\r\n \t\r\n[s]\r\nx = 1\r\n",
                              true));
  const INI ini(folder.text("d.ini"));
  const std::optional<std::vector<INIKeyLine>> lines = ini.keyLines(L"s");
  ASSERT_TRUE(lines);
  std::wstring read;
  for (const INIKeyLine& line : *lines)
    read += line.key.str() + (line.separated ? L"=" : L"") + line.value.str() + L"|" + line.written.str() + L";";
  EXPECT_EQ(read, L"b=2|b = 2;a=1|a = 1;b=3|b = 3;B=4|B = 4 ; four;|TD: 640;=5|= 5;c== 6 = 7|c = = 6 = 7;");
  EXPECT_EQ(INI::valueOf(ini.section(0), L"b"), CString(L"3"));
  EXPECT_EQ(INI::valueOf(ini.section(0), L"c"), CString(L"= 6 = 7"));
  ASSERT_TRUE(ini.keyLines(L"T"));
  EXPECT_TRUE(ini.keyLines(L"T")->empty());
  EXPECT_FALSE(ini.keyLines(L"U"));
  EXPECT_EQ(ini.sections(L"S").keyLines(L"S")->size(), 7u);
  // Each header as written, the section given twice included.
  const std::vector<CString> headers = ini.headerLines(L"S");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0], CString(L"[S]"));
  EXPECT_EQ(headers[1], CString(L"[s]"));
  EXPECT_EQ(ini.sectionNames(), (std::vector<CString>{L"S", L"T", L"s"}));
}

// A value reads as a number as the same text typed in a row does: one
// number alone, a sign, a decimal point or comma and an exponent allowed.
TEST_F(IniTest, AValueReadsAsTheSameTextTyped) {
  struct Case {
    const wchar_t* text;
    std::optional<double> number;
  };
  const Case cases[] = {
      {L"640", 640},       {L"+650", 650},        {L"-5", -5},          {L"640,5", 640.5},  {L".5", 0.5},
      {L"6.4e2", 640},     {L" 640 \t", 640},     {L"+-5", -5},         {L"64 cm", {}},     {L"7.0.0", {}},
      {L"= 640", {}},      {L"640 = 650", {}},    {L"", {}},            {L"+", {}},         {L"1e999", {}},
      {L"inf", {}},        {L"nan", {}},          {L"0x10", {}},        {L"6\u00A0", {}},   {L"1,000.5", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.text).toUtf8());
    EXPECT_EQ(typedMeasurementNumber(c.text), c.number);
  }
}

TEST_F(IniTest, SectionNames) {
  folder.write("d.ini", utf16(kDefaults, true));
  const INI ini(folder.text("d.ini"));
  // Repeated names are separate sections; readSection takes the first.
  EXPECT_EQ(ini.readSection(L"Dup").getValue(L"k"), 2.0);
  const INI dups = ini.sections(L"dUP");
  ASSERT_EQ(dups.sectionCount(), 2);
  EXPECT_EQ(INI::valueOf(dups.section(0), L"k"), CString(L"2"));
  EXPECT_EQ(INI::valueOf(dups.section(1), L"k"), CString(L"3"));
  EXPECT_EQ(INI::valueOf(dups.section(1), L"__NAME"), CString(L"DUP"));
  // Spaces inside the brackets belong to the name.
  EXPECT_TRUE(ini.readSection(L"Spaced").isEmpty());
  EXPECT_EQ(ini.readSection(L" spaced ").getValue(L"x"), 1.0);
  EXPECT_TRUE(ini.readSection(L"missing").isEmpty());
  EXPECT_EQ(ini.sections(L"missing").sectionCount(), 0);

  // A line keyed as the section's own entry gives the section that name
  // (the last such line), as any other entry is given.
  const INI renamed = INI::fromText(L"[a]\nk = 1\n__NAME = b\n__NAME = c ; note\nk = 2\n[d]\n__name = e\n");
  EXPECT_EQ(renamed.sectionNames(), (std::vector<CString>{L"c", L"d"}));
  EXPECT_FALSE(renamed.keyLines(L"a"));
  ASSERT_TRUE(renamed.keyLines(L"C"));
  EXPECT_EQ(renamed.keyLines(L"C")->size(), 4u);
  EXPECT_EQ(renamed.headerLines(L"c"), (std::vector<CString>{L"[a]"}));
  EXPECT_EQ(renamed.writtenName(L"C"), CString(L"c"));
  EXPECT_EQ(INI::valueOf(renamed.section(0), L"__NAME"), CString(L"c"));
  EXPECT_EQ(renamed.readSection(L"c").getValue(L"k"), 2.0);
}

TEST_F(IniTest, ToDouble) {
  struct Case {
    const wchar_t* text;
    double value;
  };
  const std::vector<Case> cases = {
      {L"70,5", 70.5}, {L"-12.25", -12.25}, {L".5", 0.5},   {L",25", 0.25},  {L"3 mm", 3.0},
      {L"1.2.3", 1.2}, {L"", 0.0},          {L"-", 0.0},    {L"+3", 3.0},    {L" 3", 0.0},
      {L"x1", 0.0},    {L"1e3", 1000.0},    {L"-1e999", 0.0}, {L"7\u0663", 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.text).toUtf8());
    EXPECT_EQ(INI::toDouble(c.text), c.value);
  }
}

TEST_F(IniTest, MissingFileIsReportedEveryTime) {
  const CString path = folder.text("nope.ini");
  const std::wstring message =
      path.str() + L"! " + L"\n es: " + zcadErrorStatusText(Zcad::eFileNotFound) + L"\n";
  for (int i = 0; i < 2; ++i) {
    const INI ini(path);
    EXPECT_EQ(ini.sectionCount(), 0);
    EXPECT_EQ(zcCommandLineTake(), message);
  }
  // The message shows the path as passed, before normalising.
  const INI trailing(path + L"\\");
  EXPECT_EQ(zcCommandLineTake().substr(0, path.GetLength() + 3), path.str() + L"\\! ");
}

// A folder in the file's place, or a file that does not read, is said the
// same way (not read as an empty file, every measurement 0).
TEST_F(IniTest, FileThatDoesNotReadIsReported) {
  std::filesystem::create_directory(folder.file("folder.ini"));
  folder.write("locked.ini", "[s]\nk = 1\n");
  std::filesystem::permissions(folder.file("locked.ini"), std::filesystem::perms::none);
  std::vector<std::string> names = {"folder.ini"};
  // The superuser reads any file.
  if (::geteuid() != 0) names.push_back("locked.ini");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const CString path = folder.text(name);
    const INI ini(path);
    EXPECT_EQ(ini.sectionCount(), 0);
    EXPECT_EQ(zcCommandLineTake(), path.str() + L"! " + L"\n es: " + zcadErrorStatusText(Zcad::eFileAccessError) + L"\n");
  }
}

TEST_F(IniTest, WithoutTheDatabaseModuleNothingIsRead) {
  EXPECT_EQ(INI::moduleFolder(), CString());
  const INI ini;
  EXPECT_EQ(ini.path(), CString());
  EXPECT_EQ(ini.sectionCount(), 0);
  EXPECT_EQ(zcCommandLineTake(), L"");
}

}  // namespace

namespace {

TEST_F(IniTest, EveryReaderReadsTheFileAfresh) {
  folder.write("d.ini", utf16(L"[S]\nk = 1\n", true));
  const INI first(folder.text("d.ini"));
  const INI same(folder.text("d.ini"));
  folder.write("d.ini", utf16(L"[S]\nk = 2\nn = 3\n", true));
  const INI changed(folder.text("d.ini"));
  EXPECT_EQ(first.readSection(L"S").getValue(L"k"), 1.0);
  EXPECT_EQ(same.readSection(L"S").getValue(L"k"), 1.0);
  EXPECT_EQ(changed.readSection(L"S").getValue(L"k"), 2.0);
  EXPECT_EQ(changed.readSection(L"S").getValue(L"n"), 3.0);
  // The earlier readers keep what they read.
  EXPECT_FALSE(first.readSection(L"S").hasValue(L"n"));

  // A file that ends early, grows or changes anywhere is read as it now is.
  const struct {
    const wchar_t* text;
    double k, n;
  } edits[] = {
      {L"[S]\nk = 2\n", 2, 0},           {L"[S]\nk = 2\nn = 3\nm = 4\n", 2, 3}, {L"[S]\nk = 2\nn = 5\nm = 4\n", 2, 5},
      {L"[S]\nk = 7\nn = 5\nm = 4\n", 7, 5}, {L"[S]\r\nk = 7\r\nn = 5\r\nm = 4", 7, 5}, {L"[T]\nk = 7\n", 0, 0},
  };
  for (const auto& edit : edits) {
    folder.write("d.ini", utf16(edit.text, true));
    const Measurements read = INI(folder.text("d.ini")).readSection(L"S");
    EXPECT_EQ(read.getValue(L"k"), edit.k) << CString(edit.text).toUtf8();
    EXPECT_EQ(read.getValue(L"n"), edit.n) << CString(edit.text).toUtf8();
  }
}

}  // namespace

namespace {

// A file that settled long before it is read is read once: a reader after
// it takes the sections read then for as long as the file keeps its
// identity, size and modification time, and reads it again the moment any
// of them changes.
TEST_F(IniTest, ASettledFileIsReadAgainOnlyWhenItsStatusChanges) {
  namespace fs = std::filesystem;
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const fs::path file = folder.file("d.ini");
  const auto write = [&](const wchar_t* text, fs::file_time_type when) {
    folder.write("d.ini", utf16(text, true));
    fs::last_write_time(file, when);
  };
  write(L"[S]\nk = 1\n", longAgo);
  EXPECT_EQ(INI(folder.text("d.ini")).readSection(L"S").getValue(L"k"), 1.0);

  const struct {
    const char* what;
    const wchar_t* text;
    fs::file_time_type when;
    bool replaced;  // another file renamed over the path
    double k;
  } edits[] = {
      // Nothing the status shows: the sections read before.
      {"same size and time", L"[S]\nk = 2\n", longAgo, false, 1.0},
      {"a later time", L"[S]\nk = 3\n", longAgo + std::chrono::seconds(1), false, 3.0},
      {"another size", L"[S]\nk = 44\n", longAgo + std::chrono::seconds(1), false, 44.0},
      {"another file", L"[S]\nk = 55\n", longAgo + std::chrono::seconds(1), true, 55.0},
  };
  for (const auto& edit : edits) {
    if (edit.replaced) {
      folder.write("new.ini", utf16(edit.text, true));
      fs::last_write_time(folder.file("new.ini"), edit.when);
      fs::rename(folder.file("new.ini"), file);
    } else {
      write(edit.text, edit.when);
    }
    EXPECT_EQ(INI(folder.text("d.ini")).readSection(L"S").getValue(L"k"), edit.k) << edit.what;
  }
  // A file written just now may change again within its time step: it is
  // read every time.
  write(L"[S]\nk = 6\n", fs::file_time_type::clock::now());
  EXPECT_EQ(INI(folder.text("d.ini")).readSection(L"S").getValue(L"k"), 6.0);
  folder.write("d.ini", utf16(L"[S]\nk = 7\n", true));
  EXPECT_EQ(INI(folder.text("d.ini")).readSection(L"S").getValue(L"k"), 7.0);
}

}  // namespace
