// The self-test's suites and the handler of its command. Each suite adds its
// cases in its constructor, one line per case, in the order they run.
#pragma once

#include "TestCase.h"

class T_Skirts : public Test_Fixture {
 public:
  T_Skirts();
  CString GetName() const override;
};

class T_Trousers : public Test_Fixture {
 public:
  T_Trousers();
  CString GetName() const override;
};

class T_LightClothing : public Test_Fixture {
 public:
  T_LightClothing();
  CString GetName() const override;
};

// The top suite: skirts, trousers, light clothing.
class T_Selvar : public Test_Fixture {
 public:
  T_Selvar();
  CString GetName() const override;
};

// Builds the tree, runs it once and releases it; the printed text is the
// whole outcome.
void runSelfTest();
