/*
 * Computes the byte streams' CRC-32 by handing the data and the running value `before` to the
 * platform's `zcCrc32`.
 */
#include "Bytes.h"

#include "zc/filer.h"

namespace host {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t before) {
  return zcCrc32(data, size, before);
}

}  // namespace host
