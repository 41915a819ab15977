// The jeans: one front and one back leg drawn over each other on a common
// centre line through T, with a back yoke whose dart is closed by turning
// its centre-back part about the dart point, a curved front pocket opening
// and a back pocket outline scaled from a template.
#pragma once

#include "BaseTrousers.h"
#include "Jeans_Measurements.h"

// The value of "_dt2" (0.0 when missing). The princess-line blouse reads
// its own "_dt2" through it too.
double dt2Value(const ConstructionToolkit& calculator);

class Jeans_calculator final : public GridCalculator {
 public:
  // The body's girths and lengths down from the waist: its reach.
  static constexpr KeyView kBodyReach[] = {L"ot", L"obt", L"ZTv", L"ZUo", L"ZKo", L"SN"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  // The yoke keeps half the waist and this ease; its dart takes the rest.
  static constexpr double kWaistEase = 15.0;
  // Length of the auxiliary square at T7 that gives the yoke dart's line.
  static constexpr double kSquareLength = 2.0;
  // The back pocket template is drawn for a pocket this wide: "SKT" scales it.
  static constexpr double kPocketTemplateWidth = 150.0;
  // Template offsets from BP1 of the pocket's lower corners and its point.
  static constexpr ZcGeVector3d kPocketRightCorner{-10.0, -130.0, 0.0};
  static constexpr ZcGeVector3d kPocketLeftCorner{-140.0, -130.0, 0.0};
  static constexpr double kPocketDepth = 150.0;

  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  std::span<const SeamCheck> seamChecks() const override;
  // The yoke dart: its point T7' on the yoke line and its two legs T7l, T7p;
  // false, and none of them, where the waist line cannot hold the waist.
  bool calculateYoke();
  void calculateFrontPocket();
  void calculateBackPocket();

 private:
  // The horizontal through T4 lowered by "_bw": two points on it.
  ZcGePoint3d yokeStart();
  ZcGePoint3d yokeEnd();
  // What the waist line holds beyond half the waist and its ease.
  double yokeDartIntake();
  // The yoke dart's intake: that excess, or none where there is none.
  double yokeDartTakeIn();
};

class Jeans_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawBack() override;
  void drawPoints() override;
  void drawBackDart() override;
  virtual void drawBackPocket();
  virtual void drawFrontPocket();
};

class Jeans : public GridFamily<Jeans, BaseTrousers, Jeans_calculator, Jeans_sketch> {
 public:
  static constexpr GridClassRow kRow{L"Jeans", BaseTrousers::kRow.className, L"JEANS", L"Jeans.Entity"};
  static constexpr const FamilyData& kFamily = kJeansFamily;
};
