// The base skirt by Ruzezaduv: one back half and one front half side by
// side, each with a waist dart, all straight lines. Depths follow the body
// height; the difference of the half girths is split between the side and
// the two darts.
#pragma once

#include "BaseSkirt.h"
#include "BaseSkirt_Ruzezaduv_Measurements.h"

class BaseSkirt_Ruzezaduv_calculator final : public BaseSkirt_calculator {
 public:
  // The body's height and its girths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZW", L"ot", L"ob"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The depth unit is this share of the height (the hip line's depth).
  static constexpr double kDepthShare = 0.125;
  // The knee line lies this many depth units below the waist.
  static constexpr double kKneeDepths = 3.0;
  // Ease of the half hip width; the back is half of it less the same, and
  // the side takes the same more than the darts' share.
  static constexpr double kEase = 10.0;
  // The side point stands this far above the waist line, over the hip depth.
  static constexpr double kSideRaise = 10.0;
  // Each dart stands a third of its half's width from the centre line and
  // is a third (front) or two thirds (back) of a depth unit long; the front
  // dart takes a third of the darts' intake, the back two thirds.
  static constexpr double kThirds = 3.0;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its front and back sew together to, and what they close: the waist, at half the waist and its ease.
  std::span<const SeamCheck> seamChecks() const override;
};

class BaseSkirt_Ruzezaduv_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;
};

class BaseSkirt_Ruzezaduv : public GridFamily<BaseSkirt_Ruzezaduv, BaseSkirt, BaseSkirt_Ruzezaduv_calculator,
                                              BaseSkirt_Ruzezaduv_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseSkirt_Ruzezaduv", BaseSkirt::kRow.className, L"BASESKIRTRUZEZADUV",
                                     L"BaseSkirt_Ruzezaduv.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseSkirtRuzezaduvFamily;
};
