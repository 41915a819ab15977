// The base trousers by Virura: one front and one back leg laid over each
// other on one base point, each with its waist dart and crotch curve.
#pragma once

#include "BaseTrousers.h"
#include "BaseTrousers_Virura_Measurements.h"


class BaseTrousers_Virura_calculator final : public GridCalculator {
 public:
  // The body's girths and lengths down from the waist: its reach.
  static constexpr KeyView kBodyReach[] = {L"ot", L"ob.", L"obt", L"ZTv", L"ZUo", L"ND", L"WS", L"WD"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The hip width of each leg is a quarter of the hip less this.
  static constexpr double kHipWidthReduction = 10.0;
  // The hip level 7 lies a twentieth of the hip and this much above the seat level 3.
  static constexpr double kHipLevelAllowance = 30.0;
  // The hem is a quarter of its circumference less this each side of the crease.
  static constexpr double kHemReduction = 10.0;
  // The front dart's tip stands this far towards the centre front.
  static constexpr double kFrontDartShift = 5.0;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  std::span<const SeamCheck> seamChecks() const override;

  // The value under its filed key; where the measurements lack that key,
  // the value under its older spelling.
  double filedOrOld(KeyView filed, KeyView old) const;
};

class BaseTrousers_Virura_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;

  void drawFrontCrotch();
  void drawBackCrotch();

};

class BaseTrousers_Virura
    : public GridFamily<BaseTrousers_Virura, BaseTrousers, BaseTrousers_Virura_calculator, BaseTrousers_Virura_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseTrousers_Virura", BaseTrousers::kRow.className, L"BASETROUSERSVIRURA",
                                     L"BaseTrousers_Virura.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseTrousersViruraFamily;
};
