// Where a table of names found each literal name it was asked for: a
// literal's text lies at its address for the life of the program, so a
// name that a construction looks up at every redraw is found by its address
// after the first time. Only literals are remembered, so the set stays as
// small as the program's names. A remembered position only proposes: the
// caller checks the name there by the literal's length and hash, so a
// literal of a module unloaded since, whose address another text may now
// have, costs a look-up by hash, not a wrong position.
//
// Open addressing over one word a slot (the address in its low 48 bits, the
// position above), so that a table read on two threads never sees half an
// entry. Nothing is ever removed; a full table stops remembering.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "OrdinalLess.h"

template <std::size_t Slots>
class LiteralPositions {
  static_assert(Slots >= 2 && (Slots & (Slots - 1)) == 0, "a power of two");

 public:
  LiteralPositions() = default;
  LiteralPositions(const LiteralPositions&) = delete;
  LiteralPositions& operator=(const LiteralPositions&) = delete;

  // The position remembered for `name`, or -1.
  int find(const KeyView& name) const {
    if (!name.isLiteral()) return -1;
    const std::uint64_t address = addressOf(name);
    const std::size_t i = first(address);
    const std::uint64_t word = slots_[i].load(std::memory_order_relaxed);
    if ((word & kAddressMask) == address) return static_cast<int>(word >> kAddressBits);
    return word == 0 ? -1 : findFurther(address, i);
  }

  // Remembers where the literal `name` was found (anything else is not).
  void remember(const KeyView& name, int position) {
    const std::uint64_t address = addressOf(name);
    if (!name.isLiteral() || position < 0 || static_cast<std::uint64_t>(position) >= kPositions || address == 0 ||
        (address & ~kAddressMask) != 0)
      return;
    const std::uint64_t word = address | static_cast<std::uint64_t>(position) << kAddressBits;
    for (std::size_t i = first(address), probes = 0; probes < kProbes; ++probes, i = (i + 1) & (Slots - 1)) {
      std::uint64_t seen = slots_[i].load(std::memory_order_relaxed);
      if (seen == 0 && slots_[i].compare_exchange_strong(seen, word, std::memory_order_relaxed)) return;
      if ((seen & kAddressMask) == address) {
        slots_[i].store(word, std::memory_order_relaxed);
        return;
      }
    }
  }

 private:
  static constexpr int kAddressBits = 48;  // all a user-space address takes
  static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kAddressBits) - 1;
  static constexpr std::uint64_t kPositions = std::uint64_t{1} << (64 - kAddressBits);
  // A run this long means the table is all but full.
  static constexpr std::size_t kProbes = 16;

  // The probes after the first.
  [[gnu::noinline]] int findFurther(std::uint64_t address, std::size_t i) const {
    for (std::size_t probes = 1; probes < kProbes; ++probes) {
      i = (i + 1) & (Slots - 1);
      const std::uint64_t word = slots_[i].load(std::memory_order_relaxed);
      if ((word & kAddressMask) == address) return static_cast<int>(word >> kAddressBits);
      if (word == 0) return -1;
    }
    return -1;
  }
  static std::uint64_t addressOf(const KeyView& name) { return reinterpret_cast<std::uintptr_t>(name.data()); }
  // Fibonacci hashing: literals lie a few bytes apart, and tables of them
  // at strides of a power of two; the product's top bits spread both.
  static std::size_t first(std::uint64_t address) {
    constexpr int kBits = std::countr_zero(Slots);
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
  }

  std::atomic<std::uint64_t> slots_[Slots]{};
};
