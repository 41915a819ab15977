// A hash index over a table's keys: the tables of a grid are read by name
// many times on every redraw, and a name is found by one hash and, mostly,
// one comparison. The index holds positions only; the table keeps its own
// order (the ordinal order where that is observable).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "OrdinalLess.h"

class KeyIndex {
 public:
  static std::uint32_t hash(std::wstring_view key) { return KeyView::hashOf(key); }

  // The position of `key`, or -1; `keyAt(position)` gives an indexed key.
  template <class KeyAt>
  int find(const KeyView& name, const KeyAt& keyAt) const {
    if (buckets_.empty()) return -1;
    const std::uint32_t h = name.hash();
    return find(h, name.view(), keyAt);
  }
  // The same, for a key whose hash is already known.
  template <class KeyAt>
  int find(std::uint32_t h, std::wstring_view key, const KeyAt& keyAt) const {
    if (buckets_.empty()) return -1;
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t b = h & mask;; b = (b + 1) & mask) {
      const Bucket& bucket = buckets_[b];
      if (bucket.position == 0) return -1;
      if (bucket.hash == h && same(keyAt(bucket.position - 1), key)) return static_cast<int>(bucket.position - 1);
    }
  }

  // Indexes the keys at positions 0 .. count - 1 afresh.
  template <class KeyAt>
  void rebuild(std::size_t count, const KeyAt& keyAt) {
    buckets_.assign(bucketsFor(count), Bucket{});
    for (std::size_t i = 0; i < count; ++i) place(hash(keyAt(i)), i);
    count_ = count;
  }

  // Room for `keys` keys without growing.
  void reserve(std::size_t keys) {
    if (bucketsFor(keys) > buckets_.size()) spread(bucketsFor(keys));
  }

  // Indexes one more key, at position `count_`, by its hash.
  void add(std::uint32_t h) {
    // At most half the buckets in use keeps the probes short.
    if ((count_ + 1) * 2 > buckets_.size()) reserve(count_ + 1);
    place(h, count_++);
  }

  bool isBuilt() const { return !buckets_.empty(); }
  // Forgets every key; the buckets stay for the next filling.
  void clear() {
    for (Bucket& b : buckets_) b = Bucket{};
    count_ = 0;
  }
  // Forgets the buckets too (the table changed under the index).
  void reset() {
    buckets_.clear();
    count_ = 0;
  }

 private:
  struct Bucket {
    std::uint32_t position = 0;  // position + 1; 0 is a free bucket
    std::uint32_t hash = 0;
  };
  static constexpr std::size_t kFirstBuckets = 32;

  static bool same(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  static std::size_t bucketsFor(std::size_t keys) {
    std::size_t size = kFirstBuckets;
    while (size < keys * 2) size *= 2;
    return size;
  }
  // Moves every key into `size` buckets by the hash each bucket keeps.
  void spread(std::size_t size) {
    std::vector<Bucket> old(size, Bucket{});
    old.swap(buckets_);
    for (const Bucket& b : old)
      if (b.position != 0) place(b.hash, b.position - 1);
  }
  void place(std::uint32_t h, std::size_t position) {
    const std::size_t mask = buckets_.size() - 1;
    std::size_t b = h & mask;
    while (buckets_[b].position != 0) b = (b + 1) & mask;
    buckets_[b] = Bucket{static_cast<std::uint32_t>(position + 1), h};
  }

  std::vector<Bucket> buckets_;
  std::size_t count_ = 0;
};
