/*
 * Holds, as constant tables, every garment the interface can place, reached two ways: by keyword
 * within a placement command, and by group and model id for the grid dialog. Both ways end at a
 * class name and a FamilyData, and a garment listed in both gets the same FamilyData object. The
 * three circle skirts get their FamilyData here from a defaults-file section. All the others take
 * theirs from the measurement headers. Every table lives for the whole program, so callers may
 * keep the returned references, spans and pointers.
 */
#include "GridCatalogue.h"

#include "BaseSkirt_Apuzo_Measurements.h"
#include "BaseSkirt_Ignatowski_Measurements.h"
#include "BaseSkirt_Ruzezaduv_Measurements.h"
#include "BaseSkirt_Vedavezudazid_Measurements.h"
#include "BaseSkirt_Virura_Measurements.h"
#include "BaseTrousers_Aldrich_Measurements.h"
#include "BaseTrousers_Vedavezudazid_Measurements.h"
#include "BaseTrousers_Virura_Measurements.h"
#include "BlouseBase_Measurements.h"
#include "BlouseNoTuck_Measurements.h"
#include "BlouseSimple_Measurements.h"
#include "CircleSkirts_Measurements.h"
#include "DressBase_Measurements.h"
#include "Jeans_Measurements.h"
#include "Kimono_Measurements.h"
#include "Leggins_Measurements.h"
#include "Princesse_Measurements.h"
#include "ShirtBase_Measurements.h"
#include "Skirt_Banana_Measurements.h"
#include "Skirt_Bell_Measurements.h"

namespace {

// A circle skirt read from its defaults-file section: the database module
// keeps no defaults for it, and its keys are the family's.
constexpr FamilyData sectionOnly(const wchar_t* className, const wchar_t* section) {
  return FamilyData{className, section, {}, kCircleSkirtKeys, false, {}};
}

// The three circle skirts share one key list and differ only in class name and section; each
// object serves both its keyword and its grid entry.
constexpr FamilyData kCircle = sectionOnly(L"FullCircle_Skirt", L"Skirt-Circle");
constexpr FamilyData kHalfCircle = sectionOnly(L"HalfCircle_Skirt", L"Skirt-HalfCircle");
constexpr FamilyData kQuarterCircle = sectionOnly(L"QuarterCircle_Skirt", L"Skirt-QuarterCircle");

constexpr PlacementKeyword kSkirtKeywords[] = {
    {L"wgVedavezudazida", L"BaseSkirt_Vedavezudazid", kBaseSkirtVedavezudazidFamily},
    {L"wgViruraa", L"BaseSkirt_Virura", kBaseSkirtViruraFamily},
    {L"wgApuzzo", L"BaseSkirt_Apuzo", kBaseSkirtApuzoFamily},
    {L"wgRuzezaduva", L"BaseSkirt_Ruzezaduv", kBaseSkirtRuzezaduvFamily},
};
// A keyword names a garment only within its own list: "wgViruraa" is in both the skirt and the
// trousers list and gives a different class in each.
constexpr PlacementKeyword kTrousersKeywords[] = {
    {L"wgVedavezudazidaiPiskorskiej", L"BaseTrousers_Vedavezudazid", kBaseTrousersVedavezudazidFamily},
    {L"wgViruraa", L"BaseTrousers_Virura", kBaseTrousersViruraFamily},
    {L"wgAldrich", L"BaseTrousers_Aldrich", kBaseTrousersAldrichFamily},
};
constexpr PlacementKeyword kCircleKeywords[] = {
    {L"Koło", L"FullCircle_Skirt", kCircle},
    {L"Półkoła", L"HalfCircle_Skirt", kHalfCircle},
    {L"ĆwierćKoła", L"QuarterCircle_Skirt", kQuarterCircle},
};

// Skirt and trousers commands share one prompt text number; only the keyword list sets them apart.
constexpr PlacementCommand kSkirt{38103, kSkirtKeywords};
constexpr PlacementCommand kTrousers{38103, kTrousersKeywords};
constexpr PlacementCommand kCircleSkirt{38104, kCircleKeywords};

// Position here is the order of the group row; entries refer to a group by its id, and the row
// shows the text number.
constexpr CatalogueGroup kGroups[] = {
    {catalogue::kSkirtsGroup, 47008},
    {catalogue::kTrousersGroup, 47009},
    {catalogue::kTopsGroup, 47028},
};

using namespace catalogue;
// Within a group, position here sets the order of the model row, not the model number: the skirts
// show Ruzezaduv before Ignatowski, whose model is 4. Model numbers repeat across groups (1 and 2
// are both skirts and trousers), so only the pair is a key, and it is unique within each group.
constexpr CatalogueEntry kEntries[] = {
    {kSkirtsGroup, 1, 47011, L"BaseSkirt_Vedavezudazid", kBaseSkirtVedavezudazidFamily},
    {kSkirtsGroup, 2, 47012, L"BaseSkirt_Virura", kBaseSkirtViruraFamily},
    {kSkirtsGroup, 3, 47014, L"BaseSkirt_Apuzo", kBaseSkirtApuzoFamily},
    {kSkirtsGroup, 5, 47015, L"BaseSkirt_Ruzezaduv", kBaseSkirtRuzezaduvFamily},
    {kSkirtsGroup, 4, 47025, L"BaseSkirt_Ignatowski", kBaseSkirtIgnatowskiFamily},
    {kSkirtsGroup, 6, 47016, L"FullCircle_Skirt", kCircle},
    {kSkirtsGroup, 7, 47017, L"HalfCircle_Skirt", kHalfCircle},
    {kSkirtsGroup, 8, 47018, L"QuarterCircle_Skirt", kQuarterCircle},
    {kSkirtsGroup, 11, 47024, L"Skirt_Bell", kSkirtBellFamily},
    {kSkirtsGroup, 12, 47026, L"Skirt_Banana", kSkirtBananaFamily},
    {kTrousersGroup, 2, 47012, L"BaseTrousers_Virura", kBaseTrousersViruraFamily},
    {kTrousersGroup, 1, 47027, L"BaseTrousers_Vedavezudazid", kBaseTrousersVedavezudazidFamily},
    {kTrousersGroup, 9, 47013, L"BaseTrousers_Aldrich", kBaseTrousersAldrichFamily},
    {kTrousersGroup, 10, 47023, L"Leggins", kLegginsFamily},
    {kTrousersGroup, 13, 47029, L"Jeans", kJeansFamily},
    {kTopsGroup, 14, 47030, L"BlouseBase", kBlouseBaseFamily},
    {kTopsGroup, 15, 47031, L"BlouseSimple", kBlouseSimpleFamily},
    {kTopsGroup, 18, 47032, L"DressBase", kDressBaseFamily},
    {kTopsGroup, 16, 47033, L"ShirtBase", kShirtBaseFamily},
    {kTopsGroup, 17, 47034, L"Kimono", kKimonoFamily},
    {kTopsGroup, 19, 47035, L"BlouseNoTuck", kBlouseNoTuckFamily},
    {kTopsGroup, 20, 47036, L"Princesse", kPrincesseFamily},
};

}  // namespace

const PlacementCommand& skirtCommand() { return kSkirt; }
const PlacementCommand& circleSkirtCommand() { return kCircleSkirt; }
const PlacementCommand& trousersCommand() { return kTrousers; }

std::span<const CatalogueGroup> catalogueGroups() { return kGroups; }
std::span<const CatalogueEntry> catalogueEntries() { return kEntries; }

// A linear scan that returns the first match. For example, (kTrousersGroup, 2) gives the
// BaseTrousers_Virura entry, not the skirt with model 2. An unknown pair, including the -1 of an
// empty selection, gives null.
const CatalogueEntry* findCatalogueEntry(int group, int model) {
  for (const CatalogueEntry& entry : kEntries)
    if (entry.group == group && entry.model == model) return &entry;
  return nullptr;
}

const FamilyData& circleSkirtData() { return kCircle; }
const FamilyData& halfCircleSkirtData() { return kHalfCircle; }
const FamilyData& quarterCircleSkirtData() { return kQuarterCircle; }
