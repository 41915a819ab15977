#include "OrdinalLess.h"

#include <cstdint>

namespace {

// Walks a wide text as UTF-16 code units: a character beyond the basic plane
// (wchar_t holds it whole here) yields its surrogate pair.
class Utf16Units {
 public:
  explicit Utf16Units(std::wstring_view s) : s_(s) {}
  bool done() const { return i_ >= s_.size(); }
  char16_t next() {
    const auto c = static_cast<std::uint32_t>(s_[i_]);
    if (c < 0x10000u || c > 0x10FFFFu) {
      ++i_;
      return static_cast<char16_t>(c);
    }
    const std::uint32_t v = c - 0x10000u;
    if (!trail_) {
      trail_ = true;
      return static_cast<char16_t>(0xD800u + (v >> 10));
    }
    trail_ = false;
    ++i_;
    return static_cast<char16_t>(0xDC00u + (v & 0x3FFu));
  }

 private:
  std::wstring_view s_;
  size_t i_ = 0;
  bool trail_ = false;
};

}  // namespace

int OrdinalLess::compareUnits(std::wstring_view a, std::wstring_view b) {
  Utf16Units ua(a), ub(b);
  while (!ua.done() && !ub.done()) {
    const char16_t x = ua.next(), y = ub.next();
    if (x != y) return x < y ? -1 : 1;
  }
  if (ua.done() && ub.done()) return 0;
  return ua.done() ? -1 : 1;
}
