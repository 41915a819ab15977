// The abstract skirt: one node of the class tree for every skirt grid. A
// bare BaseSkirt (rebuilt from a drawing or created by name) has no
// calculator, draws nothing and files the base part only.
#pragma once

#include "DynamicGrid_sketch.h"
#include "GridFamily.h"
#include "Proxy.h"
#include "SkirtFamilyData.h"

class BaseSkirt : public GridClass<BaseSkirt, DynamicGridEnt> {
 public:
  static constexpr GridClassRow kRow{L"BaseSkirt", L"DynamicGridEnt", L"BASESKIRT", nullptr};
  SELVAR_EXPORT static ZcRxClass* desc();
  BaseSkirt() { typeName = kRow.className; }
};

// The intermediate sketcher of the skirt families; adds nothing.
class BaseSkirt_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
};
