// The recording world draw.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "zc/gi.h"
#include "../ge/ge_internal.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPerpendicularTol = 1e-9;  // |cos| of the angle between major axis and normal
constexpr int kMinArcSamples = 8;
constexpr int kMaxArcSamples = 4096;
// Room for a grid's primitives before the first growth.
constexpr std::size_t kFirstPrimitives = 128;

bool finite(const ZcGePoint3d& p) { return p.isFinite(); }
bool finite(const ZcGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool usableDirection(const ZcGeVector3d& v) { return finite(v) && !v.isZeroLength(); }
bool positive(double d) { return std::isfinite(d) && d > 0.0; }

// The sweep from one angle to the next anticlockwise, in (0, 2pi]; equal
// angles (modulo a turn) sweep the whole turn.
double sweepOf(double from, double to) {
  double sweep = std::fmod(to - from, kTwoPi);
  if (sweep <= 0.0) sweep += kTwoPi;
  return sweep;
}

}  // namespace

class ZcGiRecordingWorldDraw::Recorder : public ZcGiWorldGeometry, public ZcGiSubEntityTraits {
 public:
  // ---- traits
  void setColor(std::uint16_t colorIndex) override {
    ZcCmEntityColor c;
    if (c.setColorIndex(colorIndex) != Zcad::eOk) return;
    setTrueColor(c);
  }
  void setTrueColor(const ZcCmEntityColor& color) override {
    traits_.trueColor = color;
    traits_.colorIndex = color.colorIndex();
  }
  void setFillType(ZcGiFillType type) override {
    if (type == kZcGiFillAlways || type == kZcGiFillNever) traits_.fillType = type;
  }
  std::uint16_t color() const override { return traits_.colorIndex; }
  ZcCmEntityColor trueColor() const override { return traits_.trueColor; }
  ZcGiFillType fillType() const override { return traits_.fillType; }

  // ---- geometry
  bool polyline(std::uint32_t count, const ZcGePoint3d* vertices, const ZcGeVector3d* normal,
                ZcGsMarker marker) const override {
    if (count < 2 || !vertices || (normal && !usableDirection(*normal))) return reject();
    if (!std::all_of(vertices, vertices + count, [](const ZcGePoint3d& v) { return finite(v); })) return reject();
    ZcGiPrimitive& p = start(ZcGiPrimitive::kPolyline);
    p.points.assign(vertices, count);
    if (normal) p.normal = *normal;
    p.marker = marker;
    return false;
  }

  bool circle(const ZcGePoint3d& center, double radius, const ZcGeVector3d& normal) const override {
    if (!finite(center) || !positive(radius) || !usableDirection(normal)) return reject();
    ZcGiPrimitive& p = start(ZcGiPrimitive::kCircle);
    p.center = center;
    p.radius = radius;
    p.normal = normal;
    return false;
  }

  bool circularArc(const ZcGePoint3d& startPoint, const ZcGePoint3d& point, const ZcGePoint3d& end,
                   ZcGiArcType arcType) const override {
    if (!finite(startPoint) || !finite(point) || !finite(end)) return reject();
    if (arcType < kZcGiArcSimple || arcType > kZcGiArcChord) return reject();
    if (!arcThroughIsValid(startPoint, point, end)) return reject();
    ZcGiPrimitive& p = start(ZcGiPrimitive::kCircularArc);
    const ZcGePoint3d through[3] = {startPoint, point, end};
    p.points.assign(through, 3);
    p.arcType = arcType;
    return false;
  }

  bool text(const ZcGePoint3d& position, const ZcGeVector3d& normal, const ZcGeVector3d& direction,
            double height, double width, double oblique, const wchar_t* message) const override {
    if (!positive(width) || !std::isfinite(oblique)) return reject();
    return recordText(position, normal, direction, height, kZcGiBottomLeft, message);
  }

  bool mtext(const ZcGePoint3d& location, const ZcGeVector3d& normal, const ZcGeVector3d& direction,
             double height, ZcGiAttachmentPoint attachment, const wchar_t* contents) const override {
    if (attachment < kZcGiTopLeft || attachment > kZcGiBottomRight) return reject();
    return recordText(location, normal, direction, height, attachment, contents);
  }

  bool ellipticalArc(const ZcGePoint3d& center, const ZcGeVector3d& normal,
                     const ZcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                     double endAngle) const override {
    if (!finite(center) || !usableDirection(normal) || !usableDirection(majorAxis) ||
        !positive(radiusRatio) || !std::isfinite(startAngle) || !std::isfinite(endAngle)) {
      return reject();
    }
    const ZcGeVector3d n = normal.normal();
    const ZcGeVector3d u = majorAxis.normal();
    if (std::fabs(n.dotProduct(u)) > kPerpendicularTol) return reject();
    const ZcGeVector3d v = n.crossProduct(u);
    const double a = majorAxis.length();
    const double b = a * radiusRatio;
    if (!std::isfinite(b)) return reject();

    // Ray angles to the ellipse's own parameter.
    auto paramOf = [radiusRatio](double angle) {
      return std::atan2(std::sin(angle), radiusRatio * std::cos(angle));
    };
    const double t0 = paramOf(startAngle);
    const bool whole = sweepOf(startAngle, endAngle) == kTwoPi;
    const double sweep = whole ? kTwoPi : sweepOf(t0, paramOf(endAngle));
    const double step = std::sqrt(8.0 * kSampleChordTol / std::max(a, b));
    const int n_samples = clampedSampleCount(std::ceil(sweep / step), kMinArcSamples, kMaxArcSamples);

    // The parameter steps by turning (cos t, sin t) through one fixed step:
    // three sines and cosines for the whole arc, the end taken exactly.
    const double dt = sweep / n_samples;
    const double cosStep = std::cos(dt), sinStep = std::sin(dt);
    double c = std::cos(t0), s = std::sin(t0);
    ZcGiPoints samples;
    for (int i = 0; i <= n_samples; ++i) {
      if (i == n_samples) {
        c = std::cos(t0 + sweep);
        s = std::sin(t0 + sweep);
      }
      const ZcGePoint3d q = center + u * (a * c) + v * (b * s);
      if (!finite(q)) return reject();
      samples.append(q);
      const double turned = c * cosStep - s * sinStep;
      s = s * cosStep + c * sinStep;
      c = turned;
    }
    ZcGiPrimitive& p = start(ZcGiPrimitive::kEllipticalArc);
    p.points = std::move(samples);
    p.center = center;
    p.normal = normal;
    p.majorAxis = majorAxis;
    p.radiusRatio = radiusRatio;
    p.startAngle = startAngle;
    p.endAngle = endAngle;
    return false;
  }

  bool fitSpline(const ZcGeFitSpline& spline) const override {
    if (!spline.isValid() || !finite(spline.startTangent()) || !finite(spline.endTangent())) {
      return reject();
    }
    ZcGePoint3dArray samples = spline.sample(kSampleChordTol);
    if (samples.length() < 2) return reject();
    for (const ZcGePoint3d& q : samples) {
      if (!finite(q)) return reject();
    }
    for (const ZcGePoint3d& q : spline.fitPoints()) {
      if (!finite(q)) return reject();
    }
    ZcGiPrimitive& p = start(ZcGiPrimitive::kSpline);
    p.points = std::move(samples);
    p.fitPoints = spline.fitPoints();
    p.startTangent = spline.startTangent();
    p.endTangent = spline.endTangent();
    return false;
  }

  // ---- the recording
  const std::vector<ZcGiPrimitive>& primitives() const { return primitives_; }
  std::size_t rejected() const { return rejected_; }
  void clear() {
    primitives_.clear();
    rejected_ = 0;
    traits_ = ZcGiRecordedTraits{};
    traits_.trueColor.setColorIndex(traits_.colorIndex);
  }

  Recorder() { clear(); }

 private:
  // A new primitive, already recorded (every check is made before), with the
  // traits in force.
  ZcGiPrimitive& start(ZcGiPrimitive::Kind kind) const {
    if (primitives_.empty()) primitives_.reserve(kFirstPrimitives);
    ZcGiPrimitive& p = primitives_.emplace_back();
    p.kind = kind;
    p.traits = traits_;
    return p;
  }
  bool reject() const {
    ++rejected_;
    return false;
  }
  bool recordText(const ZcGePoint3d& position, const ZcGeVector3d& normal,
                  const ZcGeVector3d& direction, double height, ZcGiAttachmentPoint attachment,
                  const wchar_t* message) const {
    if (!finite(position) || !usableDirection(normal) || !usableDirection(direction) ||
        !positive(height) || !message) {
      return reject();
    }
    ZcGiPrimitive& p = start(ZcGiPrimitive::kText);
    p.text = message;
    p.position = position;
    p.normal = normal;
    p.direction = direction;
    p.height = height;
    p.attachment = attachment;
    return false;
  }

  mutable std::vector<ZcGiPrimitive> primitives_;
  mutable std::size_t rejected_ = 0;
  ZcGiRecordedTraits traits_;
};

ZcGiRecordingWorldDraw::ZcGiRecordingWorldDraw(ZcGiRegenType regenType)
    : recorder_(new Recorder), regenType_(regenType) {}

ZcGiRecordingWorldDraw::~ZcGiRecordingWorldDraw() { delete recorder_; }

ZcGiWorldGeometry& ZcGiRecordingWorldDraw::geometry() const { return *recorder_; }
ZcGiSubEntityTraits& ZcGiRecordingWorldDraw::subEntityTraits() const { return *recorder_; }
const std::vector<ZcGiPrimitive>& ZcGiRecordingWorldDraw::primitives() const {
  return recorder_->primitives();
}
std::size_t ZcGiRecordingWorldDraw::rejectedCount() const { return recorder_->rejected(); }
void ZcGiRecordingWorldDraw::clear() { recorder_->clear(); }
