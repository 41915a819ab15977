// The simple blouse: a bodice with a shoulder dart and a sleeve. The back
// hangs down from its neck point Sy, the front lies to its left, and the
// sleeve stands 200 mm right of the chest point P.
#pragma once

#include "Blouse.h"
#include "BlouseSimple_Measurements.h"
#include "BlouseSketching.h"

class BlouseSimple_calculator : public GridCalculator {
 public:
  // Back, front, then the sleeve. A failing sleeve stage prints its line and
  // leaves back and front complete; nothing else is caught.
  void calculate() override;
  virtual void calculateFront();
  virtual void calculateBack();
  virtual void calculateSleeve();

  // The armhole's depth and half its length, which size the sleeve cap.
  double armholeDepth();
  double armholeLength();
  // The point between C1 and Rv through which the upper back armhole runs:
  // the chord's middle moved right by 0.9 |Rv A|.
  ZcGePoint3d upperBackArmholeMiddle();
  // Whether the last calculation set the sleeve's points.
  bool hasSleeve() const;

  static constexpr const wchar_t* kSleeveFailure = L"falied to BlouseSimple_calculator::calculateSleeve";
};

// The bust circle's radius.
double getRX1(const GridCalculator& calculator);

class BlouseSimple_sketch : public BlouseSketch {
 public:
  using BlouseSketch::BlouseSketch;
  // The grid's parts, then the sleeve; a host status thrown by either ends
  // the drawing quietly. A grid without measurements draws and prints
  // nothing, one whose sleeve could not be built draws neither the sleeve
  // nor its construction lines.
  void draw() override;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void Sleeve() override;

  // The third point of the under cap between K2 and G5, as a fraction of
  // the way from G6 to G5 (K1 and K2 stand at 0.3 and 0.5).
  static constexpr double kUnderCapThirdFraction = 0.75;

 private:
  // Whether the calculator built the sleeve (one of another family is
  // trusted to have).
  bool hasSleeve() const;
};

class BlouseSimple : public GridFamily<BlouseSimple, Blouse, BlouseSimple_calculator, BlouseSimple_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BlouseSimple", Blouse::kRow.className, L"BLOUSESIMPLE", L"BlouseSimple.Entity"};
  static constexpr const FamilyData& kFamily = kBlouseSimpleFamily;
};
