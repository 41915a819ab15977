// The table of a grid's measurements: body measurements and construction
// allowances by case-sensitive key. Passed by value between modules.
#pragma once

#include <map>

#include "OrdinalLess.h"
#include "zc/string.h"

class Measurements {
 public:
  using Map = std::map<CString, double, OrdinalLess>;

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
  double getValue(KeyView key) const;
  // Inserts only a missing key: a present key keeps its value.
  void addValue(const CString& key, double value);
  // setValues of a copy of `other`.
  void merge(Measurements other);

  bool hasValue(KeyView key) const { return values_.find(key) != values_.end(); }
  bool isEmpty() const { return values_.empty(); }
  int size() const { return static_cast<int>(values_.size()); }
  // The pairs in key order.
  const Map& values() const { return values_; }

 private:
  Map values_;
};
