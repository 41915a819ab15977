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
// Room for a grid's primitives and their points before the first growth.
constexpr std::size_t kFirstPrimitives = 128;
constexpr std::size_t kFirstPoints = 512;
// Room for a grid's curves and texts (a garment draws a few splines).
constexpr std::size_t kFirstDetails = 8;

// x * 0 is not a number exactly when x is infinite or not a number: one
// test without branches for all three coordinates.
bool finite(double x, double y, double z) { return x * 0.0 + y * 0.0 + z * 0.0 == 0.0; }
bool finite(const ZcGePoint3d& p) { return finite(p.x, p.y, p.z); }
bool finite(const ZcGeVector3d& v) { return finite(v.x, v.y, v.z); }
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
    // The z axis, about which nearly every line is drawn, needs no test.
    if (count < 2 || !vertices || (normal && normal != &ZcGeVector3d::kZAxis && !usableDirection(*normal))) {
      return reject();
    }
    const std::uint32_t first = addPoints(vertices, count);
    if (first == kNotFinite) return reject();
    record(ZcGiPrimitive::kPolyline, first, count, normal ? *normal : ZcGeVector3d(), marker);
    return false;
  }

  bool circle(const ZcGePoint3d& center, double radius, const ZcGeVector3d& normal) const override {
    if (!finite(center) || !positive(radius) || !usableDirection(normal)) return reject();
    ZcGiPrimitive& p = recordDetailed(ZcGiPrimitive::kCircle, nextPoint(), normal);
    p.center = center;
    p.radius = radius;
    return false;
  }

  bool circularArc(const ZcGePoint3d& startPoint, const ZcGePoint3d& point, const ZcGePoint3d& end,
                   ZcGiArcType arcType) const override {
    if (arcType < kZcGiArcSimple || arcType > kZcGiArcChord) return reject();
    if (!arcThroughIsValid(startPoint, point, end)) return reject();
    // Points that are not finite are refused as they are added.
    const ZcGePoint3d through[3] = {startPoint, point, end};
    const std::uint32_t first = addPoints(through, 3);
    if (first == kNotFinite) return reject();
    record(ZcGiPrimitive::kCircularArc, first, 3, ZcGeVector3d(), -1, arcType);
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
    // Sampled straight into the recording's points, made room for at once;
    // a sample that is not finite takes them back out.
    const std::uint32_t firstSample = nextPoint();
    points_.resize(firstSample + static_cast<std::size_t>(n_samples) + 1);
    ZcGePoint3d* const samples = points_.data() + firstSample;
    for (int i = 0; i <= n_samples; ++i) {
      if (i == n_samples) {
        c = std::cos(t0 + sweep);
        s = std::sin(t0 + sweep);
      }
      const ZcGePoint3d q = center + u * (a * c) + v * (b * s);
      if (!finite(q)) {
        points_.resize(firstSample);
        return reject();
      }
      samples[i] = q;
      const double turned = c * cosStep - s * sinStep;
      s = s * cosStep + c * sinStep;
      c = turned;
    }
    ZcGiPrimitive& p = recordDetailed(ZcGiPrimitive::kEllipticalArc, firstSample, normal);
    p.center = center;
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
    for (const ZcGePoint3d& q : spline.fitPoints()) {
      if (!finite(q)) return reject();
    }
    // Sampled straight into the recording's points; samples that cannot be
    // drawn are taken back out.
    const std::uint32_t firstSample = nextPoint();
    spline.appendSamples(points_, kSampleChordTol);
    bool drawable = points_.size() - firstSample >= 2;
    for (std::size_t i = firstSample; drawable && i < points_.size(); ++i) drawable = finite(points_[i]);
    if (!drawable) {
      points_.resize(firstSample);
      return reject();
    }
    ZcGiPrimitive& p = recordDetailed(ZcGiPrimitive::kSpline, firstSample, ZcGeVector3d());
    p.fitPoints = spline.fitPoints();
    p.startTangent = spline.startTangent();
    p.endTangent = spline.endTangent();
    return false;
  }

  // ---- the recording
  std::size_t count() const { return records_.size(); }
  // The values of the primitives recorded since they were last asked for
  // are added to those built before.
  const std::vector<ZcGiPrimitive>& primitives() const {
    if (values_.size() == records_.size()) return values_;
    values_.reserve(records_.size());
    for (std::size_t i = values_.size(); i < records_.size(); ++i) {
      const Recorded& r = records_[i];
      ZcGiPrimitive& p = r.detail == kNoDetail ? values_.emplace_back() : values_.emplace_back(details_[r.detail]);
      p.kind = r.kind;
      p.traits = r.traits;
      p.points.assign(points_.data() + r.firstPoint, r.pointCount);
      p.normal = r.normal;
      p.marker = r.marker;
      p.arcType = r.arcType;
    }
    return values_;
  }
  ZcGiPrimitiveView view(std::size_t index) const {
    const Recorded& r = records_.at(index);
    return {r.kind, &r.traits, {points_.data() + r.firstPoint, r.pointCount}, &r.normal, r.marker, r.arcType,
            r.detail == kNoDetail ? nullptr : &details_[r.detail]};
  }
  std::size_t rejected() const { return rejected_; }
  void clear() {
    records_.clear();
    points_.clear();
    details_.clear();
    values_.clear();
    rejected_ = 0;
    traits_ = ZcGiRecordedTraits{};
    traits_.trueColor.setColorIndex(traits_.colorIndex);
  }

  Recorder() { clear(); }

 private:
  static constexpr std::uint32_t kNoDetail = UINT32_MAX;
  static constexpr std::uint32_t kNotFinite = UINT32_MAX;

  // A primitive as recorded: what a line or a three-point arc has, its points
  // a range of the recording's points, and for the other kinds the rest of
  // its values in `details_`. A line costs no constructor and no allocation
  // of its own.
  struct Recorded {
    ZcGiPrimitive::Kind kind;
    ZcGiRecordedTraits traits;
    ZcGiArcType arcType;
    std::uint32_t firstPoint, pointCount;
    std::uint32_t detail;
    ZcGsMarker marker;
    ZcGeVector3d normal;
  };

  // Where the next points added will begin.
  std::uint32_t nextPoint() const {
    if (points_.capacity() == 0) points_.reserve(kFirstPoints);
    return static_cast<std::uint32_t>(points_.size());
  }
  // Where the points added begin, or kNotFinite (and none added) when one
  // of them is not finite. Copied one by one, the vector's own appending
  // inlined: its range insertion or a call per point would cost a line more
  // than its two points.
  [[gnu::flatten]] std::uint32_t addPoints(const ZcGePoint3d* points, std::size_t count) const {
    const std::uint32_t first = nextPoint();
    for (std::size_t i = 0; i < count; ++i) {
      if (!finite(points[i])) {
        points_.resize(first);
        return kNotFinite;
      }
      points_.push_back(points[i]);
    }
    return first;
  }
  // A new primitive (every check is made before) with the traits in force,
  // its points `count` of the recording's from `first`.
  void record(ZcGiPrimitive::Kind kind, std::uint32_t first, std::size_t count, const ZcGeVector3d& normal,
              ZcGsMarker marker = -1, ZcGiArcType arcType = kZcGiArcSimple,
              std::uint32_t detail = kNoDetail) const {
    if (records_.empty()) records_.reserve(kFirstPrimitives);
    records_.push_back({kind, traits_, arcType, first, static_cast<std::uint32_t>(count), detail, marker, normal});
  }
  // A new primitive of a kind that has more than points and a normal, its
  // points the recording's from `first` on: the rest is set in what this
  // returns.
  ZcGiPrimitive& recordDetailed(ZcGiPrimitive::Kind kind, std::uint32_t first, const ZcGeVector3d& normal) const {
    record(kind, first, points_.size() - first, normal, -1, kZcGiArcSimple,
           static_cast<std::uint32_t>(details_.size()));
    if (details_.empty()) details_.reserve(kFirstDetails);
    ZcGiPrimitive& p = details_.emplace_back();
    p.normal = normal;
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
    ZcGiPrimitive& p = recordDetailed(ZcGiPrimitive::kText, nextPoint(), normal);
    p.text = message;
    p.position = position;
    p.direction = direction;
    p.height = height;
    p.attachment = attachment;
    return false;
  }

  mutable std::vector<Recorded> records_;
  mutable std::vector<ZcGePoint3d> points_;
  mutable std::vector<ZcGiPrimitive> details_;
  mutable std::vector<ZcGiPrimitive> values_;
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
std::size_t ZcGiRecordingWorldDraw::primitiveCount() const { return recorder_->count(); }
ZcGiPrimitiveView ZcGiRecordingWorldDraw::primitiveView(std::size_t index) const { return recorder_->view(index); }
std::size_t ZcGiRecordingWorldDraw::rejectedCount() const { return recorder_->rejected(); }
void ZcGiRecordingWorldDraw::clear() { recorder_->clear(); }
