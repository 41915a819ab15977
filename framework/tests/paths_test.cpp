/*
 * Checks the path and text helpers against fixed inputs: normalizePath folding backslash
 * separators and ".." parts, UI_Path splitting a path into folder and last component, tokenize
 * splitting text into a reused array, and UI_File name parts. Only FileNames touches the disk,
 * through files written to a TempFolder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TempFolder.h"
#include "UI_Path.h"

namespace {

// Copies each CString into a std::wstring so one EXPECT_EQ can compare a whole CStringArray with a
// vector literal.
std::vector<std::wstring> items(const CStringArray& list) {
  std::vector<std::wstring> out;
  for (const CString& s : list) out.push_back(s.str());
  return out;
}

TEST(Paths, NormalizePath) {
  struct Case {
    const wchar_t* path;
    const wchar_t* normalized;
  };
  // Trailing and doubled backslashes fold away, and each ".." drops the part before it; forward
  // slashes are left as they stand.
  const std::vector<Case> cases = {
      {L"C:\\a\\b", L"C:\\a\\b"},
      {L"C:\\a\\b\\", L"C:\\a\\b"},
      {L"C:\\a\\b\\\\\\", L"C:\\a\\b"},
      {L"C:\\a\\b\\..", L"C:\\a"},
      {L"C:\\a\\\\b\\..", L"C:\\a"},
      {L"\\\\server\\share\\dir\\..", L"server\\share"},  // the leading pair is lost
      {L"a\\..", L""},
      {L"a/b/", L"a/b/"},  // only backslashes count
      {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.path).toUtf8());
    EXPECT_EQ(normalizePath(c.path), CString(c.normalized));
  }
  // A ".." with no part before it to drop throws instead of returning a path; "\\\\.." is that
  // case, since the leading pair is not kept.
  EXPECT_THROW(normalizePath(L".."), CInvalidArgException);
  EXPECT_THROW(normalizePath(L"\\\\.."), CInvalidArgException);  // one part: ".."
}

TEST(Paths, ModulePathToFolder) {
  UI_Path path(L"C:\\Program Files\\Selvar\\SelvarDB.zrx");
  path.normalizeSeparators();
  EXPECT_EQ(path.path(), CString(L"C:/Program Files/Selvar/SelvarDB.zrx"));
  EXPECT_EQ(path.lastComponent(), CString(L"SelvarDB.zrx"));
  EXPECT_EQ(path.folder(), CString(L"C:/Program Files/Selvar/"));

  // Doubled separators become one slash, so the leading pair ends as a single "/".
  UI_Path unc(L"\\\\server\\\\share\\x.zrx");
  unc.normalizeSeparators();
  EXPECT_EQ(unc.path(), CString(L"/server/share/x.zrx"));
  EXPECT_EQ(UI_Path(L"/").lastComponent(), CString());
  EXPECT_EQ(UI_Path(L"").folder(), CString());
  EXPECT_EQ(UI_Path(L"/opt/selvar/").lastComponent(), CString(L"selvar"));
}

// Empty pieces between adjacent separators are dropped, but a piece of spaces is kept: as "" when
// the last argument trims, as written when it does not.
TEST(Paths, Tokenize) {
  CStringArray out;
  tokenize(L"a,,b;c", L",;", out, false);
  EXPECT_EQ(items(out), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  tokenize(L" a =\t1 \n", L"=", out, true);  // emptied first
  EXPECT_EQ(items(out), (std::vector<std::wstring>{L"a", L"1"}));
  tokenize(L"a, ,b", L",", out, true);
  EXPECT_EQ(items(out), (std::vector<std::wstring>{L"a", L"", L"b"}));
  tokenize(L"a, ,b", L",", out, false);
  EXPECT_EQ(items(out), (std::vector<std::wstring>{L"a", L" ", L"b"}));
  tokenize(L",,,", L",", out, true);
  EXPECT_TRUE(out.IsEmpty());
  out.Add(L"kept");
  // With an empty separator set, the array is not cleared and the whole text is appended without
  // trimming.
  tokenize(L" whole, text ", L"", out, true);
  EXPECT_EQ(items(out), (std::vector<std::wstring>{L"kept", L" whole, text "}));

  EXPECT_EQ(lastItem(out), CString(L" whole, text "));
  EXPECT_EQ(lastItem(CStringArray()), CString());
  EXPECT_EQ(toCString("Zaż\xc3\xb3\xc5\x82\xc4\x87"), CString(L"Zażółć"));
  EXPECT_EQ(toCString(static_cast<const char*>(nullptr)), CString());
}

TEST(Paths, FileNames) {
  TempFolder folder;
  folder.write("a.b.txt", "x");
  folder.write("noext", "x");

  const UI_File dotted(folder.text("a.b.txt"));
  EXPECT_TRUE(dotted.exists());
  EXPECT_EQ(dotted.extension(), CString(L"txt"));
  EXPECT_TRUE(dotted.hasExtension());
  EXPECT_EQ(dotted.nameWithoutExtension(), CString(L"a.b"));
  EXPECT_EQ(dotted.fullPath(), folder.text("a.b.txt"));

  // The trailing backslashes show normalizedPath and fullPath dropping them, while GetFilePath
  // keeps the text as passed.
  const UI_File bare(folder.text("noext") + L"\\\\");
  EXPECT_EQ(bare.normalizedPath(), folder.text("noext"));
  EXPECT_EQ(bare.GetFilePath(), folder.text("noext") + L"\\\\");  // as passed
  EXPECT_TRUE(bare.exists());
  EXPECT_EQ(bare.extension(), CString());
  EXPECT_FALSE(bare.hasExtension());
  EXPECT_EQ(bare.fullPath(), folder.text("noext"));

  const UI_File missing(folder.text("missing.dwg"));
  EXPECT_FALSE(missing.exists());
  EXPECT_EQ(missing.nameWithoutExtension(), CString(L"missing"));
  EXPECT_EQ(missing.fullPath(), folder.text("missing.dwg"));
}

}  // namespace
