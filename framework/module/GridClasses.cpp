// The table of the module's grid classes. Each garment family adds its
// class here, in its place in both orders.
#include "DynamicGridEnt.h"
#include "SelvarDB.h"

namespace {

const GridRegistrationOf kRegistrationOrder[] = {
    &DynamicGridEnt::registration,
};

const GridRegistrationOf kUnloadOrder[] = {
    &DynamicGridEnt::registration,  // last: every class derives from it
};

}  // namespace

std::span<const GridRegistrationOf> gridClassesInRegistrationOrder() { return kRegistrationOrder; }
std::span<const GridRegistrationOf> gridClassesInUnloadOrder() { return kUnloadOrder; }
