// A garment read from a drawing computes once, from what the drawing filed:
// reading prints nothing (no computation from the measurements a new grid
// is made with) and gives back the very points that were filed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/GridTesting.h"
#include "tests/support/Garments.h"
#include "zc/db.h"
#include "zc/output.h"

namespace {

using garments::Garment;

class GarmentFiling : public ::testing::TestWithParam<Garment> {
 protected:
  // A grid placed as a user places one, away from the origin.
  std::unique_ptr<DynamicGridEnt> placed() const {
    auto grid = garments::newGrid(GetParam());
    grid->setMeasurements(garments::shippedMeasurements(GetParam()));
    grid->setBasePoint(ZcGePoint3d(-1250.0, 730.5, 4.0));
    zcCommandLineTake();
    return grid;
  }

  static void expectSamePoints(DynamicGridEnt& read, DynamicGridEnt& written, const char* format) {
    const NamedPoints& got = grid_testing::pointsOf(read);
    const NamedPoints& filed = grid_testing::pointsOf(written);
    ASSERT_GT(filed.size(), 0);
    ASSERT_EQ(got.size(), filed.size()) << format;
    for (const auto& [name, point] : filed.points())
      EXPECT_TRUE(got.getPoint(name).isEqualTo(point)) << format << " " << grid_testing::narrow(name);
  }

  garments::Registered registered_;
};

TEST_P(GarmentFiling, ReadsBackSilentlyWithTheFiledPoints) {
  auto written = placed();

  ZcDbMemoryDxfFiler dxf;
  ASSERT_EQ(written->dxfOutFields(&dxf), Zcad::eOk);
  dxf.rewind();
  auto fromDxf = garments::newGrid(GetParam());
  ASSERT_EQ(fromDxf->dxfInFields(&dxf), Zcad::eOk);
  EXPECT_EQ(grid_testing::narrow(CString(zcCommandLineTake())), "") << "DXF";
  expectSamePoints(*fromDxf, *written, "DXF");

  ZcDbMemoryDwgFiler dwg;
  ASSERT_EQ(written->dwgOutFields(&dwg), Zcad::eOk);
  ZcDbMemoryDwgFiler reread;
  ASSERT_EQ(reread.fromBytes(dwg.toBytes()), Zcad::eOk);
  auto fromDwg = garments::newGrid(GetParam());
  ASSERT_EQ(fromDwg->dwgInFields(&reread), Zcad::eOk);
  EXPECT_EQ(grid_testing::narrow(CString(zcCommandLineTake())), "") << "DWG";
  expectSamePoints(*fromDwg, *written, "DWG");
}

INSTANTIATE_TEST_SUITE_P(AllGarments, GarmentFiling, ::testing::ValuesIn(garments::kAll),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
