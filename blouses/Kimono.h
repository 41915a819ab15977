// The kimono: a bodice whose sleeve is cut in one with the body along the
// shoulder line, with a curved and a boat neckline. The grid hangs down and
// to the right from the top of the centre line S; front and back share the
// construction and run "_dt6" below (front, the "b" points) and above (back,
// the "a" points) the shoulder-and-sleeve line S2-R1-N1.
#pragma once

#include "Blouse.h"
#include "Kimono_Measurements.h"
#include "PlaneGeometry.h"

class Kimono_calculator final : public GridCalculator {
 public:
  // The body's height, its girths and lengths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"opx", L"os", L"SyTy", L"RvRv", L"RvNv", L"SR"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  void calculate() override;
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its pieces sew together to.
  std::span<const SeamCheck> seamChecks() const override;
  // The shoulder end R turned down about Sp until it lies "LB" from R.
  ZcGePoint3d shoulderPoint();

 private:
  void construct();
};

class Kimono_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  // The underarm curve, in the colour of the part that draws it.
  virtual void Sleeve();

 private:
  // The quarter ellipse from S, square to the centre line, up to S2a.
  void drawBackNeckline();
  // The construction, the front and the back each draw the underarm curve.
  KeptArcMidPoint underarmMiddle_;
  void drawKeptTangentArc(const ZcGePoint3d& start, const ZcGePoint3d& end, const ZcGePoint3d& t);
};

class Kimono : public GridFamily<Kimono, Blouse, Kimono_calculator, Kimono_sketch> {
 public:
  static constexpr GridClassRow kRow{L"Kimono", Blouse::kRow.className, L"KIMONO", L"Kimono.Entity"};
  static constexpr const FamilyData& kFamily = kKimonoFamily;
};
