// Memory that lives as long as a drawing image and goes back whole with it:
// blocks taken in turn from pages mapped for the image alone. What OPEN
// reads on its way to the drawing (its records, each entity's groups and
// values, its proxy graphics) thus never lies in the heap among the blocks
// of the drawing it builds, where, freed, it would keep the heap from
// shrinking and hold pages the process keeps. A fresh page costs a fault, of
// tens of microseconds on a virtual machine: all but the smallest mappings
// are huge pages (one fault for 512 small ones), the smallest are mapped
// with their pages in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace host {

class ImagePages {
 public:
  // The mappings and the free end of the last; it stays where it is when
  // the pages move, so that what allocates from it may keep pointing at it.
  struct State;

  ImagePages();
  ImagePages(const ImagePages&) = delete;
  ImagePages& operator=(const ImagePages&) = delete;
  ImagePages(ImagePages&& other) noexcept;
  ImagePages& operator=(ImagePages&& other) noexcept;
  ~ImagePages();

  // Room for `size` bytes more in one mapping, to map once for what is
  // known to come.
  void reserve(std::size_t size);

  template <class T>
  std::span<T> take(std::size_t count) {
    static_assert(std::is_trivially_destructible_v<T>, "the pages are given back without destroying anything");
    if (count == 0) return {};
    if (count > kLargestBlock / sizeof(T)) throw std::bad_alloc();
    T* first = static_cast<T*>(allocate(state(), count * sizeof(T), alignof(T)));
    std::uninitialized_default_construct_n(first, count);
    return {first, count};
  }
  // A copy of `text` in the pages.
  std::string_view copy(std::string_view text);
  std::span<const std::uint8_t> copy(std::span<const std::uint8_t> bytes) {
    const std::string_view copied = copy({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return {reinterpret_cast<const std::uint8_t*>(copied.data()), copied.size()};
  }

  // The bytes mapped so far.
  std::size_t mappedSize() const;

  // No block is larger: a count read from a file can never wrap the
  // arithmetic of a mapping's size.
  static constexpr std::size_t kLargestBlock = std::size_t{1} << 40;

  static void* allocate(State& state, std::size_t size, std::size_t align);
  State& state();

 private:
  std::unique_ptr<State> state_;
};

// A container's blocks in an image's pages: given back with the pages, never
// one by one.
template <class T>
struct ImageAllocator {
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  explicit ImageAllocator(ImagePages& pages) : state(&pages.state()) {}
  template <class U>
  ImageAllocator(const ImageAllocator<U>& other) : state(other.state) {}

  T* allocate(std::size_t n) {
    if (n > ImagePages::kLargestBlock / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(ImagePages::allocate(*state, n * sizeof(T), alignof(T)));
  }
  void deallocate(T*, std::size_t) noexcept {}
  friend bool operator==(const ImageAllocator& a, const ImageAllocator& b) { return a.state == b.state; }

  ImagePages::State* state;
};

}  // namespace host
