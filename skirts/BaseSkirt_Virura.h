// The base skirt by Virura: one front half and one back half side by side,
// each with a waist dart, with curved waist and hip lines. The calculator
// keeps the waist intake distributed: half the hip width with ease less
// half the waist and its ease is split into a side intake and two dart
// widths, and a single edit of a girth or an intake splits it again.
#pragma once

#include "BaseSkirt.h"
#include "BaseSkirt_Virura_Measurements.h"

class BaseSkirt_Virura_calculator final : public BaseSkirt_calculator {
 public:
  // The body's height, its girths and the skirt's lengths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZWo", L"ot", L"obt", L"TB", L"TD"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // Ease added to half the waist.
  static constexpr double kWaistEase = 10.0;
  // The side takes this share of the intake, the back dart this share of the
  // rest, each rounded up to a multiple of kIntakeStep; the front dart takes
  // what remains.
  static constexpr double kSideShare = 0.6;
  static constexpr double kBackDartShare = 0.66;
  static constexpr double kIntakeStep = 5.0;
  // The side point of the waist stands this far above the waist line.
  static constexpr double kSideRaise = 10.0;
  // The front takes this much more of the side intake than half, the back
  // this much less.
  static constexpr double kSideIntakeShift = 5.0;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its front and back sew together to, and what they close: the waist, at half the waist and its ease.
  std::span<const SeamCheck> seamChecks() const override;
  // What the three intakes are made of: the waist, the hip and its ease.
  static constexpr KeyView kIntakesMadeOf[] = {skirt_keys::kOt, skirt_keys::kObt, skirt_keys::kDk1};
  // Single edits of "ot", "obt", "dk1", "swb", "szt" and "szp" (keys
  // compared exactly, as everywhere) keep the three intakes adding up to the
  // waist intake; every value is then stored under its key and the points
  // are computed.
  void setMeasurement(CString key, double value) override;
  // The three intakes are spread from what they are made of.
  std::span<const KeyView> spreadFrom(KeyView key) const override;
  Measurements spreadAnew(Measurements table) const override;

  // Half the hip girth with the construction allowance.
  virtual double hipWidthWithEase() const;
  // Splits the intake for a waist of `waist` and stores "swb", "szt", "szp".
  virtual void distributeDarts(double waist);
  virtual void setHipGirth(double obt);
  // Stores "dk1" and splits the intake of the hip with that ease.
  void setHipEase(double dk1);
  // Splits what the side leaves between the darts (stores "szt", "szp").
  virtual void setSideIntake(double swb);
  // The front dart takes what the side and the back dart leave (stores "szp").
  virtual void setBackDartWidth(double szt);
  // The back dart takes what the side and the front dart leave (stores "szt").
  virtual void setFrontDartWidth(double szp);
  // The waist intake of the half skirt for the stored waist.
  double dartIntake() const;

 private:
  double intakeFor(double waist) const;
  static double roundedUp(double share);
};

class BaseSkirt_Virura_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;
};

class BaseSkirt_Virura : public GridFamily<BaseSkirt_Virura, BaseSkirt, BaseSkirt_Virura_calculator,
                                           BaseSkirt_Virura_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseSkirt_Virura", BaseSkirt::kRow.className, L"BASESKIRTVIRURA",
                                     L"BaseSkirt_Virura.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseSkirtViruraFamily;
};
