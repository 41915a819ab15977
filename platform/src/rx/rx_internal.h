// Shared state of the run-time class area, private to the stand-in.
#pragma once

#include "zc/rx.h"

namespace zcrx_detail {

// Bumped on every change of any dictionary; a pointer found by name stays
// valid while the generation is the one it was found in.
unsigned long long generation();
void bumpGeneration();

// The class dictionary the stand-in created (also reachable through the
// system registry under ZCRX_CLASS_DICTIONARY).
ZcRxDictionary& classDictionary();
// The descriptor registered under `name`, or null.
ZcRxClass* findClass(const wchar_t* name);
// Whether `p` is a live class descriptor (checked without RTTI or desc, so
// the class system can use it on itself).
bool isLiveClass(const ZcRxObject* p);

}  // namespace zcrx_detail
