/*
 * Maps point names to positions and keeps each table's coordinates by position. `NamedPointLayout`
 * appends each name's text to one buffer, with a span and hash per position. It finds a name
 * through a literal-address cache first, then through the hash index. `NamedPoints` holds a
 * layout, possibly shared, plus a point array and a bit per position. When the layout has gained
 * positions through any table, the arrays grow on that table's next add. Name-ordered listings
 * share one sorted position list, which is rebuilt whenever names were added.
 */
#include "NamedPoints.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

#include "Printer.h"

namespace {

// Room for a small garment's names before the first growth.
constexpr std::size_t kFirstNames = 32;

}  // namespace

NamedPointLayout::NamedPointLayout() {
  spans_.reserve(kFirstNames);
  names_.reserve(kFirstNames * 4);
  index_.reserve(kFirstNames);
}

int NamedPointLayout::findByHash(const KeyView& name) const {
  const std::uint32_t h = name.hash();  // first: it measures a C string on its way
  // Hash collisions are settled by comparing the text at each candidate position.
  const int at = index_.find(h, name.view(), [this](std::size_t i) { return nameAt(static_cast<int>(i)); });
  if (at >= 0) literals_.remember(name, at);
  return at;
}

int NamedPointLayout::add(const KeyView& name) {
  const std::wstring_view text = name.view();
  const std::uint32_t h = KeyIndex::hash(text);
  index_.add(h);
  // Spans store offsets, not pointers, so reallocation of `names_` as it grows leaves earlier
  // spans valid.
  spans_.push_back(Span{static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(text.size()), h});
  names_.append(text);
  const int at = static_cast<int>(spans_.size() - 1);
  literals_.remember(name, at);
  return at;
}

const std::vector<int>& NamedPointLayout::nameOrder() const {
  // Names are only appended, so a size match means the order is current. With 3 sorted names,
  // adding a fourth resizes to 4 and sorts all four again.
  if (order_.size() != spans_.size()) {
    order_.resize(spans_.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(),
              [this](int a, int b) { return OrdinalLess::compare(nameAt(a), nameAt(b)) < 0; });
  }
  return order_;
}

void NamedPoints::grow() {
  const std::size_t positions = layout_->size();
  points_.resize(positions);
  // Positions are rounded up to whole 64-bit words: 65 positions take 2 words. New words are zero
  // and existing bits stay.
  set_.resize((positions + 63) / 64, 0);
}

void NamedPoints::addPointSlowly(const KeyView& name, const ZcGePoint3d& point) {
  if (!layout_) layout_ = std::make_shared<NamedPointLayout>();
  int at = layout_->find(name);
  if (at < 0) at = layout_->add(name);
  // The position can lie beyond this table's arrays when another table sharing the layout added
  // the name.
  if (static_cast<std::size_t>(at) >= points_.size()) grow();
  place(static_cast<std::size_t>(at), point);
}

ZcGePoint3d NamedPoints::getPointSlowly(const KeyView& name) const {
  const int at = find(name);
  // `missing` throws, so a -1 position never reaches the index below.
  if (at < 0) missing(name);
  return points_[static_cast<std::size_t>(at)];
}

void NamedPoints::missing(KeyView name) {
  printFailureLine(name.str());
  throw Zcad::eKeyNotFound;
}

void NamedPoints::clear() {
  // Coordinates and array sizes stay; only the set bits and the count go.
  std::fill(set_.begin(), set_.end(), 0);
  count_ = 0;
}

std::vector<NamedPoints::Entry> NamedPoints::points() const {
  std::vector<Entry> pairs;
  // A count of 0 also covers a table with no layout yet.
  if (count_ == 0) return pairs;
  pairs.reserve(static_cast<std::size_t>(count_));
  // Order covers every layout position; a position past this table's arrays reads as unset.
  for (const int at : layout_->nameOrder())
    if (isSet(static_cast<std::size_t>(at)))
      pairs.emplace_back(CString(layout_->nameAt(at)), points_[static_cast<std::size_t>(at)]);
  return pairs;
}

void NamedPoints::getPoints(ZcGePoint3dArray& points) const {
  if (count_ == 0) return;
  for (const int at : layout_->nameOrder())
    if (isSet(static_cast<std::size_t>(at))) points.append(points_[static_cast<std::size_t>(at)]);
}

NamedPoints::Extent NamedPoints::extent() const {
  // An empty table returns the default Extent, finite and empty.
  if (count_ == 0) return {};
  // x and y side by side, each as the other: the compiler takes both at
  // once.
  double low[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  double high[2] = {-low[0], -low[1]};
  // c - c is 0 for a finite c and not a number otherwise, and a sum holding
  // one stays so: no branch per coordinate.
  double spoilt[2] = {0.0, 0.0}, spoiltZ = 0.0;
  // Word by word, only the bits set: a small garment's table is mostly unset.
  for (std::size_t word = 0; word < set_.size(); ++word) {
    const ZcGePoint3d* const points = points_.data() + word * 64;
    // `bits &= bits - 1` drops the lowest set bit and `countr_zero` gives its index: bits 0b1010
    // visit 1 and then 3.
    for (std::uint64_t bits = set_[word]; bits != 0; bits &= bits - 1) {
      const ZcGePoint3d& p = points[std::countr_zero(bits)];
      const double c[2] = {p.x, p.y};
      for (int k = 0; k < 2; ++k) {
        spoilt[k] += c[k] - c[k];
        low[k] = c[k] < low[k] ? c[k] : low[k];
        high[k] = c[k] > high[k] ? c[k] : high[k];
      }
      spoiltZ += p.z - p.z;
    }
  }
  // A NaN coordinate fails both comparisons and leaves the box alone, but its sum is NaN, so
  // finite becomes false. An infinite one gives inf - inf, which is also NaN.
  return Extent{spoilt[0] + spoilt[1] + spoiltZ == 0.0, false, low[0], low[1], high[0], high[1]};
}

Zcad::ErrorStatus NamedPoints::nearestPoint(const ZcGePoint3d& pick, ZcGePoint3d& out) const {
  if (count_ == 0) return Zcad::eKeyNotFound;
  int best = -1;
  double bestDistance = 0.0;
  // This is a linear scan over every position, with equal distances settled by the ordinal order
  // of the names.
  for (std::size_t at = 0; at < points_.size(); ++at) {
    if (!isSet(at)) continue;
    const double d = pick.distanceTo(points_[at]);
    const int here = static_cast<int>(at);
    if (best < 0 || d < bestDistance ||
        (d == bestDistance && OrdinalLess::compare(layout_->nameAt(here), layout_->nameAt(best)) < 0)) {
      best = here;
      bestDistance = d;
    }
  }
  // A nonzero count means some bit is set, so `best` is a valid position here.
  out = points_[static_cast<std::size_t>(best)];
  return Zcad::eOk;
}
