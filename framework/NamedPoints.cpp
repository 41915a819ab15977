#include "NamedPoints.h"

#include <algorithm>
#include <numeric>

#include "Printer.h"

namespace {

std::size_t hashOf(std::wstring_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const wchar_t c : name) {
    h ^= static_cast<std::uint32_t>(c);
    h *= 16777619u;
  }
  return h;
}

constexpr std::size_t kFirstBuckets = 64;

}  // namespace

int NamedPoints::find(std::wstring_view name) const {
  if (index_.empty()) return -1;
  const std::size_t mask = index_.size() - 1;
  for (std::size_t b = hashOf(name) & mask;; b = (b + 1) & mask) {
    const std::uint32_t at = index_[b];
    if (at == 0) return -1;
    if (nameOf(entries_[at - 1]) == name) return static_cast<int>(at - 1);
  }
}

void NamedPoints::rehash(std::size_t buckets) {
  index_.assign(buckets, 0);
  const std::size_t mask = buckets - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t b = hashOf(nameOf(entries_[i])) & mask;
    while (index_[b] != 0) b = (b + 1) & mask;
    index_[b] = static_cast<std::uint32_t>(i + 1);
  }
}

void NamedPoints::addPoint(KeyView name, const ZcGePoint3d& point) {
  const std::wstring_view text = name.view();
  if (find(text) >= 0) return;
  // At most half the buckets in use keeps the probes short.
  if ((entries_.size() + 1) * 2 > index_.size()) {
    if (entries_.empty()) {
      entries_.reserve(kFirstBuckets / 2);
      names_.reserve(kFirstBuckets * 4);
    }
    rehash(std::max(kFirstBuckets, index_.size() * 2));
  }
  entries_.push_back(Slot{static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(text.size()), point});
  names_.append(text);
  const std::size_t mask = index_.size() - 1;
  std::size_t b = hashOf(text) & mask;
  while (index_[b] != 0) b = (b + 1) & mask;
  index_[b] = static_cast<std::uint32_t>(entries_.size());
}

ZcGePoint3d NamedPoints::getPoint(KeyView name) const {
  const int at = find(name.view());
  if (at < 0) {
    ZWPrinter().print(name.str());
    throw Zcad::eKeyNotFound;
  }
  return entries_[static_cast<std::size_t>(at)].point;
}

void NamedPoints::clear() {
  names_.clear();
  entries_.clear();
  std::fill(index_.begin(), index_.end(), 0u);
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
