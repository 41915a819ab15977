// Whether a grid builds from its measurements, and what its report names
// when it does not. A redraw ends a failed construction quietly (the host
// never sees the failure); placing or editing a grid asks for this report
// once and says it.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DrawnOutline.h"
#include "DynamicGrid_sketch.h"
#include "MeasurementRules.h"
#include "Measurements.h"
#include "SessionLanguage.h"
#include "ShapeCheck.h"
#include "zc/errors.h"
#include "zc/gi.h"
#include "zc/string.h"

// One build of a grid, as a redraw builds it.
struct GridBuild {
  bool builds = true;
  // What failed out of the construction (a missing point 22, a circle that
  // misses 3); eOk when nothing did.
  Zcad::ErrorStatus status = Zcad::eOk;
  // The first failure line the construction printed, or the point it went
  // on without; empty when it gave none.
  CString step;
  // The point the construction went on without where it drew all the rest
  // (the banana skirt's mark L5); empty otherwise.
  CString leftOut;
  // What the drawn block breaks of the shapes its method promises (a
  // family's ShapeCheck and SeamCheck rows, in their order, and the body's
  // reach), each in English and in Polish; none where it breaks none or is
  // not drawn at all.
  std::vector<const ShapeWords*> broken;
  // Of a block that breaks some, the keys those checks read (the waist its
  // intakes should close): where no one value alone mends the block, these
  // are what it is judged against.
  std::vector<CString> judged;
  // Of each broken seam or girth, the keys its check reads: the values the
  // pieces were cut for, named with it (the back hip beside the hip given).
  struct Judged {
    const ShapeWords* words;
    std::vector<CString> keys;
  };
  std::vector<Judged> judgedBy;
};

struct MeasurementValue {
  CString key;
  double value = 0.0;
};

// A measurement a method made of the one a user gave (the Virura skirt
// regrades "swb" from "ot").
struct MeasurementCause {
  CString made;       // the key made
  double madeValue = 0.0;
  MeasurementValue given;
};

// A value the grid holds that its key's rule refuses, with the rule's
// sentence.
struct RefusedMeasurement {
  MeasurementValue value;
  std::wstring why;
  // The value the user gave that the method made it of, while both stand.
  std::optional<MeasurementValue> madeOf;
};

// A shape a grid's block breaks, with the values that make it so.
struct BrokenShape {
  const ShapeWords* words = nullptr;
  std::vector<MeasurementValue> measurements;
  // Where those are values made of others (intakes of the waist) that the
  // table holds as made for other values, and made anew they mend the
  // shape: what they are made of, and what that makes of them.
  std::vector<MeasurementValue> madeOf;
  std::vector<MeasurementValue> wouldMake;
};

struct GridBuildReport {
  // The grid's class (its descriptor's name, which outlives the report):
  // its keys' rules give the unit each value is said in.
  std::wstring_view className;
  GridBuild build;
  // The measurements the grid cannot be built from; none when it builds.
  std::vector<MeasurementValue> measurements;
  // Of those, each one the method made of a value the user gave.
  std::vector<MeasurementCause> causes;
  // The values the grid holds that their rules refuse (a stored drawing
  // brought them, which the dialog and the palette would not take), built
  // or not.
  std::vector<RefusedMeasurement> outsideRules;
  // Each shape the block breaks, where it is drawn whole, with those of
  // `measurements` that make it (each value that, set back alone, mends
  // that shape; where none tells, every one no other shape took).
  std::vector<BrokenShape> shapes;
  bool builds() const { return build.builds; }
  // Whether the grid drew all but `build.leftOut`.
  bool drawsAllBut() const { return !build.builds && !build.leftOut.IsEmpty(); }
  // Whether the grid drew all of itself, from values its rules take, but
  // breaks a shape its method promises.
  bool drawnBut() const { return !build.builds && !build.broken.empty(); }
  // The first shape it breaks in the session's language: "its back dart
  // ends below the hip line", "zaszewka tyłu kończy się poniżej linii
  // bioder".
  const wchar_t* brokenText() const {
    if (build.broken.empty()) return L"";
    return polishSession() ? build.broken.front()->polish : build.broken.front()->english;
  }
  // Whether the grid is drawn whole, breaking no shape, though values lie
  // outside their rules. (A grid that is not drawn as it should be names
  // them, each with its rule, as what it cannot be built from.)
  bool drawnOutsideRules() const { return build.builds && !outsideRules.empty(); }
};

// "opx 692.9, SyTy 347": each key with the shortest decimal text that
// reads back as its value exactly.
inline std::wstring measurementsText(const std::vector<MeasurementValue>& measurements) {
  std::wstring text;
  for (const MeasurementValue& m : measurements) {
    char digits[512];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, m.value, std::chars_format::fixed);
    if (!text.empty()) text += L", ";
    text += m.key.view();  // whole, as its length counts it
    text += L' ';
    if (ec == std::errc()) text.append(digits, end);
  }
  return text;
}

// How a report names a key to its reader: the palette by its row ("DS" for
// the key "DS."); empty: by the key, as the grid dialog's rows show it.
using KeyNaming = std::function<std::wstring(const CString& key)>;

// The significant figures a value is shown to a user with, as the property
// palette shows its rows: a value the method made (15.049999999999955 of
// 15 and a hip 0.1 mm wider) is said as the palette would show it (15.05),
// and a scaled one without the bit or two its scale cost (0.07 as 7).
inline constexpr int kShownFigures = 10;

// One measurement of a grid of `className` as its reader types it: named as
// `naming` names it, the value in the unit of its key's rule ("Shrink 90 %"
// for the fraction 0.9 the grid holds; "ot 1200"), to the figures the
// palette shows.
inline std::wstring measurementText(std::wstring_view className, const MeasurementValue& m,
                                    const KeyNaming& naming = {}) {
  const MeasurementRule* rule = className.empty() ? nullptr : measurementRule(className, m.key.view());
  const double scale = rule ? measurementDisplayScale(rule->kind) : 1.0;
  std::wstring text = naming ? naming(m.key) : std::wstring(m.key.view());
  text += L' ';
  char digits[64];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, m.value * scale, std::chars_format::general,
                                       kShownFigures);
  if (ec == std::errc()) text.append(digits, end);
  return scale == 1.0 ? text : text + L' ' + measurementUnit(rule->kind);
}

inline std::wstring measurementsText(std::wstring_view className, const std::vector<MeasurementValue>& measurements,
                                     const KeyNaming& naming = {}) {
  std::wstring text;
  for (const MeasurementValue& m : measurements) {
    if (!text.empty()) text += L", ";
    text += measurementText(className, m, naming);
  }
  return text;
}

// A value the report holds outside its rule, with the rule's sentence in
// brackets: "TB 0 (a hip depth is a length from 80 to 400 mm)"; another
// as `measurementText`.
inline std::wstring measurementWithRuleText(const GridBuildReport& report, const MeasurementValue& m,
                                            const KeyNaming& naming) {
  std::wstring text = measurementText(report.className, m, naming);
  for (const RefusedMeasurement& r : report.outsideRules)
    if (r.value.key == m.key && r.value.value == m.value) return text + L" (" + refusalPhrase(r.why) + L")";
  return text;
}

// `measurements` (the report's, or some of them), each one a method made
// of a value the user gave named through that value, in the session's
// language: "ot 1200, which makes swb -80", "ot 1200, co daje swb -80"; a
// value outside its rule with the rule's sentence.
inline std::wstring reportedMeasurementsText(const GridBuildReport& report,
                                             const std::vector<MeasurementValue>& measurements,
                                             const KeyNaming& naming) {
  const auto one = [&](const MeasurementValue& m) { return measurementWithRuleText(report, m, naming); };
  if (report.causes.empty()) {
    std::wstring text;
    for (const MeasurementValue& m : measurements) text += (text.empty() ? L"" : L", ") + one(m);
    return text;
  }
  const bool polish = polishSession();
  const wchar_t* makes = polish ? L", co daje " : L", which makes ";
  const wchar_t* also = polish ? L" i " : L" and ";
  // Each given value once, where the first measurement made of it stands.
  std::wstring text;
  std::vector<bool> said(measurements.size(), false);
  for (std::size_t i = 0; i < measurements.size(); ++i) {
    if (said[i]) continue;
    const MeasurementValue& m = measurements[i];
    const auto causeOf = [&report](const MeasurementValue& named) -> const MeasurementCause* {
      for (const MeasurementCause& c : report.causes)
        if (c.made == named.key && c.madeValue == named.value) return &c;
      return nullptr;
    };
    const MeasurementCause* cause = causeOf(m);
    if (!cause) {
      // A given value named beside what it made is said with it.
      const bool given = std::any_of(report.causes.begin(), report.causes.end(), [&m](const MeasurementCause& c) {
        return c.given.key == m.key && c.given.value == m.value;
      });
      if (given) continue;
      if (!text.empty()) text += L"; ";
      text += one(m);
      continue;
    }
    if (!text.empty()) text += L"; ";
    text += measurementText(report.className, cause->given, naming) + makes + one(m);
    for (std::size_t j = i + 1; j < measurements.size(); ++j) {
      const MeasurementCause* other = causeOf(measurements[j]);
      if (!other || other->given.key != cause->given.key) continue;
      text += also + one(measurements[j]);
      said[j] = true;
    }
  }
  return text;
}

// The report's measurements so: one sentence says the grid and why.
inline std::wstring reportedMeasurementsText(const GridBuildReport& report, const KeyNaming& naming = {}) {
  return reportedMeasurementsText(report, report.measurements, naming);
}

// Each shape a grid drawn whole breaks with the values that make it, in
// the session's language, for "drawn, but ...": "its front dart ends below
// the hem: ZPD 300; its back dart ends below the hem: ZTD 300". Shapes the
// same values make are named together, the values once: "its front dart
// ends below the hip line and its back dart ends below the hip line: TB 0".
// Values made for other values are named with what they are made of and
// what that makes: "...: swb 80, szt 35, szp 15, where ot 940, obt 1080,
// dk1 10 make swb 45, szt 20, szp 5".
inline std::wstring brokenShapesText(const GridBuildReport& report, const KeyNaming& naming = {}) {
  const bool polish = polishSession();
  const auto same = [](const std::vector<MeasurementValue>& a, const std::vector<MeasurementValue>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MeasurementValue& x, const MeasurementValue& y) {
      return x.key == y.key && x.value == y.value;
    });
  };
  const auto named = [&same](const BrokenShape& a, const BrokenShape& b) {
    return same(a.measurements, b.measurements) && same(a.madeOf, b.madeOf) && same(a.wouldMake, b.wouldMake);
  };
  std::wstring text;
  std::vector<bool> said(report.shapes.size(), false);
  for (std::size_t i = 0; i < report.shapes.size(); ++i) {
    if (said[i]) continue;
    const BrokenShape& shape = report.shapes[i];
    std::vector<const ShapeWords*> together{shape.words};
    for (std::size_t j = i + 1; j < report.shapes.size(); ++j)
      if (!said[j] && named(report.shapes[j], shape)) {
        together.push_back(report.shapes[j].words);
        said[j] = true;
      }
    if (!text.empty()) text += L"; ";
    for (std::size_t k = 0; k < together.size(); ++k) {
      if (k > 0) text += k + 1 < together.size() ? L", " : (polish ? L" i " : L" and ");
      text += polish ? together[k]->polish : together[k]->english;
    }
    text += L": " + reportedMeasurementsText(report, shape.measurements, naming);
    if (!shape.wouldMake.empty())
      text += (polish ? L", gdzie " : L", where ") + measurementsText(report.className, shape.madeOf, naming) +
              (polish ? L" dają " : L" make ") + measurementsText(report.className, shape.wouldMake, naming);
  }
  return text;
}

// The report's values outside their rules, each with its rule's sentence
// and the value given it was made of, in the session's language: "TD 1800
// lies outside its rule: a skirt length is a length from 100 to 1600 mm",
// "swb -80 (made of ot 1200) lies outside ...", joined by "; ".
inline std::wstring outsideRulesText(const GridBuildReport& report, const KeyNaming& naming = {}) {
  const bool polish = polishSession();
  const wchar_t* outside = polish ? L" jest poza dopuszczalnym zakresem: " : L" lies outside its rule: ";
  std::wstring text;
  for (const RefusedMeasurement& r : report.outsideRules) {
    if (!text.empty()) text += L"; ";
    text += measurementText(report.className, r.value, naming);
    if (r.madeOf)
      text += (polish ? L" (z " : L" (made of ") + measurementText(report.className, *r.madeOf, naming) + L")";
    text += outside + refusalPhrase(r.why);
  }
  return text;
}

// Whether the grid builds from that table (its other settings as they are).
using BuildsFrom = std::function<bool(const Measurements&)>;
// Whether a measurement's rule refuses that value.
using RefusesValue = std::function<bool(const CString& key, double value)>;
// Other values a measurement's rule takes, beside the table's own.
using TrialValues = std::function<std::vector<double>(const CString& key)>;
// Whether a report may name that key (a user sees it; the method reads it).
using NameableKey = std::function<bool(const CString& key)>;

// The measurements of `keys` (the family's, in its order) a grid that does
// not build from `table` cannot be built from:
// 1. the values their rule refuses (`refuses`), where any;
// 2. else each value that keeps the grid from building by itself: set back
//    to its value in `defaults`, the grid builds;
// 3. else, where the table is the defaults themselves (the defaults file's
//    values), first each value the user gave (one `shipped`, the file as
//    shipped, does not hold) that alone keeps it from building or that
//    `judges` names, then each shipped value that alone keeps it from
//    building: set to another value its rule takes (`trials`), the grid
//    builds;
// 4. else every value that differs from `defaults` (together they do), or,
//    where `judges` names any of them, those the broken checks read;
// 5. else (the defaults themselves do not build) every value, or those the
//    broken checks read.
// A key the table lacks is not named, nor one without a default in 2 and 4.
// Of each step, only keys `shown` takes (a user sees them) are named, and
// but in 2 and 3 (where another value shows it is read) and of the keys
// `judges` names (a check the method runs reads them), only keys `reads`
// takes (the method reads them); a step that names none gives way to the
// next. Where no step names any, every value is named (never none where
// the table holds some).
std::vector<MeasurementValue> measurementsNotBuiltFrom(std::span<const wchar_t* const> keys,
                                                       const Measurements& table, const Measurements& defaults,
                                                       const BuildsFrom& builds, const RefusesValue& refuses = {},
                                                       const NameableKey& shown = {}, const NameableKey& reads = {},
                                                       const TrialValues& trials = {},
                                                       const NameableKey& judges = {},
                                                       const Measurements* shipped = nullptr);

// A world draw that keeps nothing and counts the primitives a host could
// not draw: any of whose points, sizes or directions is not finite. A grid
// is drawn into it only to see whether it builds.
class BuildProbeDraw : public ZcGiWorldDraw, public DrawnParts {
 public:
  BuildProbeDraw();
  ~BuildProbeDraw() override;
  BuildProbeDraw(const BuildProbeDraw&) = delete;
  BuildProbeDraw& operator=(const BuildProbeDraw&) = delete;

  ZcGiWorldGeometry& geometry() const override;
  ZcGiSubEntityTraits& subEntityTraits() const override;
  ZcGiRegenType regenType() const override { return kZcGiStandardDisplay; }
  std::size_t notFiniteCount() const;
  // Keeps the edges drawn from now on, for a family that measures its
  // seams along them (the others' draws keep nothing).
  void keepEdges() const;
  std::span<const DrawnEdge> edges() const;
  // Whether every point drawn lies in the box from `low` to `high` (x, y).
  bool drawnWithin(const ZcGePoint3d& low, const ZcGePoint3d& high) const;
  // The pieces' outlines as drawn (the construction told apart, where the
  // sketch tells it).
  const DrawnOutline& outline() const;
  void construction(bool drawing) const override;
  void partBegins() const override;
  bool partsOf(const ZcGiWorldDraw* draw) const override { return draw == this; }
  void line(const ZcGePoint3d& a, const ZcGePoint3d& b) const override;

 private:
  class Geometry;
  class Traits;
  // Both in one allocation: a report makes a draw for every build it tries.
  struct Parts;
  std::unique_ptr<Parts> parts_;
  Geometry* geometry_;
  Traits* traits_;
};

// Where a block lies against the body its family names the reach of
// (`GridCalculator::bodyReach`), about its base point: not held to one (the
// family names none), of no body (its values are none, or, of a grid of
// `className`, its girths are: it draws nothing of its garment, however
// long), every point named or drawn within it, or one beyond.
enum class BodyReach { kNotHeld, kNoBody, kWithin, kBeyond };
BodyReach blockReach(std::span<const KeyView> reach, const Measurements& values, const ZcGePoint3d& basePoint,
                     const NamedPoints& points, const BuildProbeDraw& draw, std::wstring_view className = {});
// The same of a body judged already (`GridCalculator::body`), its family
// naming a reach, the points named given by their extent (a point not
// finite lies beyond).
BodyReach blockReach(const BodyJudged& body, const ZcGePoint3d& basePoint, const NamedPoints::Extent& named,
                     const BuildProbeDraw& draw);
