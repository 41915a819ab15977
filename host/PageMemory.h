// Memory for the big, short-lived buffers of reading a drawing (the file's
// bytes, its DXF groups): each block of at least kPagedBlockMin in pages of
// its own, given back to the system whole when freed. In the C library's
// heap such a block would stay behind as a hole under the drawing built
// meanwhile; and once the library has mapped and freed one of that size it
// takes the next ones into the heap (its mmap threshold follows the largest
// block freed), so every OPEN after the first left its buffers there.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string>

namespace host {

inline constexpr std::size_t kPagedBlockMin = std::size_t{1} << 20;

// Throws std::bad_alloc when the system has no pages to give.
void* allocatePages(std::size_t bytes);
void freePages(void* block, std::size_t bytes) noexcept;

template <class T>
struct PageAllocator {
  using value_type = T;

  PageAllocator() = default;
  template <class U>
  PageAllocator(const PageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    return static_cast<T*>(bytes < kPagedBlockMin ? ::operator new(bytes) : allocatePages(bytes));
  }
  void deallocate(T* block, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kPagedBlockMin) ::operator delete(block, bytes);
    else freePages(block, bytes);
  }

  template <class U>
  friend bool operator==(const PageAllocator&, const PageAllocator<U>&) noexcept {
    return true;
  }
};

// A drawing file's bytes as read for OPEN.
using FileBytes = std::basic_string<char, std::char_traits<char>, PageAllocator<char>>;

}  // namespace host
