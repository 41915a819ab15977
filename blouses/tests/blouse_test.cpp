// The abstract upper-body grid: created by class name it is an empty grid
// that draws nothing, lists its base point and has no palette wrapper.
#include <gtest/gtest.h>

#include <memory>

#include "Blouse.h"
#include "zc/gi.h"
#include "zc/output.h"
#include "zc/rx.h"

namespace {

class BlouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The derived class registers only after its base, DynamicGridEnt, so the isDerivedFrom check
    // below can hold.
    DynamicGridEnt::rxInit();
    Blouse::rxInit();
    // Empties the command-line buffer so each test's expectations see only its own output.
    zcCommandLineTake();
  }
  void TearDown() override {
    // Unloads in the reverse order of registration, derived class first.
    Blouse::registration().unload();
    DynamicGridEnt::registration().unload();
    zcCommandLineTake();
  }
};

TEST_F(BlouseTest, ByClassNameItIsAnEmptyGridThatDrawsNothingAndListsItsBasePoint) {
  ZcRxClass* blouseClass = ZcRxClass::cast(zcrxClassDictionary()->at(L"Blouse"));
  ASSERT_NE(blouseClass, nullptr);
  EXPECT_STREQ(blouseClass->dxfName(), L"BLOUSE");
  EXPECT_TRUE(blouseClass->isDerivedFrom(DynamicGridEnt::desc()));
  std::unique_ptr<Blouse> blouse(Blouse::cast(blouseClass->create()));
  ASSERT_NE(blouse, nullptr);
  EXPECT_EQ(blouse->gridCalculator(), nullptr);

  CLSID classId{};
  EXPECT_EQ(blouse->getClassID(&classId), Zcad::eNotImplementedYet);

  ZcGiRecordingWorldDraw recording;
  EXPECT_TRUE(blouse->worldDraw(&recording));
  EXPECT_TRUE(recording.primitives().empty());

  blouse->setBasePoint(ZcGePoint3d(10, 20.5, 0));
  // Discards earlier output so the search below sees only what list() printed.
  zcCommandLineTake();
  blouse->list();
  // Each coordinate is right-aligned in nine characters, e.g. "     20.5" for 20.5.
  EXPECT_NE(zcCommandLineTake().find(L"            base , X=       10  Y=     20.5  Z=        0\n"),
            std::wstring::npos);
}

}  // namespace
