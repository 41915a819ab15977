// The abstract trousers: one node of the class tree for every trouser grid.
// A bare BaseTrousers has no calculator, draws nothing and files the base
// part only.
#pragma once

#include "DynamicGrid_sketch.h"
#include "GridFamily.h"
#include "TrouserFamilyData.h"

class BaseTrousers : public GridClass<BaseTrousers, DynamicGridEnt> {
 public:
  static constexpr GridClassRow kRow{L"BaseTrousers", L"DynamicGridEnt", L"BASETROUSERS",
                                     nullptr};
  SELVAR_EXPORT static ZcRxClass* desc();
  BaseTrousers() { typeName = kRow.className; }
};
