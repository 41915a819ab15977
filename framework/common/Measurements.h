// The table of a grid's measurements: body measurements and construction
// allowances by case-sensitive key. Passed by value between modules.
#pragma once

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
  double getValue(KeyView key) const;
  // Inserts only a missing key: a present key keeps its value.
  void addValue(const CString& key, double value);
  // setValues of a copy of `other`.
  void merge(Measurements other);

  bool hasValue(KeyView key) const { return find(key) != nullptr; }
  bool isEmpty() const { return !table_ || table_->pairs.empty(); }
  int size() const { return table_ ? static_cast<int>(table_->pairs.size()) : 0; }
  // True when both are copies of one table that neither has changed since.
  bool sharesTableWith(const Measurements& other) const { return table_ && table_ == other.table_; }
  const Map& values() const {
    static const Map empty;
    return table_ ? table_->pairs : empty;
  }

 private:
  const std::pair<CString, double>* find(KeyView key) const;
  // The first pair whose key is not before `key`, in the table this copy
  // owns alone.
  Map::iterator slot(KeyView key);
  Map& own();
  void insert(Map::iterator at, const CString& key, double value);

  struct Table {
    Map pairs;
    // Built at the first look-up after a change.
    mutable KeyIndex index;
  };
  // Copies share one table until one of them changes it: every redraw hands
  // the grid's table to a fresh calculator and sketcher.
  std::shared_ptr<Table> table_;
};
