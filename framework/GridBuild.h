// Whether a grid builds from its measurements, and what its report names
// when it does not. A redraw ends a failed construction quietly (the host
// never sees the failure); placing or editing a grid asks for this report
// once and says it.
#pragma once

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
  // family's ShapeCheck, in English and in Polish); null where it breaks
  // none or is not drawn at all.
  const wchar_t* broken = nullptr;
  const wchar_t* brokenPolish = nullptr;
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

struct GridBuildReport {
  GridBuild build;
  // The measurements the grid cannot be built from; none when it builds.
  std::vector<MeasurementValue> measurements;
  // Of those, each one the method made of a value the user gave.
  std::vector<MeasurementCause> causes;
  // The values the grid holds that their rules refuse (a stored drawing
  // brought them, which the dialog and the palette would not take), built
  // or not.
  std::vector<RefusedMeasurement> outsideRules;
  bool builds() const { return build.builds; }
  // Whether the grid drew all but `build.leftOut`.
  bool drawsAllBut() const { return !build.builds && !build.leftOut.IsEmpty(); }
  // Whether the grid drew all of itself, from values its rules take, but
  // breaks a shape its method promises.
  bool drawnBut() const { return !build.builds && build.broken; }
  // That shape in the session's language: "its back dart ends below the
  // hip line", "zaszewka tyłu kończy się poniżej linii bioder".
  const wchar_t* brokenText() const {
    if (!build.broken) return L"";
    return polishSession() ? build.brokenPolish : build.broken;
  }
  // Whether the grid is drawn whole (breaking a shape or not) though values
  // lie outside their rules.
  bool drawnOutsideRules() const { return (build.builds || drawnBut()) && !outsideRules.empty(); }
};

// "opx 692.9, SyTy 347": each key with the shortest decimal text that
// reads back as its value exactly.
inline std::wstring measurementsText(const std::vector<MeasurementValue>& measurements) {
  std::wstring text;
  for (const MeasurementValue& m : measurements) {
    char digits[512];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, m.value, std::chars_format::fixed);
    if (!text.empty()) text += L", ";
    text += m.key.GetString();
    text += L' ';
    if (ec == std::errc()) text.append(digits, end);
  }
  return text;
}

// The report's measurements, each one a method made of a value the user
// gave named through that value, in the session's language: "ot 1200, which
// makes swb -80", "ot 1200, co daje swb -80"; else as `measurementsText`.
inline std::wstring reportedMeasurementsText(const GridBuildReport& report) {
  if (report.causes.empty()) return measurementsText(report.measurements);
  const bool polish = polishSession();
  const wchar_t* makes = polish ? L", co daje " : L", which makes ";
  const wchar_t* also = polish ? L" i " : L" and ";
  // Each given value once, where the first measurement made of it stands.
  std::wstring text;
  std::vector<bool> said(report.measurements.size(), false);
  for (std::size_t i = 0; i < report.measurements.size(); ++i) {
    if (said[i]) continue;
    const MeasurementValue& m = report.measurements[i];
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
      text += measurementsText({m});
      continue;
    }
    if (!text.empty()) text += L"; ";
    text += measurementsText({cause->given}) + makes + measurementsText({m});
    for (std::size_t j = i + 1; j < report.measurements.size(); ++j) {
      const MeasurementCause* other = causeOf(report.measurements[j]);
      if (!other || other->given.key != cause->given.key) continue;
      text += also + measurementsText({report.measurements[j]});
      said[j] = true;
    }
  }
  return text;
}

// The report's values outside their rules, each with its rule's sentence
// and the value given it was made of, in the session's language: "TD 1800
// lies outside its rule: a skirt length is a length from 100 to 1600 mm",
// "swb -80 (made of ot 1200) lies outside ...", joined by "; ".
inline std::wstring outsideRulesText(const GridBuildReport& report) {
  const bool polish = polishSession();
  const wchar_t* outside = polish ? L" jest poza dopuszczalnym zakresem: " : L" lies outside its rule: ";
  std::wstring text;
  for (const RefusedMeasurement& r : report.outsideRules) {
    if (!text.empty()) text += L"; ";
    text += measurementsText({r.value});
    if (r.madeOf) text += (polish ? L" (z " : L" (made of ") + measurementsText({*r.madeOf}) + L")";
    text += outside + refusalPhrase(r.why);
  }
  return text;
}

// Whether the grid builds from that table (its other settings as they are).
using BuildsFrom = std::function<bool(const Measurements&)>;
// Whether a measurement's rule refuses that value.
using RefusesValue = std::function<bool(const CString& key, double value)>;

// The measurements of `keys` (the family's, in its order) a grid that does
// not build from `table` cannot be built from:
// 1. the values their rule refuses (`refuses`), where any;
// 2. else each value that keeps the grid from building by itself: set back
//    to its value in `defaults`, the grid builds;
// 3. else every value that differs from `defaults` (together they do);
// 4. else (the defaults themselves do not build) every value.
// A key the table lacks is not named, nor one without a default in 2 and 3.
std::vector<MeasurementValue> measurementsNotBuiltFrom(std::span<const wchar_t* const> keys,
                                                       const Measurements& table, const Measurements& defaults,
                                                       const BuildsFrom& builds, const RefusesValue& refuses = {});

// A world draw that keeps nothing and counts the primitives a host could
// not draw: any of whose points, sizes or directions is not finite. A grid
// is drawn into it only to see whether it builds.
class BuildProbeDraw : public ZcGiWorldDraw {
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

 private:
  class Geometry;
  class Traits;
  std::unique_ptr<Geometry> geometry_;
  std::unique_ptr<Traits> traits_;
};
