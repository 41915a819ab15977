#include "MeasurementRules.h"

#include <charconv>
#include <cmath>

namespace {

using K = MeasurementKind;

// Views, so that a look-up compares lengths before it reads a text.
struct KeyRule {
  std::wstring_view className;  // empty: any class without a rule of its own
  std::wstring_view key;
  MeasurementRule rule;
};

// Bounds wide enough for any adult or child body a pattern is drafted for,
// narrow enough that a slip of the keyboard (a sign, a unit, a digit too
// many) is caught. Lengths in mm.
constexpr double kMaxGirth = 2500;
constexpr double kMaxGarmentLength = 3000;
constexpr double kMaxAllowance = 500;
constexpr double kMaxAdjustment = 500;

constexpr KeyRule kRules[] = {
    // Girths.
    {{}, L"ot", {K::kBodyGirth, L"waist girth", 300, kMaxGirth}},
    {{}, L"ob", {K::kBodyGirth, L"hip girth", 400, kMaxGirth}},
    {{}, L"ob.", {K::kBodyGirth, L"hip girth", 400, kMaxGirth}},
    {{}, L"obt", {K::kBodyGirth, L"hip girth", 400, kMaxGirth}},
    {{}, L"obt2", {K::kBodyGirth, L"girth above the hips", 300, kMaxGirth}},
    {{}, L"opx", {K::kBodyGirth, L"chest girth", 400, kMaxGirth}},
    {{}, L"opx2", {K::kBodyGirth, L"chest girth above the bust", 400, kMaxGirth}},
    {{}, L"os", {K::kBodyGirth, L"neck girth", 200, 800}},
    {{}, L"ol", {K::kBodyGirth, L"calf girth", 150, 1000}},
    {{}, L"oh", {K::kBodyGirth, L"ankle girth", 120, 600}},
    // Lengths along the body.
    {{}, L"ZWo", {K::kBodyLength, L"height", 500, 2500}},
    {{}, L"ZW", {K::kBodyLength, L"height", 500, 2500}},
    {{}, L"SyTy", {K::kBodyLength, L"back waist length", 200, 800}},
    {{}, L"SySvXp", {K::kBodyLength, L"front length to the bust", 100, 600}},
    {{}, L"SySvXpTp", {K::kBodyLength, L"front length over the bust", 200, 900}},
    {{}, L"RvRv", {K::kBodyLength, L"shoulder width", 200, 800}},
    {{}, L"RvNv", {K::kBodyLength, L"arm length", 300, 1000}},
    {{}, L"ZTv", {K::kBodyLength, L"outside leg", 400, 1600}},
    {{}, L"ZUo", {K::kBodyLength, L"inside leg", 300, 1300}},
    {{}, L"ZKo", {K::kBodyLength, L"knee height", 150, 800}},
    {{}, L"WB", {K::kBodyLength, L"hip depth", 80, 400}},
    {{}, L"TB", {K::kBodyLength, L"hip depth", 80, 400}},
    {{}, L"AB", {K::kBodyLength, L"hip depth", 80, 400}},
    {{}, L"WS", {K::kBodyLength, L"seat depth", 150, 500}},
    // How long the garment is.
    {{}, L"TD", {K::kGarmentLength, L"garment length", 50, kMaxGarmentLength}},
    {{}, L"AC", {K::kGarmentLength, L"skirt length", 50, kMaxGarmentLength}},
    {{}, L"DS", {K::kGarmentLength, L"skirt length", 50, kMaxGarmentLength}},
    {{}, L"DS.", {K::kGarmentLength, L"skirt length", 50, kMaxGarmentLength}},
    {{}, L"SD", {K::kGarmentLength, L"dress length", 50, kMaxGarmentLength}},
    {{}, L"DB", {K::kGarmentLength, L"garment length", 50, kMaxGarmentLength}},
    {{}, L"DR", {K::kGarmentLength, L"sleeve length", 50, kMaxGarmentLength}},
    {{}, L"RvN", {K::kGarmentLength, L"sleeve length", 50, kMaxGarmentLength}},
    {L"Skirt_Bell", L"dk1", {K::kGarmentLength, L"skirt length allowance", 0, kMaxGarmentLength}},
    // Widths and girths of the garment's openings.
    {{}, L"SN", {K::kWidth, L"leg hem width", 50, 800}},
    {{}, L"ND", {K::kWidth, L"leg hem girth", 100, 1500}},
    {{}, L"SR", {K::kWidth, L"sleeve hem width", 50, 800}},
    {{}, L"SDR", {K::kWidth, L"sleeve hem width", 50, 800}},
    {{}, L"Mor", {K::kWidth, L"cuff girth", 100, 800}},
    {L"BaseTrousers_Virura", L"obp", {K::kWidth, L"hip width of the front leg", 50, 1500}},
    {L"BaseTrousers_Virura", L"obt", {K::kWidth, L"hip width of the back leg", 50, 1500}},
    // Shifts either way from the method's line.
    {{}, L"a", {K::kAdjustment, L"knee width adjustment", -kMaxAdjustment, kMaxAdjustment}},
    {{}, L"Rvh", {K::kAdjustment, L"sleeve cap height adjustment", -kMaxAdjustment, kMaxAdjustment}},
    {{}, L"MPP1", {K::kAdjustment, L"front rise adjustment", -kMaxAdjustment, kMaxAdjustment}},
    {{}, L"MPP2", {K::kAdjustment, L"front rise adjustment", -kMaxAdjustment, kMaxAdjustment}},
    {{}, L"MLT", {K::kAdjustment, L"waist line adjustment", -kMaxAdjustment, kMaxAdjustment}},
    {{}, L"MLK", {K::kAdjustment, L"knee line adjustment", -kMaxAdjustment, kMaxAdjustment}},
    {{}, L"MPT", {K::kAdjustment, L"back rise adjustment", -kMaxAdjustment, kMaxAdjustment}},
    {{}, L"LZT", {K::kAdjustment, L"crease line adjustment", -kMaxAdjustment, kMaxAdjustment}},
    // 0 puts the hem on the knee line; a shorter skirt is a negative one.
    {L"BaseSkirt_Ruzezaduv", L"dk1", {K::kAdjustment, L"skirt length from the knee line", -1000, 1000}},
    // The kimono's sleeve slope: how far the sleeve's end drops below the
    // shoulder line, never more than the arm is long (45 degrees).
    {{}, L"KNR", {K::kSlope, L"sleeve slope", 0, 1000}},
    // The leggings' shrink for elasticity: all of it would leave nothing.
    {{}, L"Shrink", {K::kPerCent, L"shrink", 0, 1, true}},
};

// Everything else a user edits is an ease or construction allowance.
constexpr MeasurementRule kAllowanceRule{K::kAllowance, L"construction allowance", 0, kMaxAllowance};

// Bounds that one key sets another: `lower` below `upper` (or at most
// equal, where `strict` is false).
struct PairRule {
  std::wstring_view lower;
  std::wstring_view upper;
  bool strict;
};

constexpr PairRule kPairRules[] = {
    {L"ZUo", L"ZTv", true},       // the crotch lies below the waist
    {L"ZKo", L"ZUo", true},       // the knee below the crotch
    {L"WS", L"ZTv", true},        // the seat above the floor
    {L"WB", L"WS", true},         // the hip line above the seat
    {L"ZTv", L"ZWo", true},       // the waist below the head
    {L"SySvXp", L"SySvXpTp", true},  // to the bust, then on over it to the waist
    {L"KNR", L"RvNv", false},
};

bool startsWithVowel(const wchar_t* word) {
  return std::wstring_view(L"aeiou").find(word[0]) != std::wstring_view::npos;
}

std::wstring withArticle(const wchar_t* what, bool capital) {
  std::wstring article = startsWithVowel(what) ? L"an " : L"a ";
  if (capital) article[0] = L'A';
  return article + what;
}

std::wstring numberText(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::wstring(text, end) : std::wstring(L"?");
}

std::wstring rangeText(const MeasurementRule& rule) {
  const double scale = measurementDisplayScale(rule.kind);
  const std::wstring unit = measurementUnit(rule.kind);
  const std::wstring noun = rule.kind == K::kPerCent ? L"a per cent" : L"a length";
  const std::wstring tail = rule.kind == K::kPerCent ? L"" : L" " + unit;
  return noun + L" from " + numberText(rule.min * scale) + L" to " + (rule.maxExcluded ? L"under " : L"") +
         numberText(rule.max * scale) + tail;
}

}  // namespace

const MeasurementRule* measurementRule(std::wstring_view className, std::wstring_view key) {
  if (key.empty() || key.front() == L'_') return nullptr;
  const MeasurementRule* common = nullptr;
  for (const KeyRule& r : kRules) {
    if (key != r.key) continue;
    if (r.className.empty()) common = &r.rule;
    else if (className == r.className) return &r.rule;
  }
  return common ? common : &kAllowanceRule;
}

double measurementDisplayScale(MeasurementKind kind) { return kind == K::kPerCent ? 100.0 : 1.0; }

const wchar_t* measurementUnit(MeasurementKind kind) { return kind == K::kPerCent ? L"%" : L"mm"; }

std::optional<std::wstring> measurementRefusal(std::wstring_view className, std::wstring_view key, double value,
                                               const MeasurementLookup& others) {
  const MeasurementRule* rule = measurementRule(className, key);
  if (!rule) return std::nullopt;
  if (!std::isfinite(value) || value < rule->min || value > rule->max || (rule->maxExcluded && value == rule->max))
    return withArticle(rule->what, true) + L" is " + rangeText(*rule) + L".";
  for (const PairRule& pair : kPairRules) {
    const bool isLower = key == pair.lower;
    if (!isLower && key != pair.upper) continue;
    const std::wstring_view otherKey = isLower ? pair.upper : pair.lower;
    const double other = others ? others(otherKey) : 0.0;
    if (!(other > 0.0)) continue;
    const bool holds = isLower ? (pair.strict ? value < other : value <= other)
                               : (pair.strict ? value > other : value >= other);
    if (holds) continue;
    const MeasurementRule* otherRule = measurementRule(className, otherKey);
    const wchar_t* relation = isLower ? (pair.strict ? L" is shorter than the " : L" is at most the ")
                                      : (pair.strict ? L" is longer than the " : L" is at least the ");
    return withArticle(rule->what, true) + relation + otherRule->what + L" (" + std::wstring(otherKey) + L", " +
           numberText(other) + L" mm).";
  }
  return std::nullopt;
}
