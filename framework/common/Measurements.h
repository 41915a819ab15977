// The table of a grid's measurements: body measurements and construction
// allowances by case-sensitive key. Passed by value between modules.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "KeyIndex.h"
#include "OrdinalLess.h"
#include "zc/string.h"

class Measurements {
 public:
  // The pairs in key order.
  using Map = std::vector<std::pair<CString, double>>;

  Measurements() = default;
  Measurements(const Measurements&) = default;
  Measurements& operator=(const Measurements&) = default;
  Measurements(Measurements&&) = default;
  Measurements& operator=(Measurements&&) = default;
  virtual ~Measurements() = default;

  // Overwrites a present key, inserts a missing one.
  virtual void setValues(Measurements other);
  virtual void setValue(const CString& key, double value);

  // 0.0 for a missing key (nothing is inserted).
  double getValue(KeyView key) const {
    const int at = position(key);
    return at < 0 ? 0.0 : table_->values[static_cast<std::size_t>(at)];
  }
  // Inserts only a missing key: a present key keeps its value.
  void addValue(const CString& key, double value);
  // setValues of a copy of `other`.
  void merge(Measurements other);

  bool hasValue(KeyView key) const { return position(key) >= 0; }
  bool isEmpty() const { return !table_ || table_->values.empty(); }
  int size() const { return table_ ? static_cast<int>(table_->values.size()) : 0; }
  // True when both are copies of one table that neither has changed since.
  bool sharesTableWith(const Measurements& other) const { return table_ && table_ == other.table_; }
  // A copy of the pairs (for listing; look-ups go through getValue).
  Map values() const {
    Map pairs;
    if (!table_) return pairs;
    pairs.reserve(table_->values.size());
    for (std::size_t i = 0; i < table_->values.size(); ++i) pairs.emplace_back(table_->keys->names[i], table_->values[i]);
    return pairs;
  }

 private:
  // A table's keys in key order with their hash index. Tables of one family
  // have the same keys: once a table is read, its keys are exchanged for
  // the one shared set of equal keys, which then never changes (a grid
  // keeps only its values).
  struct Keys {
    std::vector<CString> names;
    KeyIndex index;     // built when the set is shared
    bool shared = false;  // then it never changes again
    // Made when the set is shared: the last position found for a caller's
    // text address (a key constant is the same text at the same address on
    // every redraw). It only proposes: the key there is compared with the
    // caller's text, so a changed or reused buffer costs a hash look-up,
    // never a wrong value. One word a slot, so a table read on two threads
    // never sees half an entry.
    std::unique_ptr<std::atomic<std::uint64_t>[]> memo;
  };
  struct Table {
    std::shared_ptr<Keys> keys;
    std::vector<double> values;  // by the keys' positions
  };

  // A memo slot holds a text address in its low 48 bits (all a user-space
  // address takes) and the position found for it above them.
  static constexpr std::size_t kMemoSlots = 256;
  static constexpr int kAddressBits = 48;
  static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kAddressBits) - 1;

  // The position of `key`, or -1. A key the memo proposes is taken here
  // (every measurement of every redraw comes this way); the rest are
  // searched by their hash.
  int position(KeyView key) const {
    if (table_ && table_->keys->memo) {
      const Keys& keys = *table_->keys;
      const auto address = reinterpret_cast<std::uintptr_t>(key.data());
      const std::uint64_t seen = keys.memo[key.addressSlot<kMemoSlots>()].load(std::memory_order_relaxed);
      if ((seen & kAddressMask) == address) {
        const std::size_t at = static_cast<std::size_t>(seen >> kAddressBits);
        if (key.equals(keys.names[at].view())) return static_cast<int>(at);
      }
    }
    return positionByHash(key);
  }
  int positionByHash(KeyView key) const;
  // The table this copy owns alone, and its keys, private and unshared.
  Table& own();
  Keys& ownKeys();
  // The first position whose key is not before `key`.
  std::size_t slot(KeyView key) const;
  void insert(std::size_t at, const CString& key, double value);
  // Exchanges the keys of `table` for the shared set of equal keys.
  static void shareKeys(Table& table);

  // Copies share one table until one of them changes it: every redraw hands
  // the grid's table to a fresh calculator and sketcher.
  std::shared_ptr<Table> table_;
};
