// Room kept by a thread's thread_local object, made before the thread first
// drew, outlives the thread's spare room at the thread's exit: it frees its
// room itself, touching no spare gone (a spare touched then frees a buffer
// twice, or writes into one freed).
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <thread>

#include "DrawnOutline.h"
#include "ShapeCheck.h"

namespace {

TEST(ThreadSpare, AnOutlineOutlivingItsThreadsSpareFreesItsOwnRoom) {
  std::thread([] {
    thread_local std::optional<DrawnOutline> kept;
    { DrawnOutline first; }
    kept.emplace();
    // The spare holds a room again, as many as it has room for.
    { DrawnOutline second; }
    EXPECT_FALSE(kept->crossesItself());
  }).join();
}

TEST(ThreadSpare, KeptEdgesOutlivingTheirThreadsSpareFreeTheirOwnRoom) {
  std::thread([] {
    thread_local std::optional<KeptEdges> kept;
    kept.emplace();
    kept->reserve();
    // Grown past the room a draw reserves, so that its room would be given
    // back over the spare's.
    constexpr std::size_t kGrown = 1000;
    for (std::size_t i = 0; i < kGrown; ++i) kept->push_back(DrawnEdge{});
    {
      KeptEdges other;
      other.reserve();
    }
    EXPECT_EQ(kept->edges().size(), kGrown);
  }).join();
}

}  // namespace
