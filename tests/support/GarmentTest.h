#pragma once

#include <gtest/gtest.h>

#include "tests/support/Garments.h"
#include "zc/output.h"

namespace garments {

// A test over the garments: every class registered while it runs, and the
// command line emptied around it, so what a case reads is its own.
template <class Base = ::testing::Test>
class RegisteredTest : public Base {
 protected:
  void SetUp() override { zcCommandLineTake(); }
  void TearDown() override { zcCommandLineTake(); }
  Registered registered_;
};

}  // namespace garments
