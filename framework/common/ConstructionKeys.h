// The keys of the construction allowances "_dt1" to "_dt45": the families
// file and read them by these names, each family those its formulas use.
#pragma once

namespace construction_allowance_keys {
// Each key is an inline constexpr array, so every translation unit shares one definition. Its size
// counts the terminating null: kDt1 holds five wide characters, the four of "_dt1" plus the
// terminator. The number follows "_dt" directly, with no zero padding.
inline constexpr wchar_t kDt1[] = L"_dt1";
inline constexpr wchar_t kDt2[] = L"_dt2";
inline constexpr wchar_t kDt3[] = L"_dt3";
inline constexpr wchar_t kDt4[] = L"_dt4";
inline constexpr wchar_t kDt5[] = L"_dt5";
inline constexpr wchar_t kDt6[] = L"_dt6";
inline constexpr wchar_t kDt7[] = L"_dt7";
inline constexpr wchar_t kDt8[] = L"_dt8";
inline constexpr wchar_t kDt9[] = L"_dt9";
// From here the keys have two digits, six wide characters with the terminator. In plain text
// ordering "_dt10" sorts before "_dt2", so a list sorted by key text does not follow the numbers.
inline constexpr wchar_t kDt10[] = L"_dt10";
inline constexpr wchar_t kDt11[] = L"_dt11";
inline constexpr wchar_t kDt12[] = L"_dt12";
inline constexpr wchar_t kDt13[] = L"_dt13";
inline constexpr wchar_t kDt14[] = L"_dt14";
inline constexpr wchar_t kDt15[] = L"_dt15";
inline constexpr wchar_t kDt16[] = L"_dt16";
inline constexpr wchar_t kDt17[] = L"_dt17";
inline constexpr wchar_t kDt18[] = L"_dt18";
inline constexpr wchar_t kDt19[] = L"_dt19";
inline constexpr wchar_t kDt20[] = L"_dt20";
inline constexpr wchar_t kDt21[] = L"_dt21";
inline constexpr wchar_t kDt22[] = L"_dt22";
inline constexpr wchar_t kDt23[] = L"_dt23";
inline constexpr wchar_t kDt24[] = L"_dt24";
inline constexpr wchar_t kDt25[] = L"_dt25";
inline constexpr wchar_t kDt26[] = L"_dt26";
inline constexpr wchar_t kDt27[] = L"_dt27";
inline constexpr wchar_t kDt28[] = L"_dt28";
inline constexpr wchar_t kDt29[] = L"_dt29";
inline constexpr wchar_t kDt30[] = L"_dt30";
inline constexpr wchar_t kDt31[] = L"_dt31";
inline constexpr wchar_t kDt32[] = L"_dt32";
inline constexpr wchar_t kDt33[] = L"_dt33";
inline constexpr wchar_t kDt34[] = L"_dt34";
inline constexpr wchar_t kDt35[] = L"_dt35";
inline constexpr wchar_t kDt36[] = L"_dt36";
inline constexpr wchar_t kDt37[] = L"_dt37";
inline constexpr wchar_t kDt38[] = L"_dt38";
inline constexpr wchar_t kDt39[] = L"_dt39";
inline constexpr wchar_t kDt40[] = L"_dt40";
inline constexpr wchar_t kDt41[] = L"_dt41";
inline constexpr wchar_t kDt42[] = L"_dt42";
inline constexpr wchar_t kDt43[] = L"_dt43";
inline constexpr wchar_t kDt44[] = L"_dt44";
// The numbers run from 1 to 45 without a gap, one constant for each.
inline constexpr wchar_t kDt45[] = L"_dt45";
}  // namespace construction_allowance_keys
