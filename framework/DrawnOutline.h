// The outlines a block's draw made, kept for the one check every garment
// shares besides its own rows: no outline crosses itself, and no curve
// swings far past the points it joins. Each line, arc and fitted curve is
// kept as cubic pieces that run one way in x and in y, so that a piece never
// crosses itself and two pieces can only cross where their boxes (their
// ends') meet: most pairs are told apart by four comparisons, and a curve is
// cut finer only where it runs near another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "NamedPoints.h"
#include "zc/ge.h"

class ZcGeFitSpline;

// Within this of where edges meet, a crossing is a touch: two edges that
// leave one point at a slant, a curve measured near its end. Half a
// millimetre, less than a pattern maker's pencil line.
inline constexpr double kOutlineCrossingDepth = 0.5;

// How far a fitted curve may swing past the box of the named points it
// joins, as a share of that box's longer side: the bulge a curve of the
// methods draws through its points (a tenth at most over their served
// sizes) with room to spare; a curve led by a construction point that ran
// off (a crossing of two near-parallel lines) swings far more.
inline constexpr double kCurveSwingShare = 0.25;

class DrawnOutline {
 public:
  // Room for a shirt's outlines at once, grown no more: kept for the next
  // outline the thread draws, as a grid is drawn on every report.
  DrawnOutline();
  ~DrawnOutline();
  DrawnOutline(const DrawnOutline&) = delete;
  DrawnOutline& operator=(const DrawnOutline&) = delete;

  // What is drawn from now on is construction (no piece's outline), or a
  // new part of the pieces (each part drawn in a colour of its own).
  void setConstruction(bool construction) { construction_ = construction; }
  void beginPart() { ++part_; }
  bool keeping() const { return !construction_; }

  // Inline: a line, a sketch's commonest edge, is kept where it is drawn.
  void addLines(std::span<const ZcGePoint3d> vertices) {
    for (std::size_t i = 1; i < vertices.size(); ++i) addLine(vertices[i - 1], vertices[i]);
  }
  void addLine(const ZcGePoint3d& from, const ZcGePoint3d& to) {
    // A line is its one piece, made from its ends where it is read: flat,
    // never halved, its inner points never read. Its ends are its box.
    const Point a{from.x, from.y}, b{to.x, to.y};
    const double lowX = std::min(a.x, b.x), lowY = std::min(a.y, b.y), highX = std::max(a.x, b.x),
                 highY = std::max(a.y, b.y);
    edges_.push_back({part_, 0, 0, a, b, false, 0, 0, lowX, lowY, highX, highY});
  }
  void addArc(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end);
  void addEllipticalArc(const ZcGePoint3d& center, const ZcGeVector3d& normal, const ZcGeVector3d& majorAxis,
                        double radiusRatio, double startAngle, double endAngle);
  void addCurve(const ZcGeFitSpline& spline);

  // Whether an edge of a piece crosses itself, or crosses an edge of its
  // part that it meets at an end (two edges that meet nowhere belong to
  // pieces drafted in place over one another: a panel, a part turned to
  // close a dart, a mark across an edge).
  bool crossesItself() const;
  // Whether a fitted curve, between two points it joins (its ends and the
  // named points among its fit points) one after the other, swings past
  // their box by more than kCurveSwingShare of its longer side.
  bool swingsPast(const NamedPoints& points) const;

  struct Point {
    double x, y;
  };
  // A cubic that runs one way in x and in y between its ends; a line has
  // its inner points on its chord. A quarter of a circle at most keeps in
  // their place its circle's centre and its radius and way round (1
  // anticlockwise, -1 not): its inner points are found only where a
  // crossing is looked for, as most pieces are told apart by their ends.
  struct Piece {
    Point p[4];
    bool line;
    bool arc = false;
  };

 private:
  struct Edge {
    int part;
    std::size_t first, count;  // its pieces (a line keeps none: its ends are its one)
    Point start, end;
    bool curved;
    // A fitted curve's knots (its distinct fit points, where its cubics
    // meet) and where each cubic's pieces begin.
    std::size_t firstKnot = 0, knotCount = 0;
    // The box its pieces span (their ends').
    double lowX = 0.0, lowY = 0.0, highX = 0.0, highY = 0.0;
  };
  [[gnu::always_inline]] inline void addPiece(const Piece& piece);
  void addCubic(Point p0, Point p1, Point p2, Point p3);
  [[gnu::always_inline]] inline void beginEdge(Point start, bool curved);
  void endEdge(Point end);

  std::vector<Piece> pieces_;
  std::vector<Edge> edges_;
  std::vector<Point> knots_;
  std::vector<std::size_t> spanStarts_;
  int part_ = 0;
  bool construction_ = false;
};
