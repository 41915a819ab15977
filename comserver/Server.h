// What the server module shares between its parts: its own handle, its
// lock count, the type library model, each wrapper class's property map
// and the registration.
#pragma once

#include <string>
#include <vector>

#include "WrapperData.h"
#include "zc/axhost.h"

namespace server {

// The module's handle (set at attach): its resources, its path.
HINSTANCE moduleInstance();
// The module's full path, however long.
std::wstring modulePath();

// Live wrapper objects and server locks.
void lock();
void unlock();
long lockCount();

// The type library model built from the wrapper tables.
const ZcTypeLibraryDesc& typeLibrary();

// A wrapper class's property map, ended by the terminating entry.
const ZCAD_OPMPROPMAP_ENTRY* propertyMap(const WrapperDef& def);

// The registry scripts, as the registrar reads them.
std::wstring appIdScript();
std::wstring wrapperScript(const WrapperDef& def);
std::wstring progId(const WrapperDef& def);  // "<base>.Entity"

// Registration or unregistration of everything, per user or for the
// machine's classes: the AppID script (its result ignored), every
// wrapper's script (the walk goes on past a failure), the type library.
// The first failure is the result.
HRESULT registerServer(bool registering, bool perUser);

// Creates a wrapper object of `def` (the class factory's work).
HRESULT createWrapper(const WrapperDef& def, IUnknown* outer, REFIID iid, void** out);

}  // namespace server
