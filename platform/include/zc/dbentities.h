// The host's entities that the system uses: the curves and the text it
// draws with as temporaries (circle, ellipse, spline, multi-line text), and
// the block reference and attribute definition of block handling.
//
// Setters refuse a value that is not finite, or not positive where a size
// is meant, with eInvalidInput and leave the entity as it was.
#pragma once

#include "zc/db.h"
#include "zc/ge_spline.h"

class ZcDbCircle : public ZcDbEntity {
  ZC_RX_DECLARE_MEMBERS(ZcDbCircle)
 public:
  ZcDbCircle();  // unit circle at the origin in the XY plane
  ZcDbCircle(const ZcGePoint3d& center, const ZcGeVector3d& normal, double radius);

  ZcGePoint3d center() const;
  Zcad::ErrorStatus setCenter(const ZcGePoint3d& center);
  double radius() const;
  Zcad::ErrorStatus setRadius(double radius);
  ZcGeVector3d normal() const;

  bool worldDraw(ZcGiWorldDraw* worldDraw) override;

 private:
  ZcGePoint3d center_;
  ZcGeVector3d normal_{0.0, 0.0, 1.0};
  double radius_ = 1.0;
};

// An ellipse or elliptical arc. It keeps its two radii as they were set
// (setting the minor radius before the major one gives exactly those two),
// the direction of its major axis and its start and end angles: the angles
// of the rays from the centre to the arc's ends, measured from the major
// axis anticlockwise about the normal. The radius ratio is derived (minor /
// major; 0 while the major radius is 0). An ellipse with a radius of 0 is
// not drawn.
class ZcDbEllipse : public ZcDbEntity {
  ZC_RX_DECLARE_MEMBERS(ZcDbEllipse)
 public:
  ZcDbEllipse();  // unit circle at the origin in the XY plane
  // `majorAxis` gives the direction and length of the major radius; a zero
  // or not finite axis or normal is replaced by X or Z.
  ZcDbEllipse(const ZcGePoint3d& center, const ZcGeVector3d& unitNormal, const ZcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 6.283185307179586);

  ZcGePoint3d center() const;
  Zcad::ErrorStatus setCenter(const ZcGePoint3d& center);
  ZcGeVector3d normal() const;
  ZcGeVector3d majorAxis() const;  // unit direction times the major radius
  double majorRadius() const;
  double minorRadius() const;
  // Not negative; 0 degenerates the ellipse.
  Zcad::ErrorStatus setMajorRadius(double radius);
  Zcad::ErrorStatus setMinorRadius(double radius);
  double radiusRatio() const;
  double startAngle() const;
  double endAngle() const;
  Zcad::ErrorStatus setStartAngle(double angle);
  Zcad::ErrorStatus setEndAngle(double angle);

  bool worldDraw(ZcGiWorldDraw* worldDraw) override;

 private:
  ZcGePoint3d center_;
  ZcGeVector3d normal_{0.0, 0.0, 1.0};
  ZcGeVector3d majorDirection_{1.0, 0.0, 0.0};
  double majorRadius_ = 1.0, minorRadius_ = 1.0;
  double startAngle_ = 0.0, endAngle_ = 6.283185307179586;
};

// A spline through fit points (ZcGeFitSpline: order 4, fit tolerance 0, end
// tangents given). Its parameter runs from 0 to the fit points' chord
// length. A spline of another order or tolerance, or one the fitting cannot
// make (fewer than two distinct fit points, a point not finite), is
// invalid: its queries give eInvalidInput and it draws nothing.
//
// Queries give eOk and their result, or an error status with the output
// unchanged: eInvalidInput for a parameter or distance outside the curve
// (or not finite), and for a point farther than kOnCurveTolerance (times
// the curve's length, at least 1) from the curve.
class ZcDbSpline : public ZcDbEntity {
  ZC_RX_DECLARE_MEMBERS(ZcDbSpline)
 public:
  static constexpr int kFitOrder = 4;
  static constexpr double kOnCurveTolerance = 1e-6;

  ZcDbSpline(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
             const ZcGeVector3d& endTangent, int order = kFitOrder, double fitTolerance = 0.0);

  bool isValid() const;

  Zcad::ErrorStatus getStartParam(double& param) const;
  Zcad::ErrorStatus getEndParam(double& param) const;
  Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const;
  Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const;
  Zcad::ErrorStatus getPointAtParam(double param, ZcGePoint3d& point) const;
  Zcad::ErrorStatus getParamAtPoint(const ZcGePoint3d& point, double& param) const;
  Zcad::ErrorStatus getDistAtParam(double param, double& dist) const;
  Zcad::ErrorStatus getParamAtDist(double dist, double& param) const;
  Zcad::ErrorStatus getPointAtDist(double dist, ZcGePoint3d& point) const;
  Zcad::ErrorStatus getFirstDeriv(double param, ZcGeVector3d& firstDeriv) const;
  Zcad::ErrorStatus getFirstDeriv(const ZcGePoint3d& point, ZcGeVector3d& firstDeriv) const;
  Zcad::ErrorStatus getSecondDeriv(double param, ZcGeVector3d& secondDeriv) const;
  Zcad::ErrorStatus getSecondDeriv(const ZcGePoint3d& point, ZcGeVector3d& secondDeriv) const;

  bool worldDraw(ZcGiWorldDraw* worldDraw) override;

 private:
  Zcad::ErrorStatus checkParam(double param) const;
  ZcGeFitSpline curve_;
  bool supported_ = false;  // order and tolerance are the ones fitted
};

// Multi-line text: contents ("\P" separates lines), text height, location
// and the attachment point the location stands for.
class ZcDbMText : public ZcDbEntity {
  ZC_RX_DECLARE_MEMBERS(ZcDbMText)
 public:
  enum AttachmentPoint {
    kTopLeft = kZcGiTopLeft,
    kTopCenter = kZcGiTopCenter,
    kTopRight = kZcGiTopRight,
    kMiddleLeft = kZcGiMiddleLeft,
    kMiddleCenter = kZcGiMiddleCenter,
    kMiddleRight = kZcGiMiddleRight,
    kBottomLeft = kZcGiBottomLeft,
    kBottomCenter = kZcGiBottomCenter,
    kBottomRight = kZcGiBottomRight,
  };
  static constexpr double kDefaultTextHeight = 2.5;

  ZcDbMText();  // empty, height 2.5, at the origin, top left, in the XY plane

  CString contents() const;
  Zcad::ErrorStatus setContents(const wchar_t* text);  // null: empty
  double textHeight() const;
  Zcad::ErrorStatus setTextHeight(double height);
  ZcGePoint3d location() const;
  Zcad::ErrorStatus setLocation(const ZcGePoint3d& location);
  AttachmentPoint attachment() const;
  Zcad::ErrorStatus setAttachment(AttachmentPoint attachment);  // eInvalidInput outside 1..9
  ZcGeVector3d normal() const;
  Zcad::ErrorStatus setNormal(const ZcGeVector3d& normal);

  bool worldDraw(ZcGiWorldDraw* worldDraw) override;

 private:
  CString contents_;
  double height_ = kDefaultTextHeight;
  ZcGePoint3d location_;
  AttachmentPoint attachment_ = kTopLeft;
  ZcGeVector3d normal_{0.0, 0.0, 1.0};
  ZcGeVector3d direction_{1.0, 0.0, 0.0};  // of the lines, in the text's plane
};

// An insertion of a block. The stand-in does not draw the block's
// entities through it.
class ZcDbBlockReference : public ZcDbEntity {
  ZC_RX_DECLARE_MEMBERS(ZcDbBlockReference)
 public:
  ZcDbBlockReference() = default;
  ZcDbBlockReference(const ZcGePoint3d& position, ZcDbObjectId blockTableRecord);

  ZcDbObjectId blockTableRecord() const;
  Zcad::ErrorStatus setBlockTableRecord(ZcDbObjectId blockTableRecord);
  ZcGePoint3d position() const;
  Zcad::ErrorStatus setPosition(const ZcGePoint3d& position);

 private:
  friend class ZcDbDbAccess;
  ZcGePoint3d position_;
  ZcDbObjectId block_;
};

// The definition of a block attribute: its tag and whether its values are
// shown.
class ZcDbAttributeDefinition : public ZcDbEntity {
  ZC_RX_DECLARE_MEMBERS(ZcDbAttributeDefinition)
 public:
  ZcDbAttributeDefinition() = default;

  CString tag() const;
  Zcad::ErrorStatus setTag(const wchar_t* tag);  // eInvalidInput for no tag
  bool isInvisible() const;
  Zcad::ErrorStatus setInvisible(bool invisible);

 private:
  CString tag_;
  bool invisible_ = false;
};
