// Writes the user guide's section of every garment from the data rows the
// grid dialog and the property palette use, so that the guide cannot drift
// from them: the garment catalogue (dialog group and model, class, defaults
// section), the family's measurements as a new grid starts with them, and
// the palette's measurement properties (name, key, description, scale), and
// each key's rule for the unit the dialog shows it in.
// Each grid is placed at the origin by the real database module and drawn
// as the host draws it: its picture and where its base point lies on it.
//   selvar_guide_sections <install folder> <work folder>
// writes <work>/sections.ms, <work>/<class>.svg and <work>/page-<class>.svg
// and lists the pages, one file name a line, in <work>/pages.txt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CheckedSizes.h"
#include "Drawing.h"
#include "DynamicGridEnt.h"
#include "GridCatalogue.h"
#include "INI.h"
#include "MeasurementRules.h"
#include "MeasurementMeanings.h"
#include "SvgView.h"
#include "Text.h"
#include "WrapperData.h"
#include "zc/modules.h"
#include "zc/shell.h"

namespace {

using host::utf8;
using host::wide;

// The groff text of a wide text: the characters groff would read as its
// own escaped, and a line never starting as a request.
std::string roff(std::wstring_view text) {
  std::string out;
  for (const wchar_t c : text) {
    switch (c) {
      case L'\\': out += "\\e"; break;
      case L'\'': out += "\\(aq"; break;
      case L'-': out += "\\-"; break;
      case L'\n':
      case L'\t': out += ' '; break;
      default: out += utf8(std::wstring(1, c));
    }
  }
  if (!out.empty() && out[0] == '.') out = "\\&" + out;
  return out;
}

// A value as the dialog shows it: the shortest text that reads back exact.
std::string valueText(double value) { return host::realText(value); }

// Millimetres of a reach, to the millimetre.
std::string millimetres(double reach) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", std::fabs(reach) < 0.5 ? 0.0 : std::fabs(reach));
  return text;
}

// How a user gives a measurement, as the dialog shows its row: in the unit
// and at the scale of the key's rule, which the dialog and the palette both
// read (a per cent, held as a fraction); a key without a rule as held, in mm.
struct GivenUnit {
  std::wstring unit;
  double scale;
};

GivenUnit givenUnitOf(std::wstring_view className, std::wstring_view key) {
  const MeasurementRule* rule = measurementRule(className, key);
  return rule ? GivenUnit{measurementUnit(rule->kind), measurementDisplayScale(rule->kind)} : GivenUnit{L"mm", 1.0};
}

struct TextLibrary {
  HMODULE module = nullptr;
  using SetUp = int (*)(int, CString*);
  SetUp setUp = nullptr;

  explicit TextLibrary(const std::string& folder) {
    zcSetHostLanguage(L"en");
    module = LoadLibrary(wide(folder + "/Selvar_LP.dll").c_str());
    if (module) setUp = reinterpret_cast<SetUp>(GetProcAddress(module, "SetUp"));
  }
  std::wstring text(int number) const {
    CString text;
    if (!setUp || !setUp(number, &text)) return L"#" + std::to_wstring(number);
    return text.str();
  }
};

const WrapperDef* wrapperOf(const wchar_t* className) {
  for (const WrapperDef& wrapper : wrapperDefs())
    if (std::wstring_view(wrapper.entityClass) == className) return &wrapper;
  return nullptr;
}

const MeasurementProperty* propertyOf(const WrapperDef* wrapper, std::wstring_view key) {
  if (!wrapper) return nullptr;
  for (const MeasurementProperty& property : wrapper->measurements)
    if (key == property.entityKey()) return &property;
  return nullptr;
}

// Keys of the defaults file that the dialog and the palette keep to
// themselves: the construction allowances, and the section's own name.
bool isHidden(std::wstring_view key) { return !key.empty() && key[0] == L'_'; }

// Where the base point lies on the grid and which way the grid grows from it.
std::string basePointText(const host::ViewBounds& b) {
  if (!b.any) return "The grid draws nothing with its shipped measurements.";
  const double width = std::max(b.width(), 1.0), height = std::max(b.height(), 1.0);
  const double fromLeft = (0.0 - b.minX) / width, fromTop = (b.maxY - 0.0) / height;
  // Within a twentieth of the size from an edge counts as on it.
  const auto edge = [](double share, const char* first, const char* last) -> const char* {
    return share <= 0.05 ? first : share >= 0.95 ? last : nullptr;
  };
  const auto share = [](double part, const char* way) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f%% of the way %s", part * 100.0, way);
    return std::string(text);
  };
  const char* side = edge(fromLeft, "left", "right");
  const char* end = edge(fromTop, "top", "bottom");
  std::string where;
  if (side && end)
    where = std::string("at the ") + end + " " + side + " corner of the grid";
  else if (end)
    where = std::string("on the grid's ") + end + " edge, " + share(fromLeft, "across from the left");
  else if (side)
    where = std::string("on the grid's ") + side + " edge, " + share(fromTop, "down from the top");
  else
    where = "inside the grid, " + share(fromLeft, "across from the left") + " and " + share(fromTop, "down from the top");
  return "The base point (the point picked) lies " + where + ": the grid reaches " + millimetres(b.minX) +
         " mm to its left, " + millimetres(b.maxX) + " mm to its right, " + millimetres(b.minY) + " mm below it and " +
         millimetres(b.maxY) + " mm above it, " + millimetres(b.width()) + " mm by " + millimetres(b.height()) +
         " mm in all. Leave at least that much room between grids placed side by side.";
}

// The measurement table: the palette's rows in their order, then the other
// keys the dialog shows; the allowances after it in a table of their own.
// Every key listed without its English meaning, and every meaning of no
// listed key, is named on the error output and fails the guide.
struct MeaningCheck {
  std::vector<std::pair<std::wstring, std::wstring>> used;
  bool complete = true;

  // The English meaning of a key the guide lists; null, noted, when it has none.
  const wchar_t* of(const CatalogueEntry& entry, const std::wstring& key) {
    const wchar_t* meaning = meaningOf(entry.className, key);
    if (!meaning) {
      std::fprintf(stderr, "selvar_guide_sections: %s has no English meaning for %s\n", utf8(entry.className).c_str(),
                   utf8(key).c_str());
      complete = false;
    }
    used.emplace_back(entry.className, key);
    return meaning;
  }
};

std::string measurementTable(const CatalogueEntry& entry, const Measurements& shipped, MeaningCheck& meanings,
                             bool& unitsAgree) {
  const WrapperDef* wrapper = wrapperOf(entry.className);
  std::vector<std::wstring> keys;
  if (wrapper)
    for (const MeasurementProperty& property : wrapper->measurements) keys.emplace_back(property.entityKey());
  for (const auto& [key, value] : shipped.values())
    if (!isHidden(key.str()) && std::find(keys.begin(), keys.end(), key.str()) == keys.end()) keys.push_back(key.str());

  std::ostringstream out;
  out << ".TS\ntab(@);\nlfB lfB lfB lfB lfB\nlf(CW) lf(CW) lw(7c) l r.\n"
      << "Key@Palette row@What it measures (and the palette's Polish description)@Unit@Default\n_\n";
  std::string scaled;
  for (const std::wstring& key : keys) {
    const MeasurementProperty* property = propertyOf(wrapper, key);
    const bool has = shipped.hasValue(key.c_str());
    const wchar_t* meaning = meanings.of(entry, key);
    const GivenUnit given = givenUnitOf(entry.className, key);
    // The palette scales by its own row: a row that shows another unit than
    // the dialog would make this table wrong for one of them.
    if (property && property->scale != given.scale) {
      std::fprintf(stderr, "selvar_guide_sections: the palette shows %s of %s at %g per unit held, the dialog at %g\n",
                   utf8(key).c_str(), utf8(entry.className).c_str(), property->scale, given.scale);
      unitsAgree = false;
    }
    const double held = has ? shipped.getValue(key.c_str()) : 0.0;
    out << roff(key) << "@" << (property ? roff(property->name) : "\\(em") << "@T{\n"
        << (meaning ? roff(meaning) : "") << ";\n"
        << (property ? "\\fI\\(Bq" + roff(property->help) + "\\(rq\\fP"
                     : std::string("no palette row: set it in the dialog or the defaults file"))
        << "\nT}@" << roff(given.unit) << "@" << (has ? valueText(held * given.scale) : "\\(em") << "\n";
    if (given.scale != 1.0) {
      // The file holds what the grid holds: the value before the scale.
      const double example = has && held != 0.0 ? held : 0.2;
      scaled += ".LP\n\\f(CW" + roff(key) + "\\fP is typed in " + (given.unit == L"%" ? "per cent" : roff(given.unit)) +
                " in the dialog and the palette (" + valueText(example * given.scale) + " for " +
                valueText(example * given.scale) + roff(given.unit) +
                "); the defaults file holds it as a fraction of one (" + valueText(example) + " for " +
                valueText(example * given.scale) + roff(given.unit) + ").\n";
    }
  }
  out << ".TE\n" << scaled;

  std::vector<std::pair<std::wstring, double>> allowances;
  for (const auto& [key, value] : shipped.values())
    if (isHidden(key.str()) && key.str() != INI::kNameKey) allowances.emplace_back(key.str(), value);
  // By their numbers, as a pattern maker counts them: "_dt2" before "_dt10".
  const auto numbered = [](const std::wstring& key) {
    const std::size_t digits = key.find_last_not_of(L"0123456789") + 1;
    return std::make_tuple(key.substr(0, digits), key.size() - digits, key.substr(digits));
  };
  std::stable_sort(allowances.begin(), allowances.end(),
                   [&](const auto& a, const auto& b) { return numbered(a.first) < numbered(b.first); });
  if (!allowances.empty()) {
    out << ".LP\nConstruction allowances of the method, in mm unless said otherwise; the defaults file holds them, "
           "neither the dialog nor the palette shows them:\n"
        << ".TS\ntab(@);\nlfB lfB rfB\nlf(CW) lw(11c) r.\nKey@What it does in the construction@Default\n_\n";
    for (const auto& [key, value] : allowances) {
      const wchar_t* meaning = meanings.of(entry, key);
      out << roff(key) << "@T{\n" << (meaning ? roff(meaning) : "") << "\nT}@" << valueText(value) << "\n";
    }
    out << ".TE\n";
  }
  return out.str();
}

// The page of a grid's picture: its title over the host's view of it, with
// the base point marked.
std::string picturePage(const std::string& title, const std::string& svgFile, const std::string& svg) {
  double vx = 0, vy = 0, vw = 1, vh = 1;
  std::smatch box;
  if (std::regex_search(svg, box, std::regex("viewBox=\"([-0-9.e+]+) ([-0-9.e+]+) ([-0-9.e+]+) ([-0-9.e+]+)\""))) {
    vx = std::stod(box[1]);
    vy = std::stod(box[2]);
    vw = std::max(std::stod(box[3]), 1e-6);
    vh = std::max(std::stod(box[4]), 1e-6);
  }
  // The picture fills a box of 170 by 245 mm, centred across, from its top.
  const double boxX = 20, boxY = 32, boxW = 170, boxH = 245;
  const double scale = std::min(boxW / vw, boxH / vh);
  const double x = boxX + (boxW - vw * scale) / 2 + (0.0 - vx) * scale, y = boxY + (0.0 - vy) * scale;
  char marker[512];
  std::snprintf(marker, sizeof marker,
                "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"2.2\" fill=\"none\" stroke=\"#D00000\" stroke-width=\"0.6\"/>\n"
                "<text x=\"%.2f\" y=\"%.2f\" font-family=\"sans-serif\" font-size=\"3.5\" fill=\"#D00000\">base "
                "point</text>\n",
                x, y, x + 3, y - 3);
  std::string escapedTitle;
  for (const char c : title) escapedTitle += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"210mm\" "
         "height=\"297mm\" viewBox=\"0 0 210 297\">\n<rect width=\"210\" height=\"297\" fill=\"white\"/>\n"
         "<text x=\"20\" y=\"24\" font-family=\"sans-serif\" font-size=\"7\">" +
         escapedTitle + "</text>\n<image x=\"20\" y=\"32\" width=\"170\" height=\"245\" "
                        "preserveAspectRatio=\"xMidYMin meet\" xlink:href=\"" +
         svgFile + "\"/>\n" + marker + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: selvar_guide_sections <install folder> <work folder>\n", stderr);
    return 2;
  }
  const std::string dist = argv[1], work = argv[2];
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (!linker || !linker->loadModule(wide(dist + "/SelvarDB.zrx").c_str(), false)) {
    std::fprintf(stderr, "selvar_guide_sections: cannot load %s/SelvarDB.zrx\n", dist.c_str());
    return 1;
  }
  const TextLibrary texts(dist);
  std::ofstream sections(work + "/sections.ms"), pages(work + "/pages.txt");
  sections << ".nh\n";
  MeaningCheck meanings;
  bool unitsAgree = true;
  for (const CatalogueGroup& group : catalogueGroups()) {
    sections << ".NH 2\n" << roff(texts.text(group.nameText)) << "\n";
    for (const CatalogueEntry& entry : catalogueEntries()) {
      if (entry.group != group.id) continue;
      const std::string className = utf8(entry.className);
      const std::string title = utf8(texts.text(group.nameText)) + ": " + utf8(texts.text(entry.modelText));
      const Measurements shipped = familyMeasurements(entry.family);

      ZcRxClass* cls = host::registeredClass(entry.className);
      DynamicGridEnt* grid = cls ? asDynamicGridEnt(cls->create()) : nullptr;
      if (!grid) {
        std::fprintf(stderr, "selvar_guide_sections: the database module has no grid %s\n", className.c_str());
        return 1;
      }
      std::vector<host::EntityDrawing> drawings;
      {
        ZcDbDatabase db;
        ZcDbBlockTableRecord* model = nullptr;
        ZcDbObjectId modelSpace;
        for (const host::BlockInfo& block : host::blocksOf(&db))
          if (block.isModelSpace) modelSpace = block.id;
        if (zcdbOpenObject(model, modelSpace, ZcDb::kForWrite) != Zcad::eOk) {
          delete grid;
          return 1;
        }
        grid->setMeasurements(shipped);
        grid->setBasePoint(ZcGePoint3d::kOrigin);
        if (model->appendZcDbEntity(grid) != Zcad::eOk) {
          delete grid;
          model->close();
          return 1;
        }
        grid->close();
        model->close();
        drawings = host::drawModelSpace(&db);
      }
      std::wstring why;
      const std::optional<std::string> svg = host::drawingToSvg(drawings, host::ViewTheme::kScreen, &why);
      if (!svg) {
        std::fprintf(stderr, "selvar_guide_sections: no picture of %s: %s\n", className.c_str(), utf8(why).c_str());
        return 1;
      }
      std::ofstream(work + "/" + className + ".svg") << *svg;
      std::ofstream(work + "/page-" + className + ".svg") << picturePage(title, className + ".svg", *svg);
      pages << "page-" << className << ".svg\n";

      sections << ".NH 3\n" << roff(texts.text(entry.modelText)) << "\n.LP\n"
               << "Grid class \\f(CW" << roff(entry.className) << "\\fP (as LIST and ENTITIES name it); in the grid "
               << "dialog: " << roff(texts.text(group.nameText)) << ", " << roff(texts.text(entry.modelText))
               << "; defaults-file section \\f(CW" << roff(entry.family.section) << "\\fP. Its picture is the page "
               << "titled \\(lq" << roff(wide(title)) << "\\(rq at the end of this guide.\n.LP\n"
               << basePointText(host::boundsOf(drawings)) << "\n";
      if (const wchar_t* note = garmentNoteOf(entry.className)) sections << ".LP\n" << roff(note) << "\n";
      if (const wchar_t* sizes = checkedSizesOf(entry.className))
        sections << ".LP\nSizes its method is checked over (by key, as the dialog and the defaults file name "
                 << "them; the table below gives each key's palette row): " << roff(sizes) << ".\n";
      sections << measurementTable(entry, shipped, meanings, unitsAgree);
    }
  }
  for (const MeasurementMeaning& m : measurementMeanings()) {
    const std::pair<std::wstring, std::wstring> listed(m.className, m.key);
    if (std::find(meanings.used.begin(), meanings.used.end(), listed) == meanings.used.end()) {
      std::fprintf(stderr, "selvar_guide_sections: the meaning of %s of %s names no measurement the guide lists\n",
                   utf8(m.key).c_str(), utf8(m.className).c_str());
      meanings.complete = false;
    }
  }
  return sections && pages && meanings.complete && unitsAgree ? 0 : 1;
}
