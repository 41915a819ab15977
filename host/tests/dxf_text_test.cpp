// DXF at the level of groups, and the proxy graphics encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <tuple>

#include <iconv.h>

#include "Bytes.h"
#include "DxfText.h"
#include "HostTestSupport.h"
#include "ProxyGraphics.h"
#include "Text.h"
#include "zc/shell.h"

namespace {

TEST(DxfTextTest, RealsReadBackBitForBit) {
  const double values[] = {0.0, -0.0, 0.1, 0.1 + 0.2, 1.0 / 3.0, -7.25, 2e-300, 5e-324, 9007199254740993.0,
                           1.7976931348623157e308, 100.0, -1e21};
  for (double v : values) {
    const std::string text = host::dxfRealText(v);
    EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;  // a reader sees a real
    const auto back = host::parseReal(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::signbit(*back), std::signbit(v)) << text;
    EXPECT_EQ(*back, v) << text;
  }
}

TEST(DxfTextTest, TextsKeepControlCharactersAndCaretsInCaretForm) {
  const std::pair<std::wstring, std::string> cases[] = {
      {L"plain", "plain"},
      {L"a^b", "a^ b"},
      {L"line\nnext", "line^Jnext"},
      {L"tab\tcr\r", "tab^Icr^M"},
      {L"Zażółć", "Zażółć"},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(host::encodeDxfText(text), encoded);
    EXPECT_EQ(host::decodeDxfText(encoded), text);
  }
}

// What the filer writes for an entity's data, as groups.
std::vector<host::DxfGroup> groupsOf(const std::string& text) {
  std::vector<host::DxfGroup> groups;
  std::wstring error;
  EXPECT_TRUE(host::readDxfGroups(text, groups, error)) << host::utf8(error);
  return groups;
}

TEST(DxfTextFilerTest, PlacesThePaperSpaceFlagAndTheProxyGraphicsInTheCommonData) {
  host::DxfWriter writer;
  host::DxfTextFiler filer(writer);
  const std::vector<std::uint8_t> graphics(200, 0xAB);  // two chunks
  filer.beginEntity(true, &graphics);
  filer.writeString(100, L"AcDbEntity");
  filer.writeString(8, L"0");
  filer.writeString(100, L"Own");
  filer.writePoint3d(10, ZcGePoint3d(1, 2, 3));
  filer.endEntity();
  ASSERT_EQ(filer.filerStatus(), Zcad::eOk);
  const std::vector<host::DxfGroup> g = groupsOf(writer.text());
  std::vector<int> codes;
  for (const host::DxfGroup& group : g) codes.push_back(group.code);
  EXPECT_EQ(codes, (std::vector<int>{100, 67, 8, 92, 310, 310, 100, 10, 20, 30}));
  EXPECT_EQ(g[3].value, "200");
  EXPECT_EQ(g[4].value.size(), 254u);
}

TEST(DxfTextFilerTest, GraphicsOfDataWithoutOwnSubclassGoAtTheEnd) {
  host::DxfWriter writer;
  host::DxfTextFiler filer(writer);
  const std::vector<std::uint8_t> graphics(3, 1);
  filer.beginEntity(false, &graphics);
  filer.writeString(100, L"AcDbEntity");
  filer.writeString(8, L"0");
  filer.endEntity();
  EXPECT_EQ(writer.text(), "100\nAcDbEntity\n  8\n0\n 92\n3\n310\n010101\n");
}

TEST(DxfTextFilerTest, RefusesValuesItsGroupCodeCannotCarryAndStaysRefusing) {
  struct Case {
    const char* name;
    std::function<Zcad::ErrorStatus(host::DxfTextFiler&)> write;
    Zcad::ErrorStatus expected;
  };
  const Case cases[] = {
      {"real in a text group", [](auto& f) { return f.writeDouble(8, 1.0); }, Zcad::eBadDxfSequence},
      {"text in a real group", [](auto& f) { return f.writeString(40, L"x"); }, Zcad::eBadDxfSequence},
      {"point at a y group", [](auto& f) { return f.writePoint3d(20, ZcGePoint3d()); }, Zcad::eBadDxfSequence},
      {"unknown group", [](auto& f) { return f.writeInt16(2000, 1); }, Zcad::eBadDxfSequence},
      {"infinite real", [](auto& f) { return f.writeDouble(40, std::numeric_limits<double>::infinity()); },
       Zcad::eInvalidInput},
      {"NaN point", [](auto& f) { return f.writePoint3d(10, ZcGePoint3d(std::nan(""), 0, 0)); },
       Zcad::eInvalidInput},
  };
  for (const Case& c : cases) {
    host::DxfWriter writer;
    host::DxfTextFiler filer(writer);
    EXPECT_EQ(c.write(filer), c.expected) << c.name;
    EXPECT_EQ(filer.writeDouble(40, 1.0), c.expected) << c.name;  // sticky
    EXPECT_TRUE(writer.text().empty()) << c.name;
  }
}

TEST(DxfTextTest, GroupsBecomeTheFilersTypedItems) {
  const std::vector<host::DxfItem> items = {
      {100, "AcDbEntity"}, {8, "Warstwa^Jdwa"}, {62, "41"}, {10, "1.5"}, {20, "-2"}, {40, "0.30000000000000004"},
      {11, "7"},  // a point without its y and z
  };
  ZcDbMemoryDxfFiler filer;
  std::wstring error;
  ASSERT_TRUE(host::dxfItemsToFiler(items, filer, error)) << host::utf8(error);
  ASSERT_EQ(filer.items().size(), 6u);
  EXPECT_EQ(filer.items()[1].value.resval.rstring, CString(L"Warstwa\ndwa"));
  EXPECT_EQ(filer.items()[2].value.resval.rint, 41);
  EXPECT_EQ(filer.items()[3].value.resval.rpoint[1], -2.0);
  EXPECT_EQ(filer.items()[4].value.resval.rreal, 0.1 + 0.2);
  EXPECT_EQ(filer.items()[5].value.resval.rpoint[0], 7.0);

  const std::vector<std::vector<host::DxfItem>> bad = {
      {{40, "1.5.5"}}, {{62, "70000"}}, {{20, "1.0"}}, {{2000, "x"}}, {{40, "nan"}},
  };
  for (const auto& b : bad) {
    ZcDbMemoryDxfFiler f;
    EXPECT_FALSE(host::dxfItemsToFiler(b, f, error)) << b[0].code << " " << b[0].value;
  }
}

// Reading groups tells whether any byte may need decoding (outside ASCII,
// a backslash), wherever it stands among the words read eight bytes at a
// time and the batches of 255 words.
TEST(DxfTextTest, ReadingGroupsTellsWhetherTheTextIsPlain) {
  const std::string code = "  1\n", text = code + std::string(5000, 'x') + "\n";
  std::vector<host::DxfGroup> groups;
  std::wstring error;
  bool plain = false;
  ASSERT_TRUE(host::readDxfGroups(text, groups, error, &plain));
  EXPECT_TRUE(plain);
  for (const char odd : {'\xC3', '\\'}) {
    for (std::size_t at : {0, 1, 7, 8, 9, 2035, 2036, 2043, 2044, 4092, 4999}) {
      std::string changed = text;
      changed[code.size() + at] = odd;
      groups.clear();
      ASSERT_TRUE(host::readDxfGroups(changed, groups, error, &plain));
      EXPECT_FALSE(plain) << "at " << at;
      ASSERT_EQ(groups.size(), 1u);
    }
  }
}

// A group code's line reads as an integer however it is written; one that
// is none, or out of a code's range, is refused naming its line.
TEST(DxfTextTest, GroupCodesReadInEveryForm) {
  for (const auto& [line, code] : std::initializer_list<std::pair<const char*, int>>{
           {"  0", 0}, {"1001", 1001}, {"\t 10 \r", 10}, {"+5", 5}, {" -1", -1}, {"12345", 12345}, {"00008", 8}}) {
    SCOPED_TRACE(line);
    std::vector<host::DxfGroup> groups;
    std::wstring error;
    ASSERT_TRUE(host::readDxfGroups(std::string(line) + "\nvalue\n", groups, error)) << host::utf8(error);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].code, code);
  }
  for (const char* line : {"", "  ", "1 0", "0x10", "32768", "  9a"}) {
    SCOPED_TRACE(line);
    std::vector<host::DxfGroup> groups;
    std::wstring error;
    EXPECT_FALSE(host::readDxfGroups(std::string("  0\nSECTION\n") + line + "\nvalue\n", groups, error));
    EXPECT_EQ(error, L"line 3 is not a group code");
  }
}

// A file's text reads as UTF-8: in the code page a file before AC1021
// names, escapes decoded in any file; a value that is no UTF-8 in the code
// page the file names in any version, or in the default one before AC1021;
// what does not read is said once, and so is the code page that read it.
// A file's text decoded, where nothing refuses it: the decoding's note, the
// values of the groups `keep` takes, in order, and the file's last value.
struct Decoded {
  std::wstring note;
  std::vector<std::string> values;
  std::string last;
};
template <class Keep>
Decoded readDecoded(const std::string& text, Keep keep) {
  Decoded decoded;
  std::vector<host::DxfGroup> groups;
  std::deque<std::string> store;
  std::wstring error;
  if (!host::readDxfGroups(text, groups, error)) {
    ADD_FAILURE() << "the groups do not read: " << host::utf8(error);
    return decoded;
  }
  decoded.note = host::decodeDxfFileText(groups, store, &error);
  EXPECT_EQ(error, L"");
  for (const host::DxfGroup& group : groups)
    if (keep(group)) decoded.values.emplace_back(group.value);
  if (!groups.empty()) decoded.last = groups.back().value;
  return decoded;
}

TEST(DxfTextTest, AFilesTextBecomesUtf8) {
  const auto file = [](const std::string& version, const std::string& codePage, const std::string& values) {
    std::string text = "  0\nSECTION\n  2\nHEADER\n";
    if (!version.empty()) text += "  9\n$ACADVER\n  1\n" + version + "\n";
    if (!codePage.empty()) text += "  9\n$DWGCODEPAGE\n  3\n" + codePage + "\n";
    return text + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + values + "  0\nENDSEC\n  0\nEOF\n";
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> values;  // of the groups of code 1, in order
    std::string note;                 // a part of what is said, empty for nothing
  };
  const Case cases[] = {
      {"ANSI_1250", file("AC1015", "ANSI_1250", "  1\nWykr\xF3j\n  1\nSp\xF3\x64nica \xB3\xB9\x63zona\n"),
       {"Wykrój", "Spódnica łączona"}, ""},
      {"named in lower case, an older version", file("AC1009", "ansi_1250", "  1\nTy\xB3\n"), {"Tył"}, ""},
      {"DOS850", file("AC1015", "DOS850", "  1\nK\x94ln\n"), {"Köln"}, ""},
      {"no version: a file too old to state one", file("", "ANSI_1251", "  1\n\xCF\xF0\xE8\n"), {"При"}, ""},
      // A double-byte page whose second byte may be a backslash: the escape
      // is read after the code page.
      {"ANSI_932", file("AC1015", "ANSI_932", "  1\n\x95\x5CU+0142\n"), {"表U+0142"}, ""},
      {"an escape in a code page", file("AC1015", "ANSI_1252", "  1\nTy\\U+0142\n  1\n\\U+00f3\xE9\n"),
       {"Tył", "óé"}, ""},
      {"from AC1021 on UTF-8 whatever the code page", file("AC1024", "ANSI_1250", "  1\nTył \\U+00F3\n"),
       {"Tył ó"}, ""},
      {"no code page: UTF-8", file("AC1015", "", "  1\nTył\n"), {"Tył"}, ""},
      // Its text is in one code page: a value that reads as UTF-8 too is
      // read in it.
      {"no code page: no UTF-8 in the default one", file("AC1015", "", "  1\nR\xFC\x63ken\n  1\nTył\n"),
       {"Rücken", "Ty\u00C5\u201A"},
       "1 value (the first on line 16) is no UTF-8: read in the code page ANSI_1252, this session's, which a file "
       "before AC1021 that names none is read in; 1 value (the first on line 18) is UTF-8 as well, and read in that "
       "code page too"},
      {"from AC1021 on, no UTF-8 in the code page named",
       file("AC1024", "ANSI_1250", "  1\nWykr\xF3j\n  1\nTył\n  1\na\x98\n"), {"Wykrój", "Tył", "a\uFFFD"},
       "2 values (the first on line 20) are no UTF-8: read in the code page ANSI_1250 that $DWGCODEPAGE names; 1 "
       "value (the first on line 24) is no text of the code page ANSI_1250: each byte"},
      // A record the header took in ends none of it: the version after it
      // (where SAVE puts the host's) is the file's.
      {"a version after a record within the header",
       "  0\nSECTION\n  2\nHEADER\n  9\n$DWGCODEPAGE\n  3\nANSI_1250\n  0\nSTRAY\n  9\n$ACADVER\n  1\nAC1024\n"
       "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  1\nTył\n  0\nENDSEC\n  0\nEOF\n",
       {"Tył"}, ""},
      {"escapes of ASCII, surrogates and short ones stay",
       file("AC1024", "", "  1\n\\U+005CU+00F3 \\U+0041 \\U+D800 \\U+00F \\u+00F3\n"),
       {"\\U+005CU+00F3 \\U+0041 \\U+D800 \\U+00F \\u+00F3"}, ""},
      {"no UTF-8", file("AC1024", "", "  1\nWykr\xF3j\n  1\nok\n  1\n\xC4\n"), {"Wykr\uFFFDj", "ok", "\uFFFD"},
       "2 values (the first on line 16) are no UTF-8: each byte that does not read is kept as the character U+FFFD"},
      {"a byte the code page lacks", file("AC1015", "ANSI_1250", "  1\na\x98\n"), {"a\uFFFD"},
       "1 value (the first on line 20) is no text of the code page ANSI_1250"},
      {"an unknown code page", file("AC1015", "ANSI_77777", "  1\nTy\xB3\n"), {"Ty\uFFFD"},
       "the code page ANSI_77777 ($DWGCODEPAGE) is not one this host reads: its text is read as UTF-8; 1 value"},
      {"a code page whose ASCII is no ASCII", file("AC1015", "ANSI_1026", "  1\nTył\n"), {"Tył"},
       "the code page ANSI_1026 ($DWGCODEPAGE) is not one this host reads: its text is read as UTF-8"},
      {"an unknown code page of ASCII text", file("AC1015", "ANSI_77777", "  1\nok\\P\n"), {"ok\\P"}, ""},
      {"an unknown code page from AC1021 on", file("AC1024", "ANSI_77777", "  1\nTył\n  1\nTy\xB3\n"),
       {"Tył", "Ty\uFFFD"},
       "the code page ANSI_77777 ($DWGCODEPAGE) is not one this host reads: its text is read as UTF-8; 1 value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = readDecoded(
        c.text, [](const host::DxfGroup& group) { return group.code == 1 && group.value.substr(0, 2) != "AC"; });
    EXPECT_EQ(d.values, c.values);
    if (c.note.empty()) EXPECT_EQ(d.note, L"");
    else EXPECT_NE(d.note.find(host::wide(c.note)), std::wstring::npos) << host::utf8(d.note);
    // The structure reads as it stood.
    EXPECT_EQ(d.last, "EOF");
  }
}

// A page of one byte a character reads from a table: every byte as iconv
// reads it, one the page lacks as U+FFFD.
TEST(DxfTextTest, EachByteOfACodePageReadsAsIconvReadsIt) {
  std::string bytes;
  for (int b = 0x80; b <= 0xFF; ++b) bytes += {static_cast<char>(b), 'x'};
  for (const char* page : {"ANSI_1250", "ANSI_1251", "ANSI_1252", "ANSI_1253", "ANSI_1257", "ANSI_874", "DOS850",
                           "DOS866", "ISO8859-2", "ISO8859-7"}) {
    SCOPED_TRACE(page);
    std::string name = page;
    name = name.starts_with("ANSI_") ? "CP" + name.substr(5)
           : name.starts_with("DOS") ? "CP" + name.substr(3)
                                     : "ISO-8859-" + name.substr(8);
    const iconv_t cd = ::iconv_open("UTF-8", name.c_str());
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string expected;
    for (std::size_t i = 0; i < bytes.size();) {
      std::array<char, 16> out{};
      char* in = bytes.data() + i;
      char* to = out.data();
      std::size_t inLeft = 1, room = out.size();
      if (::iconv(cd, &in, &inLeft, &to, &room) == static_cast<std::size_t>(-1)) expected += "\uFFFD";
      else expected.append(out.data(), static_cast<std::size_t>(to - out.data()));
      ++i;
    }
    ::iconv_close(cd);
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\n" +
                             std::string(page) + "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  1\n" + bytes +
                             "\n  0\nENDSEC\n  0\nEOF\n";
    std::vector<host::DxfGroup> groups;
    std::wstring error;
    ASSERT_TRUE(host::readDxfGroups(text, groups, error));
    std::deque<std::string> store;
    host::decodeDxfFileText(groups, store);
    EXPECT_EQ(groups[groups.size() - 3].value, expected);
  }
}

// A file before AC1021 that names no code page is in the session's.
TEST(DxfTextTest, AFileThatNamesNoCodePageIsInTheSessions) {
  const std::wstring language = zcHostLanguage();
  for (const auto& [session, read, page] : {std::tuple{L"pl", "Tył", L"ANSI_1250"}, {L"en", "Ty³", L"ANSI_1252"}}) {
    SCOPED_TRACE(host::utf8(session));
    zcSetHostLanguage(session);
    std::vector<host::DxfGroup> groups;
    std::wstring error;
    ASSERT_TRUE(host::readDxfGroups("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n"
                                    "  2\nENTITIES\n  1\nTy\xB3\n  0\nENDSEC\n  0\nEOF\n",
                                    groups, error));
    std::deque<std::string> store;
    const std::wstring note = host::decodeDxfFileText(groups, store);
    EXPECT_EQ(groups[groups.size() - 3].value, read);
    EXPECT_NE(note.find(L"read in the code page " + std::wstring(page) + L", this session's"), std::wstring::npos)
        << host::utf8(note);
  }
  zcSetHostLanguage(language);
}

// What an earlier release saved of a file in a code page: U+FFFD for each
// character it did not read in the names of its own records (a layer, a
// block), the bytes where it kept the file's (a reference, a text). A name
// is read back as the one text of the file it stands for, its record and
// every reference to it in any letter case, escaped or raw, alike; or none
// of them changes. A text, a tag or a dictionary entry is no name.
TEST(DxfTextTest, NamesSavedWithLostCharactersReadBackAsOne) {
  const auto file = [](const std::string& codePage, const std::string& tables, const std::string& entities,
                       const std::string& objects = "") {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n  9\n$DWGCODEPAGE\n  3\n" + codePage +
           "\n  9\n$CLAYER\n  8\nteil\uFFFD\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n" + tables +
           "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n" +
           objects + "  0\nENDSEC\n  0\nEOF\n";
  };
  const std::string layer = "  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nTeil\\U+FFFD\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> values;  // each outside ASCII, in order
    std::string note;                 // a part of what is said
  };
  const Case cases[] = {
      {"a layer, its references in another case, escaped and raw",
       file("ANSI_1252", layer + "  0\nENDTAB\n", "  0\nLINE\n  8\nTEIL\uFFFD\n  0\nTEXT\n  1\nTeil\xE9\n"),
       {"teilé", "Teilé", "TEILé", "Teilé"},
       "1 name holding U+FFFD where an earlier release did not read a character of the code page (layer "
       "\"Teil\uFFFD\") is read as the text the file holds of it elsewhere (\"Teilé\"), with every reference to it"},
      {"a block by its record, its definition and a reference, an application",
       file("ANSI_1252",
            "  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nBLOCK_RECORD\n  2\nBlok\uFFFD\n  0\nENDTAB\n"
            "  0\nTABLE\n  2\nAPPID\n  0\nAPPID\n  2\nApp\uFFFD\n  0\nENDTAB\n",
            "  0\nINSERT\n  2\nBLOK\xF6\n1001\nAPP\uFFFD\n  0\nTEXT\n  1\nApp\xE4\n"),
       {"teil\uFFFD", "Blokö", "Appä", "BLOKö", "APPä", "Appä"}, "2 names holding U+FFFD"},
      {"a layer of the text it would take",
       file("ANSI_1252", layer + "  0\nLAYER\n  2\nTEIL\xC3\xA9\n  0\nENDTAB\n",
            "  0\nLINE\n  8\nTeil\uFFFD\n  0\nTEXT\n  1\nTeil\xE9\n"),
       {"teil\uFFFD", "Teil\uFFFD", "TEILé", "Teil\uFFFD", "Teilé"},
       "1 name holding U+FFFD (\"Teil\uFFFD\") stays as written: the file has layer \"TEILé\" already"},
      {"two texts it may stand for",
       file("ANSI_1252", layer + "  0\nENDTAB\n", "  0\nTEXT\n  1\nTeil\xE9\n  0\nTEXT\n  1\nTeil\xE8\n"),
       {"teil\uFFFD", "Teil\uFFFD", "Teilé", "Teilè"},
       "stays as written: the file holds more than one text it may stand for (\"Teilé\", \"Teilè\")"},
      {"a control character",
       file("ISO8859-1", layer + "  0\nENDTAB\n", "  0\nTEXT\n  1\nTeil\x85\n"),
       {"teil\uFFFD", "Teil\uFFFD", "Teil\xC2\x85"}, "stays as written: the text it stands for holds U+0085"},
      // A group that may name a record where no rule says what it names
      // would name nothing once the record is read back.
      {"a layer extended data may name too",
       file("ANSI_1252", layer + "  0\nENDTAB\n",
            "  0\nLINE\n  8\nTeil\uFFFD\n1001\nAPP\n1003\nTEIL\uFFFD\n  0\nTEXT\n  1\nTeil\xE9\n"),
       {"teil\uFFFD", "Teil\uFFFD", "Teil\uFFFD", "TEIL\uFFFD", "Teilé"},
       "1 name holding U+FFFD (\"Teil\uFFFD\") stays as written: group 1003 on line 46 may name it too, which is "
       "not read back with it"},
      {"a layer a text holds too",
       file("ANSI_1252", layer + "  0\nENDTAB\n", "  0\nTEXT\n  1\nTeil\uFFFD\n  0\nTEXT\n  1\nTeil\xE9\n"),
       {"teilé", "Teilé", "Teil\uFFFD", "Teilé"}, "is read as the text the file holds of it elsewhere"},
      {"a text, a tag and a dictionary entry are no names",
       file("ANSI_1252", "",
            "  0\nTEXT\n  1\nPreis 5\uFFFD\n  0\nATTRIB\n  2\nPreis 5\uFFFD\n  0\nTEXT\n  1\nPreis 5\x80\n",
            "  0\nDICTIONARY\n  3\nPreis 5\uFFFD\n"),
       {"teil\uFFFD", "Preis 5\uFFFD", "Preis 5\uFFFD", "Preis 5€", "Preis 5\uFFFD"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = readDecoded(c.text, [](const host::DxfGroup& group) {
      return std::any_of(group.value.begin(), group.value.end(), [](char v) { return (v & 0x80) != 0; });
    });
    EXPECT_EQ(d.values, c.values);
    EXPECT_NE(d.note.find(host::wide(c.note)), std::wstring::npos) << host::utf8(d.note);
    if (c.note.empty()) {
      EXPECT_EQ(d.note.find(L"holding U+FFFD"), std::wstring::npos) << host::utf8(d.note);
    }
  }
}

// One record named twice, in UTF-8 and in the code page, in any table (a
// group in the group dictionary): refused, naming both lines; not where the
// two are one text in the file.
TEST(DxfTextTest, ARecordNamedTwiceInTwoEncodingsIsRefusedByItsLines) {
  const std::string header =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n  9\n$DWGCODEPAGE\n  3\nANSI_1252\n  0\nENDSEC\n";
  const auto table = [&header](const std::string& type) {
    return [&header, type](const std::string& second) {
      return header + "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\n" + type + "\n  0\n" + type +
             "\n  2\nLage\xC3\xA9\n  0\n" + type + "\n  2\n" + second + "\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
    };
  };
  const auto groups = [&header](const std::string& second) {
    return header + "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nA\n330\n0\n  3\nACAD_GROUP\n350\nB\n"
           "  0\nDICTIONARY\n  5\nB\n330\nA\n  3\nLage\xC3\xA9\n350\nC\n  3\n" + second +
           "\n350\nD\n  0\nENDSEC\n  0\nEOF\n";
  };
  const std::pair<std::function<std::string(const std::string&)>, std::wstring> files[] = {
      {table("LAYER"), L"layer \"LAGEé\" is twice: on line 26 in UTF-8, on line 30"},
      {table("BLOCK_RECORD"), L"block \"LAGEé\" is twice: on line 26 in UTF-8, on line 30"},
      {table("STYLE"), L"text style \"LAGEé\" is twice: on line 26 in UTF-8, on line 30"},
      {table("LTYPE"), L"line type \"LAGEé\" is twice: on line 26 in UTF-8, on line 30"},
      {table("APPID"), L"application \"LAGEé\" is twice: on line 26 in UTF-8, on line 30"},
      {table("DIMSTYLE"), L"dimension style \"LAGEé\" is twice: on line 26 in UTF-8, on line 30"},
      {groups, L"group \"LAGEé\" is twice: on line 36 in UTF-8, on line 40"},
  };
  for (const auto& [file, refusal] : files) {
    SCOPED_TRACE(host::utf8(refusal));
    for (const auto& [second, refused] : {std::pair{"LAGE\xE9", true}, {"LAGE\xC3\xA9", false}}) {
      const std::string text = file(second);
      std::vector<host::DxfGroup> read;
      std::wstring error;
      ASSERT_TRUE(host::readDxfGroups(text, read, error));
      std::deque<std::string> store;
      host::decodeDxfFileText(read, store, &error);
      EXPECT_EQ(error, refused ? refusal + L" in the code page ANSI_1252" : L"");
    }
  }
}

// What a binary file keeps of DXF reads as the DXF reader gives it: a file
// saved before that reader decoded a file's text may hold a code page's
// bytes or escapes as the file had them, in the code page its kept header
// names, and U+FFFD for what it did not read in the names of its own
// records. UTF-8 stays, whatever the kept header's version.
TEST(DxfTextTest, KeptTextOfABinaryFileBecomesUtf8) {
  struct Case {
    const char* name;
    ZcDbKeptRecord header;
    std::string text, read;  // a value as kept and as read
    std::string entityLayer;  // the entity's own, which that release wrote with U+FFFD
    std::wstring note;
  };
  const Case cases[] = {
      {"the code page named",
       {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1250"}},
       "Ty\xB3",
       "Tył",
       "Tył",
       L"2 values of the data it keeps for other programs are no UTF-8: read in the code page ANSI_1250 that "
       L"$DWGCODEPAGE names; 1 name holding U+FFFD where an earlier release did not read a character of the code "
       L"page (layer \"Ty\uFFFD\") is read as the text the file holds of it elsewhere (\"Tył\"), with every "
       L"reference to it"},
      {"none named: the default one",
       {{9, "$CLAYER"}, {8, "0"}},
       "\xF3",
       "ó",
       "Ty\uFFFD",
       L"2 values of the data it keeps for other programs are no UTF-8: read in the code page ANSI_1252, this "
       L"session's, which a file before AC1021 that names none is read in"},
      {"none named from AC1021 on", {{9, "$ACADVER"}, {1, "AC1024"}}, "\xF3", "\uFFFD", "Ty\uFFFD",
       L"2 values of the data it keeps for other programs are no UTF-8: each byte that does not read is kept as the "
       L"character U+FFFD"},
      {"UTF-8 of a file before AC1021", {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1250"}},
       "Tył", "Tył", "Ty\uFFFD", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::DrawingImage image;
    image.kept.header = c.header;
    image.kept.sections.push_back({"", {{2, "OTHER"}, {1, "Ty\\U+0142"}, {1, c.text}}});
    host::ObjectRecord entity;
    entity.layer = host::wide("Ty\uFFFD");
    entity.data.dxf = {{1, "ok"}, {8, c.text}};
    image.objects.push_back(std::move(entity));
    EXPECT_EQ(host::keptTextToUtf8(image), c.note);
    EXPECT_EQ(image.kept.sections[0].groups[1].value, "Tył");
    EXPECT_EQ(image.kept.sections[0].groups[2].value, c.read);
    EXPECT_EQ(image.objects[0].data.dxf[1].value, c.read);
    EXPECT_EQ(host::utf8(image.objects[0].layer), c.entityLayer);
    EXPECT_EQ(host::keptTextToUtf8(image), L"");  // UTF-8 now
  }
}

// A name of the binary file's own records is read back only where no group
// it keeps may name it without a rule saying so (extended data 1003, a
// header variable the rule does not know): else it stays, said.
TEST(DxfTextTest, AKeptNameAGroupMayNameStaysInABinaryFile) {
  struct Case {
    const char* name;
    ZcDbKeptRecord header, extendedData;
    std::string layer;
    std::wstring note;  // a part of what is said
  };
  const ZcDbKeptRecord page = {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_1250"}};
  ZcDbKeptRecord dimensionStyle = page;
  dimensionStyle.insert(dimensionStyle.end(), {{9, "$DIMTXSTY"}, {7, "TY\uFFFD"}});
  const Case cases[] = {
      {"named by no other group", page, {{1001, "APP"}, {1000, "Ty\uFFFDx"}}, "Tył", L"is read as the text"},
      {"extended data may name it", page, {{1001, "APP"}, {1003, "ty\uFFFD"}}, "Ty\uFFFD",
       L"1 name holding U+FFFD (\"Ty\uFFFD\") stays as written: group 1003 may name it too"},
      {"a header variable may name it", dimensionStyle, {}, "Ty\uFFFD", L"stays as written: group 7 may name it too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::DrawingImage image;
    image.kept.header = c.header;
    image.kept.sections.push_back({"", {{2, "OTHER"}, {1, "Ty\xB3"}}});
    if (!c.extendedData.empty()) image.kept.extendedData[0x30] = c.extendedData;
    host::ObjectRecord layer;
    layer.kind = host::ObjectRecord::Kind::kLayer;
    layer.name = host::wide("Ty\uFFFD");
    image.objects.push_back(std::move(layer));
    const std::wstring note = host::keptTextToUtf8(image);
    EXPECT_NE(note.find(c.note), std::wstring::npos) << host::utf8(note);
    EXPECT_EQ(host::utf8(image.objects[0].name), c.layer);
  }
}

// ---------------------------------------------------------------- proxy graphics

class ProxyGraphicsTest : public ::testing::Test {
 protected:
  hosttest::TestClasses classes_;
};

// Lines, texts, arcs and circles come back as drawn; elliptical arcs and
// splines as polylines through the points they were drawn with.
TEST_F(ProxyGraphicsTest, PrimitivesComeBackAsDrawnCurvesAsPolylines) {
  HostTestGrid grid;
  Measurements m;
  m.setValue(L"w", 40.0);
  m.setValue(L"h", 30.0);
  grid.setMeasurements(m);
  grid.setBasePoint(ZcGePoint3d(5, 6, 0));
  ZcGiRecordingWorldDraw drawn;
  grid.worldDraw(&drawn);  // lines, a text, an arc, a spline and an elliptical arc
  {
    ZcGiWorldGeometry& g = drawn.geometry();
    ZcGiSubEntityTraits& t = drawn.subEntityTraits();
    t.setTrueColor(ZcCmEntityColor(10, 200, 30));
    t.setFillType(kZcGiFillAlways);
    g.circle(ZcGePoint3d(1, 2, 0), 3.5, ZcGeVector3d(0, 0, 1));
    t.setFillType(kZcGiFillNever);
    t.setTrueColor(ZcCmEntityColor(ZcCm::kByBlock));
    const ZcGePoint3d marked[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    const ZcGeVector3d normal(0, 0, 1);
    g.polyline(3, marked, &normal, 42);
    t.setColor(3);
    g.text(ZcGePoint3d(7, 8, 0), normal, ZcGeVector3d(0, 1, 0), 2.5, 1.0, 0.0, L"Zażółć \U0001F9F5");
  }
  const std::vector<ZcGiPrimitive>& original = drawn.primitives();
  ASSERT_GE(original.size(), 9u);

  // Read in place or as values, the recording encodes to the same bytes;
  // appended to a writer's bytes, the same bytes after them.
  const std::vector<std::uint8_t> bytes = host::encodeProxyGraphics(drawn);
  EXPECT_EQ(bytes, host::encodeProxyGraphics(original));
  std::vector<std::uint8_t> appended = {7, 7, 7};
  host::encodeProxyGraphics(drawn, appended);
  EXPECT_EQ(std::vector<std::uint8_t>(appended.begin() + 3, appended.end()), bytes);
  const auto decoded = host::decodeProxyGraphics(bytes);
  ASSERT_TRUE(decoded);
  ZcGiRecordingWorldDraw replayed;
  host::replayProxyGraphics(*decoded, replayed);
  ASSERT_EQ(replayed.primitives().size(), original.size());
  EXPECT_EQ(replayed.rejectedCount(), 0u);
  for (std::size_t i = 0; i < original.size(); ++i) {
    const ZcGiPrimitive &a = original[i], &b = replayed.primitives()[i];
    const bool curve = a.kind == ZcGiPrimitive::kSpline || a.kind == ZcGiPrimitive::kEllipticalArc;
    EXPECT_EQ(b.kind, curve ? ZcGiPrimitive::kPolyline : a.kind) << i;
    EXPECT_EQ(a.traits.trueColor, b.traits.trueColor) << i;
    EXPECT_EQ(a.traits.fillType, b.traits.fillType) << i;
    ASSERT_EQ(a.points.length(), b.points.length()) << i;
    for (int k = 0; k < a.points.length(); ++k) EXPECT_TRUE(a.points[k] == b.points[k]) << i;
    EXPECT_EQ(a.text, b.text) << i;
    if (a.kind == ZcGiPrimitive::kPolyline) {
      EXPECT_EQ(a.marker, b.marker) << i;
    }
    if (a.kind == ZcGiPrimitive::kText) {
      EXPECT_TRUE(a.position == b.position && a.direction == b.direction) << i;
      EXPECT_EQ(a.height, b.height) << i;
    }
    if (a.kind == ZcGiPrimitive::kCircle) {
      EXPECT_TRUE(a.center == b.center && a.radius == b.radius) << i;
    }
  }
}

// A multi-line text goes as one baseline-anchored line per text line, the
// lines stacked from the attachment point down the text's up direction.
TEST_F(ProxyGraphicsTest, MultiLineTextBecomesOneTextPerLine) {
  ZcGiRecordingWorldDraw drawn;
  drawn.geometry().mtext(ZcGePoint3d(100, 50, 0), ZcGeVector3d(0, 0, 1), ZcGeVector3d(1, 0, 0), 3.0, kZcGiTopLeft,
                         L"first\\Psecond\\Pthird");
  const auto decoded = host::decodeProxyGraphics(host::encodeProxyGraphics(drawn));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 3u);
  const wchar_t* const lines[] = {L"first", L"second", L"third"};
  for (std::size_t i = 0; i < 3; ++i) {
    const ZcGiPrimitive& p = (*decoded)[i];
    EXPECT_EQ(p.text, lines[i]);
    EXPECT_EQ(p.attachment, kZcGiBottomLeft);
    EXPECT_DOUBLE_EQ(p.position.x, 100.0);
    // Below the top: each line one pitch lower than the one before.
    EXPECT_LT(p.position.y, 50.0);
    if (i > 0) {
      EXPECT_LT(p.position.y, (*decoded)[i - 1].position.y);
    }
  }
}

// The layout: a header with the total size and the record count, records
// of a size (at least their own header) that is a multiple of four.
TEST_F(ProxyGraphicsTest, RecordsFollowTheStandardLayout) {
  ZcGiRecordingWorldDraw drawn;
  const ZcGePoint3d line[] = {{0, 0, 0}, {10, 0, 0}};
  drawn.geometry().polyline(2, line);
  drawn.geometry().text(ZcGePoint3d(), ZcGeVector3d(0, 0, 1), ZcGeVector3d(1, 0, 0), 2.0, 1.0, 0.0, L"abc");
  const std::vector<std::uint8_t> bytes = host::encodeProxyGraphics(drawn);
  host::ByteReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.u32(), bytes.size());
  const std::uint32_t count = r.u32();
  std::vector<std::uint32_t> types;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t size = r.u32();
    types.push_back(r.u32());
    ASSERT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u);
    r.skip(size - 8);
  }
  EXPECT_TRUE(r.atEnd());
  // The colour in force (by index 7), the polyline, the text in UTF-16.
  EXPECT_EQ(types, (std::vector<std::uint32_t>{14, 6, 36}));
}

TEST_F(ProxyGraphicsTest, DamagedBytesDecodeToNothingUnknownRecordsAreSkipped) {
  ZcGiRecordingWorldDraw drawn;
  const ZcGePoint3d line[] = {{0, 0, 0}, {10, 0, 0}};
  drawn.geometry().polyline(2, line);
  const std::vector<std::uint8_t> bytes = host::encodeProxyGraphics(drawn);
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{8}, bytes.size() / 2, bytes.size() - 1}) {
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    EXPECT_FALSE(host::decodeProxyGraphics(truncated)) << cut;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(host::decodeProxyGraphics(longer));

  // One more record: of a type this host does not draw, of size zero, of a
  // size past the end.
  const auto withRecord = [&](std::uint32_t size, std::uint32_t type, std::vector<std::uint8_t> data) {
    host::ByteWriter w;
    w.u32(static_cast<std::uint32_t>(bytes.size() + 8 + data.size()));
    w.u32(host::ByteReader(bytes.data() + 4, 4).u32() + 1);
    w.raw(bytes.data() + 8, bytes.size() - 8);
    w.u32(size);
    w.u32(type);
    w.raw(data.data(), data.size());
    return w.bytes();
  };
  const auto skipped = host::decodeProxyGraphics(withRecord(16, 1, std::vector<std::uint8_t>(8)));
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped->size(), 1u);
  EXPECT_FALSE(host::decodeProxyGraphics(withRecord(0, 6, {})));
  EXPECT_FALSE(host::decodeProxyGraphics(withRecord(4, 6, {})));
  EXPECT_FALSE(host::decodeProxyGraphics(withRecord(64, 6, std::vector<std::uint8_t>(8))));
  // A polyline of five vertices in a record of four data bytes; a text
  // without its end.
  EXPECT_FALSE(host::decodeProxyGraphics(withRecord(12, 6, {5, 0, 0, 0})));
  std::vector<std::uint8_t> unended(84, 'a');
  std::fill(unended.begin(), unended.begin() + 72, 0);
  EXPECT_FALSE(host::decodeProxyGraphics(withRecord(8 + 84, 36, unended)));
}

}  // namespace

// Blocks taken from an image's pages stay where they are, aligned and
// intact, as the pages grow into further mappings and move to their owner.
TEST(ImagePagesTest, BlocksStayIntactAsThePagesGrowAndMove) {
  host::ImagePages pages;
  std::vector<std::span<host::DxfGroup>> blocks;
  std::vector<std::string_view> texts;
  for (int i = 0; i < 3000; ++i) {
    const std::string text(static_cast<std::size_t>(1 + i % 97), static_cast<char>('a' + i % 26));
    texts.push_back(pages.copy(text));
    blocks.push_back(pages.take<host::DxfGroup>(static_cast<std::size_t>(1 + i % 5)));
    for (host::DxfGroup& group : blocks.back()) group = {i, texts.back(), 0};
  }
  EXPECT_GT(pages.mappedSize(), std::size_t{64} << 10);  // more than the first mapping
  host::ImagePages owner = std::move(pages);
  for (int i = 0; i < 3000; ++i) {
    const auto& block = blocks[static_cast<std::size_t>(i)];
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % alignof(host::DxfGroup), 0u);
    for (const host::DxfGroup& group : block) {
      EXPECT_EQ(group.code, i);
      EXPECT_EQ(group.value, std::string(static_cast<std::size_t>(1 + i % 97), static_cast<char>('a' + i % 26)));
    }
  }
  EXPECT_EQ(pages.mappedSize(), 0u);
  EXPECT_TRUE(pages.take<char>(0).empty());
}

// A count no file could hold (a hostile one's) is refused, never wrapped
// into a small block that the reader would then write past.
TEST(ImagePagesTest, ACountPastAnyMappingIsRefusedAndThePagesStayUsable) {
  host::ImagePages pages;
  const std::size_t wraps = std::numeric_limits<std::size_t>::max() / sizeof(host::DxfGroup) + 2;
  EXPECT_THROW(pages.take<host::DxfGroup>(wraps), std::bad_alloc);
  EXPECT_THROW(pages.take<char>(std::numeric_limits<std::size_t>::max() - 8), std::bad_alloc);
  host::ImageAllocator<double> allocator(pages);
  EXPECT_THROW((void)allocator.allocate(std::numeric_limits<std::size_t>::max() / 4), std::bad_alloc);
  EXPECT_EQ(pages.copy("kept"), "kept");
}
