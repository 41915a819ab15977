#include "ProxyGraphics.h"

#include "Bytes.h"
#include "Text.h"

namespace host {

namespace {

constexpr char kMagic[4] = {'Z', 'P', 'G', '1'};
constexpr std::size_t kPointSize = 24;
// Kind, colour and fill: the least a primitive takes.
constexpr std::size_t kPrimitiveHeaderSize = 6;

void point(ByteWriter& w, const ZcGePoint3d& p) {
  w.real(p.x);
  w.real(p.y);
  w.real(p.z);
}
void vector(ByteWriter& w, const ZcGeVector3d& v) {
  w.real(v.x);
  w.real(v.y);
  w.real(v.z);
}
ZcGePoint3d point(ByteReader& r) {
  const double x = r.real(), y = r.real(), z = r.real();
  return {x, y, z};
}
ZcGeVector3d vector(ByteReader& r) {
  const double x = r.real(), y = r.real(), z = r.real();
  return {x, y, z};
}

void points(ByteWriter& w, const ZcGePoint3dArray& list) {
  w.u32(static_cast<std::uint32_t>(list.length()));
  for (const ZcGePoint3d& p : list) point(w, p);
}
ZcGePoint3dArray points(ByteReader& r) {
  ZcGePoint3dArray list;
  const std::uint32_t n = r.count(kPointSize);
  for (std::uint32_t i = 0; i < n && r.ok(); ++i) list.append(point(r));
  return list;
}

}  // namespace

std::vector<std::uint8_t> encodeProxyGraphics(const std::vector<ZcGiPrimitive>& primitives) {
  ByteWriter w;
  w.raw(kMagic, sizeof kMagic);
  w.u32(static_cast<std::uint32_t>(primitives.size()));
  for (const ZcGiPrimitive& p : primitives) {
    w.u8(static_cast<std::uint8_t>(p.kind));
    w.u32(p.traits.trueColor.color());
    w.u8(static_cast<std::uint8_t>(p.traits.fillType));
    switch (p.kind) {
      case ZcGiPrimitive::kPolyline:
        points(w, p.points);
        vector(w, p.normal);
        w.i64(static_cast<std::int64_t>(p.marker));
        break;
      case ZcGiPrimitive::kCircularArc:
        for (int i = 0; i < 3; ++i) point(w, i < p.points.length() ? p.points[i] : ZcGePoint3d());
        w.u8(static_cast<std::uint8_t>(p.arcType));
        break;
      case ZcGiPrimitive::kCircle:
        point(w, p.center);
        w.real(p.radius);
        vector(w, p.normal);
        break;
      case ZcGiPrimitive::kText:
        point(w, p.position);
        vector(w, p.normal);
        vector(w, p.direction);
        w.real(p.height);
        w.u8(static_cast<std::uint8_t>(p.attachment));
        w.text(utf8(p.text.view()));
        break;
      case ZcGiPrimitive::kEllipticalArc:
        point(w, p.center);
        vector(w, p.normal);
        vector(w, p.majorAxis);
        w.real(p.radiusRatio);
        w.real(p.startAngle);
        w.real(p.endAngle);
        break;
      case ZcGiPrimitive::kSpline:
        points(w, p.fitPoints);
        vector(w, p.startTangent);
        vector(w, p.endTangent);
        break;
    }
  }
  return std::move(w.bytes());
}

std::optional<std::vector<ZcGiPrimitive>> decodeProxyGraphics(const std::vector<std::uint8_t>& bytes) {
  ByteReader r(bytes.data(), bytes.size());
  if (!r.rawEquals(kMagic, sizeof kMagic)) return std::nullopt;
  const std::uint32_t count = r.count(kPrimitiveHeaderSize);
  std::vector<ZcGiPrimitive> out;
  for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
    ZcGiPrimitive p;
    const std::uint8_t kind = r.u8();
    if (kind > ZcGiPrimitive::kSpline || p.traits.trueColor.setColor(r.u32()) != Zcad::eOk) return std::nullopt;
    p.kind = static_cast<ZcGiPrimitive::Kind>(kind);
    p.traits.colorIndex = p.traits.trueColor.colorIndex();
    const std::uint8_t fill = r.u8();
    if (fill != kZcGiFillAlways && fill != kZcGiFillNever) return std::nullopt;
    p.traits.fillType = static_cast<ZcGiFillType>(fill);
    switch (p.kind) {
      case ZcGiPrimitive::kPolyline:
        p.points = points(r);
        p.normal = vector(r);
        p.marker = static_cast<ZcGsMarker>(r.i64());
        break;
      case ZcGiPrimitive::kCircularArc: {
        const ZcGePoint3d a = point(r), b = point(r), c = point(r);
        p.points = {a, b, c};
        const std::uint8_t type = r.u8();
        if (type > kZcGiArcChord) return std::nullopt;
        p.arcType = static_cast<ZcGiArcType>(type);
        break;
      }
      case ZcGiPrimitive::kCircle:
        p.center = point(r);
        p.radius = r.real();
        p.normal = vector(r);
        break;
      case ZcGiPrimitive::kText: {
        p.position = point(r);
        p.normal = vector(r);
        p.direction = vector(r);
        p.height = r.real();
        const std::uint8_t attachment = r.u8();
        if (attachment < kZcGiTopLeft || attachment > kZcGiBottomRight) return std::nullopt;
        p.attachment = static_cast<ZcGiAttachmentPoint>(attachment);
        p.text = CString(wide(r.text()));
        break;
      }
      case ZcGiPrimitive::kEllipticalArc:
        p.center = point(r);
        p.normal = vector(r);
        p.majorAxis = vector(r);
        p.radiusRatio = r.real();
        p.startAngle = r.real();
        p.endAngle = r.real();
        break;
      case ZcGiPrimitive::kSpline:
        p.fitPoints = points(r);
        p.startTangent = vector(r);
        p.endTangent = vector(r);
        break;
    }
    out.push_back(std::move(p));
  }
  if (!r.atEnd()) return std::nullopt;
  return out;
}

void replayProxyGraphics(const std::vector<ZcGiPrimitive>& primitives, ZcGiWorldDraw& worldDraw) {
  ZcGiWorldGeometry& g = worldDraw.geometry();
  ZcGiSubEntityTraits& traits = worldDraw.subEntityTraits();
  for (const ZcGiPrimitive& p : primitives) {
    traits.setTrueColor(p.traits.trueColor);
    traits.setFillType(p.traits.fillType);
    bool stop = false;
    switch (p.kind) {
      case ZcGiPrimitive::kPolyline: {
        const bool hasNormal = !p.normal.isZeroLength();
        stop = g.polyline(static_cast<std::uint32_t>(p.points.length()), p.points.asArrayPtr(),
                          hasNormal ? &p.normal : nullptr, p.marker);
        break;
      }
      case ZcGiPrimitive::kCircularArc:
        if (p.points.length() == 3) stop = g.circularArc(p.points[0], p.points[1], p.points[2], p.arcType);
        break;
      case ZcGiPrimitive::kCircle:
        stop = g.circle(p.center, p.radius, p.normal);
        break;
      case ZcGiPrimitive::kText:
        stop = p.attachment == kZcGiBottomLeft
                   ? g.text(p.position, p.normal, p.direction, p.height, 1.0, 0.0, p.text)
                   : g.mtext(p.position, p.normal, p.direction, p.height, p.attachment, p.text);
        break;
      case ZcGiPrimitive::kEllipticalArc:
        stop = g.ellipticalArc(p.center, p.normal, p.majorAxis, p.radiusRatio, p.startAngle, p.endAngle);
        break;
      case ZcGiPrimitive::kSpline:
        stop = g.fitSpline(ZcGeFitSpline(p.fitPoints, p.startTangent, p.endTangent));
        break;
    }
    if (stop) return;
  }
}

std::vector<std::uint8_t> captureProxyGraphics(ZcDbEntity& entity) {
  ZcGiRecordingWorldDraw recording(kZcGiSaveWorldDrawForProxy);
  try {
    entity.worldDraw(&recording);
  } catch (...) {
    // What was drawn before the failure is still the entity's picture.
  }
  if (recording.primitives().empty()) return {};
  return encodeProxyGraphics(recording.primitives());
}

}  // namespace host
