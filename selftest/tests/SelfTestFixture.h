// A fresh drawing per test, an empty command line, and checks that nothing
// leaked on the host heap and no object was touched outside its open.
#pragma once

#include <cstddef>
#include <string>

#include "tests/support/DrawingFixture.h"
#include "zc/rx.h"

class SelfTestFixture : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    allocations = zcrxLiveAllocations();
  }
  void TearDown() override {
    DrawingFixture::TearDown();
    // Objects a test added to the drawing belong to the drawing.
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    EXPECT_EQ(zcrxLiveAllocations(), allocations);
  }

  static std::wstring output() { return zcCommandLineTake(); }

 public:
  static int modelSpaceCount() {
    ZcDbObjectIdArray ids;
    UI_Block(modelSpaceId()).entityIds(ids);
    return ids.length();
  }

  std::size_t allocations = 0;
};
