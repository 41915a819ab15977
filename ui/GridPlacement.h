// Placing a new grid: creating it by class name in the database module,
// and the jigs that drag it into place. The four jigs behave alike; the
// three keyword jigs first ask which grid to create.
#pragma once

#include <vector>

#include "DynamicGridEnt.h"
#include "GridCatalogue.h"
#include "Measurements.h"
#include "zc/jig.h"

// The class of that name in the host's class dictionary, looked up at each
// use so that a database module unloaded and loaded again never leaves a
// stale descriptor behind; null when it is not registered.
ZcRxClass* gridClass(const wchar_t* className);

// A new grid of that class holding the measurements, owned by the caller;
// null, with one line on the command line unless `quiet`, when the class
// (or the database module) is not there. Never throws.
DynamicGridEnt* createGrid(const wchar_t* className, const Measurements& measurements, bool quiet = false);

// What the defaults file gave a new grid that its placement says: the
// section that gave nothing, or the faults of what it gave.
struct StartingReading {
  const wchar_t* section = nullptr;       // the family's section
  const wchar_t* emptySection = nullptr;  // the same, where it gave no measurement
  bool sectionMissing = false;            // the file has no such section
  bool fileMissing = false;               // nor is the file there
  std::vector<DefaultsFault> faults;
};

// What the placement says of a grid starting from `starting`.
StartingReading startingReading(const FamilyData& family, const StartingMeasurements& starting);

// The values `starting` lacks (the defaults file gives none) that the
// method of `className` spreads from others, one of which it gives, spread
// as a palette edit of that value spreads them: the table takes them, and each
// missing value's fault the value taken.
void spreadMissingValues(const wchar_t* className, StartingMeasurements& starting);

// A new grid of that class with the measurements its family starts with,
// held to its rules (`startingMeasurements`); `reading` tells what the
// placement says of them.
DynamicGridEnt* createStartingGrid(const wchar_t* className, const FamilyData& family, StartingReading& reading);

class GridJig : public ZcEdJig {
 public:
  // Two samples this close are one.
  static constexpr double kMinimumMove = 1e-4;
  // Governed by ortho mode, keeps the host's last point, takes 3D points.
  static constexpr int kSamplerControls = kGovernedByOrthoMode | kDontUpdateLastPoint | kAccept3dCoordinates;

  // Takes over a grid already created (or none).
  explicit GridJig(DynamicGridEnt* grid = nullptr) : grid_(grid) {}
  ~GridJig() override;

  DragStatus sampler() override;
  bool update() override;
  ZcDbEntity* entity() const override { return grid_; }
  DynamicGridEnt* grid() const { return grid_; }

  // The drawing's layer and colour, and the base point, before the drag.
  void prepare(const ZcGePoint3d& basePoint);
  // Drags the grid; appends it on a normal end. Afterwards the jig holds no
  // grid: the drawing owns it, or it was deleted (once). True when placed.
  bool place();
  // What the defaults file gave the grid, said once the grid is placed;
  // nothing by default.
  void setStartingReading(StartingReading reading) { reading_ = std::move(reading); }

 protected:
  void setGrid(DynamicGridEnt* grid) { grid_ = grid; }

 private:
  void deleteGrid();

  ZcGePoint3d lastPoint_;
  DynamicGridEnt* grid_ = nullptr;
  StartingReading reading_;
};

// Asks for a keyword of the command and creates that grid, prepared at the
// base point; holds no grid when nothing was chosen or created.
class KeywordGridJig : public GridJig {
 public:
  KeywordGridJig(const PlacementCommand& command, const ZcGePoint3d& basePoint);
};

class BaseSkirtJig : public KeywordGridJig {
 public:
  explicit BaseSkirtJig(const ZcGePoint3d& basePoint) : KeywordGridJig(skirtCommand(), basePoint) {}
};
class CircleSkirtJig : public KeywordGridJig {
 public:
  explicit CircleSkirtJig(const ZcGePoint3d& basePoint) : KeywordGridJig(circleSkirtCommand(), basePoint) {}
};
class BaseTrousersJig : public KeywordGridJig {
 public:
  explicit BaseTrousersJig(const ZcGePoint3d& basePoint) : KeywordGridJig(trousersCommand(), basePoint) {}
};
// Drags a grid the grid dialog created.
class DynamicGridJig : public GridJig {
 public:
  using GridJig::GridJig;
};

// Command handlers.
void onSkirtCommand();
void onCircleSkirtCommand();
void onTrousersCommand();
