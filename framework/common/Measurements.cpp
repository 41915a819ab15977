/*
 * Copies share one Table until own() gives the copy that changes it a table of its own. Keys are
 * held apart from values, so tables with equal keys can point at one Keys set that never changes.
 * A table's keys are exchanged for that shared set at its first hash look-up (or by shareKeys),
 * which builds the index, hashes and literal positions. From then on a look-up tries the literal
 * address first, then the hash. Setting a present key on a shared set writes only the value;
 * inserting a key first copies the names into a private, unindexed set, which is shared again at
 * the next look-up.
 */
#include "Measurements.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

bool keyBefore(const CString& name, KeyView key) { return OrdinalLess::compare(name.view(), key.view()) < 0; }

}  // namespace

// Copies the Table while another Measurements still holds it, so a change never shows in the
// copies; the copy takes the same Keys pointer, not a copy of the names.
Measurements::Table& Measurements::own() {
  if (!table_)
    table_ = std::make_shared<Table>(Table{std::make_shared<Keys>(), {}});
  else if (table_.use_count() > 1)
    table_ = std::make_shared<Table>(*table_);
  return *table_;
}

// The new set takes only the names: index, literals, hashes and read marks stay empty and the set
// is unshared, so a table made by notingReads no longer notes reads once a key is inserted.
Measurements::Keys& Measurements::ownKeys() {
  Table& table = own();
  if (table.keys->shared || table.keys.use_count() > 1)
    table.keys = std::make_shared<Keys>(Keys{table.keys->names, KeyIndex(), false, nullptr, {}, nullptr});
  return *table.keys;
}

// Needs table_ set: callers call own() first or test it. Keys appended in order cost one
// comparison: with names {a, b}, key c gives 2 without a search.
std::size_t Measurements::slot(KeyView key) const {
  const std::vector<CString>& names = table_->keys->names;
  // Tables are mostly filled in key order: a key after the last one appends.
  if (names.empty() || keyBefore(names.back(), key)) return names.size();
  return static_cast<std::size_t>(std::lower_bound(names.begin(), names.end(), key, keyBefore) - names.begin());
}

// ownKeys also makes table_ private, and names and values must grow at the same position to stay
// paired.
void Measurements::insert(std::size_t at, const CString& key, double value) {
  Keys& keys = ownKeys();
  keys.names.insert(keys.names.begin() + static_cast<std::ptrdiff_t>(at), key);
  table_->values.insert(table_->values.begin() + static_cast<std::ptrdiff_t>(at), value);
}

void Measurements::shareKeys(Table& table) {
  // Each module that compiles this keeps its own sets; a set lives as long
  // as a table holds it.
  static std::mutex guard;
  // Keyed by a hash of the count and every name's hash; entries are weak, so a set that no table
  // holds expires and is dropped only by the sweep.
  static std::unordered_multimap<std::uint32_t, std::weak_ptr<Keys>> sets;
  static std::size_t sweepAt = 64;
  const std::vector<CString>& names = table.keys->names;
  std::uint32_t h = static_cast<std::uint32_t>(names.size());
  for (const CString& name : names) h = h * 31u + KeyIndex::hash(name.view());
  const std::lock_guard<std::mutex> lock(guard);
  const auto [first, last] = sets.equal_range(h);
  for (auto it = first; it != last; ++it) {
    std::shared_ptr<Keys> set = it->second.lock();
    if (set && set->names == names) {
      table.keys = std::move(set);
      return;
    }
  }
  // The table's own keys become the shared set (any table copied from it
  // copies them before it changes them).
  Keys& keys = *table.keys;
  keys.names.shrink_to_fit();
  keys.index.rebuild(keys.names.size(), [&keys](std::size_t at) { return keys.names[at].view(); });
  keys.hashes.resize(keys.names.size());
  for (std::size_t at = 0; at < keys.names.size(); ++at) keys.hashes[at] = KeyIndex::hash(keys.names[at].view());
  keys.literals = std::make_unique<LiteralPositions<kLiteralSlots>>();
  keys.shared = true;
  sets.emplace(h, table.keys);
  // Reaching 64 entries with 40 expired leaves 24 and sets the next sweep at 112, so the sweep's
  // cost keeps pace with the registry's growth.
  if (sets.size() >= sweepAt) {
    std::erase_if(sets, [](const auto& entry) { return entry.second.expired(); });
    sweepAt = 2 * sets.size() + 64;
  }
}

// Other copies may hold this Table, so they see the shared set and the shrunk values too.
void Measurements::shareKeys() const {
  if (!table_ || table_->values.empty() || table_->keys->shared) return;
  shareKeys(*table_);
  table_->values.shrink_to_fit();
}

// Shares the keys lazily, so a table's first look-up pays for building the index; the found
// position is recorded in the set's literal positions, which literalPosition consults first.
int Measurements::positionByHash(KeyView key, bool reading) const {
  if (!table_ || table_->values.empty()) return -1;
  if (!table_->keys->shared) shareKeys();
  const Keys& keys = *table_->keys;
  // First the hash: it measures a C string on its way.
  const std::uint32_t h = key.hash();
  const int at = keys.index.find(h, key.view(), [&keys](std::size_t i) { return keys.names[i].view(); });
  if (at < 0) return at;
  keys.literals->remember(key, at);
  if (keys.read && reading) (*keys.read)[static_cast<std::size_t>(at)] = true;
  return at;
}

std::vector<CString> Measurements::keysDifferingFrom(const Measurements& other) const {
  std::vector<CString> keys;
  const std::size_t count = table_ ? table_->values.size() : 0;
  // A trial table is a copy with a value set: the same keys, compared by
  // position.
  if (count != 0 && other.table_ && table_->keys == other.table_->keys) {
    for (std::size_t at = 0; at < count; ++at)
      if (table_->values[at] != other.table_->values[at]) keys.push_back(table_->keys->names[at]);
    return keys;
  }
  // Otherwise a merge walk over both key-ordered lists: {a:1, b:2} against {b:3, c:4} yields a
  // (only mine), b (values differ), then c (only theirs).
  const Map mine = values(), theirs = other.values();
  std::size_t i = 0, j = 0;
  while (i < mine.size() || j < theirs.size()) {
    const int order = i == mine.size()     ? 1
                      : j == theirs.size() ? -1
                                           : OrdinalLess::compare(mine[i].first.view(), theirs[j].first.view());
    if (order < 0) keys.push_back(mine[i++].first);
    else if (order > 0) keys.push_back(theirs[j++].first);
    else if (mine[i].second != theirs[j++].second) keys.push_back(mine[i++].first);
    else ++i;
  }
  return keys;
}

Measurements Measurements::notingReads() const {
  Measurements noting;
  if (!table_ || table_->values.empty()) return noting;
  shareKeys();
  const Keys& keys = *table_->keys;
  // A set of its own, never shared with another table: its literals are
  // remembered afresh, so that each key's first look-up is noted.
  auto own = std::make_shared<Keys>(Keys{keys.names, keys.index, true,
                                         std::make_unique<LiteralPositions<kLiteralSlots>>(), keys.hashes,
                                         std::make_unique<std::vector<bool>>(keys.names.size(), false)});
  // The set is marked shared but never entered in shareKeys' registry, so no other table is handed
  // it; the values are copied.
  noting.table_ = std::make_shared<Table>(Table{std::move(own), table_->values});
  return noting;
}

bool Measurements::wasRead(KeyView key) const {
  if (!table_ || !table_->keys->read) return false;
  int at = literalPosition(key);
  if (at < 0) at = positionByHash(key, false);
  return at >= 0 && (*table_->keys->read)[static_cast<std::size_t>(at)];
}

// Each pair goes through setValue, so keys of other that are missing here are inserted in order
// and present ones are overwritten.
void Measurements::setValues(Measurements other) {
  if (!other.table_) return;
  const Table& from = *other.table_;
  for (std::size_t i = 0; i < from.values.size(); ++i) setValue(from.keys->names[i], from.values[i]);
}

// With a shared set a present key is overwritten in place without copying the names; a missing key
// or an unshared set goes through slot, and insert then copies a shared set into a private one.
void Measurements::setValue(const CString& key, double value) {
  Table& table = own();
  if (table.keys->shared) {
    int at = literalPosition(key);
    if (at < 0) at = positionByHash(key, false);
    if (at >= 0) {
      table.values[static_cast<std::size_t>(at)] = value;
      return;
    }
  }
  const std::size_t at = slot(key);
  if (at < table.values.size() && table.keys->names[at].view() == key.view())
    table.values[at] = value;
  else
    insert(at, key, value);
}

// A null table gives slot 0; own() then creates the table before insert.
void Measurements::addValue(const CString& key, double value) {
  const std::size_t at = table_ ? slot(key) : 0;
  if (table_ && at < table_->values.size() && table_->keys->names[at].view() == key.view()) return;
  own();
  insert(at, key, value);
}

void Measurements::merge(Measurements other) { setValues(std::move(other)); }
