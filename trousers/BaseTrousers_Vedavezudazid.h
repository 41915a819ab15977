// The base trousers by Vedavezudazid: one front and one back leg drawn over
// each other on a common centre line through T, the front with its waist
// dart and front crotch curve, the back with its tilted waist, its dart and
// the back crotch curve.
#pragma once

#include "BaseTrousers.h"
#include "BaseTrousers_Vedavezudazid_Measurements.h"

class BaseTrousers_Vedavezudazid_calculator final : public GridCalculator {
 public:
  // The body's girths and lengths down from the waist: its reach.
  static constexpr KeyView kBodyReach[] = {L"ot", L"obt", L"ZTv", L"ZUo", L"ZKo", L"SN"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The front dart's share of the waist's intake, half either side of T3;
  // the back dart takes what the waist has left beyond it.
  static constexpr double kFrontDartIntake = 20.0;
  // Length of the auxiliary square from B6 that gives the back waist's
  // direction at T8.
  static constexpr double kSquareLength = 10.0;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  std::span<const SeamCheck> seamChecks() const override;
};

class BaseTrousers_Vedavezudazid_sketch : public DynamicGrid_sketch {
 public:
  // The front crotch curve leaves B4 this far along the line from T4 ...
  static constexpr double kFrontCrotchLead = 2.0;
  // ... and reaches U1 from this direction (radians from the X axis).
  static constexpr double kFrontCrotchAngle = 0.2617993877991494;
  // The back crotch curve passes this share of the way from T8 to B6.
  static constexpr double kBackCrotchShare = 0.8;

  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;

  void drawFrontCrotch();
  void drawBackCrotch();
  // Between the back and front crotch ends: x of their midpoint, y halfway
  // between that midpoint's and U3's.
  ZcGePoint3d backCrotchPoint();
};

class BaseTrousers_Vedavezudazid
    : public GridFamily<BaseTrousers_Vedavezudazid, BaseTrousers, BaseTrousers_Vedavezudazid_calculator,
                        BaseTrousers_Vedavezudazid_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseTrousers_Vedavezudazid", BaseTrousers::kRow.className,
                                     L"BASETROUSERVEDAVEZUDAZID", L"BaseTrousers_Vedavezudazid.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseTrousersVedavezudazidFamily;
};
