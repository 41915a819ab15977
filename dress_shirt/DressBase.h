// The base dress: a bodice lengthened to the hem, with a front waist dart,
// two back waist darts, a dart in the back armhole and a one-piece sleeve
// to the right of the back. The back hangs from the base point "S" on its
// centre line, the front lies to its left.
#pragma once

#include <initializer_list>
#include <utility>

#include "blouses/Blouse.h"
#include "DressBase_Measurements.h"
#include "zc/ge.h"

class DressBase_calculator final : public GridCalculator {
 public:
  // The body's height, its girths and lengths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"opx", L"ot", L"obt", L"RvNv", L"SR", L"SD"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // Every body point in its order, then the sleeve. A failure ends the
  // construction with a message; the points made so far stay.
  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its pieces sew together to, and what they close: the waist and the hip, at half the girth and its allowance.
  std::span<const SeamCheck> seamChecks() const override;

  // The sleeve, from the body's armhole; the last stage of calculate.
  void calculateSleeve();
  // Half the length of the body's armhole without the dart's opening, with
  // its adjustment: the length the sleeve cap is fitted to.
  double sleeveCapLength();

  ZcGePoint3d pointC();
  // The centre of the back armhole circle through P11 and R1p that leaves
  // P11 towards C. Throws Zcad::eInvalidInput when there is none.
  ZcGePoint3d backArmholeCentre();
  // Turns the back above the armhole dart about C1 until Cb lies on the leg
  // C1-Ca (the dart closed).
  ZcGeMatrix3d backDartRotation();
  // The centre of the lower front neck arc, which leaves S7 along X.
  ZcGePoint3d frontNeckArcCentre();
  ZcGePoint3d frontNeckTangentPoint();
  // On the tangent of the lower front neck arc at S8, the way it runs on.
  ZcGePoint3d frontNeckMidTangentPoint();
  // One millimetre from P6 square to the side seam P6-T5p.
  ZcGePoint3d frontArmholeTangentPoint();

  // The pieces of the armhole the sleeve cap is fitted to.
  double frontArmholeSplineLength();
  double frontUnderarmArcLength();
  double backUnderarmArcLength();
  double backArmholeLowerArcLength();
  double backArmholeTopArcLength();

 private:
  void calculateBody();
  // S6p: where the lowered front shoulder line crosses the upper neck arc.
  ZcGePoint3d loweredFrontNeckPoint();
  // Ca and Cb, the ends of the back armhole dart (left out where none fit).
  void setArmholeDart();
  // The end of the front underarm curve of the sleeve.
  ZcGePoint3d frontUnderarmEnd();

  double chestDepth() const;
  double dt2PlusQuarterZWo() const;
  double hipDepth() const;
  double backWidth() const;
  double armholeWidth() const;
  double netArmhole() const;
  double frontWidth() const;
  double neckWidth() const;
  double bustPointOffset() const;
  double frontLength() const;
  double dt16PlusQuarterOpx() const;
  double frontArmholeRadius();
  double armholeRise() const;
  double waistQuarter() const;
  double hipWaistQuarter() const;
  double backWaistWidth() const;
  double backDartOffset();
  double waistSurplus();
  double sideSuppression();
  double backDartWidth();
  // What the side seams take in at the waist: the side suppression and
  // what the back darts, closed at nothing, cannot take.
  double sideSeamSuppression();
  double backHipWidth();
  double hipSideShift();
  double shoulderLength() const;
  // Of the sleeve.
  double armholeHeight();
  double capReduction() const;
  double elbowDepth();
  double capSideDepth() const;
  double capCrownOffset();
  double underarmOffset();
  // A point moved square to the line a->b by the shoulder seam's shift.
  ZcGePoint3d shoulderShift(KeyView a, KeyView b, KeyView from);

  // Each is built once a computation: the body, the sleeve and the sketch
  // ask for it again.
  Kept<ZcGePoint3d> backArmholeCentre_;
  Kept<ZcGePoint3d> frontNeckArcCentre_;
  Kept<double> frontUnderarmArcLength_;
};

// The back shoulder length by chest girth: the first bound the girth does
// not exceed gives it; beyond the last bound (or for no number), the last.
double dressShoulderLength(double chestGirth);

class DressBase_sketch : public DynamicGrid_sketch {
 public:
  // The colour index of the sleeve, whatever the grid's colours are.
  static constexpr std::uint16_t kSleeveColorIndex = 11;

  using DynamicGrid_sketch::DynamicGrid_sketch;
  // The framework's parts, then the sleeve whatever the switches say.
  void draw() override;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;
  virtual void Sleeve();

  // The back between the dart leg C1-Cb and the shoulder a second time,
  // turned about C1 so that the dart is closed.
  void drawBackRotatedPart();

 private:
  DressBase_calculator* dressCalculator() const;
};

class DressBase : public GridFamily<DressBase, Blouse, DressBase_calculator, DressBase_sketch> {
 public:
  static constexpr GridClassRow kRow{L"DressBase", Blouse::kRow.className, L"DRESSBASE", L"DressBase.Entity"};
  static constexpr const FamilyData& kFamily = kDressBaseFamily;
};
