// Tolerance, vectors, points, matrices and the angle utilities.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "zc/ge.h"

namespace {

// A full turn in radians; toFullTurn adds it to a negative angle and also treats it as the
// excluded upper bound.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// An angle from atan2 brought into [0, 2pi). Adding 2pi to a tiny negative
// angle rounds to 2pi itself, which belongs to 0.
double toFullTurn(double a) {
  if (a < 0.0) a += kTwoPi;
  // Example: atan2 returns -1e-17, adding 2pi rounds to exactly 2pi, and this line folds it to 0
  // instead of leaving a value outside the range.
  if (a >= kTwoPi) a = 0.0;
  return a + 0.0;  // no negative zero
}

}  // namespace

ZcGeTol ZcGeContext::gTol;

const ZcGeVector2d ZcGeVector2d::kXAxis{1.0, 0.0};
const ZcGeVector2d ZcGeVector2d::kYAxis{0.0, 1.0};
const ZcGePoint2d ZcGePoint2d::kOrigin{0.0, 0.0};
const ZcGeVector3d ZcGeVector3d::kIdentity{0.0, 0.0, 0.0};
const ZcGeVector3d ZcGeVector3d::kXAxis{1.0, 0.0, 0.0};
const ZcGeVector3d ZcGeVector3d::kYAxis{0.0, 1.0, 0.0};
const ZcGeVector3d ZcGeVector3d::kZAxis{0.0, 0.0, 1.0};
const ZcGePoint3d ZcGePoint3d::kOrigin{0.0, 0.0, 0.0};
const ZcGeMatrix3d ZcGeMatrix3d::kIdentity;

// ---------------------------------------------------------------- 2D vector

double ZcGeVector2d::angle() const { return toFullTurn(std::atan2(y, x)); }

// A length is a distance, so it is judged by equalPoint; a length exactly at the tolerance counts
// as zero.
bool ZcGeVector2d::isZeroLength(const ZcGeTol& tol) const { return length() <= tol.equalPoint(); }

ZcGeVector2d ZcGeVector2d::normal(const ZcGeTol& tol) const {
  ZcGeVector2d v = *this;
  return v.normalize(tol);
}

ZcGeVector2d& ZcGeVector2d::normalize(const ZcGeTol& tol) {
  const double len = length();
  // A length at or under equalPoint, or an infinite or NaN one, leaves the vector unchanged, so
  // the result is not always a unit vector; with equalPoint 1e-10, (1e-12, 0) comes back as it
  // was.
  if (len > tol.equalPoint() && std::isfinite(len)) {
    x /= len;
    y /= len;
  }
  return *this;
}

bool ZcGeVector2d::isEqualTo(const ZcGeVector2d& v, const ZcGeTol& tol) const {
  // Each component is compared on its own, a box test rather than a distance: a difference of (t,
  // t) still counts as equal though its length is t times the square root of 2.
  const double t = tol.equalVector();
  return std::abs(x - v.x) <= t && std::abs(y - v.y) <= t;
}

// ---------------------------------------------------------------- 3D vector

ZcGeVector3d ZcGeVector3d::perpVectorOfExtreme() const {
  // The length by hypot too: its square may overflow.
  const double inXY = std::hypot(x, y);
  // Relative test: the XY part must exceed equalVector times the whole length. Then (-y, x, 0) is
  // exactly perpendicular, its dot with (x, y, z) being -xy + yx; otherwise the vector lies near
  // the z axis and (z, 0, 0), whose dot is only xz, is used. The zero vector gives the zero
  // vector.
  if (inXY > ZcGeContext::gTol.equalVector() * std::hypot(inXY, z)) return {-y, x, 0.0};
  return {z, 0.0, 0.0};
}

ZcGeVector3d ZcGeVector3d::normal(const ZcGeTol& tol) const {
  ZcGeVector3d v = *this;
  return v.normalize(tol);
}

ZcGeVector3d& ZcGeVector3d::normalize(const ZcGeTol& tol) {
  const double len = length();
  if (len > tol.equalPoint() && std::isfinite(len)) {
    x /= len;
    y /= len;
    z /= len;
  }
  return *this;
}

bool ZcGeVector3d::isEqualTo(const ZcGeVector3d& v, const ZcGeTol& tol) const {
  const double t = tol.equalVector();
  return std::abs(x - v.x) <= t && std::abs(y - v.y) <= t && std::abs(z - v.z) <= t;
}

// The result lies in [0, pi], since the cross product's length is never negative.
double ZcGeVector3d::angleTo(const ZcGeVector3d& v) const {
  // atan2 of sine and cosine stays accurate near 0 and pi, unlike acos.
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

// Goes through operator* for vectors, which uses only the 3x3 linear part, so a translation leaves
// a vector unchanged while the point version below moves the point.
ZcGeVector3d& ZcGeVector3d::transformBy(const ZcGeMatrix3d& m) { return *this = m * *this; }

ZcGePoint3d& ZcGePoint3d::transformBy(const ZcGeMatrix3d& m) { return *this = m * *this; }

// ---------------------------------------------------------------- matrix

ZcGeMatrix3d ZcGeMatrix3d::translation(const ZcGeVector3d& v) {
  ZcGeMatrix3d m;
  m.entry[0][3] = v.x;
  m.entry[1][3] = v.y;
  m.entry[2][3] = v.z;
  return m;
}

namespace {

// The affine map p -> L (p - c) + c for the 3x3 linear part L.
ZcGeMatrix3d aboutPoint(const double lin[3][3], const ZcGePoint3d& c) {
  ZcGeMatrix3d m;
  const double cv[3] = {c.x, c.y, c.z};
  for (int i = 0; i < 3; ++i) {
    double t = cv[i];
    for (int j = 0; j < 3; ++j) {
      m.entry[i][j] = lin[i][j];
      // Row i's offset is c_i minus row i of L applied to c, which keeps c fixed. Example: L = 2I,
      // c = (1, 0, 0): offset -1, so c maps to 2 - 1 = 1.
      t -= lin[i][j] * cv[j];
    }
    m.entry[i][3] = t;
  }
  return m;
}

// Reflection in the plane through c with unit normal n.
ZcGeMatrix3d reflection(const ZcGePoint3d& c, const ZcGeVector3d& n) {
  const double nv[3] = {n.x, n.y, n.z};
  double lin[3][3];
  // I - 2 n n^T flips the component along n and keeps the rest; this holds only for a unit n,
  // which mirroring supplies.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) lin[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * nv[i] * nv[j];
  return aboutPoint(lin, c);
}

}  // namespace

ZcGeMatrix3d ZcGeMatrix3d::rotation(double angle, const ZcGeVector3d& axis, const ZcGePoint3d& center) {
  const double len = axis.length();
  // An axis of zero, infinite or NaN length gives a default-constructed matrix; the negated
  // comparison catches NaN.
  if (!(len > 0.0) || !std::isfinite(len)) return ZcGeMatrix3d();
  const double kx = axis.x / len, ky = axis.y / len, kz = axis.z / len;
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  // Rodrigues' formula c I + s [k]x + t k k^T, turning by the right-hand rule. Example: axis z,
  // angle pi/2 takes (1, 0, 0) to (0, 1, 0).
  const double lin[3][3] = {
      {c + kx * kx * t, kx * ky * t - kz * s, kx * kz * t + ky * s},
      {ky * kx * t + kz * s, c + ky * ky * t, ky * kz * t - kx * s},
      {kz * kx * t - ky * s, kz * ky * t + kx * s, c + kz * kz * t},
  };
  return aboutPoint(lin, center);
}

ZcGeMatrix3d ZcGeMatrix3d::scaling(double scale, const ZcGePoint3d& center) {
  const double lin[3][3] = {{scale, 0.0, 0.0}, {0.0, scale, 0.0}, {0.0, 0.0, scale}};
  return aboutPoint(lin, center);
}

ZcGeMatrix3d ZcGeMatrix3d::mirroring(const ZcGePoint3d& point, const ZcGeVector3d& normal) {
  const double len = normal.length();
  if (!(len > 0.0) || !std::isfinite(len)) return ZcGeMatrix3d();
  return reflection(point, normal / len);
}

ZcGeMatrix3d ZcGeMatrix3d::mirroringLine(const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGeVector3d d = b - a;
  // The direction turned a quarter turn in XY, z dropped: the mirror plane contains the line and
  // stands parallel to z. Example: a = origin, b = (1, 1, 0) gives normal (-1, 1, 0), swapping x
  // and y. A line along z gives the default matrix.
  return mirroring(a, ZcGeVector3d(-d.y, d.x, 0.0));
}

ZcGeMatrix3d ZcGeMatrix3d::mirroring(const ZcGeLine3d& line) {
  const ZcGePoint3d p = line.pointOnLine();
  return mirroringLine(p, p + line.direction());
}

// Applying this * m to a point applies m first, then this.
ZcGeMatrix3d ZcGeMatrix3d::operator*(const ZcGeMatrix3d& m) const {
  ZcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = sum;
    }
  return r;
}

ZcGeMatrix3d& ZcGeMatrix3d::preMultBy(const ZcGeMatrix3d& left) { return *this = left * *this; }

ZcGeMatrix3d& ZcGeMatrix3d::postMultBy(const ZcGeMatrix3d& right) { return *this = *this * right; }

bool ZcGeMatrix3d::isEqualTo(const ZcGeMatrix3d& m, const ZcGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Translation entries, rows 0 to 2 of column 3, are distances and use equalPoint; every
      // other entry, the bottom row included, uses equalVector.
      const double t = (j == 3 && i < 3) ? tol.equalPoint() : tol.equalVector();
      if (!(std::abs(entry[i][j] - m.entry[i][j]) <= t)) return false;
    }
  return true;
}

double ZcGeMatrix3d::det() const {
  // Laplace expansion along the first row through 3x3 minors.
  auto minor3 = [this](int skipCol) {
    int c[3], n = 0;
    for (int j = 0; j < 4; ++j)
      if (j != skipCol) c[n++] = j;
    const auto& e = entry;
    return e[1][c[0]] * (e[2][c[1]] * e[3][c[2]] - e[2][c[2]] * e[3][c[1]]) -
           e[1][c[1]] * (e[2][c[0]] * e[3][c[2]] - e[2][c[2]] * e[3][c[0]]) +
           e[1][c[2]] * (e[2][c[0]] * e[3][c[1]] - e[2][c[1]] * e[3][c[0]]);
  };
  double d = 0.0;
  // Signs alternate along row 0; minor3(j) is the 3x3 determinant of rows 1 to 3 without column j.
  for (int j = 0; j < 4; ++j) d += (j % 2 == 0 ? 1.0 : -1.0) * entry[0][j] * minor3(j);
  return d;
}

ZcGePoint3d operator*(const ZcGeMatrix3d& m, const ZcGePoint3d& p) {
  const auto& e = m.entry;
  // The bottom row is never read: a point is taken as (x, y, z, 1) and the result's w as 1.
  return ZcGePoint3d(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3],
                     e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
                     e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]);
}

ZcGeVector3d operator*(const ZcGeMatrix3d& m, const ZcGeVector3d& v) {
  const auto& e = m.entry;
  return {e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z, e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
          e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
}

// ---------------------------------------------------------------- utilities

double zcutAngle(const ZcGePoint3d& p1, const ZcGePoint3d& p2) {
  // Measured in XY, z ignored; equal points give 0, as both differences are +0 and atan2(+0, +0)
  // is 0.
  return toFullTurn(std::atan2(p2.y - p1.y, p2.x - p1.x));
}

void zcutPolar(const ZcGePoint3d& pt, double angle, double dist, ZcGePoint3d& result) {
  result = ZcGePoint3d(pt.x + dist * std::cos(angle), pt.y + dist * std::sin(angle), pt.z);
}

double zcutDistance(const ZcGePoint3d& p1, const ZcGePoint3d& p2) { return p1.distanceTo(p2); }
