// What the jig shares with the input calls.
#pragma once

#include "zc/ge.h"

namespace zced_detail {

// Asks for a point until one is typed: RTNORM, or RTCAN on cancel, end of
// input or too many wrong answers. An empty answer is asked again. Without
// `accept3d` a typed z is dropped.
int readPoint(const wchar_t* prompt, const ZcGePoint3d* base, bool accept3d, ZcGePoint3d& point);

}  // namespace zced_detail
