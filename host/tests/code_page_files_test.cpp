// Drawings of other programs with text outside ASCII: in the code page a
// file before AC1021 names, or escaped as "\U+XXXX"; a code page's bytes
// where UTF-8 belongs, as a program wrote them into a later file or one that
// names no code page, and as an earlier release of this host saved them, in
// both formats. OPEN reads every name, reference and text as the program
// wrote it (saying what was not as the file states), SAVE writes them in
// UTF-8, and the save opens again as the same drawing, also through the
// binary format.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DrawingFiles.h"
#include "HostTestSupport.h"
#include "Text.h"
#include "zc/output.h"

namespace {

using host::DrawingFormat;

std::string dataFile(const std::string& name) {
  std::ifstream in(std::string(HOST_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// How often `group` ("  2\nname\n") stands in `text`, at the start of a line.
std::size_t count(const std::string& text, const std::string& group) {
  std::size_t n = 0;
  for (std::size_t at = text.find(group); at != std::string::npos; at = text.find(group, at + 1))
    if (at == 0 || text[at - 1] == '\n') ++n;
  return n;
}

struct CodePageFile {
  const char* file;
  // Groups of the save (code line and value) with the times each stands.
  std::vector<std::pair<std::string, std::size_t>> groups;
  // A part of the one note OPEN gives; none where empty.
  const char* note = "";
};

class CodePageFileTest : public ::testing::TestWithParam<CodePageFile> {
 protected:
  void TearDown() override { zcCommandLineTake(); }
  hosttest::TestClasses classes_;
};

TEST_P(CodePageFileTest, ReadsEveryTextAsWrittenAndSavesItInUtf8) {
  host::OpenSummary summary;
  std::wstring error;
  const std::string file = GetParam().file;
  const DrawingFormat read = file.ends_with(".sdwg") ? DrawingFormat::kBinary : DrawingFormat::kDxf;
  const host::DatabasePtr db = host::decodeDrawing(dataFile(file), read, summary, error);
  ASSERT_TRUE(db) << host::utf8(error);
  if (*GetParam().note == '\0') {
    EXPECT_EQ(summary.notes, std::vector<std::wstring>());
  } else {
    ASSERT_EQ(summary.notes.size(), 1u);
    EXPECT_NE(summary.notes[0].find(host::wide(GetParam().note)), std::wstring::npos) << host::utf8(summary.notes[0]);
  }
  const std::string saved = hosttest::encoded(*db, DrawingFormat::kDxf);
  EXPECT_EQ(host::utf8(host::wide(saved)), saved) << "the save is no UTF-8";
  EXPECT_EQ(saved.find("\xEF\xBF\xBD"), std::string::npos) << "a character became U+FFFD";
  EXPECT_EQ(saved.find("\\U+"), std::string::npos) << "an escape is written as read";
  for (const auto& [group, times] : GetParam().groups) EXPECT_EQ(count(saved, group), times) << group;

  // The save and the binary file open again as the same drawing.
  for (DrawingFormat format : {DrawingFormat::kDxf, DrawingFormat::kBinary}) {
    SCOPED_TRACE(format == DrawingFormat::kDxf ? "DXF" : "binary");
    host::OpenSummary again;
    const host::DatabasePtr reopened = host::decodeDrawing(
        format == DrawingFormat::kDxf ? saved : hosttest::encoded(*db, format), format, again, error);
    ASSERT_TRUE(reopened) << host::utf8(error);
    EXPECT_EQ(again.notes, std::vector<std::wstring>());
    EXPECT_TRUE(hosttest::encoded(*reopened, DrawingFormat::kDxf) == saved);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CodePageFileTest,
    ::testing::Values(
        // A layer and a text on it.
        CodePageFile{"layer-and-text-in-code-page-1250.dxf",
                     {{"  2\nWykrój\n", 1}, {"  8\nWykrój\n", 1}, {"  1\nSpódnica łączona\n", 1}}},
        // A block on a layer, and its reference: one block record, one
        // block, the reference naming both.
        CodePageFile{"block-and-insert-in-code-page-1250.dxf",
                     {{"  2\nTył\n", 1}, {"  8\nTył\n", 2}, {"  2\nPrzód\n", 3}, {"  3\nPrzód\n", 1}}},
        // ANSI_1252 has no "ł": escaped.
        CodePageFile{"layer-escaped-in-code-page-1252.dxf", {{"  2\nTył\n", 1}, {"  8\nTył\n", 1}}},
        // An R2000 file with its code page's bytes that names none.
        CodePageFile{"texts-in-code-page-1252-without-naming-it.dxf",
                     {{"  2\nRückenteil\n", 1},
                      {"  8\nRückenteil\n", 2},
                      {"  1\nGröße 38\n", 1},
                      {"  1\nCôté\n", 1}},
                     "5 values (the first on line 1372) are no UTF-8: read in the code page ANSI_1252, this session's, "
                     "which a file before AC1021 that names none is read in"},
        // An earlier release's saves of two files above: the text's bytes
        // as read, in an AC1024 file that names the code page, its own
        // layer and block records with U+FFFD for each byte it did not read.
        CodePageFile{"layer-and-text-in-code-page-1250-saved-with-lost-characters.dxf",
                     {{"  2\nWykrój\n", 1}, {"  8\nWykrój\n", 1}, {"  1\nSpódnica łączona\n", 1}},
                     "2 values (the first on line 1800) are no UTF-8: read in the code page ANSI_1250 that "
                     "$DWGCODEPAGE names; 1 name holding U+FFFD where an earlier release did not read a character "
                     "of the code page (layer \"Wykr\uFFFDj\") is read as the text the file holds of it elsewhere "
                     "(\"Wykrój\"), with every reference to it"},
        CodePageFile{"layer-and-text-in-code-page-1250-saved-with-lost-characters.sdwg",
                     {{"  2\nWykrój\n", 1}, {"  8\nWykrój\n", 1}, {"  1\nSpódnica łączona\n", 1}},
                     "2 values of the data it keeps for other programs are no UTF-8: read in the code page "
                     "ANSI_1250 that $DWGCODEPAGE names; 1 name holding U+FFFD"},
        CodePageFile{"block-and-insert-in-code-page-1250-saved-with-lost-characters.dxf",
                     {{"  2\nTył\n", 1}, {"  8\nTył\n", 2}, {"  2\nPrzód\n", 3}, {"  3\nPrzód\n", 1}},
                     "5 values (the first on line 544) are no UTF-8: read in the code page ANSI_1250 that "
                     "$DWGCODEPAGE names; 2 names holding U+FFFD"},
        CodePageFile{"block-and-insert-in-code-page-1250-saved-with-lost-characters.sdwg",
                     {{"  2\nTył\n", 1}, {"  8\nTył\n", 2}, {"  2\nPrzód\n", 3}, {"  3\nPrzód\n", 1}},
                     "7 values of the data it keeps for other programs are no UTF-8: read in the code page "
                     "ANSI_1250 that $DWGCODEPAGE names; 2 names holding U+FFFD"}),
    [](const auto& param) {
      std::string name;
      const std::string_view file = param.param.file;
      for (char c : file.substr(0, file.find('.')))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return file.ends_with(".sdwg") ? name + "Binary" : name;
    });

}  // namespace
