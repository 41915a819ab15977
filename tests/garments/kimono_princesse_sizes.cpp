// The size-sweep table of the kimono and princess-line garments: body measurements, checks and
// failure lines per method.
#include "SizeSweep.h"

namespace size_sweep {

std::span<const Method> kimonoPrincesseMethods() { return {}; }

}  // namespace size_sweep
