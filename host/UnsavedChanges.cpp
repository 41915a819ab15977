#include "UnsavedChanges.h"

#include <optional>
#include <string>

#include "Drawing.h"
#include "DrawingFiles.h"

namespace host {

namespace {

std::optional<std::string> encoded() {
  std::string bytes;
  SaveSummary summary;
  std::wstring error;
  if (!encodeDrawing(currentDrawing(), DrawingFormat::kBinary, bytes, summary, error)) return std::nullopt;
  return bytes;
}

std::optional<std::string>& savedImage() {
  static std::optional<std::string> image;
  return image;
}

}  // namespace

void markDrawingSaved() { savedImage() = encoded(); }

bool drawingHasUnsavedChanges() {
  const std::optional<std::string> now = encoded();
  return !now || !savedImage() || *now != *savedImage();
}

}  // namespace host
