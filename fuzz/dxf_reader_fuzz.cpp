// The DXF reader: any bytes, opened as a ".dxf" file.
#include "FuzzDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zcfuzz::openSaveAndReopen(data, size, host::DrawingFormat::kDxf);
  return 0;
}
