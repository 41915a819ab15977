/*
 * Tests the text reader and the file search wrappers against real files, each test in a fresh
 * temporary folder. The TextFiles fixture writes raw bytes with write. Its readAll opens them
 * through CStdioFile and collects ReadString lines until the reader reports the end, then checks
 * that the end stays reached. The encoding is chosen by a byte-order mark, by whether any NUL byte
 * appears and by the Unicode flag, as the case table shows. FileSearch adds a few fixed names and
 * a subfolder, and drives CFileFind through the FindFile then FindNextFile loop, reading the path
 * after each step.
 */
#include "zc/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes each UTF-16 code unit low byte first, so 0x0041 gives the bytes 0x41 then 0x00. Surrogate
// halves pass through as separate units, which lets cases build broken pairs.
std::string utf16le(std::u16string_view text) {
  std::string bytes;
  for (char16_t u : text) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// Byte-order marks as raw bytes, put in front of the content to choose the encoding the reader
// must detect.
const std::string kUtf16Bom = "\xFF\xFE";
const std::string kUtf8Bom = "\xEF\xBB\xBF";
constexpr unsigned kUnicodeText = CFile::modeRead | CFile::typeText | CFile::typeUnicode;

class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern ends up holding the new folder's
    // name. canonical resolves links in the temp path, so the absolute paths the search returns
    // can equal the paths built from dir_.
    std::string pattern = (fs::temp_directory_path() / "zc_text_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = fs::canonical(pattern);
  }
  void TearDown() override {
    // The error_code overload does not throw, so a leftover folder cannot fail a test that passed.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::wstring write(const std::string& name, const std::string& bytes) {
    // Binary mode writes CR LF pairs and NUL bytes exactly as given. The temporary stream closes
    // at the end of the statement, so the file is complete before anyone opens it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return path(name);
  }
  std::wstring path(const std::string& name) const { return zcUtf8ToWide((dir_ / name).string()); }

  static std::vector<std::wstring> readAll(const std::wstring& path, unsigned flags = kUnicodeText) {
    CStdioFile file;
    EXPECT_TRUE(file.Open(path.c_str(), flags)) << zcWideToUtf8(path);
    std::vector<std::wstring> lines;
    CString line;
    // The guard caps a run at 100 lines, so a reader that never reports the end fails the
    // comparison instead of hanging.
    for (int guard = 0; guard < 100 && file.ReadString(line); ++guard) lines.push_back(line.str());
    EXPECT_FALSE(file.ReadString(line));  // the end stays the end
    // A failed read must leave the output empty, not holding the last line read.
    EXPECT_TRUE(line.IsEmpty());
    file.Close();
    return lines;
  }

  fs::path dir_;
};

using Lines = std::vector<std::wstring>;

TEST_F(TextFiles, ReadsEachEncodingLineByLine) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
    // Cases without flags open with kUnicodeText. The two that pass modeRead | typeText show that
    // UTF-8 is still read without the flag and that a UTF-16 BOM overrides it.
    unsigned flags = kUnicodeText;
  };
  // Only LF ends a line, and a CR right before it goes with it. Trace of "odd last byte": after
  // the BOM, "ab" takes four bytes and the lone 'c' byte cannot form a unit, so it reads as U+FFFD
  // after ab.
  const Case cases[] = {
      {"UTF-16LE with BOM, CR LF", kUtf16Bom + utf16le(u"[BaseSkirt-Virura]\r\not = 70,5\r\n"),
       {L"[BaseSkirt-Virura]", L"ot = 70,5"}},
      {"UTF-16LE without BOM, LF, last line unterminated", utf16le(u"żółw\nŁ"), {L"żółw", L"Ł"}},
      {"UTF-8 with BOM", kUtf8Bom + "ą=1\r\n\xC5\x81\n", {L"ą=1", L"Ł"}},
      {"empty lines are lines", kUtf16Bom + utf16le(u"a\n\n\r\nb\n"), {L"a", L"", L"", L"b"}},
      {"a CR without LF stays in the line", kUtf16Bom + utf16le(u"a\rb\r\nc\r"), {L"a\rb", L"c\r"}},
      {"empty file", "", {}},
      {"BOM only", kUtf16Bom, {}},
      {"odd last byte", kUtf16Bom + utf16le(u"ab") + "c", {L"ab\uFFFD"}},
      {"a single byte holds no NUL: UTF-8", "x", {L"x"}},
      {"surrogate pair and broken halves", kUtf16Bom + utf16le(u"\U0001F600|\xDC00|\xD800x|\xD800"),
       {L"\U0001F600|\uFFFD|\uFFFDx|\uFFFD"}},
      {"broken UTF-8", kUtf8Bom + "a\xC3" "b\xFF\nc\xE2\x82", {L"a\uFFFDb\uFFFD", L"c\uFFFD"}},
      {"no BOM and no Unicode flag: UTF-8", "gęś\n", {L"gęś"}, CFile::modeRead | CFile::typeText},
      // Without a BOM, bytes free of NUL are UTF-8: what most editors write.
      {"UTF-8 without BOM", "[Leggins]\r\nShrink = 0,2 ; gęś\n\xC5\x81", {L"[Leggins]", L"Shrink = 0,2 ; gęś", L"Ł"}},
      {"broken UTF-8 without BOM", "a\xC3" "b\n", {L"a\uFFFDb"}},
      // Any NUL, even the last byte's, keeps UTF-16LE.
      {"UTF-16LE without BOM whose only NUL ends it", utf16le(u"\u4E50\u0141\n"), {L"\u4E50\u0141"}},
      {"a BOM wins over the flags", kUtf16Bom + utf16le(u"x"), {L"x"}, CFile::modeRead | CFile::typeText},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The counter gives every case its own file, case0.txt, case1.txt and so on.
    const std::wstring file = write("case" + std::to_string(n++) + ".txt", c.bytes);
    EXPECT_EQ(readAll(file, c.flags), c.lines) << c.what;
  }
}

// Lines of every length, with characters that need decoding and line ends
// that fall across the reader's buffer, in both encodings.
TEST_F(TextFiles, LinesLongerThanTheBufferReadWhole) {
  Lines lines;
  std::u16string utf16 = u"\xFEFF";
  std::string utf8 = kUtf8Bom;
  for (int n = 0; n < 90; ++n) {
    std::u16string line;
    // Line n holds n * 7 characters, from 0 up to 623. Position 5 of every 13 is ł, and position 3
    // of every 29 is an emoji stored as a surrogate pair. So decoding and line ends land at many
    // offsets inside and across the reader's buffer.
    for (int i = 0; i < n * 7; ++i) line += (i % 13 == 5) ? u"\u0142" : (i % 29 == 3 ? u"\U0001F600" : u"a");
    lines.push_back(std::wstring(line.begin(), line.end()));
    // Odd lines end in CR LF and even ones in LF, so both endings are read from the same file.
    utf16 += line + (n % 2 ? u"\r\n" : u"\n");
  }
  for (std::wstring& line : lines) {  // the pair is one character
    // Replaces the two halves that start at each high surrogate with the single code point the
    // reader is expected to return.
    for (std::size_t at; (at = line.find(L'\xD83D')) != std::wstring::npos;) line.replace(at, 2, L"\U0001F600");
  }
  // The UTF-8 copy is built from the expected lines with CR LF everywhere, so both files must read
  // back to the same list.
  for (const std::wstring& line : lines) utf8 += zcWideToUtf8(line) + "\r\n";
  EXPECT_EQ(readAll(write("long16.txt", utf16le(utf16))), lines);
  EXPECT_EQ(readAll(write("long8.txt", utf8)), lines);
}

TEST_F(TextFiles, OpenFailsQuietlyOnWhatIsNotARegularFile) {
  CStdioFile file;
  EXPECT_FALSE(file.Open(path("missing.ini").c_str(), kUnicodeText));
  EXPECT_FALSE(file.Open(zcUtf8ToWide(dir_.string()).c_str(), kUnicodeText));  // a folder
  // A null path must also just return false.
  EXPECT_FALSE(file.Open(nullptr, kUnicodeText));
  // A FIFO has a name, but reading it would wait for a writer, so Open is expected to refuse it
  // instead of blocking.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(file.Open(path("pipe").c_str(), kUnicodeText));  // would block a reader
  // After the failed Opens, ReadString must report no line and clear a non-empty output.
  CString line(L"stale");
  EXPECT_FALSE(file.ReadString(line));
  EXPECT_TRUE(line.IsEmpty());
}

TEST_F(TextFiles, ReopeningStartsAfresh) {
  const std::wstring a = write("a.txt", kUtf16Bom + utf16le(u"1\n2\n"));
  const std::wstring b = write("b.txt", kUtf8Bom + "x\n");
  CStdioFile file;
  CString line;
  ASSERT_TRUE(file.Open(a.c_str(), kUnicodeText));
  EXPECT_EQ(file.GetFilePath(), a.c_str());
  ASSERT_TRUE(file.ReadString(line));
  // Opening a second file on the same object without Close must drop the first file's state. The
  // first was UTF-16 and this one is UTF-8, so a kept encoding would misread x.
  ASSERT_TRUE(file.Open(b.c_str(), kUnicodeText));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, L"x");
  file.Close();
  // Once closed, the object reads as at its end.
  EXPECT_FALSE(file.ReadString(line));
}

TEST_F(TextFiles, BackslashesSeparateFolders) {
  write("w.txt", kUtf16Bom + utf16le(u"ok"));
  std::wstring windowsStyle = path("w.txt");
  // Turns every separator of the absolute path into a backslash, and the reader must still find
  // the file.
  for (auto& c : windowsStyle)
    if (c == L'/') c = L'\\';
  EXPECT_EQ(readAll(windowsStyle), Lines{L"ok"});
}

TEST(CFile, NameAndTitle) {
  struct Case {
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* title;
  };
  // The title drops only the last dot and what follows it, so a.b.txt gives a.b and plain. gives
  // plain. A path ending in a separator has an empty name and title.
  const Case cases[] = {
      {L"C:\\dir\\a.b.txt", L"a.b.txt", L"a.b"},
      {L"/x/y/SelvarDB.zrx", L"SelvarDB.zrx", L"SelvarDB"},
      {L"/x/y/name", L"name", L"name"},
      {L"plain.", L"plain.", L"plain"},
      {L"/x/y/", L"", L""},
  };
  for (const auto& c : cases) {
    CFile file;
    file.SetFilePath(c.path);
    EXPECT_EQ(file.GetFilePath(), c.path);
    EXPECT_EQ(file.GetFileName(), c.name) << CString(c.path).toUtf8();
    EXPECT_EQ(file.GetFileTitle(), c.title) << CString(c.path).toUtf8();
  }
}

class FileSearch : public TextFiles {
 protected:
  void SetUp() override {
    TextFiles::SetUp();
    // Names mix letter case, extensions and non-ASCII letters. Empty files are enough, since only
    // names are searched.
    for (const char* name : {"Alpha.txt", "beta.TXT", "gamma.ini", "zażółć.txt"}) write(name, "");
    fs::create_directory(dir_ / "sub");
  }

  // The framework's loop.
  static std::vector<std::wstring> find(const std::wstring& path) {
    std::vector<std::wstring> found;
    CFileFind finder;
    // FindNextFile makes the next match current and returns whether another follows it. So the
    // path is read after every call, including the last one that returned false.
    bool more = finder.FindFile(path.c_str());
    for (int guard = 0; more && guard < 100; ++guard) {
      more = finder.FindNextFile();
      found.push_back(finder.GetFilePath().str());
    }
    return found;
  }
};

TEST_F(FileSearch, PatternsAndNames) {
  // Appending an empty name gives the folder with a trailing separator, so d plus a name is a full
  // path.
  const std::wstring d = path("");
  struct Case {
    std::wstring path;
    std::vector<std::wstring> found;
  };
  // The vectors are compared in order, so matches must come back in the listed order. A found name
  // keeps its case on disk, as GAMMA.INI finding gamma.ini shows.
  const Case cases[] = {
      {d + L"*.txt", {d + L"Alpha.txt", d + L"beta.TXT", d + L"zażółć.txt"}},  // case ignored
      {d + L"?amma.*", {d + L"gamma.ini"}},
      {d + L"*", {d + L"Alpha.txt", d + L"beta.TXT", d + L"gamma.ini", d + L"sub", d + L"zażółć.txt"}},
      {d + L"gamma.ini", {d + L"gamma.ini"}},
      {d + L"GAMMA.INI", {d + L"gamma.ini"}},  // a name is found as on the host platform
      {d + L"sub", {d + L"sub"}},
      {d + L"sub/../gamma.ini", {d + L"gamma.ini"}},
      {d + L"*.pdf", {}},
      {d + L"missing.ini", {}},
      {d + L"nowhere/*", {}},
      {d, {}},  // a folder with a trailing separator names no file
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(find(c.path), c.found) << zcWideToUtf8(c.path);

  std::wstring windowsStyle = d + L"*.ini";
  for (auto& c : windowsStyle)
    if (c == L'/') c = L'\\';
  EXPECT_EQ(find(windowsStyle), std::vector<std::wstring>{d + L"gamma.ini"});
}

TEST_F(FileSearch, RelativePathsComeBackAbsolute) {
  const fs::path saved = fs::current_path();
  // The working folder is restored before any expectation runs, so a failure cannot leave later
  // tests inside a folder about to be deleted.
  fs::current_path(dir_ / "sub");
  const auto found = find(L"..\\gamma.ini");
  // sub is empty, so * matches nothing there. This shows the relative pattern is resolved against
  // the current folder.
  const auto all = find(L"*");
  fs::current_path(saved);
  EXPECT_EQ(found, std::vector<std::wstring>{path("gamma.ini")});
  EXPECT_TRUE(all.empty());
}

TEST_F(FileSearch, StateBeforeAndAfterTheMatches) {
  CFileFind finder;
  EXPECT_EQ(finder.GetFilePath(), L"");
  ASSERT_TRUE(finder.FindFile(path("gamma.ini").c_str()));
  EXPECT_EQ(finder.GetFilePath(), L"");  // nothing current before FindNextFile
  EXPECT_FALSE(finder.FindNextFile());  // the only match is the last one
  EXPECT_EQ(finder.GetFileName(), L"gamma.ini");
  // Calling past the end keeps the last match current.
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ(finder.GetFilePath(), path("gamma.ini").c_str());
  // A failed FindFile clears the previous match, so no path is current afterwards.
  EXPECT_FALSE(finder.FindFile(path("none").c_str()));
  EXPECT_EQ(finder.GetFilePath(), L"");
}

}  // namespace
