// The table of a grid's construction points by case-sensitive name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "KeyIndex.h"
#include "OrdinalLess.h"
#include "zc/errors.h"
#include "zc/ge.h"
#include "zc/string.h"

class NamedPoints {
 public:
  using Entry = std::pair<CString, ZcGePoint3d>;

  NamedPoints() = default;
  NamedPoints(const NamedPoints&) = default;
  NamedPoints& operator=(const NamedPoints&) = default;
  NamedPoints(NamedPoints&&) = default;
  NamedPoints& operator=(NamedPoints&&) = default;
  virtual ~NamedPoints() = default;

  // Appends every point in name order; the array's elements stay.
  virtual void getPoints(ZcGePoint3dArray& points) const;

  // Inserts only a missing name: a present name keeps its point.
  void addPoint(KeyView name, const ZcGePoint3d& point);
  // A missing name is printed on the command line and Zcad::eKeyNotFound is
  // thrown.
  ZcGePoint3d getPoint(KeyView name) const {
    const int at = find(name);
    if (at < 0) missing(name);
    return entries_[static_cast<std::size_t>(at)].point;
  }
  // The point nearest to `pick` (of equally near ones the first by name) into
  // `out`, and eOk; an empty table gives eKeyNotFound and leaves `out` as it
  // was.
  Zcad::ErrorStatus nearestPoint(const ZcGePoint3d& pick, ZcGePoint3d& out) const;

  bool hasPoint(KeyView name) const { return find(name) >= 0; }
  bool isEmpty() const { return entries_.empty(); }
  int size() const { return static_cast<int>(entries_.size()); }
  void clear();
  // The pairs in name order.
  std::vector<Entry> points() const;

 private:
  // A point and where its name lies in `names_`.
  struct Slot {
    std::uint32_t nameStart;
    std::uint32_t nameLength;
    ZcGePoint3d point;
  };

  std::wstring_view nameOf(const Slot& slot) const { return {names_.data() + slot.nameStart, slot.nameLength}; }
  [[noreturn]] static void missing(KeyView name);
  // The entry's position, or -1; the second form for a name already hashed.
  int find(const KeyView& name) const {
    if (!index_.isBuilt()) return -1;
    const std::uint32_t hash = name.hash();  // first: it measures a C string on its way
    return find(hash, name.view());
  }
  int find(std::uint32_t hash, std::wstring_view name) const {
    return index_.find(hash, name, [this](std::size_t at) { return nameOf(entries_[at]); });
  }
  // Entry positions in name order.
  std::vector<int> nameOrder() const;

  // A calculation sets and reads every point by name on every redraw: the
  // names lie end to end in one text, the entries in the order set, and a
  // hash index finds them.
  std::wstring names_;
  std::vector<Slot> entries_;
  KeyIndex index_;
};
