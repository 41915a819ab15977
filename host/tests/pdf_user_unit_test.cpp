// A large PDF page's user unit, set by an incremental update of the
// converter's PDF: the update must read as the PDF's last word (its offsets
// right, its trailer pointing back) and be refused for what it does not
// understand rather than written wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "PdfUserUnit.h"

namespace {

// A PDF of these objects (numbered from 1) as the converter lays one out:
// a classic cross-reference table whose offsets are the objects' own.
std::string pdfOf(const std::vector<std::string>& objects, const std::string& trailerExtra = "") {
  std::string pdf = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + "\n   /Root 4 0 R\n   /Info 5 0 R" +
         trailerExtra + "\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

const std::string kContents = "<< /Length 2 0 R /Filter /FlateDecode >>\nstream\nx\x9c<</Type /Page>>\nendstream";
const std::string kPage =
    "<< /Type /Page % 1\n   /Parent 3 0 R\n   /MediaBox [ 0 0 7809 935 ]\n   /Contents 1 0 R\n"
    "   /Group <<\n      /Type /Group\n      /S /Transparency\n   >>\n>>";
const std::string kPages = "<< /Type /Pages\n   /Kids [ 6 0 R ]\n   /Count 1\n>>";
const std::string kCatalog = "<< /Type /Catalog\n   /Pages 3 0 R\n>>";
const std::string kInfo = "<< /Producer (a converter) >>";

std::size_t lastStartXref(const std::string& pdf) {
  const std::size_t at = pdf.rfind("startxref\n");
  return std::stoul(pdf.substr(at + 10));
}

TEST(PdfUserUnit, IsAddedAsTheLastUpdateOfThePage) {
  const std::string pdf = pdfOf({kContents, "   130", kPages, kCatalog, kInfo, kPage});
  const std::optional<std::string> scaled = host::withUserUnit(pdf, 2);
  ASSERT_TRUE(scaled);
  // The converter's bytes stay as they were; the update follows them.
  ASSERT_EQ(scaled->substr(0, pdf.size()), pdf);
  const std::string update = scaled->substr(pdf.size());
  // Its cross-reference section names the page object, at its offset.
  const std::size_t xref = lastStartXref(*scaled);
  ASSERT_LT(xref, scaled->size());
  ASSERT_EQ(scaled->compare(xref, 5, "xref\n"), 0) << update;
  std::smatch entry;
  const std::string section = scaled->substr(xref);
  ASSERT_TRUE(std::regex_search(section, entry, std::regex("^xref\n6 1\n([0-9]{10}) 00000 n \n")));
  const std::size_t object = std::stoul(entry[1]);
  EXPECT_EQ(scaled->compare(object, 8, "6 0 obj\n"), 0) << update;
  // The page as it was, with the unit on a line of its own after the
  // comment that ends the page's first line.
  const std::string page = scaled->substr(object, scaled->find("endobj", object) - object);
  EXPECT_NE(page.find("/Type /Page % 1\n"), std::string::npos) << page;
  EXPECT_NE(page.find("/MediaBox [ 0 0 7809 935 ]"), std::string::npos) << page;
  EXPECT_NE(page.find("\n   /UserUnit 2\n>>\n"), std::string::npos) << page;
  // The trailer keeps the root and the information and points back.
  const std::string trailer = scaled->substr(scaled->rfind("trailer"));
  EXPECT_NE(trailer.find("/Root 4 0 R"), std::string::npos) << trailer;
  EXPECT_NE(trailer.find("/Info 5 0 R"), std::string::npos) << trailer;
  EXPECT_NE(trailer.find("/Prev " + std::to_string(lastStartXref(pdf))), std::string::npos) << trailer;
  EXPECT_EQ(scaled->substr(scaled->size() - 6), "%%EOF\n");
}

// What is not as the converter writes it is refused, not edited.
TEST(PdfUserUnit, IsRefusedForAPdfItDoesNotKnow) {
  const struct {
    const char* name;
    std::string pdf;
    int unit;
  } cases[] = {
      {"NoPage", pdfOf({kContents, "   130", kPages, kCatalog, kInfo}), 2},
      {"TwoPages", pdfOf({kContents, "   130", kPages, kCatalog, kInfo, kPage, kPage}), 2},
      {"UnitAlreadySet", pdfOf({kContents, "   130", kPages, kCatalog, kInfo,
                                kPage.substr(0, kPage.size() - 2) + "/UserUnit 3\n>>"}), 2},
      {"UpdatedBefore", pdfOf({kContents, "   130", kPages, kCatalog, kInfo, kPage}, "\n   /Prev 9"), 2},
      {"CrossReferenceStream",
       std::regex_replace(pdfOf({kContents, "   130", kPages, kCatalog, kInfo, kPage}), std::regex("\nxref\n"),
                          "\nXRef\n"), 2},
      {"BadOffset",
       std::regex_replace(pdfOf({kContents, "   130", kPages, kCatalog, kInfo, kPage}), std::regex("startxref\n[0-9]+"),
                          "startxref\n99999999"), 2},
      {"UnitOne", pdfOf({kContents, "   130", kPages, kCatalog, kInfo, kPage}), 1},
      {"UnitTooLarge", pdfOf({kContents, "   130", kPages, kCatalog, kInfo, kPage}), host::kPdfUserUnitMax + 1},
      {"Empty", "", 2},
  };
  for (const auto& c : cases) EXPECT_FALSE(host::withUserUnit(c.pdf, c.unit)) << c.name;
}

}  // namespace
