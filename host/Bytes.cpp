#include "Bytes.h"

#include <array>

namespace host {

namespace {

// Eight tables: the first the CRC of a byte, each next one that of a byte
// followed by one more zero byte, so that eight bytes take one step.
using Crc32Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Crc32Tables makeCrc32Tables() {
  Crc32Tables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (std::size_t n = 1; n < t.size(); ++n)
    for (std::uint32_t i = 0; i < 256; ++i) t[n][i] = (t[n - 1][i] >> 8) ^ t[0][t[n - 1][i] & 0xFFu];
  return t;
}

constexpr Crc32Tables kCrc32 = makeCrc32Tables();

std::uint32_t littleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t before) {
  std::uint32_t crc = before ^ 0xFFFFFFFFu;
  for (; size >= 8; data += 8, size -= 8) {
    const std::uint32_t low = littleEndian32(data) ^ crc, high = littleEndian32(data + 4);
    crc = kCrc32[7][low & 0xFFu] ^ kCrc32[6][(low >> 8) & 0xFFu] ^ kCrc32[5][(low >> 16) & 0xFFu] ^
          kCrc32[4][low >> 24] ^ kCrc32[3][high & 0xFFu] ^ kCrc32[2][(high >> 8) & 0xFFu] ^
          kCrc32[1][(high >> 16) & 0xFFu] ^ kCrc32[0][high >> 24];
  }
  for (; size > 0; ++data, --size) crc = kCrc32[0][(crc ^ *data) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace host
