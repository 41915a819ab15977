// The fitted cubic spline: construction by the moment (second derivative)
// equations and the curve queries on the resulting cubic pieces.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "zc/ge_spline.h"
#include "ge_internal.h"

namespace {

// Span integrals are refined until halving changes them by less than this
// part of the span's chord, well inside the 1e-9 that lengths are used at.
constexpr double kLengthRelTol = 1e-12;
// A cusp (zero speed) makes the speed non-smooth; each halving level gains a
// factor of four there, so this bounds the work while still reaching the
// tolerance for spans up to kilometres.
constexpr int kMaxLengthDepth = 50;
constexpr int kMaxRootIterations = 100;
constexpr int kNearestSamplesPerSpan = 16;
constexpr double kDefaultChordTol = 0.01;

// A Gauss-Legendre rule on [-1, 1] of 2N + 1 points: the centre and the
// nodes +-x_i. The three rules share the centre node.
template <size_t N>
struct GaussRule {
  double centreWeight;
  std::array<double, N> nodes, weights;
};
constexpr GaussRule<1> kGauss3{0.8888888888888888888888889, {0.7745966692414833770358531}, {0.5555555555555555555555556}};
constexpr GaussRule<2> kGauss5{0.5688888888888888888888889,
                               {0.5384693101056830910363144, 0.9061798459386639927976269},
                               {0.4786286704993664680412915, 0.2369268850561890875142640}};
constexpr GaussRule<3> kGauss7{0.4179591836734693877551020,
                               {0.4058451513773971669066064, 0.7415311855993944398638648, 0.9491079123427585245261897},
                               {0.3818300505051189449503698, 0.2797053914892766679014678, 0.1294849661688696932706114}};

// Room for `count` values, not initialised: in place up to a pattern
// curve's few dozen, else on the heap. Every value is written before it is
// read; clearing the room would cost as much as the fitting it serves.
template <class T>
class Scratch {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit Scratch(size_t count)
      : data_(count <= kInPlace ? reinterpret_cast<T*>(inPlace_) : (heap_.reset(new T[count]), heap_.get())) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  T* data() { return data_; }
  T& operator[](size_t i) { return data_[i]; }

 private:
  static constexpr size_t kInPlace = 64;
  alignas(T) std::byte inPlace_[kInPlace * sizeof(T)];
  std::unique_ptr<T[]> heap_;
  T* data_;
};

ZcGeVector3d unitOrZero(const ZcGeVector3d& v) {
  const double len = v.length();
  if (!std::isfinite(len) || len <= ZcGeContext::gTol.equalPoint()) return {};
  return v / len;
}

}  // namespace

ZcGeFitSpline::ZcGeFitSpline(const ZcGePoint3dArray& fitPoints, const ZcGeVector3d& startTangent,
                             const ZcGeVector3d& endTangent)
    : ZcGeFitSpline(ZcGePoint3dArray(fitPoints), startTangent, endTangent) {}

ZcGeFitSpline::ZcGeFitSpline(ZcGePoint3dArray&& fitPoints, const ZcGeVector3d& startTangent,
                             const ZcGeVector3d& endTangent)
    : fit_(std::move(fitPoints)), startTan_(startTangent), endTan_(endTangent) {
  // Every temporary in three blocks, on the stack for the few fit points
  // a pattern's curve has: a spline is built on every redraw.
  const auto fitCount = static_cast<size_t>(fit_.length());
  Scratch<ZcGePoint3d> pts(fitCount);
  size_t distinct = 0;
  for (const ZcGePoint3d& p : fit_) {
    if (!p.isFinite()) return;
    // A zero chord would make a zero knot span; the repeated point adds nothing.
    if (distinct == 0 || pts[distinct - 1].distanceTo(p) > ZcGeContext::gTol.equalPoint()) pts[distinct++] = p;
  }
  if (distinct < 2) return;

  const size_t n = distinct - 1;  // spans
  Scratch<double> scalars(4 * (n + 1));
  Scratch<ZcGeVector3d> vectors(3 * (n + 1));
  double* const h = scalars.data();
  ZcGeVector3d* const slope = vectors.data();
  for (size_t i = 0; i < n; ++i) {
    h[i] = pts[i].distanceTo(pts[i + 1]);
    slope[i] = (pts[i + 1] - pts[i]) / h[i];
  }

  // Tridiagonal system in the moments M_i = p''(t_i): sub, diag, super, rhs.
  double* const sub = h + (n + 1);
  double* const diag = sub + (n + 1);
  double* const super = diag + (n + 1);
  std::fill(diag, diag + n + 1, 1.0);
  ZcGeVector3d* const rhs = slope + (n + 1);
  const ZcGeVector3d t0 = unitOrZero(startTangent), t1 = unitOrZero(endTangent);
  if (t0.lengthSqrd() > 0.0) {
    diag[0] = 2.0 * h[0];
    super[0] = h[0];
    rhs[0] = (slope[0] - t0) * 6.0;
  } else {  // the free end M_0 = 0
    super[0] = 0.0;
    rhs[0] = ZcGeVector3d();
  }
  for (size_t i = 1; i < n; ++i) {
    sub[i] = h[i - 1];
    diag[i] = 2.0 * (h[i - 1] + h[i]);
    super[i] = h[i];
    rhs[i] = (slope[i] - slope[i - 1]) * 6.0;
  }
  if (t1.lengthSqrd() > 0.0) {
    sub[n] = h[n - 1];
    diag[n] = 2.0 * h[n - 1];
    rhs[n] = (t1 - slope[n - 1]) * 6.0;
  } else {
    sub[n] = 0.0;
    rhs[n] = ZcGeVector3d();
  }
  // Thomas algorithm; the matrix is diagonally dominant, so no pivoting.
  for (size_t i = 1; i <= n; ++i) {
    const double w = sub[i] / diag[i - 1];
    diag[i] -= w * super[i - 1];
    rhs[i] -= rhs[i - 1] * w;
  }
  ZcGeVector3d* const m = rhs + (n + 1);
  m[n] = rhs[n] / diag[n];
  for (size_t i = n; i-- > 0;) m[i] = (rhs[i] - m[i + 1] * super[i]) / diag[i];

  double t = 0.0;
  segs_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Segment seg{t, h[i], pts[i].asVector(),
                slope[i] - (m[i] * 2.0 + m[i + 1]) * (h[i] / 6.0),
                m[i] * 0.5,
                (m[i + 1] - m[i]) / (6.0 * h[i])};
    segs_.push_back(seg);
    t += h[i];
  }
  endPoint_ = pts[n];
}

void ZcGeFitSpline::measure() const {
  if (measured_) return;
  distBefore_.reserve(segs_.size());
  double dist = 0.0;
  for (const Segment& seg : segs_) {
    distBefore_.push_back(dist);
    dist += spanLength(seg, seg.h);
  }
  totalLength_ = dist;
  measured_ = true;
}

double ZcGeFitSpline::clampParam(double param) const {
  if (std::isnan(param)) return 0.0;
  return std::clamp(param, 0.0, endParam());
}

const ZcGeFitSpline::Segment& ZcGeFitSpline::segmentAt(double param, double& s) const {
  const double t = clampParam(param);
  auto it = std::upper_bound(segs_.begin(), segs_.end(), t,
                             [](double v, const Segment& seg) { return v < seg.t0; });
  const Segment& seg = (it == segs_.begin()) ? segs_.front() : *(it - 1);
  s = std::clamp(t - seg.t0, 0.0, seg.h);
  return seg;
}

ZcGePoint3d ZcGeFitSpline::evalPoint(double param) const {
  if (segs_.empty()) {
    if (!fit_.isEmpty() && fit_.first().isFinite()) return fit_.first();
    return ZcGePoint3d::kOrigin;
  }
  if (clampParam(param) >= endParam()) return endPoint_;
  double s = 0.0;
  const Segment& g = segmentAt(param, s);
  return ZcGePoint3d::kOrigin + (g.a + (g.b + (g.c + g.d * s) * s) * s);
}

ZcGeVector3d ZcGeFitSpline::firstDeriv(double param) const {
  if (segs_.empty()) return {};
  double s = 0.0;
  const Segment& g = segmentAt(param, s);
  return g.b + (g.c * 2.0 + g.d * (3.0 * s)) * s;
}

ZcGeVector3d ZcGeFitSpline::secondDeriv(double param) const {
  if (segs_.empty()) return {};
  double s = 0.0;
  const Segment& g = segmentAt(param, s);
  return g.c * 2.0 + g.d * (6.0 * s);
}

namespace {

// A span's speed |p'(s)|, p'(s) = b + 2c s + 3d s^2: evaluated a score of
// times for every span measured, so its coefficients are taken once.
struct SpeedOf {
  SpeedOf(const ZcGeVector3d& first, const ZcGeVector3d& c, const ZcGeVector3d& d) : b(first), c2(c * 2.0), d3(d * 3.0) {}
  double operator()(double s) const {
    const double x = b.x + (c2.x + d3.x * s) * s;
    const double y = b.y + (c2.y + d3.y * s) * s;
    const double z = b.z + (c2.z + d3.z * s) * s;
    return std::sqrt(x * x + y * y + z * z);
  }
  ZcGeVector3d velocity(double s) const { return b + (c2 + d3 * s) * s; }
  ZcGeVector3d acceleration(double s) const { return c2 + d3 * (2.0 * s); }
  ZcGeVector3d b, c2, d3;
};

// The rule's sum over [mid - half, mid + half], given the speed at mid.
template <size_t N>
double gauss(const GaussRule<N>& rule, const SpeedOf& speed, double mid, double half, double centre) {
  double sum = rule.centreWeight * centre;
  for (size_t i = 0; i < N; ++i) {
    sum += rule.weights[i] * speed(mid + half * rule.nodes[i]);
    sum += rule.weights[i] * speed(mid - half * rule.nodes[i]);
  }
  return sum * half;
}

double gauss(const SpeedOf& speed, double lo, double hi) {
  const double half = 0.5 * (hi - lo), mid = 0.5 * (hi + lo);
  return gauss(kGauss7, speed, mid, half, speed(mid));
}

double adaptiveLength(const SpeedOf& speed, double lo, double hi, double whole, double tol, int depth) {
  const double mid = 0.5 * (lo + hi);
  const double left = gauss(speed, lo, mid), right = gauss(speed, mid, hi);
  // The comparison is false for NaN too: stop rather than split forever.
  if (depth <= 0 || !(std::abs(left + right - whole) > tol)) return left + right;
  return adaptiveLength(speed, lo, mid, left, 0.5 * tol, depth - 1) +
         adaptiveLength(speed, mid, hi, right, 0.5 * tol, depth - 1);
}

// The length of [mid - half, mid + half] to within `tol`. Where the
// velocity stays within half its own length of its value at mid, the speed
// is smooth there and the Gauss rules converge fast: each rule's error then
// bounds the next one's many times over, and the first rule that agrees
// with the one below it stands. Where it may come near zero (the curve
// turns sharply or back on itself), agreeing rules can both be wrong: such
// a piece is halved until it is smooth or too short to matter.
double lengthWithin(const SpeedOf& speed, double mid, double half, double tol, int depth) {
  const ZcGeVector3d velocity = speed.velocity(mid);
  const double centre = velocity.length();
  // How far the velocity may move from its value at mid over the piece.
  const double drift = speed.acceleration(mid).length() * half + speed.d3.length() * half * half;
  if (!std::isfinite(centre) || !std::isfinite(drift)) return gauss(kGauss7, speed, mid, half, centre);
  if (drift <= 0.5 * centre) {
    const double three = gauss(kGauss3, speed, mid, half, centre);
    const double five = gauss(kGauss5, speed, mid, half, centre);
    if (std::abs(five - three) <= tol) return five;
    const double seven = gauss(kGauss7, speed, mid, half, centre);
    if (std::abs(seven - five) <= tol || depth <= 0) return seven;
  } else if ((centre + drift) * 2.0 * half <= tol || depth <= 0) {
    // The piece and any sum over it are shorter than the tolerance.
    return gauss(kGauss7, speed, mid, half, centre);
  }
  const double quarter = 0.5 * half;
  return lengthWithin(speed, mid - quarter, quarter, 0.5 * tol, depth - 1) +
         lengthWithin(speed, mid + quarter, quarter, 0.5 * tol, depth - 1);
}

}  // namespace

double ZcGeFitSpline::spanLength(const Segment& seg, double s) const {
  if (!(s > 0.0)) return 0.0;
  const SpeedOf speed{seg.b, seg.c, seg.d};
  return adaptiveLength(speed, 0.0, s, gauss(speed, 0.0, s), kLengthRelTol * seg.h, kMaxLengthDepth);
}

double ZcGeFitSpline::length(double tolerance) const {
  if (measured_ || !(tolerance > 0.0)) return length();
  // Each span takes its share of the tolerance, as the halves of a span do.
  const double share = tolerance / static_cast<double>(std::max<size_t>(segs_.size(), 1));
  double total = 0.0;
  for (const Segment& seg : segs_) {
    const SpeedOf speed{seg.b, seg.c, seg.d};
    total += lengthWithin(speed, 0.5 * seg.h, 0.5 * seg.h, share, kMaxLengthDepth);
  }
  return total;
}

double ZcGeFitSpline::lengthAbove() const {
  double above = 0.0;
  for (const Segment& seg : segs_) {
    // |b + 2c s + 3d s^2|^2 integrated over s from 0 to h, by its powers of s.
    const double h = seg.h;
    const double integral =
        h * (seg.b.lengthSqrd() +
             h * (2.0 * seg.b.dotProduct(seg.c) +
                  h * ((4.0 * seg.c.lengthSqrd() + 6.0 * seg.b.dotProduct(seg.d)) / 3.0 +
                       h * (3.0 * seg.c.dotProduct(seg.d) + h * (1.8 * seg.d.lengthSqrd())))));
    above += std::sqrt(h * integral);
  }
  return above;
}

double ZcGeFitSpline::distAtParam(double param) const {
  if (segs_.empty()) return 0.0;
  measure();
  if (clampParam(param) >= endParam()) return totalLength_;
  double s = 0.0;
  const Segment& seg = segmentAt(param, s);
  return distBefore_[static_cast<size_t>(&seg - segs_.data())] + spanLength(seg, s);
}

bool ZcGeFitSpline::paramAtDist(double dist, double& param) const {
  if (segs_.empty() || !std::isfinite(dist)) return false;
  measure();
  const double slack = ZcGeContext::gTol.equalPoint();
  if (dist < -slack || dist > totalLength_ + slack) return false;
  dist = std::clamp(dist, 0.0, totalLength_);

  const auto it = std::upper_bound(distBefore_.begin(), distBefore_.end(), dist);
  const size_t i = static_cast<size_t>(it - distBefore_.begin()) - 1;  // distBefore_[0] == 0 <= dist
  const Segment& seg = segs_[i];
  const double target = dist - distBefore_[i];
  const double spanLen = (i + 1 < segs_.size() ? distBefore_[i + 1] : totalLength_) - distBefore_[i];
  if (target >= spanLen) {
    param = seg.t0 + seg.h;
    return true;
  }
  // Newton on length(s) - target, whose derivative is the speed; bisection
  // takes over whenever a step leaves the bracket.
  const SpeedOf speed{seg.b, seg.c, seg.d};
  double lo = 0.0, hi = seg.h;
  double s = spanLen > 0.0 ? seg.h * (target / spanLen) : 0.0;
  const double tolLen = kLengthRelTol * std::max(seg.h, 1.0);
  for (int iter = 0; iter < kMaxRootIterations; ++iter) {
    const double f = spanLength(seg, s) - target;
    if (std::abs(f) <= tolLen) break;
    (f < 0.0 ? lo : hi) = s;
    if (hi - lo <= 1e-15 * seg.h) break;
    const double v = speed(s);
    const double next = v > 0.0 ? s - f / v : lo - 1.0;
    s = (next > lo && next < hi) ? next : 0.5 * (lo + hi);
  }
  param = seg.t0 + s;
  return true;
}

double ZcGeFitSpline::paramOf(const ZcGePoint3d& p) const {
  if (segs_.empty() || !p.isFinite()) return 0.0;
  auto dist2 = [&](double t) { return (evalPoint(t) - p).lengthSqrd(); };

  // Coarse search over every span, then refinement around the best sample.
  double best = 0.0, bestD = dist2(0.0), step = segs_.front().h / kNearestSamplesPerSpan;
  for (const Segment& seg : segs_) {
    for (int k = 1; k <= kNearestSamplesPerSpan; ++k) {
      const double t = seg.t0 + seg.h * k / kNearestSamplesPerSpan;
      const double d = dist2(t);
      if (d < bestD) {
        bestD = d;
        best = t;
        step = seg.h / kNearestSamplesPerSpan;
      }
    }
  }
  // The distance is stationary where g(t) = (P(t) - p) . P'(t) vanishes;
  // g runs from negative to positive through a minimum. Safeguarded Newton
  // on g between the best sample and the neighbour it falls towards.
  auto g = [&](double t) { return (evalPoint(t) - p).dotProduct(firstDeriv(t)); };
  const double gBest = g(best);
  if (gBest == 0.0) return best;
  double lo = best, hi = best;
  if (gBest > 0.0) lo = std::max(0.0, best - step);
  else hi = std::min(endParam(), best + step);
  if (!(g(lo) < 0.0 && g(hi) > 0.0)) return best;  // the nearest point is an end of the curve
  double t = 0.5 * (lo + hi);
  for (int iter = 0; iter < kMaxRootIterations; ++iter) {
    const double gt = g(t);
    if (gt == 0.0) break;
    (gt < 0.0 ? lo : hi) = t;
    if (hi - lo <= 1e-15 * std::max(1.0, endParam())) break;
    const ZcGeVector3d offset = evalPoint(t) - p;
    const double slope = firstDeriv(t).lengthSqrd() + offset.dotProduct(secondDeriv(t));
    const double next = slope > 0.0 ? t - gt / slope : lo - 1.0;
    t = (next > lo && next < hi) ? next : 0.5 * (lo + hi);
  }
  return dist2(t) <= bestD ? t : best;
}

int ZcGeFitSpline::chordsOf(const Segment& seg, double tol) {
  // A chord of parameter length L over a curve whose second derivative
  // stays below K deviates by at most K L^2 / 8; p'' is linear in a span.
  const double k = std::max((seg.c * 2.0).length(), (seg.c * 2.0 + seg.d * (6.0 * seg.h)).length());
  const double chords = std::ceil(seg.h * std::sqrt(k / (8.0 * tol)));
  return clampedSampleCount(chords, 1, kMaxSamplesPerSpan);
}

void ZcGeFitSpline::appendSamples(std::vector<ZcGePoint3d>& out, double chordTol) const {
  if (segs_.empty()) {
    if (!fit_.isEmpty()) out.push_back(evalPoint(0.0));
    return;
  }
  const double tol = (std::isfinite(chordTol) && chordTol > 0.0) ? chordTol : kDefaultChordTol;
  Scratch<int> chords(segs_.size());
  std::size_t count = 1;
  for (size_t i = 0; i < segs_.size(); ++i) {
    chords[i] = chordsOf(segs_[i], tol);
    count += static_cast<std::size_t>(chords[i]);
  }
  // Room in the way the buffer grows by itself: a recording samples several
  // splines into one buffer, and room made to the point at each would move
  // the whole buffer at every spline.
  if (out.capacity() < out.size() + count) out.reserve(std::max(out.size() + count, 2 * out.capacity()));
  // Every point made room for at once and written in place.
  out.resize(out.size() + count);
  ZcGePoint3d* q = out.data() + (out.size() - count);
  *q++ = ZcGePoint3d::kOrigin + segs_.front().a;
  for (size_t i = 0; i < segs_.size(); ++i) {
    const Segment& seg = segs_[i];
    const int n = chords[i];
    for (int j = 1; j < n; ++j) {
      const double t = seg.h * j / n;
      *q++ = ZcGePoint3d::kOrigin + (seg.a + (seg.b + (seg.c + seg.d * t) * t) * t);
    }
    *q++ = i + 1 < segs_.size() ? ZcGePoint3d::kOrigin + segs_[i + 1].a : endPoint_;
  }
}

ZcGePoint3dArray ZcGeFitSpline::sample(double chordTol) const {
  std::vector<ZcGePoint3d> points;
  appendSamples(points, chordTol);
  ZcGePoint3dArray out(static_cast<int>(points.size()));
  for (const ZcGePoint3d& p : points) out.append(p);
  return out;
}
