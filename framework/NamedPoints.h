// The table of a grid's construction points by case-sensitive name.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "KeyIndex.h"
#include "LiteralPositions.h"
#include "OrdinalLess.h"
#include "zc/errors.h"
#include "zc/ge.h"
#include "zc/string.h"

// The names of a family's points, each at a fixed position: every table of
// the family shares it, so a grid keeps only its coordinates and a name is
// resolved against one long-lived index. Names are only ever added, so a
// position never changes. A literal name is found by its address once it
// has been found by its text (a literal is the same text at the same
// address on every redraw); any other text is looked up by its hash, so a
// buffer whose text changed is never taken for the name it held. The tables
// sharing a layout belong to one thread (the host's).
class NamedPointLayout {
 public:
  NamedPointLayout();
  NamedPointLayout(const NamedPointLayout&) = delete;
  NamedPointLayout& operator=(const NamedPointLayout&) = delete;

  // The position of `name`, or -1.
  int find(const KeyView& name) const {
    const int at = findLiteral(name);
    return at >= 0 ? at : findByHash(name);
  }
  // The position of a literal found before, or -1 (look it up by find): its
  // text lies at its address, which names it; the name there is checked by
  // its length and hash (another module's literal at an address that an
  // unloaded one left would have to match both).
  int findLiteral(const KeyView& name) const {
    const int at = literals_.find(name);
    if (at < 0) return -1;
    const Span& s = spans_[static_cast<std::size_t>(at)];
    return s.length == name.literalLength() && s.hash == name.literalHash() ? at : -1;
  }
  // The position of `name`, a name not found before, added at the end.
  int add(const KeyView& name);

  std::size_t size() const { return spans_.size(); }
  std::wstring_view nameAt(int position) const {
    const Span& s = spans_[static_cast<std::size_t>(position)];
    return {names_.data() + s.start, s.length};
  }
  // Every position in ordinal name order.
  const std::vector<int>& nameOrder() const;

  // The positions of a constant table's `count` names (`nameAt(i)` the
  // i-th), found once and kept under the table's address, so a table drawn
  // at every redraw is not looked up name by name. A table is known again
  // by its bytes (`bytes` of them from `table`): the same addresses of the
  // same literal names, so a table at a reused address is resolved afresh.
  // Empty for a table that is not all literal names or names a point the
  // layout does not know yet (the caller looks its names up one by one).
  template <class NameAt>
  std::span<const int> resolved(const void* table, std::size_t bytes, std::size_t count, const NameAt& nameAt) const {
    for (const Resolved& r : resolved_)
      if (r.table == table && r.image.size() == bytes && std::memcmp(r.image.data(), table, bytes) == 0)
        return r.positions;
    return resolve(table, bytes, count, nameAt);
  }

 private:
  struct Span {
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t hash;
  };
  // Room for the literal names of a large garment, a few times over.
  static constexpr std::size_t kLiteralSlots = 512;
  int findByHash(const KeyView& name) const;

  struct Resolved {
    const void* table;
    std::vector<unsigned char> image;  // the table's bytes when resolved
    std::vector<int> positions;
  };
  template <class NameAt>
  std::span<const int> resolve(const void* table, std::size_t bytes, std::size_t count, const NameAt& nameAt) const {
    for (std::size_t i = 0; i < count; ++i)
      if (!nameAt(i).isLiteral()) return {};
    Resolved r{table, {}, {}};
    r.positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const int at = find(nameAt(i));
      if (at < 0) return {};
      r.positions.push_back(at);
    }
    const auto* first = static_cast<const unsigned char*>(table);
    r.image.assign(first, first + bytes);
    for (Resolved& old : resolved_)
      if (old.table == table) return (old = std::move(r)).positions;
    return resolved_.emplace_back(std::move(r)).positions;
  }

  std::wstring names_;
  std::vector<Span> spans_;
  KeyIndex index_;
  mutable LiteralPositions<kLiteralSlots> literals_;
  mutable std::vector<int> order_;
  mutable std::vector<Resolved> resolved_;
};

class NamedPoints {
 public:
  using Entry = std::pair<CString, ZcGePoint3d>;

  NamedPoints() = default;
  NamedPoints(const NamedPoints&) = default;
  NamedPoints& operator=(const NamedPoints&) = default;
  // A table moved from is empty.
  NamedPoints(NamedPoints&& other) noexcept
      : layout_(std::move(other.layout_)),
        points_(std::move(other.points_)),
        set_(std::move(other.set_)),
        count_(std::exchange(other.count_, 0)) {}
  NamedPoints& operator=(NamedPoints&& other) noexcept {
    if (this != &other) {
      layout_ = std::move(other.layout_);
      points_ = std::move(other.points_);
      set_ = std::move(other.set_);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }
  virtual ~NamedPoints() = default;

  // Appends every point in name order; the array's elements stay.
  virtual void getPoints(ZcGePoint3dArray& points) const;

  // Inserts only a missing name: a present name keeps its point.
  void addPoint(KeyView name, const ZcGePoint3d& point) {
    const int at = layout_ ? layout_->findLiteral(name) : -1;
    if (at >= 0 && static_cast<std::size_t>(at) < points_.size())
      place(static_cast<std::size_t>(at), point);
    else
      addPointSlowly(name, point);
  }
  // A missing name is printed on the command line, ending its line, and
  // Zcad::eKeyNotFound is thrown.
  ZcGePoint3d getPoint(KeyView name) const {
    const int at = count_ != 0 ? layout_->findLiteral(name) : -1;
    if (at >= 0 && isSet(static_cast<std::size_t>(at))) return points_[static_cast<std::size_t>(at)];
    return getPointSlowly(name);
  }
  // The point nearest to `pick` (of equally near ones the first by name) into
  // `out`, and eOk; an empty table gives eKeyNotFound and leaves `out` as it
  // was.
  Zcad::ErrorStatus nearestPoint(const ZcGePoint3d& pick, ZcGePoint3d& out) const;

  bool hasPoint(KeyView name) const { return find(name) >= 0; }
  // The point at a position of the layout, or null where none is set.
  const ZcGePoint3d* pointAt(int position) const {
    const auto at = static_cast<std::size_t>(position);
    return isSet(at) ? &points_[at] : nullptr;
  }
  // The names this table's positions stand for (null before its first point).
  const NamedPointLayout* layout() const { return layout_.get(); }
  bool isEmpty() const { return count_ == 0; }
  int size() const { return count_; }
  // The box (x and y) every point set lies in, and whether every one is
  // finite: one pass where a report asks both.
  struct Extent {
    bool finite = true;
    bool empty = true;
    double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
    // Whether every point lies in the box from `low` to `high` (x and y); a
    // point not finite lies outside.
    bool within(const ZcGePoint3d& low, const ZcGePoint3d& high) const {
      return finite && (empty || (lowX >= low.x && lowY >= low.y && highX <= high.x && highY <= high.y));
    }
  };
  Extent extent() const;
  // Whether every point set is finite (in no order: nothing is listed).
  bool allFinite() const { return extent().finite; }
  // Calls `f` with every point set, in no order.
  template <class F>
  void forEachPoint(F&& f) const {
    for (std::size_t at = 0; at < points_.size(); ++at)
      if (isSet(at)) f(points_[at]);
  }
  // Forgets every point; the names stay known.
  void clear();
  // The pairs in name order.
  std::vector<Entry> points() const;

  // An empty table takes the names of `layout` (its family's); a table that
  // holds points keeps its own.
  void shareLayout(const std::shared_ptr<NamedPointLayout>& layout) {
    if (count_ == 0 && layout_ != layout) {
      layout_ = layout;
      points_.clear();
      set_.clear();
    }
  }
  bool hasLayout() const { return layout_ != nullptr; }

 private:
  // A bit is set only below points_.size().
  bool isSet(std::size_t at) const { return at / 64 < set_.size() && (set_[at / 64] >> (at % 64) & 1u) != 0; }
  // The position of a name this table holds a point for, or -1.
  int find(const KeyView& name) const {
    if (count_ == 0) return -1;
    const int at = layout_->find(name);
    return at >= 0 && isSet(static_cast<std::size_t>(at)) ? at : -1;
  }
  // `at` below points_.size().
  void place(std::size_t at, const ZcGePoint3d& point) {
    std::uint64_t& word = set_[at / 64];
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    if ((word & bit) != 0) return;
    word |= bit;
    points_[at] = point;
    ++count_;
  }
  // Room for every position the layout has.
  void grow();
  // addPoint by the name's text: a name new to the layout is added (a table
  // without names of its own takes a layout of its own first).
  [[gnu::noinline]] void addPointSlowly(const KeyView& name, const ZcGePoint3d& point);
  [[gnu::noinline]] ZcGePoint3d getPointSlowly(const KeyView& name) const;
  [[noreturn]] static void missing(KeyView name);

  std::shared_ptr<NamedPointLayout> layout_;
  // By layout position; a bit per position tells which are set.
  std::vector<ZcGePoint3d> points_;
  std::vector<std::uint64_t> set_;
  int count_ = 0;
};
