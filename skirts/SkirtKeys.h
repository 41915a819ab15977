// The measurement keys of the base skirts and the circle skirts, each named
// once: the data rows file them, the calculators read them. Keys are
// compared exactly, letter case included.
#pragma once

namespace skirt_keys {

inline constexpr wchar_t kZWo[] = L"ZWo";    // body height
inline constexpr wchar_t kZW[] = L"ZW";      // body height (Ruzezaduv)
inline constexpr wchar_t kOt[] = L"ot";      // waist circumference
inline constexpr wchar_t kObt[] = L"obt";    // hip circumference with the belly
inline constexpr wchar_t kOb[] = L"ob";      // hip circumference
inline constexpr wchar_t kTB[] = L"TB";      // depth of the hip line
inline constexpr wchar_t kTD[] = L"TD";      // length of the skirt
inline constexpr wchar_t kDzp[] = L"dzp";    // length of the front dart
inline constexpr wchar_t kUzp[] = L"uzp";    // front dart's distance from the side
inline constexpr wchar_t kDzt[] = L"dzt";    // length of the back dart
inline constexpr wchar_t kDk1[] = L"dk1";    // construction allowance
inline constexpr wchar_t kSzp[] = L"szp";    // width of the front dart
inline constexpr wchar_t kSzt[] = L"szt";    // width of the back dart
inline constexpr wchar_t kSwb[] = L"swb";    // side intake at the waist
inline constexpr wchar_t kDt1[] = L"dt1";    // technological allowance to the waist
inline constexpr wchar_t kDkB[] = L"dkB";    // allowance to the half hip girth
inline constexpr wchar_t kAB[] = L"AB";      // depth of the hip line
inline constexpr wchar_t kAC[] = L"AC";      // length of the skirt
inline constexpr wchar_t kDD1[] = L"DD1";    // length of the back dart
inline constexpr wchar_t kCF[] = L"CF";      // width of the back pleat
inline constexpr wchar_t kFF1[] = L"FF1";    // length of the back pleat
inline constexpr wchar_t kFrontDD1[] = L"D'D1'";  // length of the front dart
inline constexpr wchar_t kDS[] = L"DS";      // from the waist arc to the hem arc
inline constexpr wchar_t kDk[] = L"dk";      // ease of the waist

// Values a calculator publishes into its own measurements (never filed).
inline constexpr wchar_t kHipWidthVirura[] = L"BB1";
inline constexpr wchar_t kHipWidth[] = L"bb1";
inline constexpr wchar_t kDartIntake[] = L"t";

}  // namespace skirt_keys
