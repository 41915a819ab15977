// The garment family pattern. A family is its data (FamilyData: type name,
// defaults-file section, built-in defaults, keys in filer order, listing)
// and its construction (a calculator and a sketcher). The templates below
// give every grid class its registration functions, and every family its
// entity behaviour, from that data: nothing is written per family but the
// data and the construction.
//
//   class BaseSkirt : public GridClass<BaseSkirt, DynamicGridEnt> {...};
//   class BaseSkirt_Virura
//       : public GridFamily<BaseSkirt_Virura, BaseSkirt, BaseSkirt_Virura_calculator,
//                           BaseSkirt_Virura_sketch> {
//    public:
//     static constexpr GridClassRow kRow{...};
//     static constexpr const FamilyData& kFamily = kBaseSkirtViruraData;
//   };
#pragma once

#include <span>

#include "DynamicGridEnt.h"
#include "DynamicGrid_sketch.h"
#include "FamilyData.h"
#include "GridRegistration.h"

// The registration functions of one grid class (desc, pseudoConstructor,
// rxInit, lookupComClassId, getClassID), from Self::kRow.
template <class Self, class Parent>
class GridClass : public Parent {
 public:
  static GridClassRegistration& registration() {
    static GridClassRegistration instance(Self::kRow, &pseudoConstructor);
    return instance;
  }
  static ZcRxClass* desc() { return registration().desc(); }
  static ZcRxObject* pseudoConstructor() { return constructOnHostHeap<Self>(); }
  static void rxInit() { registration().rxInit(); }
  static void lookupComClassId() { registration().lookupComClassId(); }
  static Self* cast(const ZcRxObject* p) {
    return (p && p->isKindOf(desc())) ? static_cast<Self*>(const_cast<ZcRxObject*>(p)) : nullptr;
  }

  ZcRxClass* isA() const override { return desc(); }
  Zcad::ErrorStatus getClassID(CLSID* classId) const override {
    this->assertReadEnabled();
    return registration().getClassID(classId);
  }
};

// The database module exports the descriptor of a few classes under the
// class's own name (the modules beside it link against them): such a class
// declares `SELVAR_EXPORT static ZcRxClass* desc();`, hiding the template's,
// and defines it in its source with this.
#define SELVAR_DEFINE_EXPORTED_DESC(Class) \
  ZcRxClass* Class::desc() { return registration().desc(); }

// A garment family: its calculator is created with the entity, every
// redraw computes afresh in a new calculator drawn by a new sketcher (or
// draws a copy of the grid's own computation when that is current), and
// filing and listing follow the family's data (Self::kFamily).
template <class Self, class Parent, class Calculator, class Sketch>
class GridFamily : public GridClass<Self, Parent> {
 public:
  using CalculatorType = Calculator;
  using SketchType = Sketch;

  GridFamily() {
    this->calculator = new Calculator();
    this->typeName = Self::kFamily.typeName;
  }

  bool worldDraw(ZcGiWorldDraw* worldDraw) override {
    Sketch sketch(worldDraw);
    return drawCurrent(worldDraw, sketch);
  }
  Zcad::ErrorStatus dwgOutFields(ZcDbDwgFiler* filer) const override {
    return this->familyDwgOut(filer, Self::kFamily);
  }
  Zcad::ErrorStatus dwgInFields(ZcDbDwgFiler* filer) override { return this->familyDwgIn(filer, Self::kFamily); }
  Zcad::ErrorStatus dxfOutFields(ZcDbDxfFiler* filer) const override {
    return this->familyDxfOut(filer, Self::kFamily);
  }
  Zcad::ErrorStatus dxfInFields(ZcDbDxfFiler* filer) override { return this->familyDxfIn(filer, Self::kFamily); }
  void list() const override { this->familyList(Self::kFamily); }
  GridBuildReport buildReport() const override {
    // The block is judged where it stands, with every trial: no step leaves
    // a point at the drawing's origin (one that cannot make its point fails
    // the computation), so a grid says the same words wherever it stands.
    const ZcGePoint3d& at = this->basePoint;
    return this->familyBuildReport(Self::kFamily, [this, &at](const Measurements& table) {
      BuildProbeDraw draw;
      Sketch sketch(&draw);
      // The grid's own computation of these very values is drawn as a
      // redraw draws it, a copy computing nothing; a trial computes afresh.
      const auto* own = static_cast<const Calculator*>(this->calculator);
      const bool current = own && own->getMeasurements().sharesTableWith(table) && own->isComputedFor(at);
      sketch.setCalculator(current ? new Calculator(*own) : new Calculator());
      GridBuild build = this->probeFamily(sketch, draw, table, at);
      // The body the copy's report judged (its values read already by its
      // draw) is the grid's, which its redraw asks.
      if (current) own->keepBodyOf(*sketch.getCalculator());
      return build;
    });
  }

 protected:
  // Draws through `sketch` (which a family may have prepared further) the
  // grid's own computation when that is current, else a new one. The grid's
  // calculator (the family made it) may already hold this very
  // computation: a copy of it draws as a fresh computation would. A drawing
  // saved with proxy graphics gets the grid's placeholder, which needs no
  // computation: no copy is made for it, at every grid of every SAVE.
  bool drawCurrent(ZcGiWorldDraw* worldDraw, Sketch& sketch) {
    if (worldDraw->regenType() != kZcGiSaveWorldDrawForProxy) {
      const auto* own = static_cast<const Calculator*>(this->calculator);
      sketch.setCalculator(own && own->isComputedFor(this->getBasePoint()) ? new Calculator(*own) : new Calculator());
    }
    return this->drawFamily(worldDraw, sketch);
  }
};
