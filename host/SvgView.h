// A view of the drawing: the world draw of every entity of model space,
// recorded, written as SVG (and as PNG through rsvg-convert). Colours come
// from the colour index through the palette (by layer: the layer's colour;
// by block and white: the foreground) on the dark background of a model
// view.
#pragma once

#include <string>
#include <vector>

#include "zc/db.h"
#include "zc/gi.h"

namespace host {

// One entity as drawn.
struct EntityDrawing {
  std::uint64_t handle = 0;
  std::wstring className;
  ZcCmColor layerColor;  // for primitives drawn by layer
  std::vector<ZcGiPrimitive> primitives;
  std::size_t rejected = 0;
};

// Draws every entity of model space that is not erased.
std::vector<EntityDrawing> drawModelSpace(const ZcDbDatabase* db, ZcGiRegenType regenType = kZcGiStandardDisplay);

std::string drawingToSvg(const std::vector<EntityDrawing>& drawings);

// The converter, found by its absolute path, never through a search path.
const char* pngConverterPath();
// Converts an SVG file to PNG; false with a message.
bool convertSvgToPng(const std::string& svgPath, const std::string& pngPath, std::wstring& error);

// VIEW: an SVG or PNG file of the current drawing by the file's extension.
bool writeView(const std::wstring& path);

}  // namespace host
