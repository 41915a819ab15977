// A PDF page larger than 200 inches on a side, the most a page may have in
// default user units, keeps its true size through a larger user unit: the
// converter writes the page scaled down by a whole factor, and the page's
// dictionary gets that factor as its /UserUnit, so that a reader shows and
// prints it at its full size again.
#pragma once

#include <optional>
#include <string>

namespace host {

// The most default user units (1/72 inch) a PDF page has on a side, the
// fewest, and the largest user unit a reader takes.
inline constexpr double kPdfPageUnitsMax = 14400.0;
inline constexpr double kPdfPageUnitsMin = 3.0;
inline constexpr int kPdfUserUnitMax = 75000;

// The PDF with its one page's user unit set to `userUnit` (greater than 1),
// added as an incremental update: the page dictionary written again with
// the key, a cross-reference section for it and a trailer pointing back to
// the converter's. Nothing when the PDF is not as the converter writes it
// (one page object in plain text, a classic cross-reference table).
std::optional<std::string> withUserUnit(const std::string& pdf, int userUnit);

}  // namespace host
