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
// %3 what the grid takes instead, %4 the section, %5 the file, then:
inline constexpr int kDefaultsKeyMissing = 47152;
inline constexpr int kDefaultsKeyUnknown = 47153;  // %3 the value the file gives
inline constexpr int kDefaultsNotANumber = 47154;  // %6 the text the file gives
inline constexpr int kDefaultsRefused = 47155;     // %6 the value the file gives, %7 why its rule refuses it
inline constexpr int kDefaultsKeyRepeated = 47160; // %6 the last value given, %7 the ones before it
// %1 the class name, %2 the section, %3 the file
inline constexpr int kNoSectionInDefaults = 47161;
// Garment names, 47011-47018, 47023-47027 and 47029-47036, are in the
// garment catalogue.
}  // namespace ui_text
