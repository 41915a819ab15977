// A view of the drawing: the world draw of every entity of model space,
// recorded, written as SVG (and as PNG or PDF through rsvg-convert). The
// SVG is sized in millimetres, one drawing unit to the millimetre, so that
// it prints at 1:1; its page is what is drawn with a margin all round, so
// that lines on the edge of the drawn extent show whole. Colours come from the
// colour index through the palette (by layer: the layer's colour; by block
// and white: the foreground), on the dark background of a model view
// (screen theme) or on white paper, where light colours are darkened so
// that every part stays distinguishable (paper theme).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DrawingFiles.h"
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

// Draws one entity (open for read).
EntityDrawing drawEntity(ZcDbEntity& entity, ZcGiRegenType regenType = kZcGiStandardDisplay);
// Draws one entity (open for read) into `recording`, as drawEntity does:
// for a caller that counts or reads the primitives in place.
void recordEntity(ZcDbEntity& entity, ZcGiRecordingWorldDraw& recording);
// Draws every entity of model space that is not erased.
std::vector<EntityDrawing> drawModelSpace(const ZcDbDatabase* db, ZcGiRegenType regenType = kZcGiStandardDisplay);

enum class ViewTheme { kByFile, kScreen, kPaper };
// "Screen" or "Paper" (a unique prefix, letter case ignored), or nothing.
std::optional<ViewTheme> viewThemeNamed(std::wstring_view text);

// The drawn extent of the drawings: what an SVG of them shows.
struct ViewBounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  void add(double x, double y);
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};
ViewBounds boundsOf(const std::vector<EntityDrawing>& drawings);

// The SVG, or nothing when a number in it would not be finite (an arc whose
// radius overflows though its points do not): `why` says which entity.
std::optional<std::string> drawingToSvg(const std::vector<EntityDrawing>& drawings,
                                        ViewTheme theme = ViewTheme::kScreen, std::wstring* why = nullptr);

// The converter, found by its absolute path, never through a search path.
const char* pngConverterPath();
// Whether `bytes` are a whole view of the kind `ext` (".png" or ".pdf")
// names, as the converter writes one when it works: a PNG's signature, its
// header and its end; a PDF's header and its end-of-file mark.
bool isWholeView(std::string_view bytes, const std::wstring& ext);

// VIEW: an SVG, PNG or PDF file of the current drawing by the file's
// extension; PDF on paper, the others on the screen's background unless a
// theme is given. A PDF page is at 1:1 at any size (past 200 inches a side
// through its user unit); a PNG's lines are at least a pixel wide. Refused
// with a message for a view that cannot be written (a number in it not
// finite, a PDF page larger than the largest user unit makes, the converter
// failing, or stopped at its time or output limit). A file there that is not
// a view this session wrote (as it was then) is replaced only when
// `mayReplace` agrees, as SAVE replaces one (writeFileAsking); kKept when it
// does not. An ending signal stops it wherever it is (kFailed, saying so):
// the converter is killed, and nothing it wrote stays. The converter reads
// the SVG from a file without a name, which nothing outlives.
WriteOutcome writeView(const std::wstring& path, ViewTheme theme, const ReplaceQuestion& mayReplace);

}  // namespace host
