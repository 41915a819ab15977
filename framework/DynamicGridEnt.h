// The custom entity from which every garment grid derives: a base point, an
// owned calculator with the measurements and the computed named points,
// three visibility switches and three colours (construction, front, back),
// and a type name that marks the grid's data in DXF files.
//
// The host calls these operations; none of them lets a failed computation
// (a missing named point, an impossible construction) escape into the host:
// the operation ends quietly and the entity stays as it was computed so far.
#pragma once

#include "DynamicGrid.h"
#include "DynamicGrid_sketch.h"
#include "FamilyData.h"
#include "GridBuild.h"
#include "GridRegistration.h"
#include "zc/cm.h"
#include "zc/db.h"
#include "zc/string.h"

// The export mark of the database module's entry points and descriptors.
#define SELVAR_EXPORT __attribute__((visibility("default")))

class DynamicGridEnt : public ZcDbEntity, public DynamicGrid {
 public:
  // Exported: the property-palette server checks the class of the objects
  // it opens with it.
  SELVAR_EXPORT static ZcRxClass* desc();
  ZcRxClass* isA() const override;
  static DynamicGridEnt* cast(const ZcRxObject* p) {
    return (p && p->isKindOf(desc())) ? static_cast<DynamicGridEnt*>(const_cast<ZcRxObject*>(p)) : nullptr;
  }

  // Colour indices of a new grid's construction, front and back.
  static constexpr std::uint16_t kConstructionColorIndex = 0;
  static constexpr std::uint16_t kFrontColorIndex = 41;
  static constexpr std::uint16_t kBackColorIndex = 142;
  // The version of the base part of the filed data.
  static constexpr double kFiledVersion = 1.0;
  // DXF groups of the filed data.
  static constexpr int kDxfSubclassGroup = 100;
  static constexpr int kDxfRealGroup = 40;
  static constexpr int kDxfBasePointGroup = 10;

  static constexpr GridClassRow kRow{L"DynamicGridEnt", L"AcDbEntity", L"DYNAMICGRID",
                                     nullptr};
  static GridClassRegistration& registration();
  static ZcRxObject* pseudoConstructor();
  static void rxInit() { registration().rxInit(); }
  static void lookupComClassId() { registration().lookupComClassId(); }

  DynamicGridEnt();
  ~DynamicGridEnt() override;

  // Host entity operations.
  bool worldDraw(ZcGiWorldDraw* worldDraw) override;
  Zcad::ErrorStatus dwgInFields(ZcDbDwgFiler* filer) override;
  Zcad::ErrorStatus dwgOutFields(ZcDbDwgFiler* filer) const override;
  Zcad::ErrorStatus dxfInFields(ZcDbDxfFiler* filer) override;
  Zcad::ErrorStatus dxfOutFields(ZcDbDxfFiler* filer) const override;
  Zcad::ErrorStatus getClassID(CLSID* classId) const override;
  bool isPlanar() const override { return false; }
  Zcad::ErrorStatus getPlane(ZcGePlane& plane, ZcDb::Planarity& planarity) const override;
  Zcad::ErrorStatus getOsnapPoints(ZcDb::OsnapMode osnapMode, ZcGsMarker gsSelectionMark,
                                   const ZcGePoint3d& pickPoint, const ZcGePoint3d& lastPoint,
                                   const ZcGeMatrix3d& viewTransform, ZcGePoint3dArray& snapPoints,
                                   ZcDbIntArray& geomIds) const override;
  Zcad::ErrorStatus getGripPoints(ZcGePoint3dArray& gripPoints, ZcDbIntArray& osnapModes,
                                  ZcDbIntArray& geomIds) const override;
  Zcad::ErrorStatus moveGripPointsAt(const ZcDbIntArray& indices, const ZcGeVector3d& offset) override;
  void list() const override;
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& transform) override;
  Zcad::ErrorStatus explode(ZcDbVoidPtrArray& entitySet) const override;

  // Operations the property palette and the interface module call. A
  // value the method makes of `value` (the family's own setter) is noted
  // for the report.
  virtual void setMeasurementValue(CString key, double value);
  virtual int getVisBack() const;
  virtual void setVisBack(int visible);
  virtual int getVisFront() const;
  virtual void setVisFront(int visible);
  virtual int getVisConstruction() const;
  virtual void setVisConstruction(int visible);
  virtual ZcCmColor getConstructionColor() const;
  virtual void setConstructionColor(ZcCmColor color);
  virtual ZcCmColor getFrontColor() const;
  virtual void setFrontColor(ZcCmColor color);
  virtual ZcCmColor getBackColor() const;
  virtual void setBackColor(ZcCmColor color);

  ZcGePoint3d getBasePoint() override;
  void setBasePoint(ZcGePoint3d point) override;

  // Whether the grid builds from its measurements as they stand and, when
  // not, what failed and the measurements it cannot be built from. The grid
  // is built as a redraw builds it, every part shown, printing nothing; the
  // interface module and the palette say the report once a user placed or
  // edited the grid. A grid of no family always builds.
  virtual GridBuildReport buildReport() const;

  const CString& getTypeName() const { return typeName; }
  // The entity's calculator (null for the abstract classes).
  GridCalculator* gridCalculator() const { return calculator; }

 protected:
  // The shared work of a garment family (see GridFamily.h).
  bool drawFamily(ZcGiWorldDraw* worldDraw, DynamicGrid_sketch& sketch);
  Zcad::ErrorStatus familyDwgOut(ZcDbDwgFiler* filer, const FamilyData& family) const;
  Zcad::ErrorStatus familyDwgIn(ZcDbDwgFiler* filer, const FamilyData& family);
  Zcad::ErrorStatus familyDxfOut(ZcDbDxfFiler* filer, const FamilyData& family) const;
  Zcad::ErrorStatus familyDxfIn(ZcDbDxfFiler* filer, const FamilyData& family);
  void familyList(const FamilyData& family) const;
  // One build of the grid from `table`, as a redraw with its base point at
  // `at` builds it, by `sketch` (the family's, holding a new calculator)
  // into `draw`; nothing it prints is shown.
  GridBuild probeFamily(DynamicGrid_sketch& sketch, const BuildProbeDraw& draw, const Measurements& table,
                        const ZcGePoint3d& at) const;
  // The report of a family's grid whose builds `probe` makes.
  GridBuildReport familyBuildReport(const FamilyData& family,
                                    const std::function<GridBuild(const Measurements&)>& probe) const;

  // Whether the grid's measurements are of no body (`ofNoBody`): it draws
  // nothing and prints no failure of its steps, its placement and edits
  // saying in one sentence that it cannot be built.
  bool ofNoBody() const;

  CString typeName;
  int visConstruction = 1;
  int visFront = 1;
  int visBack = 1;
  ZcCmColor constructionColor;
  ZcCmColor frontColor;
  ZcCmColor backColor;

 private:
  // The base part's version and base point, read without changing the
  // entity: a failed read leaves the grid as it was.
  Zcad::ErrorStatus readDwgBasePart(ZcDbDwgFiler* filer, ZcGePoint3d& point);
  // The same of the DXF base part: `hasPoint` tells whether it gave a point.
  Zcad::ErrorStatus readDxfBasePart(ZcDbDxfFiler* filer, ZcGePoint3d& point, bool& hasPoint);
  // Hands filed measurements and, when the file gave one, the filed base
  // point to the calculator together: the grid computes once, from what was
  // filed (not first from the measurements it was made with).
  void applyFiled(const Measurements& table, const ZcGePoint3d* point);
  // The grid's measurements as they stand (none without a calculator): read
  // in place, as filing and listing touch every grid of a drawing.
  const Measurements& currentMeasurements() const;

  // What single-value edits made of other measurements (a method that
  // regrades them), so that a report names the value the user gave. Kept
  // only in memory: a report takes an entry while both values still stand.
  std::vector<MeasurementCause> made_;
};

// The grid interface of an object of any grid class, found through the
// class system (no RTTI, so it works across modules); null for any other.
inline DynamicGridEnt* asDynamicGridEnt(ZcRxObject* object) {
  ZcRxDictionary* classes = zcrxClassDictionary();
  ZcRxClass* gridClass = classes ? ZcRxClass::cast(classes->at(DynamicGridEnt::kRow.className)) : nullptr;
  if (!object || !gridClass || !object->isKindOf(gridClass)) return nullptr;
  return static_cast<DynamicGridEnt*>(object);
}
