// The placeholder a grid leaves in saved proxy graphics: a labelled 500 by
// 700 rectangle hanging down from the base point, telling a reader without
// the module that the grid cannot be shown. Drawn by the ordinary draw
// driver with a calculator that makes no points.
#pragma once

#include "DynamicGrid_sketch.h"
#include "GridCalculator.h"

// The intermediate calculator most skirt calculators share; adds nothing.
class BaseSkirt_calculator : public GridCalculator {};

class Proxy_calculator : public BaseSkirt_calculator {
 public:
  static constexpr double kWidth = 500.0;
  static constexpr double kHeight = 700.0;

  void calculate() override {}
  virtual double getWidth() const { return kWidth; }
  virtual double getHeight() const { return kHeight; }
};

class Proxy_sketch : public DynamicGrid_sketch {
 public:
  // String resources of the database module.
  static constexpr unsigned kProductTitleText = 45001;
  static constexpr unsigned kNoModuleText = 45002;
  static constexpr const wchar_t* kLabelPrefix = L"Norvalith";
  static constexpr const wchar_t* kMissingTextMessage = L"Pusty tekst";
  // Left margin of the label and its height as a share of the rectangle's.
  static constexpr double kLabelMargin = 10.0;
  static constexpr double kLabelHeightShare = 0.5;

  using DynamicGrid_sketch::DynamicGrid_sketch;
  void drawConstruction() override;
  void drawFront() override {}
  void drawBack() override {}
  void drawPoints() override {}
  void drawFrontDart() override {}
  void drawBackDart() override {}

 private:
  static CString loadText(unsigned id);
};
