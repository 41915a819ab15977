// The allocator settings the host starts itself again with: joined after
// the user's own, never over a choice the user made, and never asked for
// again once set (the host would start itself without end).
#include <gtest/gtest.h>

#include "AllocatorSettings.h"

namespace {

TEST(AllocatorSettingsTest, JoinTheUsersAndLeaveTheirChoice) {
  const std::string host = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1048576";
  const struct {
    const char* given;
    std::optional<std::string> wanted;
  } cases[] = {
      {nullptr, host},
      {"", host},
      {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:" + host},
      {"glibc.malloc.mmap_threshold=65536", std::nullopt},
      {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> wanted = host::allocatorTunablesToSet(c.given);
    EXPECT_EQ(wanted, c.wanted) << (c.given ? c.given : "(unset)");
    if (wanted) {
      EXPECT_EQ(host::allocatorTunablesToSet(wanted->c_str()), std::nullopt) << *wanted;
    }
  }
}

}  // namespace
