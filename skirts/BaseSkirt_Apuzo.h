// The base skirt by Apuzo: a back half with a pleat at the centre-back hem
// and a front half, drawn as two separate pieces, each with a waist dart of
// the method's fixed width, with curved waist and hip lines at the side.
#pragma once

#include "BaseSkirt.h"
#include "BaseSkirt_Apuzo_Measurements.h"

class BaseSkirt_Apuzo_calculator final : public BaseSkirt_calculator {
 public:
  // The body's girths and the skirt's lengths: its reach.
  static constexpr KeyView kBodyReach[] = {L"AB", L"AC", L"ot", L"ob"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The darts' widths, part of the waist widths.
  static constexpr double kBackDartWidth = 30.0;
  static constexpr double kFrontDartWidth = 20.0;
  // A quarter girth is narrowed by this at the back and widened at the front.
  static constexpr double kQuarterShift = 10.0;
  // The front dart stands this share of the waist and kFrontDartExtra from
  // the centre front.
  static constexpr double kFrontDartShare = 0.1;
  static constexpr double kFrontDartExtra = 20.0;
  // The side waist points stand this far above the waist line.
  static constexpr double kSideRaise = 10.0;
  // The front's centre line stands this many back hip widths right of A.
  static constexpr double kFrontOffsetInBackHips = 3.0;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its front and back sew together to, and what they close: the waist, at half the waist and its ease.
  std::span<const SeamCheck> seamChecks() const override;
};

class BaseSkirt_Apuzo_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;
};

class BaseSkirt_Apuzo
    : public GridFamily<BaseSkirt_Apuzo, BaseSkirt, BaseSkirt_Apuzo_calculator, BaseSkirt_Apuzo_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseSkirt_Apuzo", BaseSkirt::kRow.className, L"BASESKIRTAPUZO",
                                     L"BaseSkirt_Apuzo.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseSkirtApuzoFamily;
};
