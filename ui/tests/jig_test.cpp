// The placement jig with a grid whose computation throws: no exception
// leaves the jig, and the grid ends in the drawing or deleted, once.
#include <gtest/gtest.h>

#include <stdexcept>

#include "GridPlacement.h"
#include "TestGrid.h"
#include "zc/doc.h"
#include "zc/input.h"
#include "zc/output.h"

namespace {

// Throws from setBasePoint while the shared flag is set, so a test can make the jig's computation
// fail at a moment it chooses: before preparation, or only during the later samples.
class ThrowingGrid : public TestGrid {
 public:
  // Static, so a test can set it without reaching the grid that the jig owns; SetUp clears it
  // before every test.
  static inline bool throwing = false;
  void setBasePoint(ZcGePoint3d point) override {
    if (throwing) throw std::runtime_error("construction failed");
    TestGrid::setBasePoint(point);
  }
};

class PlacementJig : public ::testing::Test {
 protected:
  void SetUp() override {
    DynamicGridEnt::rxInit();
    TestGrid::rxInit();
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    zcedInputReset();
    ThrowingGrid::throwing = false;
    // The allocation count once setup is done; a test that ends with the same count has freed the
    // grid exactly once and leaked nothing.
    live = zcrxLiveAllocations();
  }
  void TearDown() override {
    // A fresh drawing drops whatever a passing pick placed, and the input queue and command line
    // are emptied so no answer or text carries into the next test.
    zcDocManager->newDrawing();
    zcedInputReset();
    zcCommandLineTake();
    TestGrid::registration().unload();
    DynamicGridEnt::registration().unload();
  }
  std::size_t live = 0;
};

TEST_F(PlacementJig, AFailedPreparationDeletesTheGrid) {
  ThrowingGrid::throwing = true;
  // The jig takes ownership of the raw pointer; prepare then throws inside setBasePoint, and the
  // jig must delete the grid itself.
  GridJig jig(new ThrowingGrid);
  EXPECT_NO_THROW(jig.prepare(ZcGePoint3d::kOrigin));
  EXPECT_EQ(jig.grid(), nullptr);
  EXPECT_FALSE(jig.place());
  EXPECT_EQ(zcrxLiveAllocations(), live);
}

TEST_F(PlacementJig, FailingSamplesChangeNothingAndThePickStillPlaces) {
  GridJig jig(new ThrowingGrid);
  jig.prepare(ZcGePoint3d(1, 2, 0));
  // Set after prepare, so only the hover samples fail; the pick at 7,7 must still place the grid.
  ThrowingGrid::throwing = true;
  zcedInputPushLines({L"hover 5,5", L"7,7"});
  EXPECT_TRUE(jig.place());
  EXPECT_EQ(jig.grid(), nullptr) << "the drawing owns it";
  EXPECT_TRUE(jig.update()) << "an update that fails is still an update";
}

TEST_F(PlacementJig, CancelAndEndOfInputDeleteTheGridOnce) {
  // The two ways to end without a pick: an explicit cancel after one hover, and no input at all.
  for (const std::vector<std::wstring>& answers : {std::vector<std::wstring>{L"hover 3,3", L"*Cancel*"},
                                                   std::vector<std::wstring>{}}) {
    zcedInputReset();
    zcedInputPushLines(answers);
    {
      GridJig jig(new ThrowingGrid);
      jig.prepare(ZcGePoint3d::kOrigin);
      EXPECT_FALSE(jig.place());
      EXPECT_EQ(jig.grid(), nullptr);
    }  // the jig's destructor finds nothing left to delete
    EXPECT_EQ(zcrxLiveAllocations(), live);
  }
}

}  // namespace
