// The self-test's table-driven cases as GoogleTest assertions: from the
// rows the suites run, each check with the row's name and tolerance.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "DrawingUtilities.h"
#include "selftest/CaseTables.h"
#include "tests/support/GridTesting.h"
#include "zc/db.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace grid_testing {

// A family fixture whose tests run once per `Param` (a case), each in a new
// drawing, as the self-test runs its entity cases in the current one.
template <class Fixture, class Param>
class CaseInNewDrawing : public Fixture, public ::testing::WithParamInterface<Param> {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  }
};

// Every row strictly within its tolerance (a distance equal to it fails, as
// does one that is not a number), with the row's name and failure text
// after `context`.
inline void expectRows(const NamedPoints& points, std::span<const PointRow> rows, const std::string& context = {}) {
  ASSERT_FALSE(rows.empty()) << context;
  for (const PointRow& row : rows) {
    ASSERT_TRUE(points.hasPoint(row.name)) << context << "point " << narrow(row.name) << " not computed";
    const ZcGePoint3d p = points.getPoint(row.name);
    const double d = p.distanceTo(ZcGePoint3d(row.x, row.y, row.z));
    EXPECT_LT(d, row.tolerance) << context << "point " << narrow(row.name) << " at (" << p.x << ", " << p.y << ", "
                                << p.z << "), expected (" << row.x << ", " << row.y << ", " << row.z << ")"
                                << narrow(row.failureText);
  }
}

// The points of a calculator case from its measurements at the case's base
// point; the command line is emptied before they are computed.
inline NamedPoints casePoints(const CalculatorCaseData& data) {
  const Measurements table = caseMeasurements(data.family, data.fixedValues);
  zcCommandLineTake();
  std::unique_ptr<GridCalculator> calculator(data.calculator()());
  return pointsOf(*calculator, table);
}

// A calculator case's rows against the points it computes.
inline void expectCalculatorCase(const CalculatorCaseData& data) {
  expectRows(casePoints(data), data.rows, narrow(data.name) + ": ");
}

// The entity of an entity case, built as the case builds it, with `table`.
inline std::unique_ptr<ZcDbEntity> caseEntity(const EntityCaseData& data, const Measurements& table) {
  const EntityRecipe recipe = data.entity();
  std::unique_ptr<ZcDbEntity> entity(recipe.create());
  entity->setDatabaseDefaults();
  recipe.setMeasurements(*entity, table);
  recipe.setBasePoint(*entity, data.basePoint);
  return entity;
}

// The drawing takes the grid: appended and closed, it has a valid id;
// reopened, it is a grid at `basePoint`; then it is erased.
inline void expectDrawingTakes(std::unique_ptr<ZcDbEntity> entity, const ZcGePoint3d& basePoint) {
  ASSERT_EQ(appendToBlock(entity.get()), Zcad::eOk);
  ZcDbEntity* appended = entity.release();
  ASSERT_EQ(appended->close(), Zcad::eOk);
  const ZcDbObjectId id = appended->objectId();
  EXPECT_TRUE(id.isValid());

  ZcDbObject* reopened = nullptr;
  ASSERT_EQ(zcdbOpenObject(reopened, id, ZcDb::kForRead), Zcad::eOk);
  DynamicGridEnt* stored = asDynamicGridEnt(reopened);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->getBasePoint().isEqualTo(basePoint));
  reopened->close();

  ZcDbObject* erased = nullptr;
  ASSERT_EQ(zcdbOpenObject(erased, id, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(erased->erase(true), Zcad::eOk);
  erased->close();
}

// An entity case as the self-test runs it: the entity takes the case's
// measurements and base point, computes every point finitely and is
// accepted by the drawing with a valid id; nothing is printed.
inline void expectEntityCase(const EntityCaseData& data) {
  const Measurements table = caseMeasurements(data.family, data.fixedValues);
  zcCommandLineTake();
  std::unique_ptr<ZcDbEntity> entity = caseEntity(data, table);

  const DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
  ASSERT_NE(grid, nullptr);
  for (const auto& [key, value] : table.values())
    EXPECT_EQ(grid->gridCalculator()->getMeasurement(key), value) << narrow(key);
  const NamedPoints& points = pointsOf(*grid);
  ASSERT_FALSE(points.isEmpty());
  for (const auto& [name, point] : points.points()) EXPECT_TRUE(point.isFinite()) << narrow(name);

  ASSERT_NO_FATAL_FAILURE(expectDrawingTakes(std::move(entity), data.basePoint));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

}  // namespace grid_testing
