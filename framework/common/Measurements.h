// The table of a grid's measurements: body measurements and construction
// allowances by case-sensitive key. Passed by value between modules.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "KeyIndex.h"
#include "LiteralPositions.h"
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
    const int at = literalPosition(key);
    return at >= 0 ? table_->values[static_cast<std::size_t>(at)] : getValueByHash(key);
  }
  // Inserts only a missing key: a present key keeps its value.
  void addValue(const CString& key, double value);
  // setValues of a copy of `other`.
  void merge(Measurements other);

  bool hasValue(KeyView key) const { return position(key) >= 0; }
  // The value of `key`, or null where the table lacks it: one look-up.
  const double* find(KeyView key) const {
    const int at = position(key);
    return at < 0 ? nullptr : &table_->values[static_cast<std::size_t>(at)];
  }
  bool isEmpty() const { return !table_ || table_->values.empty(); }
  int size() const { return table_ ? static_cast<int>(table_->values.size()) : 0; }
  // True when both are copies of one table that neither has changed since.
  bool sharesTableWith(const Measurements& other) const { return table_ && table_ == other.table_; }
  // Takes the shared set of these keys now rather than at the first look-up:
  // a table that many copies start from then hands it to each of them, and
  // their changes find the keys by its index.
  void shareKeys() const;
  // True when both find their keys in one shared set.
  bool sharesKeysWith(const Measurements& other) const {
    return table_ && other.table_ && table_->keys == other.table_->keys && table_->keys->shared;
  }
  // The keys whose values differ between the two tables, or that one of
  // them lacks.
  std::vector<CString> keysDifferingFrom(const Measurements& other) const;
  // A copy of these values whose look-ups, its copies' too, are noted by
  // key until the last copy goes: one draw of a grid from it tells which
  // keys its method reads. Setting a value is no look-up.
  Measurements notingReads() const;
  // Whether a table `notingReads` made has looked `key` up (false for
  // another table).
  bool wasRead(KeyView key) const;
  // Whether `notingReads` made this table (or the one it is a copy of).
  bool notesReads() const { return table_ && table_->keys->read; }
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
  // Room for a family's key constants and the construction keys, a few
  // times over.
  static constexpr std::size_t kLiteralSlots = 512;
  struct Keys {
    std::vector<CString> names;
    KeyIndex index;     // built when the set is shared
    bool shared = false;  // then it never changes again
    // Made when the set is shared: where each key constant was found, and
    // each key's hash, by which a constant's address is checked.
    std::unique_ptr<LiteralPositions<kLiteralSlots>> literals;
    std::vector<std::uint32_t> hashes;
    // Of a set `notingReads` made, the positions looked up: each literal's
    // first look-up takes the hash path, which notes it, and the next ones
    // find it where that one remembered it.
    std::unique_ptr<std::vector<bool>> read;

    // Whether the key at `at` is the key constant remembered there, by its
    // length and hash: another module's constant at an address that an
    // unloaded one left would have to match both.
    bool isAt(const KeyView& key, std::size_t at) const {
      return hashes[at] == key.literalHash() && names[at].view().size() == key.literalLength();
    }
  };
  struct Table {
    std::shared_ptr<Keys> keys;
    std::vector<double> values;  // by the keys' positions
  };

  // The position of a key constant found before, or -1 (look it up by
  // its hash): every measurement of every redraw comes this way.
  int literalPosition(const KeyView& key) const {
    if (!key.isLiteral() || !table_ || !table_->keys->literals) return -1;
    const Keys& keys = *table_->keys;
    const int at = keys.literals->find(key);
    return at >= 0 && keys.isAt(key, static_cast<std::size_t>(at)) ? at : -1;
  }
  // The position of `key`, or -1.
  int position(KeyView key) const {
    const int at = literalPosition(key);
    return at >= 0 ? at : positionByHash(key);
  }
  // A look-up by the key's hash; `reading` notes it where the set notes
  // reads (a value set, or asked whether it was read, is not read).
  int positionByHash(KeyView key, bool reading = true) const;
  [[gnu::noinline]] double getValueByHash(KeyView key) const {
    const int at = positionByHash(key);
    return at < 0 ? 0.0 : table_->values[static_cast<std::size_t>(at)];
  }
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
