// A garment family for the host's tests, built on the framework like the
// real ones: four named points, and per part a different primitive (lines
// and a label for the construction, a three-point arc for the front, a line,
// a spline and an elliptical arc for the back), so that what a view shows
// can be told apart by part and colour. Its DXF data is its base part, then
// "w" and "h".
#pragma once

#include "GridFamily.h"
#include "zc/gi.h"

class HostTestGrid_calculator : public GridCalculator {
 public:
  void calculate() override {
    GridCalculator::calculate();
    setPoint(L"A", basePoint);
    setPoint(L"B", rightOf(L"A", getMeasurement(L"w")));
    setPoint(L"C", below(L"A", getMeasurement(L"h")));
    setPoint(L"D", rightOf(L"C", getMeasurement(L"w")));
  }
};

class HostTestGrid_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override {
    drawLine(L"A", L"B");
    drawLine(L"C", L"D");
    drawText(L"Siatka ąę", getPoint(L"A"));
  }
  void drawFront() override {
    const ZcGePoint3d a = getPoint(L"A"), c = getPoint(L"C");
    const ZcGePoint3d mid((a.x + c.x) / 2.0 - 10.0, (a.y + c.y) / 2.0, 0.0);
    getWorldDraw()->geometry().circularArc(a, mid, c);
  }
  void drawBack() override {
    drawLine(L"B", L"D");
    const ZcGePoint3d b = getPoint(L"B"), d = getPoint(L"D");
    ZcGePoint3dArray fit;
    fit.append(b);
    fit.append(ZcGePoint3d((b.x + d.x) / 2.0 + 15.0, (b.y + d.y) / 2.0, 0.0));
    fit.append(d);
    getWorldDraw()->geometry().fitSpline(ZcGeFitSpline(fit, ZcGeVector3d(1, 0, 0), ZcGeVector3d(-1, 0, 0)));
    getWorldDraw()->geometry().ellipticalArc(d, ZcGeVector3d(0, 0, 1), ZcGeVector3d(20, 0, 0), 0.5, 0.0, 3.0);
  }
  void drawPoints() override {}
};

inline constexpr const wchar_t* kHostTestGridKeys[] = {L"w", L"h"};
inline constexpr MeasurementDefault kHostTestGridDefaults[] = {{L"w", 100.0}, {L"h", 50.0}};
inline constexpr FamilyData kHostTestGridFamily{L"HostTestGridType", nullptr, kHostTestGridDefaults,
                                                kHostTestGridKeys, true, {}};

class HostTestGrid
    : public GridFamily<HostTestGrid, DynamicGridEnt, HostTestGrid_calculator, HostTestGrid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"HostTestGrid", L"DynamicGridEnt", L"HOSTTESTGRID", nullptr};
  static constexpr const FamilyData& kFamily = kHostTestGridFamily;
};
