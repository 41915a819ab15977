// The C library's allocator as the host wants it: huge pages for the heap
// and for blocks mapped on their own, and every block of 1 MiB or more
// mapped on its own. A fresh page costs a fault, tens of microseconds on a
// virtual machine, more than OPEN's own work on it; and a big block that
// OPEN or SAVE frees (file text, parsed groups, written output) goes back
// to the system whole, instead of staying in the heap under the drawing
// built after it (by default the library takes every block below the
// largest it has freed into the heap).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace host {

inline constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
// A block this large or larger is mapped on its own, and goes back to the
// system whole when freed.
inline constexpr std::size_t kOwnMappingBytes = std::size_t{1} << 20;

// What the variable must say for the host to run with its settings, given
// what it says now (null: unset): the user's own settings first. Nothing
// when it already sets either of them (the host's or the user's choice).
std::optional<std::string> allocatorTunablesToSet(const char* current);

// The library reads its settings once, at start: the host starts itself
// again with them when allocatorTunablesToSet asks for it, unless the start
// is a privileged one (the library ignores them then) or the host runs
// under valgrind (which would not follow). Returns only when it did not.
void startWithAllocatorSettings(char** argv);

}  // namespace host
