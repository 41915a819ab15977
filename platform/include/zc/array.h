// The host's growable array.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

// Keeps a growable array in a std::vector with int indices, where every indexed read, removeAt,
// first and last go through checked, which throws std::out_of_range outside 0..length()-1, so
// first() or last() on an empty array throws; insertAt also accepts length() to add at the end.
// Negative counts for the reserving constructor and setLogicalLength count as 0, and growing by
// setLogicalLength adds value-initialised elements. Appending one value returns its index, find
// gives -1 when absent, and removeLast does nothing on empty. Mutators return *this for chaining;
// asArrayPtr pointers and iterators go stale when the vector reallocates.
template <typename T>
class ZcArray {
 public:
  ZcArray() = default;
  explicit ZcArray(int physicalLength) { items_.reserve(static_cast<size_t>(std::max(0, physicalLength))); }
  ZcArray(std::initializer_list<T> init) : items_(init) {}

  int length() const { return static_cast<int>(items_.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return items_.empty(); }
  int append(const T& value) { items_.push_back(value); return length() - 1; }
  ZcArray& append(const ZcArray& other) {
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    return *this;
  }
  ZcArray& removeAll() { items_.clear(); return *this; }
  ZcArray& removeAt(int i) { items_.erase(items_.begin() + checked(i)); return *this; }
  ZcArray& removeLast() { if (!items_.empty()) items_.pop_back(); return *this; }
  ZcArray& insertAt(int i, const T& value) {
    if (i < 0 || i > length()) throw std::out_of_range("ZcArray index");
    items_.insert(items_.begin() + i, value);
    return *this;
  }
  ZcArray& setLogicalLength(int n) { items_.resize(static_cast<size_t>(std::max(0, n))); return *this; }
  const T& at(int i) const { return items_[checked(i)]; }
  T& at(int i) { return items_[checked(i)]; }
  const T& operator[](int i) const { return at(i); }
  T& operator[](int i) { return at(i); }
  const T& first() const { return at(0); }
  const T& last() const { return at(length() - 1); }
  bool contains(const T& value) const { return std::find(items_.begin(), items_.end(), value) != items_.end(); }
  int find(const T& value) const {
    auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  const T* asArrayPtr() const { return items_.data(); }
  T* asArrayPtr() { return items_.data(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

 private:
  size_t checked(int i) const {
    if (i < 0 || i >= length()) throw std::out_of_range("ZcArray index");
    return static_cast<size_t>(i);
  }
  std::vector<T> items_;
};
