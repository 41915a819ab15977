/*
 * Implements the sketcher's drawing primitives and its draw driver. Named points come from the
 * owned calculator. Lines go either to the parts listener or to the world draw's geometry as
 * two-vertex polylines, and texts are drawn through a temporary MText. The driver needs a draw, a
 * calculator and measurements. It hands the base point to the calculator only when the calculator
 * is not already computed for it, then draws construction, front and back, each under its own
 * colour.
 */
#include "DynamicGrid_sketch.h"

#include "CurveDrawing.h"

#include "zc/db.h"
#include "zc/dbentities.h"

namespace {
// A colour holding just the given index; the constructor uses it to start all three part colours
// ByBlock.
ZcCmColor indexColor(std::uint16_t index) {
  ZcCmColor color;
  color.setColorIndex(index);
  return color;
}

// Whether every coordinate of both ends is finite, in one test for the six:
// x - x is 0 for a finite x and not a number for any other, and so is a sum
// with one that is not.
bool finiteEnds(const ZcGePoint3d& a, const ZcGePoint3d& b) {
  return (a.x - a.x) + (a.y - a.y) + (a.z - a.z) + (b.x - b.x) + (b.y - b.y) + (b.z - b.z) == 0.0;
}
}  // namespace

DynamicGrid_sketch::DynamicGrid_sketch(ZcGiWorldDraw* draw)
    : worldDraw(draw),
      constructionColor(indexColor(ZcCm::kColorIndexByBlock)),
      frontColor(indexColor(ZcCm::kColorIndexByBlock)),
      backColor(indexColor(ZcCm::kColorIndexByBlock)) {}

DynamicGrid_sketch::~DynamicGrid_sketch() {
  delete calculator;
  calculator = nullptr;
}

void DynamicGrid_sketch::setCalculator(GridCalculator* newCalculator) {
  // Setting the held calculator again must not delete it, or the sketcher would keep a deleted
  // pointer.
  if (newCalculator == calculator) return;
  // The previous calculator is owned and deleted here; a null argument leaves no calculator, and
  // draw then returns at once.
  delete calculator;
  calculator = newCalculator;
}

void DynamicGrid_sketch::setNamedPoints(NamedPoints table) {
  // Without a calculator the table is dropped, as setMeasurements also does.
  if (calculator) calculator->replaceNamedPoints(table);
}

void DynamicGrid_sketch::setMeasurements(Measurements table) {
  if (calculator) calculator->setMeasurements(std::move(table));
}

ZcGePoint3d DynamicGrid_sketch::getPoint(KeyView name) {
  // With no calculator every name counts as missing, so drawing by names sees the same throw as
  // for an unknown name.
  if (!calculator) throw Zcad::eKeyNotFound;
  return calculator->getPoint(name);
}

void DynamicGrid_sketch::drawLine(KeyView a, KeyView b) {
  // Both ends are looked up before anything is drawn, so a missing second name throws without
  // drawing the line.
  const ZcGePoint3d pa = getPoint(a);
  const ZcGePoint3d pb = getPoint(b);
  drawLine(pa, pb);
}

void DynamicGrid_sketch::drawLine(const ZcGePoint3d& a, const ZcGePoint3d& b) {
  // A NaN or infinite coordinate in either end drops the line silently.
  if (!worldDraw || !finiteEnds(a, b)) return;
  // When tellParts found that the listener belongs to this draw, lines go to it directly instead
  // of through the geometry.
  if (linesToParts) return drawnParts->line(a, b);
  const ZcGePoint3d vertices[2] = {a, b};
  worldDraw->geometry().polyline(2, vertices, &ZcGeVector3d::kZAxis, -1);
}

void DynamicGrid_sketch::drawSegments(std::span<const Segment> segments) {
  // A constant table's names are resolved once per family; a point not set
  // takes the look-up by name, which computes, or names it and throws, as
  // for any line.
  const TablePlaces places =
      resolvedPlaces(segments.data(), segments.size_bytes(), 2 * segments.size(),
                     [segments](std::size_t i) { return i % 2 == 0 ? segments[i / 2].from : segments[i / 2].to; });
  // Empty places mean there is no calculator or no computed points yet, so every segment falls
  // back to look-up by name.
  if (!places.empty()) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const ZcGePoint3d* a = places.point(2 * i);
      const ZcGePoint3d* b = places.point(2 * i + 1);
      // A null place means that end's point is not set; the by-name path then computes it or
      // throws.
      if (a && b)
        drawLine(*a, *b);
      else
        drawLine(segments[i].from, segments[i].to);
    }
    return;
  }
  for (const Segment& s : segments) drawLine(s.from, s.to);
}

void DynamicGrid_sketch::drawText(const CString& text, const ZcGePoint3d& point) {
  // Unlike lines, a text is tested only by its point's own isFinite.
  if (!worldDraw || !point.isFinite()) return;
  // The MText is temporary: it takes the working database's defaults, draws itself into this world
  // draw and is deleted without being added to any database.
  ZcDbMText* label = new ZcDbMText();
  label->setDatabaseDefaults(zcdbHostApplicationServices()->workingDatabase());
  label->setNormal(ZcGeVector3d::kZAxis);
  label->setContents(text);
  label->setTextHeight(kTextHeight);
  label->setLocation(point);
  label->setAttachment(ZcDbMText::kBottomLeft);
  label->worldDraw(worldDraw);
  delete label;
}

void DynamicGrid_sketch::drawSpline(ZcGePoint3dArray fitPoints, const ZcGeVector3d& startTangent,
                                    const ZcGeVector3d& endTangent) {
  drawFitSpline(worldDraw, std::move(fitPoints), startTangent, endTangent);
}

// The name is both the label and the point it sits on, bottom-left attached; a missing name throws
// before any text is made.
void DynamicGrid_sketch::drawPointLabel(const CString& name) { drawText(name, getPoint(name)); }

void DynamicGrid_sketch::useColor(const ZcCmColor& color) {
  ZcCmEntityColor traitsColor(ZcCm::kByColorIndex);
  traitsColor.setColorIndex(color.colorIndex());
  // Only the colour's index carries over to the traits. This assumes worldDraw is set, which draw
  // checks before calling.
  worldDraw->subEntityTraits().setTrueColor(traitsColor);
  // Each colour change tells the listener that a new part begins.
  if (drawnParts) drawnParts->partBegins();
}

void DynamicGrid_sketch::draw() {
  // With no draw, no calculator or no measurements, nothing is drawn.
  if (!worldDraw || !calculator) return;
  if (!calculator->hasMeasurements()) return;
  // setBasePoint is called only when the calculator is not already computed for this base point.
  if (!calculator->isComputedFor(basePoint)) calculator->setBasePoint(basePoint);
  // Only a switch of exactly kVisible shows a part; any other value, such as 0 or 2, hides it.
  if (getVisConstruction() == kVisible) {
    useColor(getConstructionColor());
    // The listener is told construction begins and ends around drawConstruction alone, so the
    // lines of front and back are not marked as construction.
    if (drawnParts) drawnParts->construction(true);
    drawConstruction();
    if (drawnParts) drawnParts->construction(false);
  }
  if (getVisFront() == kVisible) {
    useColor(getFrontColor());
    drawFront();
  }
  if (getVisBack() == kVisible) {
    useColor(getBackColor());
    drawBack();
  }
}
