// Letter case and dictionary order of ASCII, Latin-1 and Latin Extended-A,
// from tables of our own so that no process locale changes the result.

#include <string_view>

#include "text_internal.h"
#include "zc/string.h"

namespace {

constexpr wchar_t kMultiplicationSign = 0xD7;
constexpr wchar_t kDivisionSign = 0xF7;
constexpr wchar_t kCapitalIWithDot = 0x130;
constexpr wchar_t kDotlessI = 0x131;
constexpr wchar_t kCapitalYWithDiaeresis = 0x178;
constexpr wchar_t kSmallYWithDiaeresis = 0xFF;
constexpr wchar_t kLongS = 0x17F;

bool isLatin1Upper(wchar_t c) { return c >= 0xC0 && c <= 0xDE && c != kMultiplicationSign; }
bool isLatin1Lower(wchar_t c) { return c >= 0xE0 && c <= 0xFE && c != kDivisionSign; }

// Latin Extended-A pairs capital and small letter at neighbouring code
// points; in these ranges the capital sits at the even one, elsewhere (from
// U+0139 to U+0148 and from U+0179 to U+017E) at the odd one.
bool capitalIsEven(wchar_t c) { return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177); }
bool capitalIsOdd(wchar_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

// The base letter of each small letter from U+00DF to U+00FF and of each
// letter from U+0100 to U+017F; '.' marks a sign, not a letter.
constexpr std::wstring_view kLatin1Bases = L"saaaaaaaceeeeiiiidnooooo.ouuuuy\u00FEy";
constexpr std::wstring_view kExtendedABases =
    L"aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllll"
    L"nnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatin1Bases.size() == 0x100 - 0xDF);
static_assert(kExtendedABases.size() == 0x180 - 0x100);

// A small letter's base letter, or the character itself.
wchar_t baseLetter(wchar_t c) {
  if (c >= 0xDF && c <= 0xFF) return kLatin1Bases[static_cast<std::size_t>(c - 0xDF)];
  if (c >= 0x100 && c <= 0x17F) return kExtendedABases[static_cast<std::size_t>(c - 0x100)];
  return c;
}

// Where a character goes in dictionary order: signs, then digits, then
// letters; a letter by its base letter first, so that each accented letter
// follows its base ("a" < "ą" < "b").
struct CollationKey {
  int group;
  wchar_t base;
  wchar_t ch;
  auto operator<=>(const CollationKey&) const = default;
};

CollationKey collationKey(wchar_t c) {
  enum { kSigns, kDigits, kLetters };
  if (c >= L'0' && c <= L'9') return {kDigits, c, c};
  if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) return {kLetters, c, c};
  if (c < 0xC0 || c == kMultiplicationSign || c == kDivisionSign) return {kSigns, c, c};
  return {kLetters, baseLetter(c), c};
}

}  // namespace

wchar_t zcFoldCase(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + (L'a' - L'A'));
  if (isLatin1Upper(c)) return static_cast<wchar_t>(c + 0x20);
  if (c == kCapitalIWithDot) return L'i';
  if (c == kCapitalYWithDiaeresis) return kSmallYWithDiaeresis;
  if ((capitalIsEven(c) && c % 2 == 0) || (capitalIsOdd(c) && c % 2 == 1)) return static_cast<wchar_t>(c + 1);
  return c;
}

wchar_t zcFoldCaseAndMarks(wchar_t c) {
  const wchar_t folded = zcFoldCase(c);
  return folded == kDivisionSign ? folded : baseLetter(folded);
}

bool zcNamesEqualNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (zcFoldCase(a[i]) != zcFoldCase(b[i])) return false;
  return true;
}

bool zcNamesEqualNoMarks(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (zcFoldCaseAndMarks(a[i]) != zcFoldCaseAndMarks(b[i])) return false;
  return true;
}

namespace zc_text {

wchar_t upperCase(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - (L'a' - L'A'));
  if (isLatin1Lower(c)) return static_cast<wchar_t>(c - 0x20);
  if (c == kSmallYWithDiaeresis) return kCapitalYWithDiaeresis;
  if (c == kDotlessI) return L'I';
  if (c == kLongS) return L'S';
  if ((capitalIsEven(c) && c % 2 == 1) || (capitalIsOdd(c) && c % 2 == 0)) return static_cast<wchar_t>(c - 1);
  return c;
}

int collate(std::wstring_view a, std::wstring_view b, bool ignoreCase) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto ka = collationKey(zcFoldCase(a[i])), kb = collationKey(zcFoldCase(b[i]));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (!ignoreCase) {
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return zcFoldCase(a[i]) == a[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace zc_text
