// The circle skirts: the waist laid out as arcs of one circle about a centre
// point, the hem as concentric arcs the skirt length beyond. The radius is
// chosen so that an arc of the skirt's sweep (a full turn, a half turn or
// three quarters of a turn) is as long as the waist with its ease.
#pragma once

#include "BaseSkirt.h"
#include "CircleSkirts_Measurements.h"

class FullCircle_calculator final : public BaseSkirt_calculator {
 public:
  // The body's waist and the skirt's length: its reach.
  static constexpr KeyView kBodyReach[] = {L"ot", L"DS"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  static constexpr double kSweep = 6.283185307179586;
  void calculate() override;
};

class HalfCircle_calculator final : public BaseSkirt_calculator {
 public:
  // The body's waist and the skirt's length: its reach.
  static constexpr KeyView kBodyReach[] = {L"ot", L"DS"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  static constexpr double kSweep = 3.141592653589793;
  void calculate() override;
};

class QuarterCircle_calculator final : public BaseSkirt_calculator {
 public:
  // The body's waist and the skirt's length: its reach.
  static constexpr KeyView kBodyReach[] = {L"ot", L"DS"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  static constexpr double kSweep = 4.71238898038469;
  // The directions of T4 and T5 from the centre: the front piece spans from
  // T4 to T5, the back from T5 to T1 (straight down), 67.5 degrees each.
  static constexpr double kFrontStartAngle = 2.356194490192345;
  static constexpr double kFrontEndAngle = 3.5342917352885173;
  void calculate() override;
};

class FullCircle_Skirt_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawPoints() override;
};

class HalfCircle_Skirt_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawPoints() override;
};

class QuarterCircle_Skirt_sketch : public BaseSkirt_sketch {
 public:
  using BaseSkirt_sketch::BaseSkirt_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;

};

class FullCircle_Skirt
    : public GridFamily<FullCircle_Skirt, BaseSkirt, FullCircle_calculator, FullCircle_Skirt_sketch> {
 public:
  static constexpr const FamilyData& kFamily = kFullCircleSkirtFamily;
  static constexpr GridClassRow kRow{kFamily.typeName, BaseSkirt::kRow.className, L"FULLCIRCLESKIRT",
                                     L"FullCircle_Skirt.Entity"};
};

class HalfCircle_Skirt
    : public GridFamily<HalfCircle_Skirt, BaseSkirt, HalfCircle_calculator, HalfCircle_Skirt_sketch> {
 public:
  static constexpr const FamilyData& kFamily = kHalfCircleSkirtFamily;
  static constexpr GridClassRow kRow{kFamily.typeName, BaseSkirt::kRow.className, L"HALFCIRCLESKIRT",
                                     L"HalfCircle_Skirt.Entity"};
};

class QuarterCircle_Skirt : public GridFamily<QuarterCircle_Skirt, BaseSkirt, QuarterCircle_calculator,
                                              QuarterCircle_Skirt_sketch> {
 public:
  static constexpr const FamilyData& kFamily = kQuarterCircleSkirtFamily;
  static constexpr GridClassRow kRow{kFamily.typeName, BaseSkirt::kRow.className, L"QUARTERCIRCLESKIRT",
                                     L"QuarterCircle_Skirt.Entity"};
};
