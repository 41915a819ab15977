#include "SvgView.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Drawing.h"
#include "DrawingFiles.h"
#include "Text.h"
#include "zc/output.h"

extern char** environ;

#ifndef ZCHOST_RSVG_CONVERT
#define ZCHOST_RSVG_CONVERT "/usr/bin/rsvg-convert"
#endif

namespace host {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr std::uint32_t kBackground = 0x1F2329;
constexpr std::uint32_t kForeground = 0xFFFFFF;
constexpr double kViewSize = 1600.0;  // pixels along the longer side
constexpr double kMargin = 0.05;
// A font's em against the height of its capitals, which a text's height
// gives.
constexpr double kEmPerCapHeight = 1.0 / 0.7;

std::string number(double v) { return realText(std::fabs(v) < 1e-12 ? 0.0 : v); }
std::string svgX(double x) { return number(x); }
std::string svgY(double y) { return number(-y); }
std::string svgPoint(const ZcGePoint3d& p) { return svgX(p.x) + "," + svgY(p.y); }

std::string rgbText(std::uint32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", rgb & 0xFFFFFFu);
  return buffer;
}

std::uint32_t indexRgb(std::uint16_t index) {
  if (index == ZcCm::kColorIndexByBlock || index > 255) return kForeground;
  return ZcCmEntityColor::lookUpRGB(index);
}

std::uint32_t layerRgb(const ZcCmColor& layer) {
  if (layer.colorMethod() == ZcCm::kByTrueColor)
    return static_cast<std::uint32_t>(layer.red() << 16 | layer.green() << 8 | layer.blue());
  return indexRgb(layer.colorIndex());
}

std::uint32_t colorOf(const ZcGiRecordedTraits& traits, const ZcCmColor& layer) {
  const ZcCmEntityColor& c = traits.trueColor;
  switch (c.colorMethod()) {
    case ZcCm::kByTrueColor:
      return static_cast<std::uint32_t>(c.red() << 16 | c.green() << 8 | c.blue());
    case ZcCm::kByLayer:
      return layerRgb(layer);
    case ZcCm::kByColorIndex:
      return c.colorIndex() == ZcCm::kColorIndexByLayer ? layerRgb(layer) : indexRgb(c.colorIndex());
    default:
      return kForeground;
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

struct Bounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  void add(double x, double y) {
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
  void add(const ZcGePoint3d& p) { add(p.x, p.y); }
};

bool isPlanView(const ZcGeVector3d& normal) {
  const double length = normal.length();
  return length > 0.0 && std::fabs(std::fabs(normal.z) / length - 1.0) < 1e-9;
}

void addBounds(const ZcGiPrimitive& p, Bounds& b) {
  switch (p.kind) {
    case ZcGiPrimitive::kPolyline:
    case ZcGiPrimitive::kEllipticalArc:
    case ZcGiPrimitive::kSpline:
      for (const ZcGePoint3d& q : p.points) b.add(q);
      break;
    case ZcGiPrimitive::kCircularArc: {
      if (p.points.length() != 3) break;
      for (const ZcGePoint3d& q : p.points) b.add(q);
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
    case ZcGiPrimitive::kText: {
      const double width = p.height * 0.7 * static_cast<double>(p.text.GetLength());
      b.add(p.position);
      b.add(p.position.x + width, p.position.y + p.height);
      b.add(p.position.x - width, p.position.y - p.height);
      break;
    }
  }
}

std::string polylineElement(const ZcGePoint3dArray& points, const std::string& kind, const std::string& stroke,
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
  const double lineStep = size * 1.25;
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

std::string primitiveElement(const ZcGiPrimitive& p, const ZcCmColor& layer) {
  const std::string color = rgbText(colorOf(p.traits, layer));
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

std::vector<EntityDrawing> drawModelSpace(const ZcDbDatabase* db, ZcGiRegenType regenType) {
  std::vector<EntityDrawing> drawings;
  for (const BlockInfo& block : blocksOf(db)) {
    if (!block.isModelSpace) continue;
    for (ZcDbObjectId id : entitiesOf(block.id)) {
      Opened<ZcDbEntity> entity;
      if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) continue;
      EntityDrawing drawing;
      drawing.handle = id.handle().value();
      drawing.className = entity->isA() ? entity->isA()->name() : L"";
      {
        Opened<ZcDbLayerTableRecord> layer;
        if (layer.open(entity->layerId(), ZcDb::kForRead) == Zcad::eOk) drawing.layerColor = layer->color();
      }
      ZcGiRecordingWorldDraw recording(regenType);
      try {
        entity->worldDraw(&recording);
      } catch (...) {
        // What was drawn before the failure stays.
      }
      drawing.primitives = recording.primitives();
      drawing.rejected = recording.rejectedCount();
      drawings.push_back(std::move(drawing));
    }
  }
  return drawings;
}

std::string drawingToSvg(const std::vector<EntityDrawing>& drawings) {
  Bounds bounds;
  for (const EntityDrawing& d : drawings)
    for (const ZcGiPrimitive& p : d.primitives) addBounds(p, bounds);
  if (!bounds.any) {
    bounds.add(0.0, 0.0);
    bounds.add(100.0, 100.0);
  }
  double width = bounds.maxX - bounds.minX, height = bounds.maxY - bounds.minY;
  const double extent = std::max({width, height, 1e-6});
  const double margin = extent * kMargin;
  const double left = bounds.minX - margin, top = -(bounds.maxY + margin);
  width += 2.0 * margin;
  height += 2.0 * margin;
  const double scale = kViewSize / std::max(width, height);
  const double stroke = std::max(width, height) / 800.0;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(std::ceil(width * scale)) + "\" height=\"" +
         number(std::ceil(height * scale)) + "\" viewBox=\"" + number(left) + " " + number(top) + " " +
         number(width) + " " + number(height) + "\">\n";
  svg += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(width) + "\" height=\"" +
         number(height) + "\" fill=\"" + rgbText(kBackground) + "\"/>\n";
  for (const EntityDrawing& d : drawings) {
    svg += "<g data-handle=\"" + hexText(d.handle) + "\" data-class=\"" + escaped(d.className) +
           "\" fill=\"none\" stroke-width=\"" + number(stroke) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const ZcGiPrimitive& p : d.primitives) svg += primitiveElement(p, d.layerColor);
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

const char* pngConverterPath() { return ZCHOST_RSVG_CONVERT; }

bool convertSvgToPng(const std::string& svgPath, const std::string& pngPath, std::wstring& error) {
  const char* converter = pngConverterPath();
  if (::access(converter, X_OK) != 0) {
    error = L"PNG needs " + wide(converter) + L" (Debian package librsvg2-bin), which is not installed";
    return false;
  }
  std::string arg0 = "rsvg-convert", argOut = "-o";
  std::string out = pngPath, in = svgPath;
  char* argv[] = {arg0.data(), argOut.data(), out.data(), in.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, converter, nullptr, nullptr, argv, environ) != 0) {
    error = L"rsvg-convert does not start";
    return false;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = L"rsvg-convert was lost";
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = L"rsvg-convert failed";
    return false;
  }
  return true;
}

namespace {

// Whether the view's frame (the drawing's extent with its margin) is made
// of finite numbers: grids of huge measurements draw finite points whose
// extent is not.
bool viewExtentIsFinite(const std::vector<EntityDrawing>& drawings) {
  Bounds bounds;
  for (const EntityDrawing& d : drawings)
    for (const ZcGiPrimitive& p : d.primitives) addBounds(p, bounds);
  if (!bounds.any) return true;
  const double width = bounds.maxX - bounds.minX, height = bounds.maxY - bounds.minY;
  const double margin = std::max(width, height) * kMargin;
  return std::isfinite(width + 2.0 * margin) && std::isfinite(height + 2.0 * margin) &&
         std::isfinite(bounds.minX - margin) && std::isfinite(bounds.maxY + margin);
}

}  // namespace

bool writeView(const std::wstring& path) {
  const std::wstring ext = extensionOf(path);
  if (ext != L".svg" && ext != L".png") {
    zcutPrintf(L"Cannot write the view %s: name the file with .svg or .png.\n", path.c_str());
    return false;
  }
  const std::vector<EntityDrawing> drawings = drawModelSpace(currentDrawing());
  if (!viewExtentIsFinite(drawings)) {
    zcutPrintf(L"Cannot write the view %s: the drawing's extent is too large to show.\n", path.c_str());
    return false;
  }
  const std::string svg = drawingToSvg(drawings);
  std::size_t primitives = 0;
  for (const EntityDrawing& d : drawings) primitives += d.primitives.size();
  std::wstring error;
  if (ext == L".svg") {
    if (!writeWholeFile(path, svg, error)) {
      zcutPrintf(L"Cannot write the view %s: %s.\n", path.c_str(), error.c_str());
      return false;
    }
  } else {
    const std::wstring svgPath = path + L".zchost.svg";
    const bool converted = writeWholeFile(svgPath, svg, error) && convertSvgToPng(utf8(svgPath), utf8(path), error);
    std::remove(utf8(svgPath).c_str());
    if (!converted) {
      zcutPrintf(L"Cannot write the view %s: %s.\n", path.c_str(), error.c_str());
      return false;
    }
  }
  zcutPrintf(L"Wrote the view %s: %d entities, %d primitives.\n", path.c_str(), static_cast<int>(drawings.size()),
             static_cast<int>(primitives));
  return true;
}

}  // namespace host
