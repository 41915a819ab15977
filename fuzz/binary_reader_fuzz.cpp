// The binary drawing reader: any bytes, opened as a ".sdwg" file. Inputs
// whose checksum does not match stop at the first check; the fuzzer's own
// mutations rarely keep it, so a wrong checksum is mended first and the
// input then read as it is.
#include "FuzzDrawing.h"
#include "zc/filer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zcfuzz::openSaveAndReopen(data, size, host::DrawingFormat::kBinary);
  if (size > 4) {
    std::vector<std::uint8_t> mended(data, data + size);
    const std::uint32_t crc = zcCrc32(mended.data(), size - 4);
    for (int i = 0; i < 4; ++i) mended[size - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    zcfuzz::openSaveAndReopen(mended.data(), mended.size(), host::DrawingFormat::kBinary);
  }
  return 0;
}
