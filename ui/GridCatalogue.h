// Every garment the interface module places: by command keyword (the
// placement commands) and by group and model (the grid dialog). A garment
// is its class name in the database module and the data row its
// measurements are read by.
#pragma once

#include <span>

#include "FamilyData.h"

struct PlacementKeyword {
  const wchar_t* keyword;
  const wchar_t* className;
  const FamilyData& family;
};

struct PlacementCommand {
  int promptText;  // the text number of the prompt before the keywords
  std::span<const PlacementKeyword> keywords;
};

// "SKIRT", "CircleSkirt", "SelvarTrousers".
const PlacementCommand& skirtCommand();
const PlacementCommand& circleSkirtCommand();
const PlacementCommand& trousersCommand();

namespace catalogue {
inline constexpr int kSkirtsGroup = 0;
inline constexpr int kTrousersGroup = 1;
inline constexpr int kTopsGroup = 2;
}  // namespace catalogue

struct CatalogueGroup {
  int id;
  int nameText;
};

struct CatalogueEntry {
  int group;
  int model;
  int modelText;  // one text may name a model in two groups
  const wchar_t* className;
  const FamilyData& family;
};

// The groups in the order of the group row.
std::span<const CatalogueGroup> catalogueGroups();
// The entries, each group's in the order of its model row.
std::span<const CatalogueEntry> catalogueEntries();
// The entry of a pair (group id, model id); null for a pair without one.
const CatalogueEntry* findCatalogueEntry(int group, int model);

// The defaults-file data of the grids that only this module reads by
// section (no built-in values, no filing here).
const FamilyData& circleSkirtData();
const FamilyData& halfCircleSkirtData();
const FamilyData& quarterCircleSkirtData();
