// The one interpolating spline of the platform: serves the spline entity's
// drawing and its curve queries alike.
#pragma once

#include <vector>

#include "zc/ge.h"

// A C2 cubic through the fit points, parameterised by chord length (the
// parameter at fit point i is the summed distance of the fit points before
// it), whose first derivatives at the two ends are the given tangents made
// unit length. A zero tangent leaves that end free (second derivative 0).
// Fewer than two distinct fit points make an invalid spline.
class ZcGeFitSpline {
 public:
  ZcGeFitSpline() = default;
  ZcGeFitSpline(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                const ZcGeVector3d& endTangent);

  bool isValid() const;
  double startParam() const;  // 0
  double endParam() const;    // total chord length of the fit points
  const ZcGePoint3dArray& fitPoints() const;
  ZcGeVector3d startTangent() const;
  ZcGeVector3d endTangent() const;

  ZcGePoint3d evalPoint(double param) const;
  ZcGeVector3d firstDeriv(double param) const;
  ZcGeVector3d secondDeriv(double param) const;
  // Arc length from the start to `param` (clamped to the curve's range).
  double distAtParam(double param) const;
  // Inverse of distAtParam: false when `dist` lies outside [0, length].
  bool paramAtDist(double dist, double& param) const;
  double length() const { return distAtParam(endParam()); }
  // Parameter of the curve point nearest to `p`.
  double paramOf(const ZcGePoint3d& p) const;
  // Points along the curve for drawing, dense enough that the chord error
  // stays below `chordTol` drawing units.
  ZcGePoint3dArray sample(double chordTol = 0.01) const;

 private:
  struct Segment {
    double t0, h;            // parameter at the segment start, its span
    ZcGeVector3d a, b, c, d; // p(t) = a + b s + c s^2 + d s^3, s = t - t0
  };
  ZcGePoint3dArray fit_;
  ZcGeVector3d startTan_, endTan_;
  std::vector<Segment> segs_;
  const Segment& segmentAt(double param, double& s) const;
};
