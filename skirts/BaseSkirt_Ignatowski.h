// The straight base skirt by Ignatowski, from body height, waist and hip
// girth: 27 points "1" to "27", the construction rectangle with its guide
// lines, a back piece and a front piece, each with one waist dart. Every
// element is a straight line.
#pragma once

#include "BaseSkirt.h"
#include "BaseSkirt_Ignatowski_Measurements.h"

class BaseSkirt_Ignatowski_calculator final : public GridCalculator {
 public:
  // The body's height and its girths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"ot", L"ob"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its front and back sew together to, and what they close: the waist, at half the waist and its ease.
  std::span<const SeamCheck> seamChecks() const override;
};

class BaseSkirt_Ignatowski_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;
};

class BaseSkirt_Ignatowski
    : public GridFamily<BaseSkirt_Ignatowski, BaseSkirt, BaseSkirt_Ignatowski_calculator, BaseSkirt_Ignatowski_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseSkirt_Ignatowski", L"BaseSkirt", L"SKIRTIGNATOWSKI",
                                     L"BaseSkirt_Ignatowski.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseSkirtIgnatowskiFamily;
};
