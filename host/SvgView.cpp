#include "SvgView.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <utility>

#include "Bytes.h"
#include "ChildProcess.h"
#include "Drawing.h"
#include "DrawingFiles.h"
#include "EndingSignals.h"
#include "PdfUserUnit.h"
#include "Text.h"
#include "UnsavedChanges.h"
#include "zc/filer.h"
#include "zc/output.h"

#ifndef ZCHOST_RSVG_CONVERT
#define ZCHOST_RSVG_CONVERT "/usr/bin/rsvg-convert"
#endif

namespace host {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
// What a theme paints with.
struct Palette {
  std::uint32_t background;
  std::uint32_t foreground;  // white, by block and what has no colour
  double maxLuminance;       // lighter colours are darkened to this
};
constexpr Palette kScreen{0x1F2329, 0xFFFFFF, 1.0};
constexpr Palette kPaper{0xFFFFFF, 0x000000, 0.55};
constexpr int kWhiteIndex = 7;

constexpr double kPngSize = 1600.0;  // pixels along the longer side
// What the converter may take before it is stopped.
constexpr std::chrono::seconds kConverterTimeLimit{60};
constexpr std::size_t kConverterOutputLimit = std::size_t{256} << 20;
// A view is written this much at a time, so that an ending signal stops a
// large one between two pieces.
constexpr std::size_t kWritePiece = std::size_t{1} << 20;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPdfUnitsPerInch = 72.0;
// A page side in millimetres at one default PDF user unit.
constexpr double pdfPageMillimetres(double units) { return units / kPdfUnitsPerInch * kMillimetresPerInch; }
// Lines: a drafting pen on paper; on the screen a width that reads at the
// PNG's size.
constexpr double kPaperLineWidth = 0.35;  // mm
constexpr double kScreenLinesPerExtent = 800.0;
// Room round what is drawn, so that a line on the edge of the drawn extent
// shows whole: a drafting margin, or a line's width where that is more.
constexpr double kViewMargin = 10.0;  // mm
// A text's width against its height, by character (an estimate: the view
// has no font metrics).
constexpr double kCharacterWidth = 0.7;
constexpr double kLineSpacing = 1.25;  // of the font size
// A font's em against the height of its capitals, which a text's height
// gives.
constexpr double kEmPerCapHeight = 1.0 / 0.7;

// What a view cannot hold: a number that is not finite (an arc through
// three finite points far apart whose radius is not, a text too large).
struct NotFinite {};

// Every number written into a view passes here.
std::string number(double v) {
  if (!std::isfinite(v)) throw NotFinite{};
  return realText(std::fabs(v) < 1e-12 ? 0.0 : v);
}
std::string svgX(double x) { return number(x); }
std::string svgY(double y) { return number(-y); }
std::string svgPoint(const ZcGePoint3d& p) { return svgX(p.x) + "," + svgY(p.y); }

std::string rgbText(std::uint32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", rgb & 0xFFFFFFu);
  return buffer;
}

// A colour light enough to vanish on the paper keeps its hue, darker.
std::uint32_t onPalette(std::uint32_t rgb, const Palette& palette) {
  const double r = (rgb >> 16 & 0xFF) / 255.0, g = (rgb >> 8 & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  if (luminance <= palette.maxLuminance) return rgb;
  const double f = palette.maxLuminance / luminance;
  const auto channel = [f](double c) { return static_cast<std::uint32_t>(std::lround(c * f * 255.0)); };
  return channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::uint32_t indexRgb(std::uint16_t index, const Palette& palette) {
  if (index == ZcCm::kColorIndexByBlock || index == kWhiteIndex || index > 255) return palette.foreground;
  return onPalette(ZcCmEntityColor::lookUpRGB(index), palette);
}

std::uint32_t trueRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const Palette& palette) {
  return onPalette(static_cast<std::uint32_t>(red << 16 | green << 8 | blue), palette);
}

std::uint32_t layerRgb(const ZcCmColor& layer, const Palette& palette) {
  if (layer.colorMethod() == ZcCm::kByTrueColor) return trueRgb(layer.red(), layer.green(), layer.blue(), palette);
  return indexRgb(layer.colorIndex(), palette);
}

std::uint32_t colorOf(const ZcGiRecordedTraits& traits, const ZcCmColor& layer, const Palette& palette) {
  const ZcCmEntityColor& c = traits.trueColor;
  switch (c.colorMethod()) {
    case ZcCm::kByTrueColor:
      return trueRgb(c.red(), c.green(), c.blue(), palette);
    case ZcCm::kByLayer:
      return layerRgb(layer, palette);
    case ZcCm::kByColorIndex:
      return c.colorIndex() == ZcCm::kColorIndexByLayer ? layerRgb(layer, palette)
                                                        : indexRgb(c.colorIndex(), palette);
    default:
      return palette.foreground;
  }
}

std::string escaped(std::wstring_view text) {
  std::string out;
  for (char c : utf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) out += ' ';
        else out += c;
    }
  }
  return out;
}

void addPoint(ViewBounds& b, const ZcGePoint3d& p) { b.add(p.x, p.y); }

// The box a text covers, on its own axes from its position: the
// attachment's column puts the position at the box's left, middle or
// right, its row at the top, middle or bottom.
void addTextBounds(const ZcGiPrimitive& p, ViewBounds& b) {
  const std::vector<std::wstring> lines = textLines(p.text.str());
  std::size_t longest = 0;
  for (const std::wstring& line : lines) longest = std::max(longest, line.size());
  const double width = p.height * kCharacterWidth * static_cast<double>(longest);
  const double height = p.height + p.height * kEmPerCapHeight * kLineSpacing * static_cast<double>(lines.size() - 1);
  const int attachment = static_cast<int>(p.attachment) - 1;
  const int column = attachment % 3, row = attachment / 3;
  const double left = -width * column / 2.0;
  const double bottom = row == 0 ? -height : row == 1 ? -height / 2.0 : 0.0;
  const double angle = std::atan2(p.direction.y, p.direction.x);
  const double c = std::cos(angle), s = std::sin(angle);
  for (const double u : {left, left + width})
    for (const double v : {bottom, bottom + height}) b.add(p.position.x + u * c - v * s, p.position.y + u * s + v * c);
}

bool isPlanView(const ZcGeVector3d& normal) {
  const double length = normal.length();
  return length > 0.0 && std::fabs(std::fabs(normal.z) / length - 1.0) < 1e-9;
}

void addBounds(const ZcGiPrimitive& p, ViewBounds& b) {
  switch (p.kind) {
    case ZcGiPrimitive::kPolyline:
    case ZcGiPrimitive::kEllipticalArc:
    case ZcGiPrimitive::kSpline:
      for (const ZcGePoint3d& q : p.points) addPoint(b, q);
      break;
    case ZcGiPrimitive::kCircularArc: {
      if (p.points.length() != 3) break;
      for (const ZcGePoint3d& q : p.points) addPoint(b, q);
      const ZcGeCircArc2d arc(p.points[0].convert2d(), p.points[1].convert2d(), p.points[2].convert2d());
      for (int i = 0; i <= 32; ++i) {
        const ZcGePoint2d q = arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) * i / 32.0);
        b.add(q.x, q.y);
      }
      break;
    }
    case ZcGiPrimitive::kCircle:
      b.add(p.center.x - p.radius, p.center.y - p.radius);
      b.add(p.center.x + p.radius, p.center.y + p.radius);
      break;
    case ZcGiPrimitive::kText:
      addTextBounds(p, b);
      break;
  }
}

std::string polylineElement(const ZcGiPoints& points, const std::string& kind, const std::string& stroke,
                            bool filled) {
  std::string out = "<polyline data-kind=\"" + kind + "\" points=\"";
  for (int i = 0; i < points.length(); ++i) out += (i ? " " : "") + svgPoint(points[i]);
  out += "\" stroke=\"" + stroke + "\"";
  if (filled) out += " fill=\"" + stroke + "\"";
  return out + "/>\n";
}

std::string arcElement(const ZcGiPrimitive& p, const std::string& stroke, bool filled) {
  const ZcGePoint3d &s = p.points[0], &e = p.points[2];
  const ZcGeCircArc2d arc(s.convert2d(), p.points[1].convert2d(), e.convert2d());
  const double sweep = arc.endAng() - arc.startAng();
  const std::string r = number(arc.radius());
  std::string d;
  const std::string arcTo = " A " + r + " " + r + " 0 " + (sweep > kPi ? "1" : "0") + " " +
                            (arc.isClockWise() ? "1" : "0") + " " + svgPoint(e);
  const ZcGePoint3d center(arc.center().x, arc.center().y, 0.0);
  if (p.arcType == kZcGiArcSector) d = "M " + svgPoint(center) + " L " + svgPoint(s) + arcTo + " Z";
  else if (p.arcType == kZcGiArcChord) d = "M " + svgPoint(s) + arcTo + " Z";
  else d = "M " + svgPoint(s) + arcTo;
  return "<path data-kind=\"arc\" d=\"" + d + "\" stroke=\"" + stroke + "\"" +
         (filled && p.arcType != kZcGiArcSimple ? " fill=\"" + stroke + "\"" : "") + "/>\n";
}

std::string ellipseElement(const ZcGiPrimitive& p, const std::string& stroke) {
  if (!isPlanView(p.normal) || p.points.length() < 2) return polylineElement(p.points, "ellipse", stroke, false);
  const double rx = p.majorAxis.length();
  const double ry = rx * p.radiusRatio;
  const double rotation = std::atan2(p.majorAxis.y, p.majorAxis.x) * 180.0 / kPi;
  double sweep = std::fmod(p.endAngle - p.startAngle, kTwoPi);
  if (sweep <= 0.0) sweep += kTwoPi;
  if (sweep >= kTwoPi) {
    return "<ellipse data-kind=\"ellipse\" cx=\"" + svgX(p.center.x) + "\" cy=\"" + svgY(p.center.y) + "\" rx=\"" +
           number(rx) + "\" ry=\"" + number(ry) + "\" transform=\"rotate(" + number(-rotation) + " " +
           svgX(p.center.x) + " " + svgY(p.center.y) + ")\" stroke=\"" + stroke + "\"/>\n";
  }
  // Anticlockwise about the normal: on screen (y down) that is the negative
  // sense for a normal along +Z.
  const bool positiveOnScreen = p.normal.z < 0.0;
  return "<path data-kind=\"ellipse\" d=\"M " + svgPoint(p.points.first()) + " A " + number(rx) + " " + number(ry) +
         " " + number(-rotation) + " " + (sweep > kPi ? "1" : "0") + " " + (positiveOnScreen ? "1" : "0") + " " +
         svgPoint(p.points.last()) + "\" stroke=\"" + stroke + "\"/>\n";
}

std::string textElement(const ZcGiPrimitive& p, const std::string& fill) {
  const double size = p.height * kEmPerCapHeight;
  const double angle = std::atan2(p.direction.y, p.direction.x) * 180.0 / kPi;
  const int attachment = static_cast<int>(p.attachment) - 1;
  static const char* const kAnchors[] = {"start", "middle", "end"};
  static const char* const kBaselines[] = {"hanging", "middle", "alphabetic"};
  const int row = attachment / 3;
  // Lines of a multi-line text ("\P"): the block sits on its attachment.
  const std::vector<std::wstring> lines = textLines(p.text.str());
  const double lineStep = size * kLineSpacing;
  const double firstLine = row == 0 ? 0.0 : row == 1 ? -lineStep * (lines.size() - 1) / 2.0 : -lineStep * (lines.size() - 1);
  const std::string x = svgX(p.position.x), y = svgY(p.position.y);
  std::string out = "<text data-kind=\"text\" x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + number(size) +
                    "\" font-family=\"sans-serif\" text-anchor=\"" + kAnchors[attachment % 3] +
                    "\" dominant-baseline=\"" + kBaselines[row] + "\" fill=\"" + fill + "\" stroke=\"none\"";
  if (std::fabs(angle) > 1e-9) out += " transform=\"rotate(" + number(-angle) + " " + x + " " + y + ")\"";
  out += ">";
  if (lines.size() == 1) {
    out += escaped(lines.front());
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i)
      out += "<tspan x=\"" + x + "\" y=\"" + number(-p.position.y + firstLine + lineStep * static_cast<double>(i)) +
             "\">" + escaped(lines[i]) + "</tspan>";
  }
  return out + "</text>\n";
}

std::string primitiveElement(const ZcGiPrimitive& p, const ZcCmColor& layer, const Palette& palette) {
  const std::string color = rgbText(colorOf(p.traits, layer, palette));
  const bool filled = p.traits.fillType == kZcGiFillAlways;
  std::string element;
  switch (p.kind) {
    case ZcGiPrimitive::kPolyline:
      element = polylineElement(p.points, "polyline", color, filled);
      break;
    case ZcGiPrimitive::kCircularArc:
      element = p.points.length() == 3 ? arcElement(p, color, filled) : "";
      break;
    case ZcGiPrimitive::kCircle:
      element = "<circle data-kind=\"circle\" cx=\"" + svgX(p.center.x) + "\" cy=\"" + svgY(p.center.y) + "\" r=\"" +
                number(p.radius) + "\" stroke=\"" + color + "\"" + (filled ? " fill=\"" + color + "\"" : "") + "/>\n";
      break;
    case ZcGiPrimitive::kText:
      element = textElement(p, color);
      break;
    case ZcGiPrimitive::kEllipticalArc:
      element = ellipseElement(p, color);
      break;
    case ZcGiPrimitive::kSpline:
      element = polylineElement(p.points, "spline", color, false);
      break;
  }
  // The colour index as drawn, for a reader of the file.
  const std::size_t space = element.find(' ');
  if (space != std::string::npos)
    element.insert(space, " data-color=\"" + std::to_string(p.traits.colorIndex) + "\"");
  return element;
}

}  // namespace

void recordEntity(ZcDbEntity& entity, ZcGiRecordingWorldDraw& recording) {
  try {
    entity.worldDraw(&recording);
  } catch (...) {
    // What was drawn before the failure stays.
  }
}

EntityDrawing drawEntity(ZcDbEntity& entity, ZcGiRegenType regenType) {
  EntityDrawing drawing;
  drawing.handle = entity.objectId().handle().value();
  drawing.className = entity.isA() ? entity.isA()->name() : L"";
  {
    Opened<ZcDbLayerTableRecord> layer;
    if (layer.open(entity.layerId(), ZcDb::kForRead) == Zcad::eOk) drawing.layerColor = layer->color();
  }
  ZcGiRecordingWorldDraw recording(regenType);
  recordEntity(entity, recording);
  drawing.primitives = recording.primitives();
  drawing.rejected = recording.rejectedCount();
  return drawing;
}

std::vector<EntityDrawing> drawModelSpace(const ZcDbDatabase* db, ZcGiRegenType regenType) {
  std::vector<EntityDrawing> drawings;
  for (const BlockInfo& block : blocksOf(db)) {
    if (!block.isModelSpace) continue;
    for (ZcDbObjectId id : entitiesOf(block.id)) {
      stopIfEnding();
      Opened<ZcDbEntity> entity;
      if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) continue;
      drawings.push_back(drawEntity(*entity.get(), regenType));
    }
  }
  return drawings;
}

void ViewBounds::add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!any) {
    minX = maxX = x;
    minY = maxY = y;
    any = true;
    return;
  }
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minY = std::min(minY, y);
  maxY = std::max(maxY, y);
}

ViewBounds boundsOf(const std::vector<EntityDrawing>& drawings) {
  ViewBounds bounds;
  for (const EntityDrawing& d : drawings) {
    stopIfEnding();
    for (const ZcGiPrimitive& p : d.primitives) addBounds(p, bounds);
  }
  return bounds;
}

std::optional<ViewTheme> viewThemeNamed(std::wstring_view text) {
  static constexpr std::pair<std::wstring_view, ViewTheme> kThemes[] = {{L"screen", ViewTheme::kScreen},
                                                                         {L"paper", ViewTheme::kPaper}};
  text = trimmed(text);
  for (const auto& [name, theme] : kThemes) {
    if (text.empty() || text.size() > name.size()) continue;
    bool prefix = true;
    for (std::size_t i = 0; i < text.size(); ++i) prefix = prefix && zcFoldCase(text[i]) == name[i];
    if (prefix) return theme;
  }
  return std::nullopt;
}

namespace {

// The page of a view in SVG coordinates (y down), in drawing units, which
// are millimetres: the drawn extent (a square of 100 when nothing is drawn)
// with a margin all round.
struct ViewPage {
  double left, top, width, height;
  double lineWidth;
};

// `pngPixels`: a PNG's pixels along the page's longer side, where no line
// may be thinner than a pixel (a pen's width on a drawing metres wide would
// vanish); 0 for a vector view, which keeps the theme's width.
ViewPage pageOf(const std::vector<EntityDrawing>& drawings, ViewTheme theme, double pngPixels = 0.0) {
  ViewBounds bounds = boundsOf(drawings);
  if (!bounds.any) {
    bounds.add(0.0, 0.0);
    bounds.add(100.0, 100.0);
  }
  const double width = std::max(bounds.width(), 1e-6), height = std::max(bounds.height(), 1e-6);
  const double extent = std::max(width, height);
  double lineWidth = theme == ViewTheme::kPaper ? kPaperLineWidth : extent / kScreenLinesPerExtent;
  if (pngPixels > 2.0) {
    // A pixel of the page with the usual margin; where a pixel is wider
    // than that margin, the margin is a line's width, a pixel too.
    double pixel = (extent + 2.0 * kViewMargin) / pngPixels;
    if (pixel > kViewMargin) pixel = extent / (pngPixels - 2.0);
    lineWidth = std::max(lineWidth, pixel);
  }
  const double margin = std::max(kViewMargin, lineWidth);
  return {bounds.minX - margin, -bounds.maxY - margin, width + 2.0 * margin, height + 2.0 * margin, lineWidth};
}

// The SVG of the page into `svg`; its size in millimetres is the page's
// divided by `sizeDivisor` (a PDF's user unit, which makes it whole again).
// With a `sink`, each piece goes to it as it is made and `svg` holds only
// the one being made: a large view never stands whole in memory. False
// with the sink's reason when it takes no more.
bool svgOf(const std::vector<EntityDrawing>& drawings, ViewTheme theme, const ViewPage& page, double sizeDivisor,
           std::string& svg, ByteSink* sink, const EntityDrawing*& writing, std::wstring& error) {
  const Palette& palette = theme == ViewTheme::kPaper ? kPaper : kScreen;
  const std::string box = number(page.left) + " " + number(page.top) + " " + number(page.width) + " " +
                          number(page.height);

  svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // One drawing unit is one millimetre.
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(page.width / sizeDivisor) + "mm\" height=\"" +
         number(page.height / sizeDivisor) + "mm\" viewBox=\"" + box + "\">\n";
  svg += "<rect x=\"" + number(page.left) + "\" y=\"" + number(page.top) + "\" width=\"" + number(page.width) +
         "\" height=\"" + number(page.height) + "\" fill=\"" + rgbText(palette.background) + "\"/>\n";
  for (const EntityDrawing& d : drawings) {
    stopIfEnding();
    writing = &d;
    svg += "<g data-handle=\"" + hexText(d.handle) + "\" data-class=\"" + escaped(d.className) +
           "\" fill=\"none\" stroke-width=\"" + number(page.lineWidth) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const ZcGiPrimitive& p : d.primitives) svg += primitiveElement(p, d.layerColor, palette);
    svg += "</g>\n";
    if (sink && !handOver(svg, *sink, error)) return false;
  }
  svg += "</svg>\n";
  return !sink || handOver(svg, *sink, error, true);
}

}  // namespace

namespace {

// The SVG as svgOf makes it; false with why not: a number in it that is not
// finite (naming the entity), or the sink's reason.
bool svgOfPage(const std::vector<EntityDrawing>& drawings, ViewTheme theme, const ViewPage& page,
               double sizeDivisor, std::string& svg, ByteSink* sink, std::wstring& why) {
  const EntityDrawing* writing = nullptr;
  try {
    return svgOf(drawings, theme, page, sizeDivisor, svg, sink, writing, why);
  } catch (const NotFinite&) {
    why = writing ? L"entity " + hexTextW(writing->handle) + L" (" + writing->className +
                        L") draws a size too large to write"
                  : std::wstring(L"the drawing's extent is too large to write");
    return false;
  }
}

}  // namespace

std::optional<std::string> drawingToSvg(const std::vector<EntityDrawing>& drawings, ViewTheme theme,
                                        std::wstring* why) {
  std::string svg;
  std::wstring error;
  if (svgOfPage(drawings, theme, pageOf(drawings, theme), 1.0, svg, nullptr, error)) return svg;
  if (why) *why = error;
  return std::nullopt;
}

const char* pngConverterPath() { return ZCHOST_RSVG_CONVERT; }

namespace {

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// A PNG's signature, its header chunk (IHDR: a size, a pixel format PNG
// has, its checksum) first and its end chunk (IEND) last.
bool isWholePng(std::string_view png) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
  static constexpr std::string_view kEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  constexpr std::size_t kHeaderSize = 13, kChunkFrame = 12;  // length, type, checksum
  constexpr std::size_t kHeaderAt = 8, kHeaderData = kHeaderAt + 8;
  if (png.size() < kSignature.size() + kHeaderSize + 2 * kChunkFrame || !png.starts_with(kSignature) ||
      !png.ends_with(kEnd) || bigEndian32(png, kHeaderAt) != kHeaderSize ||
      png.substr(kHeaderAt + 4, 4) != "IHDR")
    return false;
  const std::uint32_t width = bigEndian32(png, kHeaderData), height = bigEndian32(png, kHeaderData + 4);
  const auto depth = static_cast<unsigned char>(png[kHeaderData + 8]);
  const auto colour = static_cast<unsigned char>(png[kHeaderData + 9]);
  // The bit depths of each colour type: grey, -, RGB, palette, grey and
  // alpha, -, RGBA (a bit per depth 1, 2, 4, 8, 16).
  static constexpr unsigned kDepths[] = {0b11111, 0, 0b11000, 0b01111, 0b11000, 0, 0b11000};
  const bool formatKnown = colour < std::size(kDepths) && std::has_single_bit(depth) && depth <= 16 &&
                           (kDepths[colour] & depth) != 0;
  const auto crc = zcCrc32(reinterpret_cast<const std::uint8_t*>(png.data()) + kHeaderAt + 4, 4 + kHeaderSize);
  return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX && formatKnown &&
         png[kHeaderData + 10] == 0 && png[kHeaderData + 11] == 0 &&
         static_cast<unsigned char>(png[kHeaderData + 12]) <= 1 &&
         bigEndian32(png, kHeaderData + kHeaderSize) == crc;
}

// A PDF's header first and its end-of-file mark in its last kilobyte, where
// readers look for it.
bool isWholePdf(std::string_view pdf) {
  constexpr std::size_t kTail = 1024;
  return pdf.starts_with("%PDF-") && pdf.substr(pdf.size() - std::min(pdf.size(), kTail)).find("%%EOF") !=
                                         std::string_view::npos;
}

}  // namespace

bool isWholeView(std::string_view bytes, const std::wstring& ext) {
  return ext == L".png" ? isWholePng(bytes) : ext == L".pdf" && isWholePdf(bytes);
}

namespace {

// Bytes handed on a piece at a time, an ending signal stopping them
// between two.
bool takeInPieces(ByteSink& sink, const std::string& bytes, std::wstring& error) {
  for (std::size_t at = 0; at < bytes.size(); at += kWritePiece) {
    stopIfEnding();
    if (!sink.take(bytes.data() + at, std::min(kWritePiece, bytes.size() - at), error)) return false;
  }
  return true;
}

// The SVG that the converter reads as its standard input: a file without a
// name, which nothing outlives, however the host ends. It is in the view's
// folder (O_TMPFILE), where the kernel may write it out of memory, else in
// memory (a memfd): where that folder takes no such file, or no more of
// it (a full disk), what it holds moves into memory and the rest follows.
class UnnamedFile final : public ByteSink {
 public:
  explicit UnnamedFile(const std::string& folder)
      : fd_(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) {
    if (fd_ < 0) {
      fd_ = ::memfd_create(kMemoryName, MFD_CLOEXEC);
      inMemory_ = true;
    }
    if (fd_ < 0) reason_ = wide(std::strerror(errno));
  }
  ~UnnamedFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  UnnamedFile(const UnnamedFile&) = delete;
  UnnamedFile& operator=(const UnnamedFile&) = delete;

  bool made(std::wstring& error) const {
    if (fd_ < 0) error = L"no file can be made for rsvg-convert to read (" + reason_ + L")";
    return fd_ >= 0;
  }
  int fd() const { return fd_; }
  bool take(const void* data, std::size_t size, std::wstring& error) override {
    if (writeAll(fd_, data, size) || (!inMemory_ && movedIntoMemory() && writeAll(fd_, data, size))) {
      size_ += static_cast<off_t>(size);
      return true;
    }
    error = L"the SVG for rsvg-convert cannot be written (" +
            (errno != 0 ? wide(std::strerror(errno)) : std::wstring(L"nothing was written")) + L")";
    return false;
  }
  // Read from its start.
  bool rewound(std::wstring& error) {
    if (::lseek(fd_, 0, SEEK_SET) == 0) return true;
    error = wide(std::strerror(errno));
    return false;
  }

 private:
  static constexpr const char* kMemoryName = "zchost-view.svg";

  // What it took so far, now in memory, and written on there; false with
  // errno set.
  bool movedIntoMemory() {
    struct Closed {
      int fd;
      ~Closed() {
        if (fd >= 0) ::close(fd);
      }
    } memory{::memfd_create(kMemoryName, MFD_CLOEXEC)};
    if (memory.fd < 0) return false;
    for (off_t at = 0; at < size_;) {
      stopIfEnding();
      const ssize_t n = ::sendfile(memory.fd, fd_, &at, std::min<std::size_t>(kWritePiece, size_ - at));
      if (n == 0) errno = 0;
      if (n == 0 || (n < 0 && errno != EINTR)) return false;
    }
    ::close(fd_);
    fd_ = std::exchange(memory.fd, -1);
    inMemory_ = true;
    return true;
  }

  int fd_;
  bool inMemory_ = false;
  off_t size_ = 0;
  std::wstring reason_;
};

// Runs the converter on the SVG in `svg` and takes what it writes to its
// standard output (its complaints are not ours to show), a whole view of
// the kind `ext` names; false with a message.
bool convert(int svg, const std::wstring& ext, const std::vector<std::string>& options, std::string& out,
             std::wstring& error) {
  const char* converter = pngConverterPath();
  if (::access(converter, X_OK) != 0) {
    error = L"PNG and PDF need " + wide(converter) + L" (Debian package librsvg2-bin), which is not installed";
    return false;
  }
  // With no file named, it reads its standard input.
  switch (runProgram(converter, "rsvg-convert", options, {kConverterTimeLimit, kConverterOutputLimit}, out, svg)) {
    case RunOutcome::kDone:
      if (isWholeView(out, ext)) return true;
      if (out.empty()) break;
      error = L"rsvg-convert wrote " + counted(out.size(), L"byte", L"bytes") + L" that are not a whole " +
              (ext == L".png" ? L"PNG" : L"PDF");
      return false;
    case RunOutcome::kStopped:
      stopIfEnding();
      error = L"rsvg-convert was stopped";
      return false;
    case RunOutcome::kNotStarted:
      error = L"rsvg-convert does not start";
      return false;
    case RunOutcome::kTimedOut:
      error = L"rsvg-convert took longer than " + std::to_wstring(kConverterTimeLimit.count()) + L" s and was stopped";
      return false;
    case RunOutcome::kTooMuchOutput:
      error = L"rsvg-convert wrote more than " + std::to_wstring(kConverterOutputLimit >> 20) + L" MiB and was stopped";
      return false;
    case RunOutcome::kFailed:
      break;
  }
  error = L"rsvg-convert failed";
  return false;
}

// The converter's PDF page given its user unit, where it has one.
bool withScale(std::string& pdf, int userUnit, std::wstring& error) {
  if (userUnit == 1) return true;
  std::optional<std::string> scaled = withUserUnit(pdf, userUnit);
  if (!scaled) {
    error = L"the PDF that rsvg-convert wrote does not take a user unit, which a page this large needs";
    return false;
  }
  pdf = std::move(*scaled);
  return true;
}

// Where the view cannot go, said in one line before anything is drawn.
bool viewTargetWritable(const std::wstring& path, std::wstring& error) {
  const std::string name = utf8(path);
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = L"it is a folder";
    return false;
  }
  const std::string folder = folderOf(name);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = L"there is no folder " + wide(folder);
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    error = L"the folder " + wide(folder) + L" is not writable";
    return false;
  }
  return true;
}

// The views this session wrote, as they were then: each is replaced by the
// next view to it without a question while no other program changed it.
std::vector<NotedFile>& writtenViews() {
  static std::vector<NotedFile> views;
  return views;
}

bool isWrittenView(const struct stat& st) {
  const std::vector<NotedFile>& views = writtenViews();
  return std::any_of(views.begin(), views.end(), [&st](const NotedFile& view) { return view.isStill(st); });
}

// The view of a drawing to a file that may take it.
WriteOutcome writeDrawnView(const std::wstring& path, const std::wstring& ext, ViewTheme theme,
                            const ReplaceQuestion& mayReplace) {
  std::wstring error;
  if (theme == ViewTheme::kByFile) theme = ext == L".pdf" ? ViewTheme::kPaper : ViewTheme::kScreen;
  const std::vector<EntityDrawing> drawings = drawModelSpace(currentDrawing());
  ViewPage page = pageOf(drawings, theme, ext == L".png" ? kPngSize : 0.0);
  // A PDF page prints at 1:1 whatever its size: past the most default user
  // units a side may have, the page is written that many times smaller with
  // as large a user unit.
  int userUnit = 1;
  const double drawnWidth = page.width, drawnHeight = page.height;
  const double longer = std::max(page.width, page.height);
  const double largest = pdfPageMillimetres(kPdfPageUnitsMax) * kPdfUserUnitMax;
  if (ext == L".pdf" && std::isfinite(longer)) {
    userUnit = static_cast<int>(std::clamp(std::ceil(longer / pdfPageMillimetres(kPdfPageUnitsMax)), 1.0,
                                           static_cast<double>(kPdfUserUnitMax)));
    // The shorter side, that many times smaller, is still as long as a page
    // must be: grown about its middle where it is not.
    const double shortest = pdfPageMillimetres(kPdfPageUnitsMin) * userUnit;
    if (page.width < shortest) {
      page.left -= (shortest - page.width) / 2.0;
      page.width = shortest;
    }
    if (page.height < shortest) {
      page.top -= (shortest - page.height) / 2.0;
      page.height = shortest;
    }
  }
  // An SVG is written from memory; the SVG that PNG and PDF are converted
  // from goes to a file without a name as it is made.
  std::string svg;
  std::optional<UnnamedFile> svgFile;
  if (ext != L".svg") svgFile.emplace(folderOf(utf8(path)));
  if ((svgFile && !svgFile->made(error)) ||
      !svgOfPage(drawings, theme, page, userUnit, svg, svgFile ? &*svgFile : nullptr, error)) {
    zcutPrintf(L"Cannot write the view %s: %s.\n", path.c_str(), error.c_str());
    return WriteOutcome::kFailed;
  }
  if (ext == L".pdf" && longer > largest) {
    zcutPrintf(L"Cannot write the view %s: its page would be %s by %s mm, larger than a PDF page can be (%s mm).\n",
               path.c_str(), displayText(drawnWidth).c_str(), displayText(drawnHeight).c_str(),
               displayText(largest).c_str());
    return WriteOutcome::kFailed;
  }
  std::size_t primitives = 0;
  for (const EntityDrawing& d : drawings) primitives += d.primitives.size();
  const FileContent svgContent = [&svg](ByteSink& sink, std::wstring& failure) {
    return takeInPieces(sink, svg, failure);
  };
  const FileContent converted = [&](ByteSink& sink, std::wstring& failure) {
    std::vector<std::string> options = {"-f", "pdf"};
    if (ext == L".png") {
      // The PNG keeps its size in pixels whatever the drawing's extent.
      const std::string dpi = realText(kPngSize * kMillimetresPerInch / std::max(page.width, page.height));
      options = {"-f", "png", "-d", dpi, "-p", dpi};
    }
    std::string bytes;
    if (!svgFile->rewound(failure) || !convert(svgFile->fd(), ext, options, bytes, failure)) return false;
    // The SVG is done with before the view is written.
    svgFile.reset();
    return withScale(bytes, userUnit, failure) && takeInPieces(sink, bytes, failure);
  };
  struct stat written {};
  const WriteOutcome outcome =
      writeFileAsking(path, ext == L".svg" ? svgContent : converted, &isWrittenView, mayReplace, error, &written);
  if (outcome == WriteOutcome::kKept) {
    zcutPrintf(L"The view is not written; %s is kept.\n", path.c_str());
    return outcome;
  }
  if (outcome == WriteOutcome::kFailed) {
    zcutPrintf(L"Cannot write the view %s: %s.\n", path.c_str(), error.c_str());
    return outcome;
  }
  writtenViews().emplace_back(written);
  zcutPrintf(L"Wrote the view %s: %s, %s.\n", path.c_str(), counted(drawings.size(), L"entity", L"entities").c_str(),
             counted(primitives, L"primitive", L"primitives").c_str());
  if (outcome == WriteOutcome::kWrittenUnsynced) sayFolderUnsynced(path, error);
  return outcome;
}

}  // namespace

WriteOutcome writeView(const std::wstring& path, ViewTheme theme, const ReplaceQuestion& mayReplace) {
  const std::wstring ext = extensionOf(path);
  if (ext != L".svg" && ext != L".png" && ext != L".pdf") {
    zcutPrintf(L"Cannot write the view %s: name the file with .svg, .png or .pdf.\n", path.c_str());
    return WriteOutcome::kFailed;
  }
  std::wstring error;
  if (!viewTargetWritable(path, error)) {
    zcutPrintf(L"Cannot write the view %s: %s.\n", path.c_str(), error.c_str());
    return WriteOutcome::kFailed;
  }
  try {
    // A view changes nothing: an ending signal stops it anywhere (its
    // converter killed, what it wrote gone), and the session ends without
    // waiting for it.
    const StoppableWork stoppable;
    return writeDrawnView(path, ext, theme, mayReplace);
  } catch (const WorkStopped& stopped) {
    zcutPrintf(L"Cannot write the view %s: %s.\n", path.c_str(), wide(stopped.what()).c_str());
    return WriteOutcome::kFailed;
  }
}

}  // namespace host
