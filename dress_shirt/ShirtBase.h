// The base shirt: the bodice hangs down from the top of the back centre S,
// the back on the right with two waist darts and an armhole dart, the front
// on the left with its button stand and a dart from the shoulder; the sleeve
// with its wristband stands right of the back, the collar above it.
#pragma once

#include "blouses/Blouse.h"
#include "ShirtBase_Measurements.h"
#include "zc/ge.h"

class ShirtBase_calculator final : public GridCalculator {
 public:
  // The body's height, its girths and lengths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"opx", L"ot", L"obt", L"DB", L"DR", L"SR"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The bodice, then the sleeve with its wristband, then the collar. A step
  // that cannot be built (a missing point, an arc without a centre) ends the
  // computation with the points set so far; the failure passes to the caller.
  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its pieces sew together to, and what they close: the waist and the hip, at half the girth and its allowance.
  std::span<const SeamCheck> seamChecks() const override;

  void calculateSleeve();
  void calculateWristband();
  void calculateCollar();

  // Auxiliary constructions of the sketch; each reads the current points.
  // The centre of the back armhole arc, which leaves P10 towards C and ends
  // at R2p.
  ZcGePoint3d backArmholeCentre();
  // 10 mm from S8 at 10 degrees: the lower front neck arc leaves S8 towards it.
  ZcGePoint3d frontNeckTangentPoint();
  ZcGePoint3d frontNeckArcCentre();
  // On the lower neck arc's tangent at S7: the upper arc leaves S7 towards it.
  ZcGePoint3d frontNeckMidTangentPoint();
  // The turn about Cp that closes the armhole dart (Ca onto the leg Cp-Cb).
  ZcGeMatrix3d backDartRotation();

  // The pieces of the armhole seam: the front from the shoulder to P12 (the
  // drawn spline) and on to P4, the back from P3 over P10 to Cb, and from
  // Ca anticlockwise to the shoulder R2p.
  double frontArmholeSplineLength();
  double frontUnderarmArcLength();
  double backUnderarmArcsLength();
  double backArmholeTopArcLength();

  // The pieces of the neckline: the back (the drawn spline) and the front's
  // two arcs.
  double backNeckSplineLength();
  double frontNeckLowerArcLength();
  double frontNeckUpperArcLength();
  // The circle of the collar's lower edge, which leaves K horizontally and
  // passes K2 (all zero when K2 lies on that horizontal), and its unit
  // tangent at K2.
  ZcGePoint3d collarCurveCentre();
  ZcGeVector3d collarCurveTangent();

  // The search for P17 gives up after this many steps of half a millimetre
  // and keeps the last point reached.
  static constexpr int kCapSearchMaxSteps = 100000;

 private:
  void calculateBodice();
  // Rows of the bodice with a construction of their own.
  ZcGePoint3d backNeckCorner();
  void setArmholeDart();
  ZcGePoint3d frontNeckEnd();
  ZcGePoint3d capCurveEnd();

  // Each is built once a computation: the bodice, the sleeve and the sketch
  // ask for it again.
  Kept<ZcGePoint3d> backArmholeCentre_;
  Kept<ZcGePoint3d> frontNeckArcCentre_;
  Kept<ZcGePoint3d> collarCurveCentre_;
  Kept<double> frontUnderarmArcLength_;
  Kept<ZcGePoint3d> frontNeckMidTangentPoint_;
  Kept<ZcGeMatrix3d> backDartRotation_;
};

// The sleeve's back underarm runs from P17 in an arc to `start`, a quarter
// of the way from P16 to R12p, straight to `end`, its middle, and in an arc
// on to R12 that leaves `end` along P16-R12p (`along`).
struct ShirtBackUnderarm {
  ZcGePoint3d start, end;
  ZcGeVector3d along;
};
ShirtBackUnderarm shirtBackUnderarm(const ZcGePoint3d& P16, const ZcGePoint3d& R12p);

class ShirtBase_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;

  // Construction, front and back as the switches say, then the sleeve, the
  // collar and the wristband in their fixed colours.
  void draw() override;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;

  virtual void Sleeve();
  virtual void drawCollar();
  virtual void drawWristband();
  virtual void drawBackSpline();
  virtual void drawBackArc();
  virtual void drawBackRotatedPart();

  // Fixed colour indices of the further parts.
  static constexpr std::uint16_t kSleeveColorIndex = 11;
  static constexpr std::uint16_t kCollarColorIndex = 110;
  static constexpr std::uint16_t kWristbandColorIndex = 30;

 private:
  // The calculator as a shirt's; null for any other.
  ShirtBase_calculator* shirtCalculator() const;
  void useColorIndex(std::uint16_t index);
};

class ShirtBase : public GridFamily<ShirtBase, Blouse, ShirtBase_calculator, ShirtBase_sketch> {
 public:
  static constexpr GridClassRow kRow{L"ShirtBase", Blouse::kRow.className, L"SHIRTBASE", L"ShirtBase.Entity"};
  static constexpr const FamilyData& kFamily = kShirtBaseFamily;
};
