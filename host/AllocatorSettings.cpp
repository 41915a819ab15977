/*
 * Builds the allocator settings the host wants into the C library's tunables variable and restarts
 * the program with them. allocatorTunablesToSet decides the variable's new value;
 * startWithAllocatorSettings sets it and calls execv on the running executable, restoring the old
 * value if execv returns.
 */
#include "AllocatorSettings.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace host {

namespace {

constexpr std::string_view kHugePages = "glibc.malloc.hugetlb=";
constexpr std::string_view kMapThreshold = "glibc.malloc.mmap_threshold=";

std::string allocatorTunables() {
  // With kOwnMappingBytes at 1 << 20 this gives
  // "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1048576".
  return std::string(kHugePages) + "1:" + std::string(kMapThreshold) + std::to_string(kOwnMappingBytes);
}

}  // namespace

std::optional<std::string> allocatorTunablesToSet(const char* current) {
  const std::string_view tunables = current ? current : "";
  // Either setting already present, from the user or an earlier start, means no change and no
  // restart.
  if (tunables.find(kHugePages) != std::string_view::npos || tunables.find(kMapThreshold) != std::string_view::npos)
    return std::nullopt;
  // The user's settings come first, joined to the host's with ":".
  return tunables.empty() ? allocatorTunables() : std::string(tunables) + ":" + allocatorTunables();
}

void startWithAllocatorSettings(char** argv) {
  const char* current = std::getenv(kTunablesVariable);
  const std::optional<std::string> wanted = allocatorTunablesToSet(current);
  if (!wanted || ::getauxval(AT_SECURE) != 0) return;
  if (const char* preload = std::getenv("LD_PRELOAD"); preload && std::strstr(preload, "vgpreload")) return;
  char program[PATH_MAX];
  // One byte is left for the terminator, since readlink does not write one.
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return;
  program[length] = '\0';
  // Copied before setenv, which may replace the string that current points to.
  const std::string before = current ? current : "";
  if (::setenv(kTunablesVariable, wanted->c_str(), 1) != 0) return;
  ::execv(program, argv);
  // Not started again: the programs it starts get the user's settings.
  if (current) ::setenv(kTunablesVariable, before.c_str(), 1);
  else ::unsetenv(kTunablesVariable);
}

}  // namespace host
