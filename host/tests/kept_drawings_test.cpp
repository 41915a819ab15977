// Drawings of other programs whose content the host keeps: opened, saved in
// either format, opened and saved again, they give the same file, and what
// they keep (group names, extension dictionaries, table handles) comes back.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "BinaryFormat.h"
#include "Bytes.h"
#include "DrawingFiles.h"
#include "DxfText.h"
#include "HostTestSupport.h"
#include "ProxyEntity.h"
#include "Text.h"
#include "zc/output.h"

namespace {

using host::DrawingFormat;

std::string dataFile(const char* name) {
  std::ifstream in(std::string(HOST_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

host::DatabasePtr opened(const std::string& bytes, DrawingFormat format) {
  host::OpenSummary summary;
  std::wstring error;
  host::DatabasePtr db = host::decodeDrawing(bytes, format, summary, error);
  EXPECT_TRUE(db) << host::utf8(error);
  return db;
}

// The DXF groups of `text` as "code value" lines, one record a line, for
// messages and searches.
std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const std::string trimmedCode = code.substr(code.find_first_not_of(' '));
    if (trimmedCode == "0") out.emplace_back();
    if (!out.empty()) out.back() += trimmedCode + " " + value + "|";
  }
  return out;
}

std::vector<std::string> recordsOfType(const std::string& text, const std::string& type) {
  std::vector<std::string> found;
  for (const std::string& record : records(text))
    if (record.starts_with("0 " + type + "|")) found.push_back(record);
  return found;
}

class KeptDrawingTest : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { zcCommandLineTake(); }
  hosttest::TestClasses classes_;
};

// The second save of each format equals the first.
TEST_P(KeptDrawingTest, SavesTheSameFileAgainInEachFormat) {
  const host::DatabasePtr db = opened(dataFile(GetParam()), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "DXF" : "binary");
    const std::string first = hosttest::encoded(*db, format);
    const host::DatabasePtr again = opened(first, format);
    ASSERT_TRUE(again);
    const std::string second = hosttest::encoded(*again, format);
    if (format == DrawingFormat::kDxf) {
      EXPECT_EQ(records(second), records(first));
    }
    EXPECT_TRUE(second == first);
  }
}

// A grid placed in a drawing of another program: its binary file, opened
// and saved again, or saved as DXF, opened and saved in the binary format
// again, is the same file.
TEST_F(KeptDrawingTest, AGridPlacedInItSavesTheSameBinaryFileAgain) {
  const host::DatabasePtr db =
      opened(dataFile("maker-drawing-with-a-block-reference-and-its-attribute.dxf"), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  hosttest::appendGrid(*db, hosttest::kSampleGrids[1]);
  const std::string first = hosttest::encoded(*db, DrawingFormat::kBinary);
  const host::DatabasePtr reopened = opened(first, DrawingFormat::kBinary);
  ASSERT_TRUE(reopened);
  const host::DatabasePtr throughDxf = opened(hosttest::encoded(*reopened, DrawingFormat::kDxf), DrawingFormat::kDxf);
  ASSERT_TRUE(throughDxf);
  for (const ZcDbDatabase* again : {reopened.get(), throughDxf.get()}) {
    SCOPED_TRACE(again == reopened.get() ? "opened again" : "through DXF");
    EXPECT_EQ(again->handseed().value(), db->handseed().value());
    const std::string second = hosttest::encoded(*again, DrawingFormat::kBinary);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);
  }
}

// What a drawing of another program states of itself in its binary file,
// its header and its class records, is what the DXF reader gives back of
// its DXF, a current layer's name outside ASCII among them.
TEST_F(KeptDrawingTest, BinaryFileStatesTheHeaderAndClassesItsDxfGivesBack) {
  for (const wchar_t* layer : {L"Warstwa \u015Acienna", L"Warstwa 8"}) {
    SCOPED_TRACE(host::utf8(layer));
    const host::DatabasePtr db =
        opened(dataFile("maker-drawing-with-a-block-reference-and-its-attribute.dxf"), DrawingFormat::kDxf);
    ASSERT_TRUE(db);
    hosttest::addLayer(*db, layer, 3);
    ZcDbLayerTable* table = nullptr;
    ZcDbObjectId id;
    ASSERT_EQ(db->getLayerTable(table, ZcDb::kForRead), Zcad::eOk);
    EXPECT_EQ(table->getAt(layer, id), Zcad::eOk);
    table->close();
    ASSERT_EQ(db->setClayer(id), Zcad::eOk);
    hosttest::appendGrid(*db, hosttest::kSampleGrids[1]);
    const host::DatabasePtr binary = opened(hosttest::encoded(*db, DrawingFormat::kBinary), DrawingFormat::kBinary);
    const host::DatabasePtr dxf = opened(hosttest::encoded(*db, DrawingFormat::kDxf), DrawingFormat::kDxf);
    ASSERT_TRUE(binary && dxf);
    EXPECT_TRUE(binary->keptData().header == dxf->keptData().header);
    EXPECT_TRUE(binary->keptData().classes == dxf->keptData().classes);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, KeptDrawingTest,
                         ::testing::Values("root-dictionary-without-groups.dxf", "line-with-extension-dictionary.dxf",
                                           "blocks-and-a-handle-twice.dxf", "block-table-head-without-handle.dxf",
                                           "foreign-tables-blocks-and-attributes.dxf",
                                           "group-not-selectable-with-extension-dictionary.dxf",
                                           "sections-the-reader-does-not-read.dxf",
                                           "root-dictionary-with-a-stray-group.dxf",
                                           "group-dictionary-handle-on-another-record.dxf",
                                           "root-dictionary-naming-itself-for-groups.dxf",
                                           "root-dictionary-naming-a-group-dictionary-it-lacks.dxf",
                                           "paper-space-circle-sharing-a-seqends-handle.dxf",
                                           "circle-sharing-the-handle-of-a-seqend.dxf",
                                           "layout-of-a-renumbered-block.dxf", "saved-grid-among-attributes.dxf",
                                           "saved-entities-inside-a-block-reference.dxf",
                                           "saved-block-reference-without-its-seqend.dxf",
                                           "saved-root-dictionary-naming-groups-last.dxf",
                                           "group-dictionary-with-reactors.dxf", "section-without-its-end.dxf",
                                           "class-record-with-extended-data.dxf"),
                         [](const auto& param) {
                           std::string name;
                           for (const char* c = param.param; *c && *c != '.'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// A file whose root dictionary names no group dictionary: SAVE names the
// one it writes, once, and a group keeps its name through it.
TEST_F(KeptDrawingTest, GroupsKeepTheirNamesWhereTheRootNamedNoGroupDictionary) {
  host::DatabasePtr db = opened(dataFile("root-dictionary-without-groups.dxf"), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  {
    host::Opened<ZcDbDictionary> dictionary;
    ASSERT_EQ(dictionary.open(db->groupDictionaryId(), ZcDb::kForWrite), Zcad::eOk);
    auto* group = new ZcDbGroup(L"the line");
    ZcDbObjectId id, line;
    ASSERT_EQ(dictionary->setAt(L"GRP1", group, id), Zcad::eOk);
    ASSERT_EQ(db->getZcDbObjectId(line, ZcDbHandle(0x50)), Zcad::eOk);
    EXPECT_EQ(group->append(line), Zcad::eOk);
    group->close();
  }
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    const std::string first = hosttest::encoded(*db, format);
    if (format == DrawingFormat::kDxf) {
      const std::vector<std::string> dictionaries = recordsOfType(first, "DICTIONARY");
      ASSERT_EQ(dictionaries.size(), 2u) << testing::PrintToString(dictionaries);
      EXPECT_NE(dictionaries[0].find("|3 ACAD_GROUP|350 "), std::string::npos) << dictionaries[0];
    }
    host::DatabasePtr again = opened(first, format);
    ASSERT_TRUE(again);
    const std::vector<host::GroupInfo> groups = host::groupsOf(again.get());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].key, L"GRP1");
    EXPECT_EQ(groups[0].members, std::vector<std::uint64_t>{0x50});
    EXPECT_TRUE(hosttest::encoded(*again, format) == first);
  }
}

// An entity's extension dictionary and reactors (as a standard DXF library
// writes them) go back before its owner, through either format, with the
// dictionary they name.
TEST_F(KeptDrawingTest, ExtensionDictionaryAndReactorsOfAKeptEntityAreWrittenBack) {
  host::DatabasePtr db = opened(dataFile("line-with-extension-dictionary.dxf"), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  const std::string kept =
      "0 LINE|5 2F|102 {ACAD_XDICTIONARY|360 30|102 }|102 {ACAD_REACTORS|330 31|102 }|330 ";
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "through DXF" : "through binary");
    host::DatabasePtr again = opened(hosttest::encoded(*db, format), format);
    ASSERT_TRUE(again);
    const std::string text = hosttest::encoded(*again, DrawingFormat::kDxf);
    const std::vector<std::string> lines = recordsOfType(text, "LINE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with(kept)) << lines[0];
    bool dictionary = false;
    for (const std::string& record : recordsOfType(text, "DICTIONARY"))
      dictionary = dictionary || record.starts_with("0 DICTIONARY|5 30|330 2F|");
    EXPECT_TRUE(dictionary) << text;
    EXPECT_EQ(recordsOfType(text, "XRECORD").size(), 1u);
  }
}

// A group keeps what its record holds besides its description and members
// (its flags, extension dictionary, reactors and extended data), through
// either format, in the places a DXF reader looks for them.
TEST_F(KeptDrawingTest, GroupKeepsItsFlagsExtensionDictionaryAndExtendedData) {
  host::DatabasePtr db = opened(dataFile("group-not-selectable-with-extension-dictionary.dxf"), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  const std::string group =
      "0 GROUP|5 31|102 {ACAD_XDICTIONARY|360 32|102 }|102 {ACAD_REACTORS|330 C|102 }|330 C|100 AcDbGroup|"
      "300 not selectable|70 0|71 0|340 2F|340 30|1001 GAPP|1000 group xdata|";
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "through DXF" : "through binary");
    host::DatabasePtr again = opened(hosttest::encoded(*db, format), format);
    ASSERT_TRUE(again);
    const std::vector<host::GroupInfo> groups = host::groupsOf(again.get());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].key, L"NOSEL");
    EXPECT_EQ(groups[0].description, L"not selectable");
    EXPECT_EQ(groups[0].members, (std::vector<std::uint64_t>{0x2F, 0x30}));
    const std::string text = hosttest::encoded(*again, DrawingFormat::kDxf);
    EXPECT_EQ(recordsOfType(text, "GROUP"), std::vector<std::string>{group});
    const std::vector<std::string> dictionaries = recordsOfType(text, "DICTIONARY");
    EXPECT_TRUE(std::any_of(dictionaries.begin(), dictionaries.end(),
                            [](const std::string& d) { return d.starts_with("0 DICTIONARY|5 32|330 31|"); }))
        << text;
    EXPECT_EQ(recordsOfType(text, "XRECORD").size(), 1u);
  }
}

// A binary file of the version before groups kept more opens: its group
// states the flags a new group has.
TEST_F(KeptDrawingTest, GroupOfAnOlderBinaryFileOpens) {
  host::ByteWriter w;
  w.raw(host::kBinaryMagic, sizeof host::kBinaryMagic);
  w.u16(host::kKeptDataBinaryVersion);
  w.u16(0);
  w.u64(0x40);  // handle seed
  w.text("0");  // current layer
  w.u32(ZcCmColor().color());
  w.u32(0);  // classes
  w.u32(1);  // objects: a group without members
  w.u8(static_cast<std::uint8_t>(host::ObjectRecord::Kind::kGroup));
  w.u64(0x31);
  w.text("OLD");
  w.text("from version 2");
  w.u32(0);
  w.u32(0);  // kept data: an empty header and no records of any kind
  for (int i = 0; i < 7; ++i) w.u32(0);
  std::string bytes(w.bytes().begin(), w.bytes().end());
  const std::uint32_t crc = zcCrc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(crc >> (8 * i));
  const host::DatabasePtr db = opened(bytes, DrawingFormat::kBinary);
  ASSERT_TRUE(db);
  const std::vector<host::GroupInfo> groups = host::groupsOf(db.get());
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].key, L"OLD");
  EXPECT_EQ(recordsOfType(hosttest::encoded(*db, DrawingFormat::kDxf), "GROUP"),
            std::vector<std::string>{"0 GROUP|5 31|330 3|100 AcDbGroup|300 from version 2|70 0|71 1|"});
}

// A file that defines its blocks twice (here in two BLOCKS sections) keeps
// one block a record: OPEN names each block whose second definition's
// records it lets go.
TEST_F(KeptDrawingTest, ABlockDefinedTwiceIsNamed) {
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db = host::decodeDrawing(dataFile("foreign-tables-blocks-and-attributes.dxf"),
                                                   DrawingFormat::kDxf, summary, error);
  ASSERT_TRUE(db) << host::utf8(error);
  // Its texts hold bytes of its code page in a file of UTF-8, said first
  // (one byte is none of that page), and read in that page.
  std::vector<std::wstring> expected = {
      L"4 values (the first on line 1226) are no UTF-8: read in the code page ANSI_1252 that $DWGCODEPAGE names; 1 "
      L"value (the first on line 3490) is no text of the code page ANSI_1252: each byte that does not read is kept as "
      L"the character U+FFFD"};
  for (const wchar_t* name : {L"*Model_Space", L"*Paper_Space", L"NOTCH", L"*Paper_Space0"})
    expected.push_back(L"block \"" + std::wstring(name) +
                       L"\" is defined twice: the entities of both are kept in one block, under the first's BLOCK"
                       L" and ENDBLK");
  // Its header, which has no end, took in records that its tables hold
  // too: those nothing names take new handles, the others keep theirs.
  expected.push_back(L"7 records had a handle that another record has: each has a new one, and what names the "
                     L"handle names the other (the first: record LTYPE had handle 34, which the record LTYPE before it "
                     L"has: it has a new one, 9E; what names 34 names the record LTYPE before it)");
  expected.push_back(L"9 records have a handle that another record has too: the file names each, not saying which of "
                     L"the two, and both keep it (the first: record BLOCK_RECORD has handle 17, which block record "
                     L"*Model_Space has too)");
  // A real in its header that is no number, which other readers refuse.
  expected.push_back(L"1 value of the data it keeps for other programs is not of its group code's type (group 40 "
                     L"\"cord\"): it is made 0, as other programs read no file holding it");
  EXPECT_EQ(summary.notes, expected);
  const std::string saved = hosttest::encoded(*db, DrawingFormat::kDxf);
  std::size_t texts = 0;
  for (std::size_t at = saved.find("  1\nPrzód żółć\n"); at != std::string::npos; at = saved.find("  1\nPrzód żółć\n", at + 1))
    ++texts;
  EXPECT_EQ(texts, 2u);
}

// Sections the reader does not read are kept as they are and written back
// after the section they followed (a preview picture after the objects,
// where DXF puts it), through either format; OPEN names those that may hold
// what a reader would take for the drawing's, a preview picture not.
TEST_F(KeptDrawingTest, SectionsTheReaderDoesNotReadAreKeptAndNamed) {
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db =
      host::decodeDrawing(dataFile("sections-the-reader-does-not-read.dxf"), DrawingFormat::kDxf, summary, error);
  ASSERT_TRUE(db) << host::utf8(error);
  EXPECT_EQ(summary.notes, std::vector<std::wstring>{
                               L"section ENTITIEX is not one this host reads: it is kept unread and saved back as it was"});
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "through DXF" : "through binary");
    host::DatabasePtr again = opened(hosttest::encoded(*db, format), format);
    ASSERT_TRUE(again);
    std::vector<std::string> sections;
    for (const std::string& record : recordsOfType(hosttest::encoded(*again, DrawingFormat::kDxf), "SECTION"))
      sections.push_back(record.substr(0, record.find('|', record.find('|') + 1) + 1));
    EXPECT_EQ(sections, (std::vector<std::string>{"0 SECTION|2 HEADER|", "0 SECTION|2 CLASSES|", "0 SECTION|2 TABLES|",
                                                  "0 SECTION|2 BLOCKS|", "0 SECTION|2 ENTITIES|",
                                                  "0 SECTION|2 ENTITIEX|", "0 SECTION|2 OBJECTS|",
                                                  "0 SECTION|2 THUMBNAILIMAGE|"}));
    const std::string text = hosttest::encoded(*again, DrawingFormat::kDxf);
    EXPECT_NE(text.find("  0\nSECTION\n  2\nENTITIEX\n  0\nLINE\n  5\n50\n100\nAcDbEntity\n"), std::string::npos);
    EXPECT_NE(text.find("  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n4\n310\n01020304\n  0\nENDSEC\n  0\nEOF\n"),
              std::string::npos);
  }
}

// Application groups that do not pair would take in the owner and the data
// when read again: refused, from either format.
TEST_F(KeptDrawingTest, ApplicationGroupsThatDoNotPairAreRefused) {
  const std::string head = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n2F\n";
  const std::string tail = "100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0.0\n  0\nENDSEC\n  0\nEOF\n";
  const struct {
    const char* groups;
    const char* why;
  } cases[] = {
      {"102\n{ACAD_REACTORS\n330\n31\n", "a 102 group that does not close"},
      {"102\n}\n", "a 102 group that closes none"},
      {"102\n{A\n102\n{B\n102\n}\n", "a 102 group that does not close"},
  };
  for (const auto& c : cases) {
    host::OpenSummary summary;
    std::wstring error;
    EXPECT_FALSE(host::decodeDrawing(head + c.groups + tail, DrawingFormat::kDxf, summary, error)) << c.groups;
    EXPECT_NE(error.find(host::wide(c.why)), std::wstring::npos) << host::utf8(error);
  }
  // A binary file's kept data whose 102 groups do not pair.
  ZcDbDatabase db;
  host::ClassRecord record;
  record.name = L"Kept";
  record.dxfName = L"KEPTX";
  host::Payload data;
  data.kind = host::Payload::Kind::kDxf;
  data.dxf = {{102, "{ACAD_REACTORS"}, {330, "31"}, {100, "AcDbEntity"}, {8, "0"}};
  {
    ZcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(zcdbOpenObject(model, hosttest::modelSpaceOf(db), ZcDb::kForWrite), Zcad::eOk);
    auto* proxy = new host::HostProxyEntity(record, {}, data, {});
    ASSERT_EQ(model->appendZcDbEntity(proxy), Zcad::eOk);
    proxy->close();
    model->close();
  }
  host::OpenSummary summary;
  std::wstring error;
  EXPECT_FALSE(host::decodeDrawing(hosttest::encoded(db, DrawingFormat::kBinary), DrawingFormat::kBinary, summary, error));
  EXPECT_NE(error.find(L"its 102 groups do not pair"), std::wstring::npos) << host::utf8(error);
}

// An entity that its class reads takes no application groups: it opens
// without them, and OPEN says so.
TEST_F(KeptDrawingTest, GridOpensWithoutItsApplicationGroupsAndSaysSo) {
  const std::string text =
      "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nHOSTTESTGRID\n  2\nHostTestGrid\n  3\nTest\n 90\n0\n"
      "280\n0\n281\n1\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nHOSTTESTGRID\n  5\n30\n"
      "102\n{ACAD_REACTORS\n330\n31\n102\n}\n100\nAcDbEntity\n  8\n0\n100\nHostTestGridType\n 40\n1.0\n"
      " 10\n1.5\n 20\n2.5\n 30\n0.0\n 40\n70.0\n 40\n30.0\n  0\nENDSEC\n  0\nEOF\n";
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db = host::decodeDrawing(text, DrawingFormat::kDxf, summary, error);
  ASSERT_TRUE(db) << host::utf8(error);
  EXPECT_EQ(summary.proxies, 0u);
  EXPECT_EQ(summary.notes, std::vector<std::wstring>{L"entity 30 (HostTestGrid): its application groups (102) are not kept"});
}

// A kept block table head without a handle gets the drawing's, which its
// records' owner groups name, and keeps it.
TEST_F(KeptDrawingTest, TableHeadWithoutAHandleGetsTheOneItsRecordsName) {
  host::DatabasePtr db = opened(dataFile("block-table-head-without-handle.dxf"), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  const std::string text = hosttest::encoded(*db, DrawingFormat::kDxf);
  std::string table;
  for (const std::string& record : recordsOfType(text, "TABLE"))
    if (record.starts_with("0 TABLE|2 BLOCK_RECORD|")) table = record;
  const std::size_t at = table.find("|5 ");
  ASSERT_NE(at, std::string::npos) << table;
  const std::string handle = table.substr(at + 3, table.find('|', at + 1) - at - 3);
  const std::vector<std::string> blockRecords = recordsOfType(text, "BLOCK_RECORD");
  ASSERT_EQ(blockRecords.size(), 3u);
  for (const std::string& record : blockRecords)
    EXPECT_NE(record.find("|330 " + handle + "|"), std::string::npos) << record << " / table " << handle;
}

// The file's handles below a new drawing's own are renumbered: a kept
// layout names its block record by the handle that record has now.
TEST_F(KeptDrawingTest, KeptRecordsNameRenumberedObjectsByTheirNewHandles) {
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db =
      host::decodeDrawing(dataFile("layout-of-a-renumbered-block.dxf"), DrawingFormat::kDxf, summary, error);
  ASSERT_TRUE(db) << host::utf8(error);
  EXPECT_TRUE(summary.renumbered);
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "through DXF" : "through binary");
    const host::DatabasePtr again = opened(hosttest::encoded(*db, format), format);
    ASSERT_TRUE(again);
    const std::string text = hosttest::encoded(*again, DrawingFormat::kDxf);
    std::string blockRecord;
    for (const std::string& record : recordsOfType(text, "BLOCK_RECORD"))
      if (record.find("|2 *Mhdel_Space|") != std::string::npos) blockRecord = record;
    ASSERT_TRUE(blockRecord.starts_with("0 BLOCK_RECORD|5 ")) << blockRecord;
    const std::string handle = blockRecord.substr(17, blockRecord.find('|', 17) - 17);
    EXPECT_NE(handle, "4");
    std::string model;
    for (const std::string& record : recordsOfType(text, "LAYOUT"))
      if (record.find("|1 Model|") != std::string::npos) model = record;
    EXPECT_TRUE(model.ends_with("|330 " + handle + "|")) << model << " / block record " << handle;
  }
}

// What a header took in after one of the host's variables (a record of a
// section whose start was lost) is written back; only the variable's own
// value is the host's.
TEST_F(KeptDrawingTest, RecordsAHeaderTookInAfterAHostVariableAreKept) {
  const std::string text =
      "  0\nSECTION\n  2\nHEADER\n  9\n$CLAYER\n  8\nOLD\n  0\nCLASS\n  1\nKEPTX\n  9\n$USERI1\n 70\n4\n"
      "  0\nENDSEC\n  0\nEOF\n";
  const host::DatabasePtr db = opened(text, DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  const std::string saved = hosttest::encoded(*db, DrawingFormat::kDxf);
  EXPECT_NE(saved.find("  9\n$CLAYER\n  8\n0\n  0\nCLASS\n  1\nKEPTX\n  9\n$USERI1\n"), std::string::npos) << saved;
  const host::DatabasePtr again = opened(saved, DrawingFormat::kDxf);
  ASSERT_TRUE(again);
  EXPECT_TRUE(hosttest::encoded(*again, DrawingFormat::kDxf) == saved);
}

// A section the host keeps unread names a renumbered block record by its
// new handle too.
TEST_F(KeptDrawingTest, ASectionKeptUnreadNamesRenumberedObjectsByTheirNewHandles) {
  const std::string text =
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n  0\nBLOCK_RECORD\n  5\n4\n330\n1\n"
      "  2\nNOTCH\n  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nFOREIGN\n  0\nTHING\n  5\n90\n330\n4\n"
      "  0\nENDSEC\n  0\nEOF\n";
  const host::DatabasePtr db = opened(text, DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  const std::string saved = hosttest::encoded(*db, DrawingFormat::kDxf);
  std::string blockRecord;
  for (const std::string& record : recordsOfType(saved, "BLOCK_RECORD"))
    if (record.find("|2 NOTCH|") != std::string::npos) blockRecord = record;
  ASSERT_TRUE(blockRecord.starts_with("0 BLOCK_RECORD|5 ")) << blockRecord;
  const std::string handle = blockRecord.substr(17, blockRecord.find('|', 17) - 17);
  EXPECT_NE(handle, "4");
  const std::vector<std::string> things = recordsOfType(saved, "THING");
  ASSERT_EQ(things.size(), 1u) << saved;
  EXPECT_EQ(things[0], "0 THING|5 90|330 " + handle + "|");
}

// The first entity of each record where a reader takes no entity: one
// that stands among an owner's members, or the end of a run without its
// SEQEND. Empty where the runs are whole.
std::string runFault(const std::string& text) {
  host::DxfEntityRun run;
  bool entities = false;
  for (const std::string& record : records(text)) {
    const std::string type = record.substr(2, record.find('|') - 2);
    if (type == "SECTION" || type == "BLOCK" || type == "ENDBLK" || type == "ENDSEC") {
      if (run.open()) return record;
      entities = type == "BLOCK" || record.starts_with("0 SECTION|2 ENTITIES|") || record.starts_with("0 SECTION|2 BLOCKS|");
      continue;
    }
    if (!entities) continue;
    const std::size_t at = record.find("|66 ");
    const std::string follow = at == std::string::npos ? "" : record.substr(at + 4, record.find('|', at + 1) - at - 4);
    if (!run.next(type, follow)) return record;
  }
  return {};
}

// Files an earlier release saved from other programs' drawings, which hold
// entities among a block reference's attributes or lack a SEQEND, open with
// their runs put right and say what moved or was added, from the DXF file
// and from the binary file of the same drawing; so do binary files whose
// stated order leaves records out (their own order then holds) or whose
// entity names no block (model space's). The DXF saved of them holds whole
// runs, opens without a word and saves the same again; so does the binary.
TEST_F(KeptDrawingTest, EarlierSavesOpenWithTheirRunsPutRight) {
  const struct {
    const char* file;
    DrawingFormat format;
    std::vector<std::wstring> notes;
  } cases[] = {
      {"saved-grid-among-attributes.dxf", DrawingFormat::kDxf,
       {L"entity 20A (BASESKIRTVIRURA) stood among the members of entity 207 (INSERT): moved after its SEQEND"}},
      {"saved-grid-among-attributes.v2.sdwg", DrawingFormat::kBinary,
       {L"entity 20A (BASESKIRTVIRURA) stood among the members of entity 207 (INSERT): moved after its SEQEND"}},
      {"saved-entities-inside-a-block-reference.dxf", DrawingFormat::kDxf,
       {L"entities B (CIRCLE), A (BASESKIRTVIRURA) stood among the members of entity 8 (INSERT): moved after its "
        L"SEQEND"}},
      {"saved-entities-inside-a-block-reference.v2.sdwg", DrawingFormat::kBinary,
       {L"entities B (CIRCLE), A (BASESKIRTVIRURA) stood among the members of entity 8 (INSERT): moved after its "
        L"SEQEND"}},
      {"saved-block-reference-without-its-seqend.dxf", DrawingFormat::kDxf,
       {L"entity 74 (0.0) stood among the members of entity 95 (INSERT): moved after its SEQEND",
        L"entity 8F (INSERT) had no SEQEND: one is added after its members"}},
      {"saved-root-dictionary-naming-groups-last.dxf", DrawingFormat::kDxf,
       {L"entity 4A (INSERT) had no SEQEND: one is added after its members"}},
      // Its order names a circle and a grid; the INSERT and its SEQEND
      // follow them as the records have them.
      {"insert-and-its-seqend-outside-the-stated-order.sdwg", DrawingFormat::kBinary, {}},
      {"circle-of-no-block-after-an-insert-without-its-seqend.sdwg", DrawingFormat::kBinary,
       {L"entity 8 (INSERT) had no SEQEND: one is added after its members"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    host::OpenSummary summary;
    std::wstring error;
    const host::DatabasePtr db = host::decodeDrawing(dataFile(c.file), c.format, summary, error);
    ASSERT_TRUE(db) << host::utf8(error);
    std::vector<std::wstring> notes;
    for (const std::wstring& note : summary.notes)
      if (note.find(L"SEQEND") != std::wstring::npos) notes.push_back(note);
    EXPECT_EQ(notes, c.notes);
    const std::string saved = hosttest::encoded(*db, DrawingFormat::kDxf);
    EXPECT_EQ(runFault(saved), "");
    host::OpenSummary again;
    const host::DatabasePtr reopened = host::decodeDrawing(saved, DrawingFormat::kDxf, again, error);
    ASSERT_TRUE(reopened) << host::utf8(error);
    for (const std::wstring& note : again.notes) EXPECT_EQ(note.find(L"SEQEND"), std::wstring::npos) << host::utf8(note);
    EXPECT_TRUE(hosttest::encoded(*reopened, DrawingFormat::kDxf) == saved);
    const std::string binary = hosttest::encoded(*db, DrawingFormat::kBinary);
    host::OpenSummary binaryAgain;
    const host::DatabasePtr fromBinary = host::decodeDrawing(binary, DrawingFormat::kBinary, binaryAgain, error);
    ASSERT_TRUE(fromBinary) << host::utf8(error);
    for (const std::wstring& note : binaryAgain.notes)
      EXPECT_EQ(note.find(L"SEQEND"), std::wstring::npos) << host::utf8(note);
    EXPECT_TRUE(hosttest::encoded(*fromBinary, DrawingFormat::kBinary) == binary);
    EXPECT_TRUE(hosttest::encoded(*fromBinary, DrawingFormat::kDxf) == saved);
  }
}

// A group dictionary keeps what its record held besides its entries (its
// reactors), through either format.
TEST_F(KeptDrawingTest, GroupDictionaryKeepsItsReactors) {
  const host::DatabasePtr db = opened(dataFile("group-dictionary-with-reactors.dxf"), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "through DXF" : "through binary");
    const host::DatabasePtr again = opened(hosttest::encoded(*db, format), format);
    ASSERT_TRUE(again);
    const std::vector<std::string> dictionaries = recordsOfType(hosttest::encoded(*again, DrawingFormat::kDxf), "DICTIONARY");
    EXPECT_NE(std::find(dictionaries.begin(), dictionaries.end(),
                        "0 DICTIONARY|5 C|102 {ACAD_REACTORS|330 A|102 }|330 A|100 AcDbDictionary|281 1|3 FRONT|350 30|"),
              dictionaries.end())
        << testing::PrintToString(dictionaries);
  }
}

// The records of a section kept unread (here one that took in the next, its
// own end lost) keep their handles: the drawing gives none of them again.
TEST_F(KeptDrawingTest, HandlesInASectionKeptUnreadAreNotGivenAgain) {
  const host::DatabasePtr db = opened(dataFile("section-without-its-end.dxf"), DrawingFormat::kDxf);
  ASSERT_TRUE(db);
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "through DXF" : "through binary");
    const host::DatabasePtr again = opened(hosttest::encoded(*db, format), format);
    ASSERT_TRUE(again);
    const std::string text = hosttest::encoded(*again, DrawingFormat::kDxf);
    std::map<std::string, int> handles;
    for (const std::string& record : records(text)) {
      const std::size_t at = record.find("|5 ");
      if (at != std::string::npos) ++handles[record.substr(at + 3, record.find('|', at + 1) - at - 3)];
    }
    for (const auto& [handle, n] : handles) EXPECT_EQ(n, 1) << handle << " in\n" << text;
  }
}

// A class record of a class the drawing uses keeps what else it held (its
// 280, 102 groups, extended data), in its place; the fields it lacked come
// before its extended data.
TEST_F(KeptDrawingTest, ClassRecordOfAClassInUseKeepsWhatItHeld) {
  const std::string entities = "  0\nSECTION\n  2\nENTITIES\n  0\nFOREIGNTHING\n  5\n30\n100\nAcDbEntity\n  8\n0\n"
                               "100\nForeignThing\n 40\n1.5\n  0\nENDSEC\n  0\nEOF\n";
  const struct {
    std::string text;
    const char* record;
  } cases[] = {
      {dataFile("class-record-with-extended-data.dxf"),
       "0 CLASS|1 FOREIGNTHING|2 ForeignThing|3 SomeO|1001 p|90 1|91 1|280 0|281 1|"},
      {"  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nFOREIGNTHING\n  2\nForeignThing\n102\n{SELVAR\n 70\n5\n"
       "102\n}\n  3\nApp\n 90\n0\n280\n1\n1001\nSELVAR\n1000\nclass note\n  0\nENDSEC\n" + entities,
       "0 CLASS|1 FOREIGNTHING|2 ForeignThing|102 {SELVAR|70 5|102 }|3 App|90 0|280 1|91 1|281 1|1001 SELVAR|"
       "1000 class note|"},
  };
  for (const auto& c : cases) {
    const host::DatabasePtr db = opened(c.text, DrawingFormat::kDxf);
    ASSERT_TRUE(db);
    for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
      SCOPED_TRACE(format == DrawingFormat::kDxf ? "through DXF" : "through binary");
      const host::DatabasePtr again = opened(hosttest::encoded(*db, format), format);
      ASSERT_TRUE(again);
      EXPECT_EQ(recordsOfType(hosttest::encoded(*again, DrawingFormat::kDxf), "CLASS"), std::vector<std::string>{c.record});
    }
  }
}

// A drawing that holds nothing of version 3 (a group's kept data, a section
// kept unread) is written as version 2, which earlier releases open; one
// that does, as version 3. Both open again as they were.
TEST_F(KeptDrawingTest, BinaryVersionIsTheOldestThatHoldsTheDrawing) {
  ZcDbDatabase grids;
  hosttest::buildSampleDrawing(grids);
  const struct {
    const char* name;
    std::string binary;
    std::uint16_t version;
  } cases[] = {
      {"grids and a group", hosttest::encoded(grids, DrawingFormat::kBinary), host::kKeptDataBinaryVersion},
      {"kept records", hosttest::encoded(*opened(dataFile("root-dictionary-without-groups.dxf"), DrawingFormat::kDxf),
                                         DrawingFormat::kBinary),
       host::kKeptDataBinaryVersion},
      {"a group's flags", hosttest::encoded(*opened(dataFile("group-not-selectable-with-extension-dictionary.dxf"),
                                                    DrawingFormat::kDxf),
                                            DrawingFormat::kBinary),
       host::kGroupDataBinaryVersion},
      {"a section kept unread", hosttest::encoded(*opened(dataFile("sections-the-reader-does-not-read.dxf"),
                                                          DrawingFormat::kDxf),
                                                  DrawingFormat::kBinary),
       host::kGroupDataBinaryVersion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.binary.size(), sizeof host::kBinaryMagic + 2);
    const std::uint16_t version = static_cast<std::uint8_t>(c.binary[sizeof host::kBinaryMagic]) |
                                  static_cast<std::uint8_t>(c.binary[sizeof host::kBinaryMagic + 1]) << 8;
    EXPECT_EQ(version, c.version);
    const host::DatabasePtr again = opened(c.binary, DrawingFormat::kBinary);
    ASSERT_TRUE(again);
    EXPECT_TRUE(hosttest::encoded(*again, DrawingFormat::kBinary) == c.binary);
  }
}

// A drawing made here, saved, opened, saved as DXF and opened again, saves
// as the binary file it was saved as first: that file carries the
// structure its DXF gives it. A drawing kept in memory to be read back
// carries nothing of it.
TEST_F(KeptDrawingTest, BinaryFileOfADrawingMadeHereIsTheSameAfterADxfRoundTrip) {
  ZcDbDatabase made, paperFirst;
  hosttest::buildSampleDrawing(made);
  // A grid in paper space made before one in model space: DXF writes
  // model space's first.
  for (const host::BlockInfo& block : host::blocksOf(&paperFirst)) {
    if (!block.isPaperSpace) continue;
    ZcDbBlockTableRecord* paper = nullptr;
    ASSERT_EQ(zcdbOpenObject(paper, block.id, ZcDb::kForWrite), Zcad::eOk);
    auto* grid = new HostTestGrid;
    Measurements m;
    m.setValue(L"w", 50.0);
    m.setValue(L"h", 60.0);
    grid->setMeasurements(m);
    EXPECT_EQ(paper->appendZcDbEntity(grid), Zcad::eOk);
    grid->close();
    paper->close();
    break;
  }
  hosttest::appendGrid(paperFirst, hosttest::kSampleGrids[1]);
  for (const ZcDbDatabase* db : {&made, &paperFirst}) {
    const std::string first = hosttest::encoded(*db, DrawingFormat::kBinary);
    const host::DatabasePtr reopened = opened(first, DrawingFormat::kBinary);
    ASSERT_TRUE(reopened);
    const host::DatabasePtr throughDxf = opened(hosttest::encoded(*reopened, DrawingFormat::kDxf), DrawingFormat::kDxf);
    ASSERT_TRUE(throughDxf);
    const std::string again = hosttest::encoded(*throughDxf, DrawingFormat::kBinary);
    EXPECT_EQ(again.size(), first.size());
    EXPECT_TRUE(again == first);
    EXPECT_TRUE(hosttest::encoded(*reopened, DrawingFormat::kDxf) == hosttest::encoded(*db, DrawingFormat::kDxf));
  }

  std::string inMemory;
  host::StringSink sink(inMemory);
  host::SaveSummary summary;
  std::wstring error;
  ASSERT_TRUE(host::writeBinaryDrawing(&made, sink, summary, error, host::EntityGraphics::kLeftOut,
                                       host::DrawingStructure::kAsItIs))
      << host::utf8(error);
  const host::DatabasePtr carried = opened(inMemory, DrawingFormat::kBinary);
  ASSERT_TRUE(carried);
  EXPECT_TRUE(carried->keptData().empty());
  EXPECT_EQ(carried->handseed().value(), made.handseed().value());
}

}  // namespace
