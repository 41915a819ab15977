// The size-sweep table of the dressShirt garments: body measurements, checks and
// failure lines per method.
#include "SizeSweep.h"

namespace size_sweep {

std::span<const Method> dressShirtMethods() { return {}; }

}  // namespace size_sweep
