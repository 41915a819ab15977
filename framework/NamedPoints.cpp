#include "NamedPoints.h"

#include <algorithm>
#include <numeric>

#include "Printer.h"

namespace {

// Room for a small garment's points before the first growth: every grid of a
// drawing keeps its table.
constexpr std::size_t kFirstEntries = 32;

}  // namespace

void NamedPoints::addPoint(KeyView name, const ZcGePoint3d& point) {
  const std::uint32_t h = name.hash();
  const std::wstring_view text = name.view();
  if (find(h, text) >= 0) return;
  if (entries_.empty()) {
    entries_.reserve(kFirstEntries);
    names_.reserve(kFirstEntries * 4);
    index_.reserve(kFirstEntries);
  }
  index_.add(h);
  entries_.push_back(Slot{static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(text.size()), point});
  names_.append(text);
}

void NamedPoints::missing(KeyView name) {
  ZWPrinter().print(name.str());
  throw Zcad::eKeyNotFound;
}

void NamedPoints::clear() {
  names_.clear();
  entries_.clear();
  index_.clear();
}

std::vector<int> NamedPoints::nameOrder() const {
  std::vector<int> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [this](int a, int b) {
    return OrdinalLess::compare(nameOf(entries_[static_cast<std::size_t>(a)]),
                                nameOf(entries_[static_cast<std::size_t>(b)])) < 0;
  });
  return order;
}

std::vector<NamedPoints::Entry> NamedPoints::points() const {
  std::vector<Entry> pairs;
  pairs.reserve(entries_.size());
  for (const int at : nameOrder()) {
    const Slot& slot = entries_[static_cast<std::size_t>(at)];
    pairs.emplace_back(CString(nameOf(slot)), slot.point);
  }
  return pairs;
}

void NamedPoints::getPoints(ZcGePoint3dArray& points) const {
  for (const int at : nameOrder()) points.append(entries_[static_cast<std::size_t>(at)].point);
}

Zcad::ErrorStatus NamedPoints::nearestPoint(const ZcGePoint3d& pick, ZcGePoint3d& out) const {
  if (entries_.empty()) return Zcad::eKeyNotFound;
  const Slot* best = &entries_.front();
  double bestDistance = pick.distanceTo(best->point);
  for (const Slot& slot : entries_) {
    const double d = pick.distanceTo(slot.point);
    if (d < bestDistance || (d == bestDistance && OrdinalLess::compare(nameOf(slot), nameOf(*best)) < 0)) {
      best = &slot;
      bestDistance = d;
    }
  }
  out = best->point;
  return Zcad::eOk;
}
