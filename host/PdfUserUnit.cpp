#include "PdfUserUnit.h"

#include <cstdio>
#include <regex>
#include <sstream>
#include <vector>

namespace host {

namespace {

struct XrefEntry {
  std::size_t offset;
  unsigned generation;
};

// The in-use entries of the last cross-reference table, and the trailer's
// dictionary; false for anything else (a cross-reference stream, an
// update already made, a table that does not read).
bool readXref(const std::string& pdf, std::vector<XrefEntry>& entries, std::string& trailer, std::size_t& start) {
  const std::size_t startxref = pdf.rfind("startxref");
  if (startxref == std::string::npos) return false;
  std::istringstream at(pdf.substr(startxref + 9, 32));
  if (!(at >> start) || start >= startxref || pdf.compare(start, 4, "xref") != 0) return false;
  const std::size_t trailerAt = pdf.find("trailer", start);
  if (trailerAt == std::string::npos || trailerAt > startxref) return false;
  std::istringstream table(pdf.substr(start + 4, trailerAt - start - 4));
  for (std::size_t first = 0, count = 0; table >> first >> count;) {
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t offset = 0;
      unsigned generation = 0;
      std::string kind;
      if (!(table >> offset >> generation >> kind) || (kind != "n" && kind != "f")) return false;
      if (kind == "n") entries.push_back({offset, generation});
    }
  }
  if (!table.eof()) return false;
  trailer = pdf.substr(trailerAt + 7, startxref - trailerAt - 7);
  const std::size_t open = trailer.find("<<"), close = trailer.rfind(">>");
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  trailer = trailer.substr(open, close + 2 - open);
  return trailer.find("/Prev") == std::string::npos && trailer.find("/Encrypt") == std::string::npos;
}

}  // namespace

std::optional<std::string> withUserUnit(const std::string& pdf, int userUnit) {
  if (userUnit <= 1 || userUnit > kPdfUserUnitMax) return std::nullopt;
  std::vector<XrefEntry> entries;
  std::string trailer;
  std::size_t xrefStart = 0;
  if (!readXref(pdf, entries, trailer, xrefStart)) return std::nullopt;

  // The one page: an object whose dictionary is of /Type /Page.
  static const std::regex kObjectHead(R"(^(\d+)\s+(\d+)\s+obj\s*)");
  static const std::regex kPageType(R"(/Type\s*/Page(?![A-Za-z0-9]))");
  std::string number, dictionary;
  unsigned generation = 0;
  int pages = 0;
  for (const XrefEntry& entry : entries) {
    if (entry.offset >= xrefStart) return std::nullopt;
    // The object's head from a few bytes, and its body looked at only when
    // it is a dictionary without a stream (never a page's content).
    const std::string start = pdf.substr(entry.offset, 64);
    std::smatch head;
    if (!std::regex_search(start, head, kObjectHead)) return std::nullopt;
    const std::size_t bodyAt = entry.offset + static_cast<std::size_t>(head.length(0));
    if (pdf.compare(bodyAt, 2, "<<") != 0) continue;
    const std::size_t end = pdf.find("endobj", bodyAt);
    if (end == std::string::npos || end > xrefStart) return std::nullopt;
    if (pdf.find("stream", bodyAt) < end) continue;
    const std::size_t close = pdf.rfind(">>", end);
    if (close == std::string::npos || close < bodyAt) return std::nullopt;
    const std::string body = pdf.substr(bodyAt, close - bodyAt);
    if (!std::regex_search(body, kPageType)) continue;
    if (++pages > 1 || body.find("/UserUnit") != std::string::npos) return std::nullopt;
    number = head[1];
    generation = entry.generation;
    dictionary = body;
  }
  if (pages != 1) return std::nullopt;

  // The page again, after everything: a comment may end the dictionary's
  // last line, so the new key starts a line of its own.
  std::string out = pdf;
  if (out.back() != '\n') out += '\n';
  const std::size_t objectAt = out.size();
  out += number + " " + std::to_string(generation) + " obj\n" + dictionary + "\n   /UserUnit " +
         std::to_string(userUnit) + "\n>>\nendobj\n";
  const std::size_t xrefAt = out.size();
  char entry[24];
  std::snprintf(entry, sizeof entry, "%010zu %05u n \n", objectAt, generation);
  trailer.insert(trailer.size() - 2, " /Prev " + std::to_string(xrefStart) + " ");
  out += "xref\n" + number + " 1\n" + entry + "trailer\n" + trailer + "\nstartxref\n" + std::to_string(xrefAt) +
         "\n%%EOF\n";
  return out;
}

}  // namespace host
