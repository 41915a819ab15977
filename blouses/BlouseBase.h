// The blouse base: a bodice with waist darts and a one-piece sleeve. The
// back hangs down from its neck point S, the front lies to its left, and
// the sleeve stands "_dt27" to the right of the chest point P.
#pragma once

#include <utility>

#include "Blouse.h"
#include "BlouseBase_Measurements.h"
#include "BlouseSketching.h"

class BlouseBase_calculator final : public GridCalculator {
 public:
  // The body's height, its girths and lengths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"ot", L"obt", L"opx", L"SyTy",
                                           L"SySvXp", L"SySvXpTp", L"os", L"DB", L"RvNv"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The body, then the sleeve; nothing is caught here.
  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its front, back and sleeve sew together to.
  std::span<const SeamCheck> seamChecks() const override;

  // The points of the circle constructions, computed afresh on each call.
  ZcGePoint3d frontShoulderPoint();
  ZcGePoint3d frontNeckPoint();
  // The touching points of the centre-front line on the neck circle about
  // S4 and the bust circle about P6 (smaller circle's point first).
  std::pair<ZcGePoint3d, ZcGePoint3d> centreFrontTangent();
  ZcGePoint3d centreFrontTop();
  ZcGePoint3d centreFrontBustPoint();

  void calculateSleeve();
  // The central angle, in degrees, of the lower front armhole arc P13-P16;
  // 0 when the arc has no centre.
  double frontArmholeArcAngle();
  // The end of the arc from P14 down to the sleeve's armhole line whose
  // length is frontArmholeArcAngle (degrees taken as millimetres); where
  // no such arc is searched, the end of the quarter circle from P14 to
  // that line.
  ZcGePoint3d sleeveFrontCapPoint();

 private:
  void calculateBody();
};

class BlouseBase_sketch : public BlouseSketch {
 public:
  using BlouseSketch::BlouseSketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void Sleeve() override;
};

class BlouseBase : public GridFamily<BlouseBase, Blouse, BlouseBase_calculator, BlouseBase_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BlouseBase", Blouse::kRow.className, L"BLOUSEBASE", L"BlouseBase.Entity"};
  static constexpr const FamilyData& kFamily = kBlouseBaseFamily;
};
