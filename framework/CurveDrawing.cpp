#include "CurveDrawing.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "PlaneGeometry.h"
#include "zc/ge_spline.h"

namespace {

// Beyond this spread the spline's arithmetic overflows: such a curve comes
// only from absurd measurements and is left out.
constexpr double kLargestSplineSpread = 1e100;

bool drawStraight(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& end) {
  if (!start.isFinite() || !end.isFinite()) return false;
  const ZcGePoint3d vertices[2] = {start, end};
  return worldDraw->geometry().polyline(2, vertices, &ZcGeVector3d::kZAxis, -1);
}

// The fitted curve that is drawn and measured alike (a temporary spline
// entity's own curve, without the entity, which adds nothing to either);
// none for fit points that are not finite or lie absurdly far apart.
std::optional<ZcGeFitSpline> fitSpline(ZcGePoint3dArray fitPoints, const ZcGeVector3d& startTangent,
                                       const ZcGeVector3d& endTangent) {
  for (const ZcGePoint3d& p : fitPoints)
    if (!p.isFinite() || (p - fitPoints.first()).length() > kLargestSplineSpread) return std::nullopt;
  return ZcGeFitSpline(std::move(fitPoints), startTangent, endTangent);
}

// The curves last fitted to measure a length, each with its input (the
// curve keeps it as given): a sketch draws the very curve its calculator
// measured, and takes it over instead of fitting it again. A drawing takes
// it out, so a curve is fitted once per computation, never carried from one
// computation to the next.
class HandedOver {
 public:
  // The length `measure` takes of the curve fitted to this input (fitted
  // now unless it is here); 0 where the input gives no curve.
  template <class Measure>
  double length(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent, const ZcGeVector3d& endTangent,
                Measure&& measure) {
    const std::lock_guard<std::mutex> lock(guard_);
    std::optional<ZcGeFitSpline>* curve = find(fitPoints, startTangent, endTangent);
    if (!curve) {
      std::optional<ZcGeFitSpline> spline = fitSpline(fitPoints, startTangent, endTangent);
      if (!spline) return 0.0;
      curve = &curves_[next_];
      next_ = (next_ + 1) % curves_.size();
      if (!*curve) held_.fetch_add(1, std::memory_order_relaxed);
      *curve = std::move(spline);
    }
    return measure(**curve);
  }
  // The curve fitted to this input, if it is here; it leaves.
  std::optional<ZcGeFitSpline> take(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                                    const ZcGeVector3d& endTangent) {
    // Most draws fit curves no calculator measured: none is here to look
    // for. A curve one thread hands over as another looks is fitted again
    // by the draw, to the bit as it was.
    if (held_.load(std::memory_order_relaxed) == 0) return std::nullopt;
    const std::lock_guard<std::mutex> lock(guard_);
    std::optional<ZcGeFitSpline>* curve = find(fitPoints, startTangent, endTangent);
    if (!curve) return std::nullopt;
    std::optional<ZcGeFitSpline> spline = std::move(*curve);
    curve->reset();
    held_.fetch_sub(1, std::memory_order_relaxed);
    return spline;
  }

 private:
  // The same input to the bit (the sign of a zero included).
  static bool same(const void* a, const void* b, std::size_t bytes) { return std::memcmp(a, b, bytes) == 0; }
  std::optional<ZcGeFitSpline>* find(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                                     const ZcGeVector3d& endTangent) {
    const auto n = static_cast<std::size_t>(fitPoints.length());
    for (std::optional<ZcGeFitSpline>& c : curves_) {
      if (!c) continue;
      const ZcGeVector3d start = c->startTangent(), end = c->endTangent();
      if (static_cast<std::size_t>(c->fitPoints().length()) == n &&
          (n == 0 || same(c->fitPoints().asArrayPtr(), fitPoints.asArrayPtr(), sizeof(ZcGePoint3d) * n)) &&
          same(&start, &startTangent, sizeof startTangent) && same(&end, &endTangent, sizeof endTangent))
        return &c;
    }
    return nullptr;
  }

  std::mutex guard_;
  std::array<std::optional<ZcGeFitSpline>, 4> curves_;
  std::size_t next_ = 0;
  // How many of curves_ hold one.
  std::atomic<std::size_t> held_{0};
};

HandedOver& handedOver() {
  static HandedOver curves;
  return curves;
}

// The curve drawFitSpline fitted for the draw it hands it to, while it
// does, and where the draw asked to keep it.
struct Fitted {
  const ZcGeFitSpline* now = nullptr;
  std::vector<ZcGeFitSpline>* into = nullptr;
};
thread_local Fitted fitted;

// Hands `spline` to the draw; moves it where the draw asks.
void drawFitted(ZcGiWorldGeometry& geometry, ZcGeFitSpline& spline) {
  const Fitted before = fitted;
  fitted = {&spline, nullptr};
  struct Restore {
    const Fitted& before;
    ~Restore() { fitted = before; }
  } restore{before};
  geometry.fitSpline(spline);
  if (fitted.into) fitted.into->push_back(std::move(spline));
}

}  // namespace

bool drawArcThrough(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& mid,
                    const ZcGePoint3d& end) {
  if (!worldDraw) return false;
  if (!mid.isFinite() || !arcThroughIsValid(start, mid, end)) return drawStraight(worldDraw, start, end);
  return worldDraw->geometry().circularArc(start, mid, end, kZcGiArcSimple);
}

bool drawTangentArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& start, const ZcGePoint3d& end,
                    const ZcGePoint3d& tangentPoint) {
  return drawArcThrough(worldDraw, start, arcMidPoint(start, end, tangentPoint), end);
}

namespace {

// Where drawCentreArc's arc passes between its ends; none where it draws
// the chord.
std::optional<ZcGePoint3d> centreArcMiddle(const ZcGePoint3d& centre, const ZcGePoint3d& start,
                                           const ZcGePoint3d& end) {
  // The way out from the centre through the chord's middle, measured once.
  const ZcGeVector3d out = halfwayPoint(start, end) - centre;
  const double outLength = out.length();
  if (outLength <= ZcGeContext::gTol.equalPoint()) return std::nullopt;
  return pointAlongMeasured(centre, out, outLength, centre.distanceTo(start));
}

}  // namespace

bool drawCentreArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& centre, const ZcGePoint3d& start,
                   const ZcGePoint3d& end) {
  const std::optional<ZcGePoint3d> middle = centreArcMiddle(centre, start, end);
  if (!middle) return drawStraight(worldDraw, start, end);
  return drawArcThrough(worldDraw, start, *middle, end);
}

double drawnCentreArcLength(const ZcGePoint3d& centre, const ZcGePoint3d& start, const ZcGePoint3d& end) {
  const std::optional<ZcGePoint3d> middle = centreArcMiddle(centre, start, end);
  if (!middle || !middle->isFinite() || !arcThroughIsValid(start, *middle, end)) return start.distanceTo(end);
  return arcLengthThrough(start, *middle, end);
}

bool drawEllipseArc(ZcGiWorldDraw* worldDraw, const ZcGePoint3d& p0, const ZcGePoint3d& p1,
                    const ZcGePoint3d& p2) {
  if (!worldDraw) return false;
  const double major = p0.distanceTo(p1);
  const double minor = p0.distanceTo(p2);
  if (!(major > 0.0) || !(minor > 0.0) || !p0.isFinite() || !std::isfinite(major) || !std::isfinite(minor))
    return false;
  // What an ellipse entity about p0 in the XY plane with these radii and
  // angles draws (its major axis X at the major radius, its ratio the
  // radii's), without the entity.
  worldDraw->geometry().ellipticalArc(p0, ZcGeVector3d::kZAxis, ZcGeVector3d::kXAxis * major, minor / major,
                                      zcutAngle(p0, p1), zcutAngle(p0, p2));
  return true;
}

bool drawFitSpline(ZcGiWorldDraw* worldDraw, ZcGePoint3dArray fitPoints, const ZcGeVector3d& startTangent,
                   const ZcGeVector3d& endTangent) {
  if (!worldDraw) return false;
  std::optional<ZcGeFitSpline> spline = handedOver().take(fitPoints, startTangent, endTangent);
  // One handed over was measured; one fitted here is not.
  const bool fittedHere = !spline;
  if (fittedHere) {
    spline = fitSpline(std::move(fitPoints), startTangent, endTangent);
    if (!spline) return false;
  }
  if (!spline->isValid()) return true;
  if (fittedHere)
    drawFitted(worldDraw->geometry(), *spline);
  else
    worldDraw->geometry().fitSpline(*spline);
  return true;
}

bool keepFittedCurve(const ZcGeFitSpline& spline, std::vector<ZcGeFitSpline>& into) {
  if (fitted.now != &spline) return false;
  fitted.into = &into;
  return true;
}

double fitSplineLength(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                       const ZcGeVector3d& endTangent) {
  return handedOver().length(fitPoints, startTangent, endTangent, [](const ZcGeFitSpline& spline) {
    if (!spline.isValid() || !std::isfinite(spline.endParam())) return 0.0;
    const double length = spline.distAtParam(spline.endParam());
    return std::isfinite(length) ? length : 0.0;
  });
}

void releaseSpline(ZcDbSpline*& holder) {
  delete holder;
  holder = nullptr;
}
