// The bell skirt: four gores (two front, two back), each widened at the hem
// by the same arc length "dk2" on both seams. 33 points; the front draws
// gores 1 and 2, the back gores 3 and 4. Gores 2 and 4 have colours of their
// own, which the entity holds beside the base's three (not filed).
#pragma once

#include <cstdint>

#include "BaseSkirt.h"
#include "Skirt_Bell_Measurements.h"
#include "zc/cm.h"

// Colour indices of gores 2 and 4 in a new bell skirt.
inline constexpr std::uint16_t kBellWedge2ColorIndex = 11;
inline constexpr std::uint16_t kBellWedge4ColorIndex = 140;

class Skirt_Bell_calculator final : public GridCalculator {
 public:
  // The body's height and its girths: its reach.
  static constexpr KeyView kBodyReach[] = {L"ZW", L"ot", L"ob"};
  std::span<const KeyView> bodyReach() const override { return kBodyReach; }
  void calculate() override;
  // Where its points lie against each other wherever the method is sound.
  std::span<const ShapeCheck> shapeChecks() const override;
  // What its front and back sew together to, and what they close: the waist, at half the waist and its ease.
  std::span<const SeamCheck> seamChecks() const override;
};

class Skirt_Bell_sketch : public BaseSkirt_sketch {
 public:
  // The sketcher's own front and back colours (the entity's replace them on
  // the draw path).
  static constexpr std::uint16_t kFrontColorIndex = 21;
  static constexpr std::uint16_t kBackColorIndex = 152;

  // Holds a new bell calculator from the start.
  explicit Skirt_Bell_sketch(ZcGiWorldDraw* draw);

  void drawConstruction() override;
  // Gore 1 in the front colour, gore 2 in the wedge-2 colour.
  void drawFront() override;
  // Gore 3 in the back colour, gore 4 in the wedge-4 colour.
  void drawBack() override;
  void drawPoints() override;
  virtual ZcCmColor getWedge2Color() const { return wedge2Color; }
  virtual ZcCmColor getWedge4Color() const { return wedge4Color; }

  // The entity's wedge colours, handed over before the draw.
  void setWedgeColors(const ZcCmColor& wedge2, const ZcCmColor& wedge4);
  void drawWedge1();
  void drawWedge2();
  void drawWedge3();
  void drawWedge4();

 private:
  ZcCmColor wedge2Color;
  ZcCmColor wedge4Color;
};

class Skirt_Bell : public GridFamily<Skirt_Bell, BaseSkirt, Skirt_Bell_calculator, Skirt_Bell_sketch> {
 public:
  static constexpr GridClassRow kRow{L"Skirt_Bell", L"BaseSkirt", L"SKIRTBELL", L"Skirt_Bell.Entity"};
  static constexpr const FamilyData& kFamily = kSkirtBellFamily;

  Skirt_Bell();

  // As every family, and the two wedge colours handed to the sketcher.
  bool worldDraw(ZcGiWorldDraw* worldDraw) override;

  // The property palette's "Wedge2Color" and "Wedge4Color".
  virtual ZcCmColor getWedge2Color() const;
  virtual void setWedge2Color(ZcCmColor color);
  virtual ZcCmColor getWedge4Color() const;
  virtual void setWedge4Color(ZcCmColor color);

 private:
  ZcCmColor wedge2Color;
  ZcCmColor wedge4Color;
};
