#include "Measurements.h"

#include <algorithm>

namespace {

bool keyBefore(const std::pair<CString, double>& entry, KeyView key) {
  return OrdinalLess::compare(entry.first.view(), key.view()) < 0;
}

}  // namespace

Measurements::Map& Measurements::own() {
  if (!table_)
    table_ = std::make_shared<Table>();
  else if (table_.use_count() > 1)
    table_ = std::make_shared<Table>(Table{table_->pairs, KeyIndex()});
  return table_->pairs;
}

Measurements::Map::iterator Measurements::slot(KeyView key) {
  Map& map = own();
  // Tables are mostly filled in key order: a key after the last one appends.
  if (map.empty() || keyBefore(map.back(), key)) return map.end();
  return std::lower_bound(map.begin(), map.end(), key, keyBefore);
}

void Measurements::insert(Map::iterator at, const CString& key, double value) {
  table_->pairs.emplace(at, key, value);
  table_->index.reset();  // positions moved
}

const std::pair<CString, double>* Measurements::find(KeyView key) const {
  if (!table_) return nullptr;
  const Map& pairs = table_->pairs;
  const auto keyAt = [&pairs](std::size_t at) { return pairs[at].first.view(); };
  if (!table_->index.isBuilt()) table_->index.rebuild(pairs.size(), keyAt);
  const int at = table_->index.find(key, keyAt);
  return at < 0 ? nullptr : &pairs[static_cast<std::size_t>(at)];
}

void Measurements::setValues(Measurements other) {
  for (const auto& [key, value] : other.values()) setValue(key, value);
}

void Measurements::setValue(const CString& key, double value) {
  const auto it = slot(key);
  if (it != table_->pairs.end() && it->first.view() == key.view())
    it->second = value;
  else
    insert(it, key, value);
}

double Measurements::getValue(KeyView key) const {
  const auto* entry = find(key);
  return entry ? entry->second : 0.0;
}

void Measurements::addValue(const CString& key, double value) {
  const auto it = slot(key);
  if (it == table_->pairs.end() || it->first.view() != key.view()) insert(it, key, value);
}

void Measurements::merge(Measurements other) { setValues(std::move(other)); }
