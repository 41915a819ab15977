// Drawings of other programs with text outside ASCII: in the code page a
// file before AC1021 names, or escaped as "\U+XXXX". OPEN reads every name,
// reference and text as the program wrote it, without a word, SAVE writes
// them in UTF-8, and the save opens again as the same drawing, also
// through the binary format.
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
};

class CodePageFileTest : public ::testing::TestWithParam<CodePageFile> {
 protected:
  void TearDown() override { zcCommandLineTake(); }
  hosttest::TestClasses classes_;
};

TEST_P(CodePageFileTest, ReadsEveryTextAsWrittenAndSavesItInUtf8) {
  host::OpenSummary summary;
  std::wstring error;
  const host::DatabasePtr db = host::decodeDrawing(dataFile(GetParam().file), DrawingFormat::kDxf, summary, error);
  ASSERT_TRUE(db) << host::utf8(error);
  EXPECT_EQ(summary.notes, std::vector<std::wstring>());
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
        CodePageFile{"layer-escaped-in-code-page-1252.dxf", {{"  2\nTył\n", 1}, {"  8\nTył\n", 1}}}),
    [](const auto& param) {
      std::string name;
      for (const char* c = param.param.file; *c && *c != '.'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
