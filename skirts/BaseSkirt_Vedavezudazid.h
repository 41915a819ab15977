// The base skirt by Vedavezudazid: one back half and one front half side by
// side, each with a waist dart, all straight lines. The waist intake left
// after the side shaping goes to the darts, two parts to the back and one to
// the front.
#pragma once

#include "BaseSkirt.h"
#include "BaseSkirt_Vedavezudazid_Measurements.h"

class BaseSkirt_Vedavezudazid_calculator final : public BaseSkirt_calculator {
 public:
  // The body's height, its girths and the skirt's length: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"ot", L"obt", L"TD"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The depth of the hip line: the height divided by kHeightPerHipDepth,
  // and kHipDepthExtra.
  static constexpr double kHeightPerHipDepth = 10.0;
  static constexpr double kHipDepthExtra = 40.0;
  // The side shaping: this share of the girths' difference, less kSideShapingLess.
  static constexpr double kSideShapingShare = 0.2;
  static constexpr double kSideShapingLess = 15.0;
  // The side waist points stand this far above the waist line.
  static constexpr double kSideRaise = 10.0;
  // The front dart stands this far beyond the middle of the front waist line.
  static constexpr double kFrontDartShift = 20.0;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its front and back sew together to, and what they close: the waist, at half the waist and its ease.
  std::span<const SeamCheck> seamChecks() const override;
};

class BaseSkirt_Vedavezudazid_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;
};

class BaseSkirt_Vedavezudazid
    : public GridFamily<BaseSkirt_Vedavezudazid, BaseSkirt, BaseSkirt_Vedavezudazid_calculator,
                        BaseSkirt_Vedavezudazid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseSkirt_Vedavezudazid", BaseSkirt::kRow.className,
                                     L"BASESKIRTVEDAVEZUDAZID", L"BaseSkirt_Vedavezudazid.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseSkirtVedavezudazidFamily;
};
