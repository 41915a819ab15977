// What the jig shares with the input calls.
#pragma once

#include "zc/ge.h"

namespace zced_detail {

// Asks for a point until one is typed: RTNORM, or RTCAN on cancel, end of
// input or too many wrong answers. An empty answer is asked again. Without
// `accept3d` a typed z is dropped. With `hover`, a point typed as
// "hover x,y[,z]" is taken too and flagged: the pointer passing over it.
int readPoint(const wchar_t* prompt, const ZcGePoint3d* base, bool accept3d, ZcGePoint3d& point,
              bool* hover = nullptr);

// The word that marks a point the pointer only passes over during a drag.
inline constexpr const wchar_t* kHoverWord = L"hover";

}  // namespace zced_detail
