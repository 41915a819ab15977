// The sizes each garment's method is checked over, which the user guide
// states. The garment tests' size sweep grades every garment across these
// sizes and holds each text to the sizes its table serves, so the guide
// cannot promise what the sweep does not check.
#pragma once

#include <string_view>

// One row of the table below: a grid class paired with the sentence the guide gives for it. Both
// members point at wide string literals, so a row owns nothing, the table stays constexpr with
// static lifetime, and a pointer returned by checkedSizesOf stays valid for the whole run. A
// garment with no row here gets null from the lookup.
struct CheckedSizes {
  // Matched whole and in exact letter case, since checkedSizesOf compares it as a wstring_view:
  // "jeans" or "Jeans " finds no row. Each of the 22 rows has a distinct name, so at most one row
  // can match any class.
  const wchar_t* className;
  // Plain prose; nothing in this file parses it. Each row follows one pattern: girth keys and
  // length keys, each held to a range of multiples of its shipped default, then the adult size
  // chart's rows, with the named columns filling the named keys. A range applies to each key
  // alone: with girths at 0.9-1.15 times, a girth shipped at 100 is swept from 90 to 115, while a
  // length in the same row stays within its own band. A key in a range but filled by no column,
  // such as "ZWo" in the first row, keeps its default on chart bodies. Jeans lists only the
  // women's chart.
  const wchar_t* sizes;
};

// A range holds for bodies whose keys vary independently of one another
// (the sweep draws such bodies at random within it); the chart's sizes are
// checked row by row, with the columns each text names.
inline constexpr CheckedSizes kCheckedSizes[] = {
    {L"BaseSkirt_Virura",
     L"each girth (\"ot\", \"obt\") 0.9-1.15 times and each length (\"ZWo\", \"TB\", \"TD\") 0.8-1.2 times its shipped "
     L"default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns "
     L"filling the keys (waist \"ot\", seat \"obt\", waistToSeat \"TB\"), the other keys at their defaults"},
    {L"BaseSkirt_Vedavezudazid",
     L"each girth (\"ot\", \"obt\") 0.7-1.25 times and each length (\"ZWo\", \"TD\") 0.8-1.2 times its shipped "
     L"default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns "
     L"filling the keys (waist \"ot\", seat \"obt\"), the other keys at their defaults"},
    {L"BaseSkirt_Apuzo",
     L"each girth (\"ot\", \"ob\") 0.7-1.2 times and each length (\"AB\", \"AC\") 0.8-1.2 times its shipped default, "
     L"in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns filling the "
     L"keys (waistToSeat \"AB\", waist \"ot\", seat \"ob\"), the other keys at their defaults"},
    {L"BaseSkirt_Ruzezaduv",
     L"each girth (\"ot\", \"ob\") 0.85-1.15 times and each length (\"ZW\") 0.8-1.2 times its shipped default, in any "
     L"mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns filling the keys "
     L"(waist \"ot\", seat \"ob\"), the other keys at their defaults"},
    {L"BaseSkirt_Ignatowski",
     L"each girth (\"ot\", \"ob\") 0.7-1.3 times and each length (\"ZWo\") 0.8-1.2 times its shipped default, in any "
     L"mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns filling the keys "
     L"(waist \"ot\", seat \"ob\"), the other keys at their defaults"},
    {L"FullCircle_Skirt",
     L"each girth (\"ot\") 0.7-1.4 times and each length (\"DS\") 0.8-1.2 times its shipped default, in any mix; also "
     L"the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns filling the keys (waist "
     L"\"ot\"), the other keys at their defaults"},
    {L"HalfCircle_Skirt",
     L"each girth (\"ot\") 0.7-1.4 times and each length (\"DS\") 0.8-1.2 times its shipped default, in any mix; also "
     L"the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns filling the keys (waist "
     L"\"ot\"), the other keys at their defaults"},
    {L"QuarterCircle_Skirt",
     L"each girth (\"ot\") 0.7-1.4 times and each length (\"DS\") 0.8-1.2 times its shipped default, in any mix; also "
     L"the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns filling the keys (waist "
     L"\"ot\"), the other keys at their defaults"},
    {L"Skirt_Banana",
     L"each girth (\"ot\", \"obt\", \"obt2\") 0.7-1.4 times and each length (\"ZWo\", \"DS.\") 0.86-1.2 times its "
     L"shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its "
     L"columns filling the keys (waist \"ot\", seat \"obt\", hips \"obt2\"), the other keys at their defaults"},
    {L"Skirt_Bell",
     L"each girth (\"ot\", \"ob\") 0.7-1.2 times and each length (\"ZW\") 0.97-1.2 times its shipped default, in any "
     L"mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns filling the keys "
     L"(waist \"ot\", seat \"ob\"), the other keys at their defaults"},
    {L"BaseTrousers_Aldrich",
     L"each girth (\"ot\", \"ob.\", \"SN\") 0.7-1.3 times and each length (\"WB\", \"WS\", \"ZTv\") 0.95-1.2 times its "
     L"shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its "
     L"columns filling the keys (waist \"ot\", seat \"ob.\", waistToSeat \"WB\", crotchDepth \"WS\", waistToFloor "
     L"\"ZTv\"), the other keys at their defaults"},
    {L"BaseTrousers_Virura",
     L"each girth (\"ot\", \"ob.\", \"obt\", \"ND\") 0.97-1.03 times and each length (\"ZTv\", \"ZUo\", \"WS\", \"WD\") "
     L"0.95-1.15 times its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and "
     L"men's 32-50, its columns filling the keys (waist \"ot\", seat \"ob.\", seatBack x 0.5 \"obt\", waistToFloor "
     L"\"ZTv\", inseam \"ZUo\", crotchDepth \"WS\"), the other keys at their defaults"},
    {L"BaseTrousers_Vedavezudazid",
     L"each girth (\"ot\", \"obt\", \"SN\") 1-1.15 times and each length (\"ZTv\", \"ZUo\", \"ZKo\") 0.95-1.1 times "
     L"its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its "
     L"columns filling the keys (waist \"ot\", seat \"obt\", waistToFloor \"ZTv\", inseam \"ZUo\"), the other keys at "
     L"their defaults"},
    {L"Jeans",
     L"each girth (\"ot\", \"obt\", \"SN\") 1-1.05 times and each length (\"ZTv\", \"ZUo\", \"ZKo\") 0.95-1.05 times "
     L"its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46, its columns filling "
     L"the keys (waist \"ot\", seat \"obt\", waistToFloor \"ZTv\", inseam \"ZUo\"), the other keys at their defaults"},
    {L"Leggins",
     L"each girth (\"ob.\", \"ol\", \"oh\") 0.7-1.25 times and each length (\"ZUo\", \"WS\", \"WL\", \"WD\") 0.8-1.2 "
     L"times its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, "
     L"its columns filling the keys (seat \"ob.\", ankle \"oh\", inseam \"ZUo\", crotchDepth \"WS\"), the other keys "
     L"at their defaults"},
    {L"BlouseBase",
     L"each girth (\"ot\", \"obt\", \"opx\", \"os\") 0.85-1.4 times and each length (\"ZWo\", \"SyTy\", \"SySvXp\", "
     L"\"SySvXpTp\", \"DB\", \"RvNv\") 0.95-1.1 times its shipped default, in any mix; also the bodies of the adult "
     L"size chart's women's 28-46 and men's 32-50, its columns filling the keys (waist \"ot\", seat \"obt\", chest "
     L"\"opx\", hpsToWaistBack \"SyTy\", hpsToBust x 1.22727 \"SySvXp\", hpsToWaistFront x 1.28052 \"SySvXpTp\", neck "
     L"\"os\", hpsToWaistBack x 1.53846 \"DB\", shoulderToWrist \"RvNv\"), the other keys at their defaults"},
    {L"BlouseSimple",
     L"each girth (\"opx\", \"ot\", \"obt\") 0.7-1.4 times and each length (\"ZWo\", \"RvRv\", \"RvN\") 0.8-1.2 times "
     L"its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its "
     L"columns filling the keys (chest \"opx\", waist \"ot\", seat \"obt\", shoulderToShoulder \"RvRv\", "
     L"shoulderToWrist \"RvN\"), the other keys at their defaults"},
    {L"BlouseNoTuck",
     L"each girth (\"opx\", \"ot\", \"obt\") 0.7-1.4 times and each length (\"ZWo\") 0.8-1.2 times its shipped "
     L"default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its columns "
     L"filling the keys (chest \"opx\", waist \"ot\", seat \"obt\"), the other keys at their defaults"},
    {L"Princesse",
     L"each girth (\"opx2\", \"opx\", \"ot\", \"ob\") 0.7-1.4 times and each length (\"ZWo\") 0.8-1.2 times its "
     L"shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, its "
     L"columns filling the keys (highBust \"opx2\", chest \"opx\", waist \"ot\", seat \"ob\"), the other keys at their "
     L"defaults"},
    {L"Kimono",
     L"each girth (\"opx\", \"os\", \"RvRv\", \"SR\") 0.7-1.4 times and each length (\"ZWo\", \"SyTy\", \"RvNv\") "
     L"0.8-1.2 times its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and "
     L"men's 32-50, its columns filling the keys (chest \"opx\", neck \"os\", hpsToWaistBack \"SyTy\", "
     L"shoulderToShoulder \"RvRv\", shoulderToWrist \"RvNv\"), the other keys at their defaults"},
    {L"DressBase",
     L"each girth (\"opx\", \"ot\", \"obt\", \"SR\") 0.7-1.4 times and each length (\"ZWo\", \"RvNv\", \"SD\") 0.8-1.2 "
     L"times its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, "
     L"its columns filling the keys (chest \"opx\", waist \"ot\", seat \"obt\", shoulderToWrist \"RvNv\"), the other "
     L"keys at their defaults"},
    {L"ShirtBase",
     L"each girth (\"opx\", \"ot\", \"obt\", \"SR\") 0.7-1.4 times and each length (\"ZWo\", \"DB\", \"DR\") 0.8-1.2 "
     L"times its shipped default, in any mix; also the bodies of the adult size chart's women's 28-46 and men's 32-50, "
     L"its columns filling the keys (chest \"opx\", waist \"ot\", seat \"obt\", shoulderToWrist \"DR\"), the other "
     L"keys at their defaults"},
};

// The text for a grid class; null for a class without one.
inline const wchar_t* checkedSizesOf(std::wstring_view className) {
  // A straight scan in table order that returns at the first equal name; with 22 distinct names
  // the first match is the only one. Building a view from each row's pointer measures that
  // literal, and views of different lengths are never equal, so a prefix such as "BaseSkirt" never
  // matches "BaseSkirt_Virura". An empty className matches no row, since no row's name is empty.
  for (const CheckedSizes& row : kCheckedSizes)
    if (className == row.className) return row.sizes;
  // Reached for any class missing from the table, including one that differs only in letter case
  // or trailing spaces; callers must test for null before reading or printing the text.
  return nullptr;
}
