#include "Measurements.h"

#include <algorithm>

namespace {

bool keyBefore(const std::pair<CString, double>& entry, KeyView key) {
  return OrdinalLess::compare(entry.first.view(), key.view()) < 0;
}

}  // namespace

Measurements::Map& Measurements::own() {
  if (!values_)
    values_ = std::make_shared<Map>();
  else if (values_.use_count() > 1)
    values_ = std::make_shared<Map>(*values_);
  return *values_;
}

Measurements::Map::iterator Measurements::slot(KeyView key) {
  Map& map = own();
  // Tables are mostly filled in key order: a key after the last one appends.
  if (map.empty() || keyBefore(map.back(), key)) return map.end();
  return std::lower_bound(map.begin(), map.end(), key, keyBefore);
}

const std::pair<CString, double>* Measurements::find(KeyView key) const {
  if (!values_) return nullptr;
  const auto it = std::lower_bound(values_->begin(), values_->end(), key, keyBefore);
  if (it == values_->end() || it->first.view() != key.view()) return nullptr;
  return &*it;
}

void Measurements::setValues(Measurements other) {
  for (const auto& [key, value] : other.values()) setValue(key, value);
}

void Measurements::setValue(const CString& key, double value) {
  const auto it = slot(key);
  if (it != values_->end() && it->first.view() == key.view())
    it->second = value;
  else
    values_->emplace(it, key, value);
}

double Measurements::getValue(KeyView key) const {
  const auto* entry = find(key);
  return entry ? entry->second : 0.0;
}

void Measurements::addValue(const CString& key, double value) {
  const auto it = slot(key);
  if (it == values_->end() || it->first.view() != key.view()) values_->emplace(it, key, value);
}

void Measurements::merge(Measurements other) { setValues(std::move(other)); }
