// The size-sweep table of the blouse garments: body measurements, checks and
// failure lines per method.
#include "SizeSweep.h"

namespace size_sweep {

std::span<const Method> blouseMethods() { return {}; }

}  // namespace size_sweep
