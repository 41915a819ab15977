// The simple blouse: a bodice with a shoulder dart and a sleeve. The back
// hangs down from its neck point Sy, the front lies to its left, and the
// sleeve stands 200 mm right of the chest point P.
#pragma once

#include "Blouse.h"
#include "BlouseSimple_Measurements.h"
#include "BlouseSketching.h"

class BlouseSimple_calculator final : public GridCalculator {
 public:
  // The body's height, its girths and lengths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"opx", L"ot", L"obt", L"RvRv", L"RvN"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // Back, front, then the sleeve; nothing is caught: a failing stage (a cap
  // crossing that does not exist, status 3) leaves the points before it and
  // ends the computation with its status.
  void calculate() override;
  // What its pieces sew together to.
  std::span<const SeamCheck> seamChecks() const override;
  // Its hem hangs no lower than the floor.
  std::span<const ShapeCheck> shapeChecks() const override;
  virtual void calculateFront();
  virtual void calculateBack();
  virtual void calculateSleeve();

  // The armhole's depth and half its length, which size the sleeve cap.
  double armholeDepth();
  double armholeLength();
  // The point between C1 and Rv through which the upper back armhole runs:
  // the chord's middle moved right by 0.9 |Rv A|.
  ZcGePoint3d upperBackArmholeMiddle();
};

// The bust circle's radius.
double getRX1(const GridCalculator& calculator);

class BlouseSimple_sketch : public BlouseSketch {
 public:
  using BlouseSketch::BlouseSketch;
  // The grid's parts, then the sleeve; a host status thrown by either ends
  // the drawing without a message of its own. A computation that fails
  // (its sleeve stage) leaves the whole grid undrawn; without measurements
  // the sleeve still runs and its first point prints its missing name.
  void draw() override;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void Sleeve() override;

  // The third point of the under cap between K2 and G5, as a fraction of
  // the way from G6 to G5 (K1 and K2 stand at 0.3 and 0.5).
  static constexpr double kUnderCapThirdFraction = 0.75;
};

class BlouseSimple : public GridFamily<BlouseSimple, Blouse, BlouseSimple_calculator, BlouseSimple_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BlouseSimple", Blouse::kRow.className, L"BLOUSESIMPLE", L"BlouseSimple.Entity"};
  static constexpr const FamilyData& kFamily = kBlouseSimpleFamily;
};
