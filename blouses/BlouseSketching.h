// What the upper-body sketchers share: their outlines as tables of lines
// between named points, the labels, and the sleeve's fixed colour.
#pragma once

#include <cstdint>
#include <span>

#include "DynamicGrid_sketch.h"
#include "Printer.h"

class BlouseSketch : public DynamicGrid_sketch {
 public:
  // Every sleeve outline is drawn in this colour index, whatever the grid's
  // own colours and switches are.
  static constexpr std::uint16_t kSleeveColorIndex = 11;

  using DynamicGrid_sketch::DynamicGrid_sketch;

  // The grid's parts, then the sleeve, whatever the switches say. Without
  // measurements the parts are skipped and the sleeve still runs, as every
  // upper-body garment's does: where its first point is missing, it prints
  // that name and its failure line at every redraw.
  void draw() override {
    if (!calculator) return;
    DynamicGrid_sketch::draw();
    Sleeve();
  }
  // The sleeve's outline in its own colour.
  virtual void Sleeve() = 0;

 protected:
  void drawLabels(std::span<const wchar_t* const> names) {
    for (const wchar_t* name : names) drawPointLabel(name);
  }
  // The arc from start through onArc to end; the chord where the three admit
  // no circle. Nothing for a point that is not finite.
  void drawThreePointArc(const ZcGePoint3d& start, const ZcGePoint3d& onArc, const ZcGePoint3d& end) {
    if (!start.isFinite() || !onArc.isFinite() || !end.isFinite()) return;
    if (ZcGeCircArc3d(start, onArc, end).isValid())
      worldDraw->geometry().circularArc(start, onArc, end, kZcGiArcSimple);
    else
      drawLine(start, end);
  }
  // Set on the traits and left set for what follows.
  void useSleeveColor() {
    ZcCmColor sleeve;
    sleeve.setColorIndex(kSleeveColorIndex);
    useColor(sleeve);
  }
};
