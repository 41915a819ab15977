#include "ImagePages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace host {

struct ImagePages::State {
  struct Mapping {
    void* base;
    std::size_t size;
  };
  std::vector<Mapping> mappings;
  char* next = nullptr;
  char* end = nullptr;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    for (const Mapping& m : mappings) ::munmap(m.base, m.size);
  }

  std::size_t mapped() const {
    std::size_t size = 0;
    for (const Mapping& m : mappings) size += m.size;
    return size;
  }
  void map(std::size_t size);
};

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// From this size on a mapping is of huge pages: one fault, where its small
// pages, even mapped in one go, would cost more.
constexpr std::size_t kHugeFrom = std::size_t{256} << 10;
// The least a mapping holds: small images map little, large ones seldom.
constexpr std::size_t kLeastMapping = std::size_t{64} << 10;

std::size_t roundedUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

void ImagePages::State::map(std::size_t size) {
  // Each mapping at least as large as all before it: few mappings however
  // the image grows.
  size = roundedUp(std::max({size, mapped(), kLeastMapping}), kPage);
  void* base = nullptr;
  if (size >= kHugeFrom) {
    // Huge pages lie at 2 MiB boundaries: map a huge page more and keep
    // the aligned part.
    size = roundedUp(size, kHugePage);
    void* wide = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (wide == MAP_FAILED) throw std::bad_alloc();
    char* first = static_cast<char*>(wide);
    char* aligned = reinterpret_cast<char*>(roundedUp(reinterpret_cast<std::uintptr_t>(first), kHugePage));
    if (aligned > first) ::munmap(first, static_cast<std::size_t>(aligned - first));
    const std::size_t tail = static_cast<std::size_t>(first + size + kHugePage - (aligned + size));
    if (tail > 0) ::munmap(aligned + size, tail);
    ::madvise(aligned, size, MADV_HUGEPAGE);
    base = aligned;
  } else {
    // Small pages in one go: a fault of its own for each costs more than
    // the image's work on it.
    base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
  }
  mappings.push_back({base, size});
  next = static_cast<char*>(base);
  end = next + size;
}

ImagePages::ImagePages() : state_(std::make_unique<State>()) {}

ImagePages::ImagePages(ImagePages&& other) noexcept = default;

ImagePages& ImagePages::operator=(ImagePages&& other) noexcept = default;

ImagePages::~ImagePages() = default;

ImagePages::State& ImagePages::state() {
  if (!state_) state_ = std::make_unique<State>();  // pages moved away
  return *state_;
}

void ImagePages::reserve(std::size_t size) {
  State& s = state();
  if (static_cast<std::size_t>(s.end - s.next) < size) s.map(size);
}

void* ImagePages::allocate(State& state, std::size_t size, std::size_t align) {
  if (size > kLargestBlock || align > kPage) throw std::bad_alloc();
  auto at = [&] { return reinterpret_cast<char*>(roundedUp(reinterpret_cast<std::uintptr_t>(state.next), align)); };
  if (!state.next || at() + size > state.end) state.map(size + align);
  char* block = at();
  state.next = block + size;
  return block;
}

std::string_view ImagePages::copy(std::string_view text) {
  if (text.empty()) return {};
  const std::span<char> room = take<char>(text.size());
  std::memcpy(room.data(), text.data(), text.size());
  return {room.data(), room.size()};
}

std::size_t ImagePages::mappedSize() const { return state_ ? state_->mapped() : 0; }

}  // namespace host
