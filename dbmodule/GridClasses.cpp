// The table of the module's grid classes. Each garment family adds its
// class here, in its place in both orders.
#include "DynamicGridEnt.h"
#include "SelvarDB.h"
#include "skirts/BaseSkirt.h"
#include "skirts/BaseSkirt_Apuzo.h"
#include "skirts/BaseSkirt_Ignatowski.h"
#include "skirts/BaseSkirt_Ruzezaduv.h"
#include "skirts/BaseSkirt_Vedavezudazid.h"
#include "skirts/BaseSkirt_Virura.h"
#include "skirts/CircleSkirts.h"
#include "skirts/Skirt_Banana.h"
#include "skirts/Skirt_Bell.h"
#include "trousers/BaseTrousers.h"
#include "trousers/BaseTrousers_Aldrich.h"
#include "trousers/BaseTrousers_Vedavezudazid.h"
#include "trousers/BaseTrousers_Virura.h"
#include "trousers/Jeans.h"
#include "trousers/Leggins.h"
#include "blouses/Blouse.h"
#include "blouses/BlouseBase.h"
#include "blouses/BlouseNoTuck.h"
#include "blouses/BlouseSimple.h"
#include "dress_shirt/DressBase.h"
#include "dress_shirt/ShirtBase.h"
#include "blouses/Kimono.h"
#include "blouses/Princesse.h"

namespace {

// All 26 classes, with DynamicGridEnt first. Within a family the base comes before the classes
// listed after it, for example BaseSkirt before its five variants and BaseTrousers before its
// three.
const GridRegistrationOf kRegistrationOrder[] = {
    &DynamicGridEnt::registration,
    &BaseSkirt::registration,
    &BaseSkirt_Virura::registration,
    &BaseSkirt_Vedavezudazid::registration,
    &BaseSkirt_Apuzo::registration,
    &BaseSkirt_Ruzezaduv::registration,
    &BaseSkirt_Ignatowski::registration,
    &FullCircle_Skirt::registration,
    &HalfCircle_Skirt::registration,
    &QuarterCircle_Skirt::registration,
    &Skirt_Banana::registration,
    &Skirt_Bell::registration,
    &BaseTrousers::registration,
    &BaseTrousers_Virura::registration,
    &BaseTrousers_Vedavezudazid::registration,
    &BaseTrousers_Aldrich::registration,
    &Leggins::registration,
    &Jeans::registration,
    &Blouse::registration,
    &BlouseBase::registration,
    &BlouseSimple::registration,
    &DressBase::registration,
    &ShirtBase::registration,
    &Kimono::registration,
    &Princesse::registration,
    &BlouseNoTuck::registration,
};

// The same 26 entries in reverse dependency order. Each family's variants come before their base:
// BaseSkirt after its five variants, BaseTrousers after its three, and Blouse after the other
// blouse and dress entries. A class added to only one array would be handled by only one of the
// two walks.
const GridRegistrationOf kUnloadOrder[] = {
    &BaseSkirt_Virura::registration,
    &BaseSkirt_Vedavezudazid::registration,
    &BaseSkirt_Apuzo::registration,
    &BaseSkirt_Ruzezaduv::registration,
    &BaseSkirt_Ignatowski::registration,
    &BaseSkirt::registration,
    &FullCircle_Skirt::registration,
    &HalfCircle_Skirt::registration,
    &QuarterCircle_Skirt::registration,
    &Skirt_Banana::registration,
    &Skirt_Bell::registration,
    &BaseTrousers_Virura::registration,
    &BaseTrousers_Vedavezudazid::registration,
    &BaseTrousers_Aldrich::registration,
    &BaseTrousers::registration,
    &Leggins::registration,
    &Jeans::registration,
    &BlouseBase::registration,
    &BlouseSimple::registration,
    &DressBase::registration,
    &ShirtBase::registration,
    &Kimono::registration,
    &Princesse::registration,
    &BlouseNoTuck::registration,
    &Blouse::registration,
    &DynamicGridEnt::registration,  // last: every class derives from it
};

}  // namespace

// The spans view static arrays, so they stay valid for the whole program, and callers always get
// the same fixed order.
std::span<const GridRegistrationOf> gridClassesInRegistrationOrder() { return kRegistrationOrder; }
std::span<const GridRegistrationOf> gridClassesInUnloadOrder() { return kUnloadOrder; }
