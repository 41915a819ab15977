// The blouse without tucks: the back on the right from its neck point 1,
// the front on the left, and the sleeve right of the back on the chest
// level. Its calculation and each part of its drawing report their own
// failures and go on.
#pragma once

#include "Blouse.h"
#include "BlouseNoTuck_Measurements.h"
#include "BlouseSketching.h"

class BlouseNoTuck_calculator final : public GridCalculator {
 public:
  // The body's height and its girths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"opx", L"ot", L"obt"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // Body, then sleeve; a failure prints the calculator's line and leaves the
  // points set so far.
  void calculate() override;
  // What its pieces sew together to.
  std::span<const SeamCheck> seamChecks() const override;
  // Its hem hangs no lower than the floor.
  std::span<const ShapeCheck> shapeChecks() const override;

  void calculateSleeve();
  // Arc centres, computed afresh on each call; an arc without a centre
  // throws Zcad::eInvalidInput.
  ZcGePoint3d frontNeckCentre();
  ZcGePoint3d frontArmholeLowerCentre();
  ZcGePoint3d frontArmholeUpperCentre();
  ZcGePoint3d backArmholeLowerCentre();
  // The centre of the circle through 25, 18 and 18p; 25 itself when they
  // lie on one line.
  ZcGePoint3d backArmholeUpperCentre();
  // The back shoulder raised, the front shoulder lowered, by "_dtoff".
  ZcGeVector3d backShoulderOffset();
  ZcGeVector2d frontShoulderOffset();
  // The turn, in radians, that lifts the copy of the lower front armhole on
  // the sleeve by "_dt30"; 0 where no such turn exists.
  double sleeveRotationAngle();
  // That turn about 24g.
  ZcGeMatrix3d sleeveRotation();

  static constexpr const wchar_t* kFailure = L"falied to calculate BlouseNoTuck_calculator_calculator";

 private:
  void calculateBody();
};

class BlouseNoTuck_sketch : public BlouseSketch {
 public:
  using BlouseSketch::BlouseSketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void Sleeve() override;
  // The lower front armhole carried onto the sleeve: shifted to 24g and
  // turned with the sleeve's rotation.
  void drawSleeveArmholeArc();

 private:
  // The calculator as this family's, or null.
  BlouseNoTuck_calculator* familyCalculator() const;
  void drawConstructionPart();
  void drawFrontPart();
  void drawBackPart();
  void drawSleevePart();
};

class BlouseNoTuck : public GridFamily<BlouseNoTuck, Blouse, BlouseNoTuck_calculator, BlouseNoTuck_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BlouseNoTuck", Blouse::kRow.className, L"BLOUSENOTUCK", L"NoTuck.Entity"};
  static constexpr const FamilyData& kFamily = kBlouseNoTuckFamily;
};
