// The base of every garment sketcher: a short-lived object that one world
// draw of a grid builds, fills and runs. Its draw driver has the calculator
// compute the named points and draws construction, front and back, in that
// order, each in its own colour and only when its switch is exactly 1.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>

#include "GridCalculator.h"
#include "Measurements.h"
#include "NamedPoints.h"
#include "zc/cm.h"
#include "zc/ge.h"
#include "zc/gi.h"
#include "zc/string.h"

// A line from one named point to another (a table of literal names keeps
// them resolved by the compiler).
struct Segment {
  KeyView from;
  KeyView to;
};

// Told, as a sketch draws, where its construction lines begin and end and
// where each part in a colour of its own begins: a report's draw keeps the
// pieces' outlines apart from the construction drawn across them.
class DrawnParts {
 public:
  virtual void construction(bool drawing) const = 0;
  virtual void partBegins() const = 0;
  // Whether these are the parts of `draw` itself: its lines, a sketch's
  // commonest primitive, then come to `line` straight.
  virtual bool partsOf(const ZcGiWorldDraw* draw) const = 0;
  // A line between finite ends, kept as the draw keeps a polyline of two.
  virtual void line(const ZcGePoint3d& a, const ZcGePoint3d& b) const = 0;

 protected:
  ~DrawnParts() = default;
};

class DynamicGrid_sketch {
 public:
  // The value of a visibility switch that shows its part.
  static constexpr int kVisible = 1;
  // Height of point labels and texts, in drawing units.
  static constexpr double kTextHeight = 10.0;

  explicit DynamicGrid_sketch(ZcGiWorldDraw* worldDraw);
  DynamicGrid_sketch(const DynamicGrid_sketch&) = delete;
  DynamicGrid_sketch& operator=(const DynamicGrid_sketch&) = delete;

  virtual void drawLine(KeyView a, KeyView b);
  virtual void drawLine(const ZcGePoint3d& a, const ZcGePoint3d& b);
  // Deletes the calculator.
  virtual ~DynamicGrid_sketch();
  // Stores the point only; the draw driver hands it to the calculator.
  virtual void setBasePoint(ZcGePoint3d point) { basePoint = point; }
  virtual void setNamedPoints(NamedPoints table);
  virtual void draw();
  virtual void setMeasurements(Measurements table);
  virtual int getVisBack() const { return visBack; }
  virtual void setVisBack(int visible) { visBack = visible; }
  virtual int getVisFront() const { return visFront; }
  virtual void setVisFront(int visible) { visFront = visible; }
  virtual int getVisConstruction() const { return visConstruction; }
  virtual void setVisConstruction(int visible) { visConstruction = visible; }
  virtual void setConstructionColor(ZcCmColor color) { constructionColor = color; }
  virtual void setFrontColor(ZcCmColor color) { frontColor = color; }
  virtual void setBackColor(ZcCmColor color) { backColor = color; }
  virtual ZcCmColor getConstructionColor() const { return constructionColor; }
  virtual ZcCmColor getFrontColor() const { return frontColor; }
  virtual ZcCmColor getBackColor() const { return backColor; }
  virtual void drawConstruction() = 0;
  // Each draws its dart; families that draw their front or back override.
  virtual void drawFront() { drawFrontDart(); }
  virtual void drawBack() { drawBackDart(); }
  // Labels every point of the family; no drawing path calls it.
  virtual void drawPoints() = 0;
  virtual void drawFrontDart() {}
  virtual void drawBackDart() {}
  // The calculator's point (computing first when it holds none); a missing
  // name is printed and Zcad::eKeyNotFound thrown.
  virtual ZcGePoint3d getPoint(KeyView name);

  // Each line between two named points, in the order given.
  // The lines in their order; a missing name ends the drawing there.
  void drawSegments(std::span<const Segment> segments);
  // A list made at the call lies where the stack puts it, and is looked up
  // afresh wherever another list lay there since: a family's sketch keeps
  // its lines in constant tables.
  void drawNamedLines(std::initializer_list<Segment> lines) { drawSegments({lines.begin(), lines.size()}); }
  // The points a constant table names, in its order, resolved as
  // drawSegments resolves its lines: a curve's fit points are looked up at
  // every redraw. A point not set takes getPoint, which computes, or names
  // it and throws, as for any curve.
  template <std::size_t N>
  std::array<ZcGePoint3d, N> tablePoints(const KeyView (&names)[N]) {
    const TablePlaces places = resolvedPlaces(names, sizeof names, N, [&names](std::size_t i) { return names[i]; });
    std::array<ZcGePoint3d, N> out;
    for (std::size_t i = 0; i < N; ++i) {
      const ZcGePoint3d* p = places.empty() ? nullptr : places.point(i);
      out[i] = p ? *p : getPoint(names[i]);
    }
    return out;
  }
  // Where each name of a constant table stands among the calculator's
  // points; none before the points are computed or where a name is not
  // among them.
  struct TablePlaces {
    std::span<const int> at;
    const NamedPoints* points = nullptr;
    bool empty() const { return at.empty(); }
    // The point of the table's i-th name; null where it is not set.
    const ZcGePoint3d* point(std::size_t i) const { return points->pointAt(at[i]); }
  };
  // A table's `count` names (the i-th `nameAt(i)`), found once per family
  // by the table's address and bytes.
  template <class NameAt>
  TablePlaces resolvedPlaces(const void* table, std::size_t bytes, std::size_t count, const NameAt& nameAt) const {
    const NamedPoints* points = calculator ? &calculator->namedPoints() : nullptr;
    if (!points || points->isEmpty()) return {};
    return {points->layout()->resolved(table, bytes, count, nameAt), points};
  }
  void drawText(const CString& text, const ZcGePoint3d& point);
  void drawPointLabel(const CString& name);
  // A fitted spline through the points (see drawFitSpline).
  void drawSpline(ZcGePoint3dArray fitPoints, const ZcGeVector3d& startTangent, const ZcGeVector3d& endTangent);

  void tellParts(const DrawnParts* parts) {
    drawnParts = parts;
    linesToParts = parts && parts->partsOf(worldDraw);
  }

  // The sketcher takes the calculator and deletes it.
  void setCalculator(GridCalculator* newCalculator);
  GridCalculator* getCalculator() const { return calculator; }
  ZcGiWorldDraw* getWorldDraw() const { return worldDraw; }

 protected:
  // What follows is a piece of its own, drafted in place over another
  // drawn in the same colour: their edges may cross.
  void pieceBegins() {
    if (drawnParts) drawnParts->partBegins();
  }
  // Sets the traits' colour to the colour index of `color`.
  void useColor(const ZcCmColor& color);

  ZcGiWorldDraw* worldDraw;
  ZcGePoint3d basePoint;
  GridCalculator* calculator = nullptr;
  int visConstruction = kVisible;
  int visFront = kVisible;
  int visBack = kVisible;
  ZcCmColor constructionColor;
  ZcCmColor frontColor;
  ZcCmColor backColor;
  const DrawnParts* drawnParts = nullptr;
  bool linesToParts = false;
};
