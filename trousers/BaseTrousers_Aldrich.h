// The base trousers by Aldrich: one front and one back leg drawn over each
// other about a common crease line, from six body measurements and
// twenty-five construction allowances ("_dt1" to "_dt25").
#pragma once

#include "BaseTrousers.h"
#include "BaseTrousers_Aldrich_Measurements.h"


class BaseTrousers_Aldrich_calculator final : public GridCalculator {
 public:
  // The body's girths and lengths down from the waist: its reach.
  static constexpr KeyView kBodyReach[] = {L"ot", L"ob.", L"WB", L"WS", L"ZTv", L"SN"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The back waist 21-22 is a quarter of the waist and this much longer.
  static constexpr double kBackWaistAllowance = 42.5;
  // Hip circumferences at which the size steps change: how far the knee
  // points 13 and 15 stand outside the hem width, and how far the crotch
  // points 5' and 16' lie from 5 and 16.
  static constexpr double kHipBound1 = 900.0;
  static constexpr double kHipBound2 = 1020.0;
  static constexpr double kHipBound3 = 1150.0;
  // 5' and 16' lie up and to the left of 5 and 16 (135 degrees).
  static constexpr double kCrotchAngle = 2.356194490192345;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  std::span<const SeamCheck> seamChecks() const override;

  // The size step for a hip circumference (strict "less than" bounds).
  static double bySize(double ob, double below1, double below2, double below3, double above3);
};

class BaseTrousers_Aldrich_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawFrontDart() override;
  void drawBackDart() override;

  void drawFrontSideSeam();
  void drawFrontInsideSeam();
  void drawFrontCrotch();
  void drawBackSideSeam();
  void drawBackInsideSeam();
  void drawBackHem();
  void drawBackCrotch();

 private:
  // Whether the computation set the point (computing first when the table
  // is empty).
  bool hasPoint(KeyView name);
  // Point 22, and all that hangs on it, exists only when the back waist can
  // reach the waist level.
  bool hasBackWaist();
};

class BaseTrousers_Aldrich : public GridFamily<BaseTrousers_Aldrich, BaseTrousers, BaseTrousers_Aldrich_calculator,
                                               BaseTrousers_Aldrich_sketch> {
 public:
  static constexpr GridClassRow kRow{L"BaseTrousers_Aldrich", BaseTrousers::kRow.className, L"BASETROUSERSALDRICH",
                                     L"BaseTrousers_Aldrich.Entity"};
  SELVAR_EXPORT static ZcRxClass* desc();
  static constexpr const FamilyData& kFamily = kBaseTrousersAldrichFamily;
};
