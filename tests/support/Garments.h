// Every garment grid of the module, as tests that walk all of them know it:
// its class, a new grid of it and its family's data.
#pragma once

#include <memory>
#include <ostream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DynamicGridEnt.h"
#include "FamilyData.h"
#include "GridFamily.h"
#include "tests/support/GridTesting.h"
#include "tests/support/ShippedDefaults.h"
#include "blouses/BlouseBase.h"
#include "blouses/BlouseNoTuck.h"
#include "blouses/BlouseSimple.h"
#include "blouses/Kimono.h"
#include "blouses/Princesse.h"
#include "dress_shirt/DressBase.h"
#include "dress_shirt/ShirtBase.h"
#include "skirts/BaseSkirt_Apuzo.h"
#include "skirts/BaseSkirt_Ignatowski.h"
#include "skirts/BaseSkirt_Ruzezaduv.h"
#include "skirts/BaseSkirt_Vedavezudazid.h"
#include "skirts/BaseSkirt_Virura.h"
#include "skirts/CircleSkirts.h"
#include "skirts/Skirt_Banana.h"
#include "skirts/Skirt_Bell.h"
#include "trousers/BaseTrousers_Aldrich.h"
#include "trousers/BaseTrousers_Vedavezudazid.h"
#include "trousers/BaseTrousers_Virura.h"
#include "trousers/Jeans.h"
#include "trousers/Leggins.h"

namespace garments {

struct Garment {
  const char* name;
  DynamicGridEnt* (*create)();
  const FamilyData& family;
  GridClassRegistration& (*registration)();
  // The defaults-file section a placement reads, where the family keeps
  // none of its own (the circle skirts'): the interface module's.
  const wchar_t* placedSection = nullptr;
};

template <class Grid>
constexpr Garment garment(const char* name, const wchar_t* placedSection = nullptr) {
  return {name, [] { return static_cast<DynamicGridEnt*>(new Grid()); }, Grid::kFamily, &Grid::registration,
          placedSection};
}

inline const Garment kAll[] = {
    garment<BaseSkirt_Virura>("BaseSkirt_Virura"),
    garment<BaseSkirt_Vedavezudazid>("BaseSkirt_Vedavezudazid"),
    garment<BaseSkirt_Apuzo>("BaseSkirt_Apuzo"),
    garment<BaseSkirt_Ruzezaduv>("BaseSkirt_Ruzezaduv"),
    garment<BaseSkirt_Ignatowski>("BaseSkirt_Ignatowski"),
    garment<FullCircle_Skirt>("FullCircle_Skirt", L"Skirt-Circle"),
    garment<HalfCircle_Skirt>("HalfCircle_Skirt", L"Skirt-HalfCircle"),
    garment<QuarterCircle_Skirt>("QuarterCircle_Skirt", L"Skirt-QuarterCircle"),
    garment<Skirt_Banana>("Skirt_Banana"),
    garment<Skirt_Bell>("Skirt_Bell"),
    garment<BaseTrousers_Virura>("BaseTrousers_Virura"),
    garment<BaseTrousers_Vedavezudazid>("BaseTrousers_Vedavezudazid"),
    garment<BaseTrousers_Aldrich>("BaseTrousers_Aldrich"),
    garment<Leggins>("Leggins"),
    garment<Jeans>("Jeans"),
    garment<BlouseBase>("BlouseBase"),
    garment<BlouseSimple>("BlouseSimple"),
    garment<BlouseNoTuck>("BlouseNoTuck"),
    garment<Princesse>("Princesse"),
    garment<Kimono>("Kimono"),
    garment<DressBase>("DressBase"),
    garment<ShirtBase>("ShirtBase"),
};

// Test names and failures show the garment, not its bytes.
inline void PrintTo(const Garment& g, std::ostream* out) { *out << g.name; }

inline const Garment& named(std::string_view name) {
  for (const Garment& g : kAll)
    if (name == g.name) return g;
  throw std::invalid_argument(std::string(name));
}

// The abstract classes the garments derive from, parents first.
inline GridClassRegistration& (*const kAbstract[])() = {
    &DynamicGridEnt::registration, &BaseSkirt::registration, &BaseTrousers::registration, &Blouse::registration};

// Registers every garment class (and its parents) while it lives.
struct Registered {
  Registered() {
    for (auto registration : kAbstract) registration().rxInit();
    for (const Garment& g : kAll) g.registration().rxInit();
  }
  ~Registered() {
    for (const Garment& g : kAll) g.registration().unload();
    for (auto it = std::rbegin(kAbstract); it != std::rend(kAbstract); ++it) (*it)().unload();
  }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
};

inline std::unique_ptr<DynamicGridEnt> newGrid(const Garment& g) { return std::unique_ptr<DynamicGridEnt>(g.create()); }

// The measurements a placement with the shipped defaults gives the grid.
inline Measurements shippedMeasurements(const Garment& g) {
  if (g.placedSection) return shippedDefaults().readSection(g.placedSection);
  return grid_testing::caseMeasurements(&g.family);
}

}  // namespace garments
