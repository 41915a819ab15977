// The one interpolating spline of the platform: serves the spline entity's
// drawing and its curve queries alike.
#pragma once

#include <vector>

#include "zc/ge.h"

// A C2 cubic through the fit points, parameterised by chord length (the
// parameter at fit point i is the summed distance of the fit points before
// it), whose first derivatives at the two ends are the given tangents made
// unit length. A tangent shorter than the tolerance (or not finite) leaves
// that end free (second derivative 0).
//
// A fit point that coincides with its predecessor within the equal-point
// tolerance is skipped for the fitting. Fewer than two distinct fit points,
// or a fit point that is not finite, make an invalid spline: its range is
// [0, 0], it evaluates to its first fit point (the origin when there is
// none), its derivatives and lengths are 0, and sample() gives that point
// alone (nothing without fit points).
//
// Parameters outside [startParam, endParam] are clamped to the range.
class ZcGeFitSpline {
 public:
  ZcGeFitSpline() = default;
  ZcGeFitSpline(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                const ZcGeVector3d& endTangent);
  // The same, taking the fit points over rather than copying them.
  ZcGeFitSpline(ZcGePoint3dArray&& fitPoints, const ZcGeVector3d& startTangent, const ZcGeVector3d& endTangent);

  bool isValid() const { return !segs_.empty(); }
  double startParam() const { return 0.0; }
  // The total chord length of the fit points.
  double endParam() const { return segs_.empty() ? 0.0 : segs_.back().t0 + segs_.back().h; }
  const ZcGePoint3dArray& fitPoints() const { return fit_; }  // as given, duplicates included
  ZcGeVector3d startTangent() const { return startTan_; }      // as given
  ZcGeVector3d endTangent() const { return endTan_; }          // as given

  ZcGePoint3d evalPoint(double param) const;
  ZcGeVector3d firstDeriv(double param) const;
  ZcGeVector3d secondDeriv(double param) const;
  // Arc length from the start to `param` (clamped to the curve's range),
  // to about 1e-12 of each span's length.
  double distAtParam(double param) const;
  // Inverse of distAtParam: false when `dist` lies outside [0, length] (or
  // the spline is invalid), `param` then untouched.
  bool paramAtDist(double dist, double& param) const;
  double length() const { return distAtParam(endParam()); }
  // The whole arc length to within `tolerance` drawing units, for a caller
  // that needs no more (a seam compared to a millimetre): each span is
  // halved only until its share of the tolerance holds, not to 1e-12 of
  // itself. A spline measured already gives its length as measured.
  double length(double tolerance) const;
  // A length the curve never exceeds, at a small share of measuring it:
  // no span is longer than the root of its parameter range times its speed
  // squared, integrated exactly. (endParam, the fit points' chords, is one
  // it never falls short of.)
  double lengthAbove() const;
  // Parameter of the curve point nearest to `p`.
  double paramOf(const ZcGePoint3d& p) const;
  // Points along the curve for drawing, dense enough that the chord error
  // stays below `chordTol` drawing units (a non-positive or non-finite
  // tolerance counts as 0.01), from the first fit point to the last; at most
  // kMaxSamplesPerSpan chords per span between fit points.
  ZcGePoint3dArray sample(double chordTol = 0.01) const;
  // The same points appended to `out`, which grows once.
  void appendSamples(std::vector<ZcGePoint3d>& out, double chordTol = 0.01) const;

  static constexpr int kMaxSamplesPerSpan = 1024;

  // The cubic pieces between distinct fit points, each as its four Bezier
  // control points: the first and the last are the piece's fit points as
  // given, so that pieces meet exactly. None for an invalid spline.
  std::size_t spanCount() const { return segs_.size(); }
  // Inline: an outline asks for every span of every curve drawn.
  void spanControlPoints(std::size_t span, ZcGePoint3d (&control)[4]) const {
    const Segment& seg = segs_[span];
    const ZcGeVector3d b = seg.b * seg.h;
    const ZcGeVector3d c = seg.c * (seg.h * seg.h);
    control[0] = ZcGePoint3d::kOrigin + seg.a;
    control[1] = control[0] + b / 3.0;
    control[2] = control[1] + (b + c) / 3.0;
    control[3] = span + 1 < segs_.size() ? ZcGePoint3d::kOrigin + segs_[span + 1].a : endPoint_;
  }

 private:
  struct Segment {
    double t0, h;            // parameter at the segment start, its span
    ZcGeVector3d a, b, c, d; // p(t) = a + b s + c s^2 + d s^3, s = t - t0
  };
  ZcGePoint3dArray fit_;
  ZcGeVector3d startTan_, endTan_;
  std::vector<Segment> segs_;
  // Arc lengths are measured on the first length query: drawing a spline
  // needs none. (So a spline is not for concurrent use.)
  mutable std::vector<double> distBefore_;  // arc length up to the start of each segment
  mutable double totalLength_ = 0.0;
  mutable bool measured_ = false;
  ZcGePoint3d endPoint_;  // the last fit point, exact at the end parameter

  void measure() const;
  const Segment& segmentAt(double param, double& s) const;
  double clampParam(double param) const;
  double spanLength(const Segment& seg, double s) const;  // arc length over [0, s]
  // The chords a span is drawn with at the tolerance.
  static int chordsOf(const Segment& seg, double tol);
};
