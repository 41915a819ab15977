// The banana skirt: a panel whose two long edges are smooth curves bending
// away to one side. 21 points from the measurements, then two fitted
// splines (the inner and the outer edge) and the point "L5" where the outer
// edge has covered the inner edge's whole length, marked by a 20-unit cross
// line. It draws the construction square with its diagonals and guide lines
// and one piece (the front); it has no back.
#pragma once

#include "BaseSkirt.h"
#include "Skirt_Banana_Measurements.h"
#include "zc/ge.h"

// One edge of the panel: the spline that the calculator measures and the
// sketcher draws, so that the two are always the same curve.
struct BananaEdge {
  ZcGePoint3dArray fitPoints;
  ZcGeVector3d startTangent;  // zero: the end is left free
  ZcGeVector3d endTangent;
};

class Skirt_Banana_calculator final : public GridCalculator {
 public:
  // The body's height, its girths and the skirt's length: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"ot", L"obt", L"obt2", L"DS."};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  void calculate() override;
  // Its hem, and the mark across it, hang no lower than the floor.
  std::span<const SeamCheck> seamChecks() const override;

  // The edges through the computed points of `points`.
  static BananaEdge innerEdge(GridCalculator& points);
  static BananaEdge outerEdge(GridCalculator& points);

 private:
  // The second stage of `calculate`: the edges and the mark "L5".
  void calculateCurve();
};

class Skirt_Banana_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  // Does not call drawFrontDart: the panel has no dart.
  void drawFront() override;
  void drawPoints() override;

 private:
  // Whether the calculator found the mark "L5" (and its cross line).
  bool hasMark() const;
};

class Skirt_Banana : public GridFamily<Skirt_Banana, BaseSkirt, Skirt_Banana_calculator, Skirt_Banana_sketch> {
 public:
  static constexpr GridClassRow kRow{L"Skirt_Banana", L"BaseSkirt", L"SKIRTBANANA", L"Skirt_Banana.Entity"};
  static constexpr const FamilyData& kFamily = kSkirtBananaFamily;
};
