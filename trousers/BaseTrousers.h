// The abstract trousers: one node of the class tree for every trouser grid.
// A bare BaseTrousers has no calculator, draws nothing and files the base
// part only.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "DynamicGrid_sketch.h"
#include "GridFamily.h"
#include "TrouserFamilyData.h"

// The points a constant table names, in its order, resolved once per
// family as a sketch's lines are: a curve's fit points are looked up at
// every redraw. A point not set takes the sketch's look-up, which computes,
// or names it and throws, as for any curve.
template <std::size_t N>
std::array<ZcGePoint3d, N> tablePoints(DynamicGrid_sketch& sketch, const KeyView (&names)[N]) {
  const GridCalculator* calculator = sketch.getCalculator();
  const NamedPoints* points = calculator ? &calculator->namedPoints() : nullptr;
  std::span<const int> at;
  if (points && !points->isEmpty())
    at = points->layout()->resolved(names, sizeof names, N, [&names](std::size_t i) { return names[i]; });
  std::array<ZcGePoint3d, N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const ZcGePoint3d* p = at.empty() ? nullptr : points->pointAt(at[i]);
    out[i] = p ? *p : sketch.getPoint(names[i]);
  }
  return out;
}

class BaseTrousers : public GridClass<BaseTrousers, DynamicGridEnt> {
 public:
  static constexpr GridClassRow kRow{L"BaseTrousers", L"DynamicGridEnt", L"BASETROUSERS",
                                     nullptr};
  SELVAR_EXPORT static ZcRxClass* desc();
  BaseTrousers() { typeName = kRow.className; }
};
