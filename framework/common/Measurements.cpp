#include "Measurements.h"

void Measurements::setValues(Measurements other) {
  for (const auto& [key, value] : other.values_) setValue(key, value);
}

void Measurements::setValue(const CString& key, double value) { values_[key] = value; }

double Measurements::getValue(KeyView key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0.0 : it->second;
}

void Measurements::addValue(const CString& key, double value) { values_.emplace(key, value); }

void Measurements::merge(Measurements other) { setValues(other); }
