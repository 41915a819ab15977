#include "PageMemory.h"

#include <sys/mman.h>

namespace host {

namespace {

// A block this large is worth huge pages where the system gives them on
// request: each fresh 4 KiB page costs a fault, which on a virtual machine
// can take tens of microseconds.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* allocatePages(std::size_t bytes) {
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  if (bytes >= kHugePage) ::madvise(block, bytes, MADV_HUGEPAGE);  // only advice: refused, small pages serve
  return block;
}

void freePages(void* block, std::size_t bytes) noexcept { ::munmap(block, bytes); }

}  // namespace host
