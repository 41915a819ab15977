// The numbers of the texts the interface module shows, each asked for from
// the text library "Selvar_LP.dll"; the module itself holds none of them.
#pragma once

namespace ui_text {
inline constexpr int kMethodPrompt = 38103;       // before the list of drafting methods
inline constexpr int kCircleKindPrompt = 38104;   // before the list of circle kinds
inline constexpr int kGroupRow = 47005;           // the garment group row
inline constexpr int kModelRow = 47006;           // the garment row
inline constexpr int kMeasurementsGroup = 47007;  // the rows of measurements
inline constexpr int kSkirts = 47008;
inline constexpr int kTrousers = 47009;
inline constexpr int kTops = 47028;               // blouses, dresses, shirt, kimono
inline constexpr int kCancelButton = 47019;
inline constexpr int kOkButton = 47020;
inline constexpr int kGridDialogTitle = 47021;
inline constexpr int kBibliographyTitle = 47101;
// The module's own messages; "%1" and "%2" stand for their arguments.
inline constexpr int kDatabaseModuleMissing = 47110;  // %1 the module's file name
inline constexpr int kGridClassMissing = 47111;       // %1 the class name
inline constexpr int kGridNotCreated = 47112;         // %1 the class name
inline constexpr int kHelpFolderUnknown = 47113;      // %1 the guide's file name
inline constexpr int kHelpNotOpened = 47114;          // %1 the guide's path, %2 the opener's error
inline constexpr int kNoGarmentChosen = 47120;    // Place clicked before a garment is chosen
inline constexpr int kGridNotBuilt = 47121;       // %1 the class name, %2 the measurements
inline constexpr int kNoMeasurementsFromSection = 47122;  // %1 the class name, %2 the section, %3 the file
inline constexpr int kValueRefused = 47123;       // %1 the key, %2 why its rule refuses the value
inline constexpr int kGridPointLeftOut = 47124;   // %1 the class name, %2 the point, %3 the measurements
inline constexpr int kGridDrawnBut = 47140;       // %1 the class name, %2 each shape it breaks with its measurements
inline constexpr int kNotANumber = 47150;         // %1 the text typed: why a row refuses it, after 47123
inline constexpr int kGridOutsideRules = 47151;   // %1 the class name, %2 the values and their rules
// What the defaults file gave a grid placed: %1 the class name, %2 the key,
// %3 what the grid takes instead, %4 the section, %5 the file, then (a line
// quoted as written):
inline constexpr int kDefaultsKeyMissing = 47152;
inline constexpr int kDefaultsNotANumber = 47154;  // %6 the line, %7 its value
inline constexpr int kDefaultsRefused = 47155;     // %6 the line, %7 its value, %8 why its rule refuses it
// A key given more than once: %6 the last line, %7 the ones before it, and
// where the last is not taken, %8 its value and %9 why its rule refuses it.
inline constexpr int kDefaultsKeyRepeated = 47160;
inline constexpr int kDefaultsKeyRepeatedNotANumber = 47163;
inline constexpr int kDefaultsKeyRepeatedRefused = 47164;
// %1 the class name, %2 the key, %3 the line, %4 the section, %5 the file.
inline constexpr int kDefaultsKeyUnknown = 47153;
// A line that gives no key and value: %1 the class name, %2 the line, %3
// the section, %4 the file, %5 why (one of the three texts after it).
inline constexpr int kDefaultsLineUnreadable = 47165;
// The same line where it names a key the section gives no other way: %1 to
// %5 as above, %6 the line, %7 why.
inline constexpr int kDefaultsKeyLineUnreadable = 47170;
inline constexpr int kLineWithoutSeparator = 47166;
inline constexpr int kLineWithoutKey = 47167;
inline constexpr int kKeyWithControlCharacter = 47168;
// %1 the class name, %2 the section, %3 the file, then: %4 the sections of
// the file that no grid reads; %4 the section's header lines.
inline constexpr int kNoSectionInDefaults = 47161;
inline constexpr int kNoSectionButUnread = 47162;
inline constexpr int kDefaultsSectionRepeated = 47169;
// %1 the class name, %2 the file.
inline constexpr int kNoDefaultsFile = 47171;
// Garment names, 47011-47018, 47023-47027 and 47029-47036, are in the
// garment catalogue.
}  // namespace ui_text
