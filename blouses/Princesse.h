// The princess-line blouse: a bodice whose back and front are divided by
// seams running down from the armhole, and two sleeves. The back hangs
// down from its centre line's top "1" (the base point), the front lies left
// of it, and the two sleeves lie to the right: the first ("R" points) 300
// right of the chest line's start "3", the second ("S" points) a copy of the
// first's frame 500 further right, with its lower part reshaped.
#pragma once

#include "Blouse.h"
#include "Princesse_Measurements.h"

class Princesse_calculator final : public GridCalculator {
 public:
  // The body's height and its girths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"opx2", L"opx", L"ot", L"ob"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  void calculate() override;
  // What its pieces sew together to, and what they close: the waist, at no less than half the waist.
  std::span<const SeamCheck> seamChecks() const override;

  // Tangent directions (a quarter turn of the radius, of its length) of the
  // seam arcs the sketch draws: at 22 of the arc from 21, upright at 21; at
  // 22 of the arc on to q below 14; at 17 of the arc from 18, level at 18.
  ZcGeVector3d tangentAt22();
  ZcGeVector3d secondTangentAt22();
  ZcGeVector3d tangentAt17();
  // The width on the chest line, from 3 to 7.
  double gridWidth() const;
  double shoulderStep() const;
  double chestLineDepth() const;
  double sleeveWidth() const;
  double capHeight() const;

 private:
  void calculateBack();
  void calculateFront();
  void calculateSleeve1();
  void calculateSleeve();
  // The centre of the arc that leaves 22 along tangentAt22 towards
  // `seamEnd`.
  ZcGePoint3d seamCentreTowards(const ZcGePoint3d& seamEnd);
  // Where the circle of the arc from 17 to 15 meets the circle about
  // `seamCentre` through 22: the crossing nearer 14; none fails as
  // missedCrossing says.
  ZcGePoint3d backSeamCrossing(const ZcGePoint3d& seamCentre);
  // The arcs' centres behind the tangents, and that of the arc from 17 to
  // 15: the computation builds them for both seam crossings and the sketch
  // draws with them.
  const ZcGePoint3d& centreOf21To22();
  const ZcGePoint3d& centreOf22To23();
  const ZcGePoint3d& centreOf17To15();
  Kept<ZcGePoint3d> centreOf21To22_;
  Kept<ZcGePoint3d> centreOf22To23_;
  Kept<ZcGePoint3d> centreOf18To17_;
  Kept<ZcGePoint3d> centreOf17To15_;
};

class Princesse_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  // The bodice by the draw driver, then both sleeves whatever the switches.
  void draw() override;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;

  virtual void drawSleeve1Construction();
  // The first sleeve's outline, in the sleeve colour.
  virtual void Sleeve1();
  virtual void drawSleeve1Points();
  virtual void drawSleeveConstruction();
  // The second sleeve's outline, in the sleeve colour.
  virtual void Sleeve();
  virtual void drawSleevePoints();

  // The fixed colour of both sleeves.
  static constexpr std::uint16_t kSleeveColorIndex = 11;

 private:
  // The sleeve steps need a world draw and a calculator.
  bool hasGrid() const;
};

class Princesse : public GridFamily<Princesse, Blouse, Princesse_calculator, Princesse_sketch> {
 public:
  static constexpr GridClassRow kRow{L"Princesse", Blouse::kRow.className, L"PRINCESSE", L"Princesse.Entity"};
  static constexpr const FamilyData& kFamily = kPrincesseFamily;
};
