// The leggings for stretch fabric: one leg in one piece, its back half left
// and its front half right of the side line through 1, with the girths and
// the seat height reduced by the shrink factor. Everything is drawn as the
// front: the grid has no back part.
#pragma once

#include "BaseTrousers.h"
#include "Leggins_Measurements.h"

class Leggins_calculator final : public GridCalculator {
 public:
  // The body's girths and lengths down from the waist: its reach.
  static constexpr KeyView kBodyReach[] = {L"ob.", L"ol", L"oh", L"ZUo", L"WS", L"WL", L"WD"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  std::span<const SeamCheck> seamChecks() const override;
};

class Leggins_sketch : public DynamicGrid_sketch {
 public:
  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override;
  void drawFront() override;
  void drawPoints() override;

  void drawBackCrotch();
  void drawFrontCrotch();

 private:
  // The inside leg seam through the crotch end, the knee point and the calf
  // point, down to the hem's outer end.
  void drawInsideLeg(KeyView crotch, KeyView knee, KeyView calf, KeyView ankle, KeyView hem);
};

class Leggins : public GridFamily<Leggins, BaseTrousers, Leggins_calculator, Leggins_sketch> {
 public:
  static constexpr GridClassRow kRow{L"Leggins", BaseTrousers::kRow.className, L"LEGGINS", L"Leggins.Entity"};
  static constexpr const FamilyData& kFamily = kLegginsFamily;

  // A grip move asks for write access before it moves the grid.
  Zcad::ErrorStatus moveGripPointsAt(const ZcDbIntArray& indices, const ZcGeVector3d& offset) override {
    assertWriteEnabled();
    return DynamicGridEnt::moveGripPointsAt(indices, offset);
  }
};
