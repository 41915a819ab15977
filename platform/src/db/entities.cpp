// Circle, ellipse, spline, multi-line text, block reference and attribute
// definition.
#include <algorithm>
#include <cmath>

#include "db_internal.h"
#include "zc/dbentities.h"

namespace {

// The point check uses the point's own isFinite, and the vector check below tests each component.
bool finite(const ZcGePoint3d& p) { return p.isFinite(); }
bool finite(const ZcGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Rejects NaN or infinite components as well as vectors that isZeroLength counts as zero.
bool usableDirection(const ZcGeVector3d& v) { return finite(v) && !v.isZeroLength(); }

// What usableDirection(v) ? v.normal() : otherwise gives, with v's length
// (0 for otherwise) taken once.
ZcGeVector3d unitOr(const ZcGeVector3d& v, const ZcGeVector3d& otherwise, double& length) {
  // Starts at 0 so that every fallback return reports length 0 to the caller.
  length = 0.0;
  if (!finite(v)) return otherwise;
  const double len = v.length();
  // Lengths at or below the equal-point tolerance count as no direction; for example (3,4,0) has
  // length 5 and comes back as (0.6,0.8,0) with length 5.
  if (len <= ZcGeContext::gTol.equalPoint()) return otherwise;
  length = len;
  // As normal() leaves a vector whose length overflows.
  return std::isfinite(len) ? v / len : v;
}

}  // namespace

// ---------------------------------------------------------------- circle

ZC_RX_DEFINE_MEMBERS(ZcDbCircle, L"AcDbCircle", L"AcDbEntity")

ZcDbCircle::ZcDbCircle() = default;

// An unusable normal becomes the Z axis, but the radius is stored unchecked here, whereas
// setRadius rejects it.
ZcDbCircle::ZcDbCircle(const ZcGePoint3d& center, const ZcGeVector3d& normal, double radius)
    : center_(center), normal_(usableDirection(normal) ? normal.normal() : ZcGeVector3d::kZAxis),
      radius_(radius) {}

ZcGePoint3d ZcDbCircle::center() const {
  assertReadEnabled();
  return center_;
}

Zcad::ErrorStatus ZcDbCircle::setCenter(const ZcGePoint3d& center) {
  assertWriteEnabled();
  // A rejected centre leaves the old one in place, and the same holds for every setter below that
  // returns eInvalidInput.
  if (!finite(center)) return Zcad::eInvalidInput;
  center_ = center;
  return Zcad::eOk;
}

double ZcDbCircle::radius() const {
  assertReadEnabled();
  return radius_;
}

Zcad::ErrorStatus ZcDbCircle::setRadius(double radius) {
  assertWriteEnabled();
  // Zero is refused as well as negative and non-finite radii.
  if (!std::isfinite(radius) || radius <= 0.0) return Zcad::eInvalidInput;
  radius_ = radius;
  return Zcad::eOk;
}

ZcGeVector3d ZcDbCircle::normal() const {
  assertReadEnabled();
  return normal_;
}

// Always reports success; a null worldDraw simply draws nothing.
bool ZcDbCircle::worldDraw(ZcGiWorldDraw* worldDraw) {
  assertReadEnabled();
  if (worldDraw) worldDraw->geometry().circle(center_, radius_, normal_);
  return true;
}

// ---------------------------------------------------------------- ellipse

ZC_RX_DEFINE_MEMBERS(ZcDbEllipse, L"AcDbEllipse", L"AcDbEntity")

ZcDbEllipse::ZcDbEllipse() = default;

// The ellipse keeps a unit major direction plus a major radius instead of the axis vector. For
// example, majorAxis (4,0,0) with ratio 0.5 gives direction (1,0,0), majorRadius_ 4 and
// minorRadius_ 2. A zero or non-finite axis gives the X axis with radius 0, and so minor radius 0;
// a non-finite or non-positive ratio also gives minor radius 0. The normal's length is discarded.
ZcDbEllipse::ZcDbEllipse(const ZcGePoint3d& center, const ZcGeVector3d& unitNormal,
                         const ZcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle)
    : center_(center), startAngle_(startAngle), endAngle_(endAngle) {
  double normalLength = 0.0;
  normal_ = unitOr(unitNormal, ZcGeVector3d::kZAxis, normalLength);
  majorDirection_ = unitOr(majorAxis, ZcGeVector3d::kXAxis, majorRadius_);
  minorRadius_ = std::isfinite(radiusRatio) && radiusRatio > 0.0 ? majorRadius_ * radiusRatio : 0.0;
}

ZcGePoint3d ZcDbEllipse::center() const {
  assertReadEnabled();
  return center_;
}

Zcad::ErrorStatus ZcDbEllipse::setCenter(const ZcGePoint3d& center) {
  assertWriteEnabled();
  if (!finite(center)) return Zcad::eInvalidInput;
  center_ = center;
  return Zcad::eOk;
}

ZcGeVector3d ZcDbEllipse::normal() const {
  assertReadEnabled();
  return normal_;
}

ZcGeVector3d ZcDbEllipse::majorAxis() const {
  assertReadEnabled();
  // Rebuilt from direction and radius, so a zero major radius yields a zero vector.
  return majorDirection_ * majorRadius_;
}

double ZcDbEllipse::majorRadius() const {
  assertReadEnabled();
  return majorRadius_;
}

double ZcDbEllipse::minorRadius() const {
  assertReadEnabled();
  return minorRadius_;
}

Zcad::ErrorStatus ZcDbEllipse::setMajorRadius(double radius) {
  assertWriteEnabled();
  // Zero is allowed here, unlike the circle. The minor radius is not rescaled, so the ratio
  // shifts: with major 4 and minor 2 (ratio 0.5), setMajorRadius(8) leaves the ratio at 0.25.
  if (!std::isfinite(radius) || radius < 0.0) return Zcad::eInvalidInput;
  majorRadius_ = radius;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEllipse::setMinorRadius(double radius) {
  assertWriteEnabled();
  if (!std::isfinite(radius) || radius < 0.0) return Zcad::eInvalidInput;
  minorRadius_ = radius;
  return Zcad::eOk;
}

double ZcDbEllipse::radiusRatio() const {
  assertReadEnabled();
  // Guards the division: a zero major radius reports ratio 0.
  return majorRadius_ > 0.0 ? minorRadius_ / majorRadius_ : 0.0;
}

double ZcDbEllipse::startAngle() const {
  assertReadEnabled();
  return startAngle_;
}

double ZcDbEllipse::endAngle() const {
  assertReadEnabled();
  return endAngle_;
}

Zcad::ErrorStatus ZcDbEllipse::setStartAngle(double angle) {
  assertWriteEnabled();
  // Angles are only checked for finiteness and are stored without being brought into any range.
  if (!std::isfinite(angle)) return Zcad::eInvalidInput;
  startAngle_ = angle;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEllipse::setEndAngle(double angle) {
  assertWriteEnabled();
  if (!std::isfinite(angle)) return Zcad::eInvalidInput;
  endAngle_ = angle;
  return Zcad::eOk;
}

bool ZcDbEllipse::worldDraw(ZcGiWorldDraw* worldDraw) {
  assertReadEnabled();
  // A zero radius on either axis or a non-finite centre draws nothing but still reports success.
  // The ratio is recomputed from the two radii at draw time.
  if (worldDraw && majorRadius_ > 0.0 && minorRadius_ > 0.0 && finite(center_)) {
    worldDraw->geometry().ellipticalArc(center_, normal_, majorDirection_ * majorRadius_,
                                        minorRadius_ / majorRadius_, startAngle_, endAngle_);
  }
  return true;
}

// ---------------------------------------------------------------- spline

ZC_RX_DEFINE_MEMBERS(ZcDbSpline, L"AcDbSpline", L"AcDbEntity")

ZcDbSpline::ZcDbSpline(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                       const ZcGeVector3d& endTangent, int order, double fitTolerance)
    : curve_(fitPoints, startTangent, endTangent),
      supported_(order == kFitOrder && fitTolerance == 0.0) {}

// Only a curve built with kFitOrder and a zero fit tolerance, whose fit curve is valid, counts.
// Every query below goes through this call, which also does the read check.
bool ZcDbSpline::isValid() const {
  assertReadEnabled();
  return supported_ && curve_.isValid();
}

namespace {
// Slack for parameters, distances and points: the curve's own length scale.
double slackOf(const ZcGeFitSpline& curve) {
  // For example, an end parameter of 50 gives 50 × kOnCurveTolerance, and one of 0.5 gives
  // kOnCurveTolerance itself.
  return ZcDbSpline::kOnCurveTolerance * std::max(1.0, curve.endParam());
}
}  // namespace

Zcad::ErrorStatus ZcDbSpline::checkParam(double param) const {
  if (!isValid()) return Zcad::eInvalidInput;
  const double slack = slackOf(curve_);
  // Parameters just outside the range by no more than the slack are accepted and handed to the
  // curve as they are, not clamped; NaN fails isfinite.
  if (!std::isfinite(param) || param < curve_.startParam() - slack || param > curve_.endParam() + slack) {
    return Zcad::eInvalidInput;
  }
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSpline::getStartParam(double& param) const {
  if (!isValid()) return Zcad::eInvalidInput;
  param = curve_.startParam();
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSpline::getEndParam(double& param) const {
  if (!isValid()) return Zcad::eInvalidInput;
  param = curve_.endParam();
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSpline::getStartPoint(ZcGePoint3d& point) const {
  if (!isValid()) return Zcad::eInvalidInput;
  point = curve_.evalPoint(curve_.startParam());
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSpline::getEndPoint(ZcGePoint3d& point) const {
  if (!isValid()) return Zcad::eInvalidInput;
  point = curve_.evalPoint(curve_.endParam());
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSpline::getPointAtParam(double param, ZcGePoint3d& point) const {
  const Zcad::ErrorStatus es = checkParam(param);
  if (es == Zcad::eOk) point = curve_.evalPoint(param);
  return es;
}

Zcad::ErrorStatus ZcDbSpline::getParamAtPoint(const ZcGePoint3d& point, double& param) const {
  if (!isValid() || !finite(point)) return Zcad::eInvalidInput;
  const double t = curve_.paramOf(point);
  // The parameter is kept only if it evaluates to a point within slack of the one given; writing
  // the test as a negated <= also rejects a NaN distance.
  if (!(curve_.evalPoint(t).distanceTo(point) <= slackOf(curve_))) return Zcad::eInvalidInput;
  param = t;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSpline::getDistAtParam(double param, double& dist) const {
  const Zcad::ErrorStatus es = checkParam(param);
  if (es == Zcad::eOk) dist = curve_.distAtParam(param);
  return es;
}

Zcad::ErrorStatus ZcDbSpline::getParamAtDist(double dist, double& param) const {
  if (!isValid()) return Zcad::eInvalidInput;
  const double length = curve_.length();
  const double slack = slackOf(curve_);
  // Distances up to the slack beyond either end are accepted and clamped, so a dist of -slack/2 is
  // looked up as 0.
  if (!std::isfinite(dist) || dist < -slack || dist > length + slack) return Zcad::eInvalidInput;
  double t = 0.0;
  // A failed lookup leaves param untouched.
  if (!curve_.paramAtDist(std::clamp(dist, 0.0, length), t)) return Zcad::eInvalidInput;
  param = t;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSpline::getPointAtDist(double dist, ZcGePoint3d& point) const {
  double t = 0.0;
  // Goes through getParamAtDist, so the same distance range and clamping apply.
  const Zcad::ErrorStatus es = getParamAtDist(dist, t);
  if (es == Zcad::eOk) point = curve_.evalPoint(t);
  return es;
}

Zcad::ErrorStatus ZcDbSpline::getFirstDeriv(double param, ZcGeVector3d& firstDeriv) const {
  const Zcad::ErrorStatus es = checkParam(param);
  if (es == Zcad::eOk) firstDeriv = curve_.firstDeriv(param);
  return es;
}

// The point is first mapped to a parameter, so a point off the curve fails with eInvalidInput
// before any derivative is taken.
Zcad::ErrorStatus ZcDbSpline::getFirstDeriv(const ZcGePoint3d& point, ZcGeVector3d& firstDeriv) const {
  double t = 0.0;
  const Zcad::ErrorStatus es = getParamAtPoint(point, t);
  if (es == Zcad::eOk) firstDeriv = curve_.firstDeriv(t);
  return es;
}

Zcad::ErrorStatus ZcDbSpline::getSecondDeriv(double param, ZcGeVector3d& secondDeriv) const {
  const Zcad::ErrorStatus es = checkParam(param);
  if (es == Zcad::eOk) secondDeriv = curve_.secondDeriv(param);
  return es;
}

Zcad::ErrorStatus ZcDbSpline::getSecondDeriv(const ZcGePoint3d& point, ZcGeVector3d& secondDeriv) const {
  double t = 0.0;
  const Zcad::ErrorStatus es = getParamAtPoint(point, t);
  if (es == Zcad::eOk) secondDeriv = curve_.secondDeriv(t);
  return es;
}

bool ZcDbSpline::worldDraw(ZcGiWorldDraw* worldDraw) {
  // The read check happens inside isValid, which runs only when worldDraw is non-null.
  if (worldDraw && isValid()) worldDraw->geometry().fitSpline(curve_);
  return true;
}

// ---------------------------------------------------------------- multi-line text

ZC_RX_DEFINE_MEMBERS(ZcDbMText, L"AcDbMText", L"AcDbEntity")

ZcDbMText::ZcDbMText() = default;

CString ZcDbMText::contents() const {
  assertReadEnabled();
  return contents_;
}

Zcad::ErrorStatus ZcDbMText::setContents(const wchar_t* text) {
  assertWriteEnabled();
  // Contents are stored with no check, unlike the tag of an attribute definition.
  contents_ = text;
  return Zcad::eOk;
}

double ZcDbMText::textHeight() const {
  assertReadEnabled();
  return height_;
}

Zcad::ErrorStatus ZcDbMText::setTextHeight(double height) {
  assertWriteEnabled();
  // Height must be finite and positive; zero is refused.
  if (!std::isfinite(height) || height <= 0.0) return Zcad::eInvalidInput;
  height_ = height;
  return Zcad::eOk;
}

ZcGePoint3d ZcDbMText::location() const {
  assertReadEnabled();
  return location_;
}

Zcad::ErrorStatus ZcDbMText::setLocation(const ZcGePoint3d& location) {
  assertWriteEnabled();
  if (!finite(location)) return Zcad::eInvalidInput;
  location_ = location;
  return Zcad::eOk;
}

ZcDbMText::AttachmentPoint ZcDbMText::attachment() const {
  assertReadEnabled();
  return attachment_;
}

Zcad::ErrorStatus ZcDbMText::setAttachment(AttachmentPoint attachment) {
  assertWriteEnabled();
  // Any value outside the range from kTopLeft to kBottomRight is refused.
  if (attachment < kTopLeft || attachment > kBottomRight) return Zcad::eInvalidInput;
  attachment_ = attachment;
  return Zcad::eOk;
}

ZcGeVector3d ZcDbMText::normal() const {
  assertReadEnabled();
  return normal_;
}

Zcad::ErrorStatus ZcDbMText::setNormal(const ZcGeVector3d& normal) {
  assertWriteEnabled();
  if (!usableDirection(normal)) return Zcad::eInvalidInput;
  // Stored as a unit vector, so normal() always returns the normalised form of what was set.
  normal_ = normal.normal();
  return Zcad::eOk;
}

bool ZcDbMText::worldDraw(ZcGiWorldDraw* worldDraw) {
  assertReadEnabled();
  if (worldDraw) {
    // The attachment is passed to the graphics call by numeric value, so the two enums must keep
    // the same numbering.
    worldDraw->geometry().mtext(location_, normal_, direction_, height_,
                                static_cast<ZcGiAttachmentPoint>(attachment_), contents_);
  }
  return true;
}

// ---------------------------------------------------------------- block reference

ZC_RX_DEFINE_MEMBERS(ZcDbBlockReference, L"AcDbBlockReference", L"AcDbEntity")

ZcDbBlockReference::ZcDbBlockReference(const ZcGePoint3d& position, ZcDbObjectId blockTableRecord)
    : position_(position), block_(blockTableRecord) {}

ZcDbObjectId ZcDbBlockReference::blockTableRecord() const {
  assertReadEnabled();
  return block_;
}

Zcad::ErrorStatus ZcDbBlockReference::setBlockTableRecord(ZcDbObjectId blockTableRecord) {
  assertWriteEnabled();
  // A null id is allowed and clears the block. A non-null id must resolve to a block table record,
  // so an id of another type or of a deleted object, or one whose database is gone, gets
  // eWrongObjectType.
  if (!blockTableRecord.isNull() && !ZcDbDbAccess::objectOf<ZcDbBlockTableRecord>(blockTableRecord)) {
    return Zcad::eWrongObjectType;
  }
  block_ = blockTableRecord;
  return Zcad::eOk;
}

ZcGePoint3d ZcDbBlockReference::position() const {
  assertReadEnabled();
  return position_;
}

Zcad::ErrorStatus ZcDbBlockReference::setPosition(const ZcGePoint3d& position) {
  assertWriteEnabled();
  if (!finite(position)) return Zcad::eInvalidInput;
  position_ = position;
  return Zcad::eOk;
}

// ---------------------------------------------------------------- attribute definition

ZC_RX_DEFINE_MEMBERS(ZcDbAttributeDefinition, L"AcDbAttributeDefinition", L"AcDbEntity")

CString ZcDbAttributeDefinition::tag() const {
  assertReadEnabled();
  return tag_;
}

Zcad::ErrorStatus ZcDbAttributeDefinition::setTag(const wchar_t* tag) {
  assertWriteEnabled();
  // Null and empty tags are both refused.
  if (!tag || !*tag) return Zcad::eInvalidInput;
  tag_ = tag;
  return Zcad::eOk;
}

bool ZcDbAttributeDefinition::isInvisible() const {
  assertReadEnabled();
  return invisible_;
}

Zcad::ErrorStatus ZcDbAttributeDefinition::setInvisible(bool invisible) {
  assertWriteEnabled();
  invisible_ = invisible;
  return Zcad::eOk;
}
