// The database module's entry: registration of the grid classes, the
// service, the demand-load entry and the self-test command.
#pragma once

#include <span>

#include "GridRegistration.h"

// One registered grid class, by the function that reaches its registration.
using GridRegistrationOf = GridClassRegistration& (*)();

// The grid classes in registration order (which is also the order of the
// COM look-ups), and in the order their descriptors are deleted at unload.
std::span<const GridRegistrationOf> gridClassesInRegistrationOrder();
std::span<const GridRegistrationOf> gridClassesInUnloadOrder();

// The handler of the self-test command.
void runSelfTest();

// Message handlers of the module entry, exposed for tests.
void initApp(void* appId);
void unloadApp();

inline constexpr const wchar_t* kSelvarService = L"BASESKIRTDB_SERVICE";
inline constexpr const wchar_t* kSelfTestGroup = L"SELVAR";
inline constexpr const wchar_t* kSelfTestCommand = L"TKos";
inline constexpr const wchar_t* kDemandLoadAppName = L"SelvarGridsDB";
inline constexpr const wchar_t* kDemandLoadDescription = L"Norvalith Dynamic grids DB";
