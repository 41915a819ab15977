// The abstract upper-body grid: one node of the class tree for the blouses,
// the kimono, the princess-line bodice, the dress and the shirt. A bare
// Blouse has no calculator, draws nothing, files the base part only, lists
// its base point and has no property-palette wrapper.
#pragma once

#include "DynamicGrid_sketch.h"
#include "GridFamily.h"

class Blouse : public GridClass<Blouse, DynamicGridEnt> {
 public:
  static constexpr GridClassRow kRow{L"Blouse", L"DynamicGridEnt", L"BLOUSE", nullptr};
  Blouse() { typeName = kRow.className; }
};
