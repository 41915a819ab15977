// What a measurement may be: one rule per key (a family may give a key of
// its own meaning its own rule), read by every place that takes a value
// from a user (the grid dialog, the property palette) and by whatever
// reports why a grid holds a value it cannot be built from. Values are in
// the units the grid holds (millimetres; a fraction for a per cent).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Measurements.h"

enum class MeasurementKind {
  kBodyGirth,        // around the body
  kBodyLength,       // along the body: heights, depths, arcs, limbs
  kWidth,            // across a garment part
  kGarmentLength,    // how long a garment or one of its parts is
  kAllowance,        // an ease or construction allowance: 0 or more
  kAdjustment,       // a shift either way from the method's line
  kSlope,            // a length that sets an angle (how far a line drops)
  kPerCent,          // held as a fraction, shown and typed in per cent
};

// The grammatical gender of a Polish name, which the words that agree with
// it in a refusal follow ("krótszy", "krótsza", "krótsze").
enum class PolishGender { kMasculine, kFeminine, kNeuter };

struct MeasurementRule {
  MeasurementKind kind;
  // What the value is, as a refusal names it: in English without its
  // article ("waist girth"), in Polish in the nominative ("obwód talii").
  const wchar_t* what;
  const wchar_t* polish;
  PolishGender gender;
  // The values taken, in the units held: [min, max], or [min, max) where
  // `maxExcluded`.
  double min;
  double max;
  bool maxExcluded = false;
};

// The rule of a key of a grid class (the class dictionary's name, as the
// catalogue and the wrappers name it). Every key has one; a key starting
// with "_" (a hidden value no user edits) has none (null).
const MeasurementRule* measurementRule(std::wstring_view className, std::wstring_view key);

// What one unit held is shown as to a user: 100 for a per cent, else 1.
double measurementDisplayScale(MeasurementKind kind);
// The unit a user types the value in: "mm" or "%".
const wchar_t* measurementUnit(MeasurementKind kind);

// The units a refusal speaks in: those a user types in the dialog and the
// palette (a per cent), or those the grid holds, which the defaults file
// gives (a fraction).
enum class MeasurementUnits { kTyped, kHeld };

// Another measurement of the same grid by key; 0 for a key it does not hold.
using MeasurementLookup = std::function<double(std::wstring_view key)>;

// Why `value` cannot be the grid's `key` (a sentence in the session's
// language, "A waist girth is a length from 300 to 2500 mm.", "Obwód talii
// to długość od 300 do 2500 mm."), or nothing when it can. `others` gives the
// grid's other measurements, which a key's bounds may depend on (an inside
// leg is shorter than the outside leg); a rule that names another key is
// left out while that key is missing or not positive.
std::optional<std::wstring> measurementRefusal(std::wstring_view className, std::wstring_view key, double value,
                                               const MeasurementLookup& others,
                                               MeasurementUnits units = MeasurementUnits::kTyped);

inline std::optional<std::wstring> measurementRefusal(std::wstring_view className, std::wstring_view key,
                                                      double value, const Measurements& all) {
  return measurementRefusal(className, key, value, [&all](std::wstring_view other) { return all.getValue(other); });
}

// Whether a pair rule names `key`: only then do the grid's other values
// bear on it.
bool measurementPaired(std::wstring_view key);
// `measurementRefusal` of a key whose rule (`measurementRule`'s) was found
// before: a report checks every filed key of its grid at every edit.
// `others` is null where no pair rule names the key (`measurementPaired`).
std::optional<std::wstring> ruledMeasurementRefusal(std::wstring_view className, std::wstring_view key,
                                                    const MeasurementRule& rule, double value,
                                                    const MeasurementLookup* others);
inline std::optional<std::wstring> ruledMeasurementRefusal(std::wstring_view className, std::wstring_view key,
                                                           const MeasurementRule& rule, bool paired, double value,
                                                           const Measurements& all) {
  if (!paired) return ruledMeasurementRefusal(className, key, rule, value, nullptr);
  const MeasurementLookup others = [&all](std::wstring_view other) { return all.getValue(other); };
  return ruledMeasurementRefusal(className, key, rule, value, &others);
}

// Why `value` cannot be the grid's `key` by a pair rule that holds it to
// other keys, where values come together (a defaults-file section) rather
// than one edit after another: each broken pair refuses the value it bounds
// (a garment's length or part held to the body, a skirt's length to its
// hip depth; else the lower of two, a dart to the hip depth), whichever was
// given first. Its bounds alone are left to `measurementRefusal`.
std::optional<std::wstring> boundedMeasurementRefusal(std::wstring_view className, std::wstring_view key, double value,
                                                      const MeasurementLookup& others);

inline std::optional<std::wstring> boundedMeasurementRefusal(std::wstring_view className, std::wstring_view key,
                                                             double value, const Measurements& all) {
  return boundedMeasurementRefusal(className, key, value,
                                   [&all](std::wstring_view other) { return all.getValue(other); });
}

// The keys whose values bound `key`'s by a pair rule, as
// `boundedMeasurementRefusal` holds it: what to judge before it.
std::vector<std::wstring_view> measurementBoundingKeys(std::wstring_view key);

// The number a text typed for a measurement reads as: the whole text,
// blanks around it aside, one decimal number with "." or "," as its point,
// a sign and an exponent allowed ("+650", "640,5", "6.4e2"); nothing for any
// other text ("64 cm", "7.0.0", "") or a number beyond a double's range.
// The dialog's rows and the defaults file read a value through it, as the
// host's palette reads a number.
std::optional<double> typedMeasurementNumber(std::wstring_view text);

// A refusal as it goes on inside a sentence: its first letter small (a
// word in capitals, a key, stays) and its full stop left for the
// sentence's own.
std::wstring refusalPhrase(std::wstring sentence);

// Every measurement of `all` that the grid cannot be built from, in key
// order, with why.
inline std::vector<std::pair<CString, std::wstring>> measurementRefusals(std::wstring_view className,
                                                                         const Measurements& all) {
  std::vector<std::pair<CString, std::wstring>> refused;
  for (const auto& [key, value] : all.values())
    if (auto why = measurementRefusal(className, key.view(), value, all)) refused.emplace_back(key, std::move(*why));
  return refused;
}
