/*
 * Builds the self-test's suite tree and runs it. Each of the three family suites gets a
 * command-line printer of its own and registers its cases in its constructor, and their order here
 * is the order they run. T_Selvar owns the three suites as children. Its run loop treats each
 * child like any case: the child's Evaluate prints its own marks and closing lines and returns
 * true only when all its cases passed. runSelfTest builds the tree on the stack, runs it once and
 * lets the destructors release every child.
 */
#include "Suites.h"

#include <memory>

#include "BlouseCases.h"
#include "DressCases.h"
#include "KimonoPrincesseCases.h"
#include "Printer.h"
#include "ShirtCases.h"
#include "SkirtCasesA.h"
#include "SkirtCasesB.h"
#include "TrouserCasesAldrichVirura.h"
#include "TrouserCasesB.h"

namespace {
// These are returned by GetName and so appear in each suite's closing line, for example "_______
// T_Skirts complete _____________ ".
const wchar_t* const kSelvarName = L"T_Selvar";
const wchar_t* const kSkirtsName = L"T_Skirts";
const wchar_t* const kTrousersName = L"T_Trousers";
const wchar_t* const kLightClothingName = L"T_LightClothing";
}  // namespace

T_Skirts::T_Skirts() {
  using namespace skirt_cases;
  // Without an owned printer the suite's printer stays null, and TestCase::Print silently drops
  // its pass marks, failure lines and closing lines.
  ownPrinter(std::make_unique<ZWPrinter>());
  addTest(newCase(t_addBaseSkirt));
  addTest(newCase(t_baseSkirtDimensions));
  addTest(newCase(t_BaseSkirtVirura));
  addTest(newCase(t_FullCircleSkirtDimesions));
  addTest(newCase(t_HalfCircleSkirtDimesions));
  addTest(newCase(t_QuarterCircleSkirtDimesions));
  addTest(newCase(t_addFullCircleSkirt));
  addTest(newCase(t_addHalfCircleSkirt));
  addTest(newCase(t_addQuarterCircleSkirt));
  addTest(newCase(t_baseSkirt_Ignatowski_calculator));
  addTest(newCase(t_addBaseSkirtIgnatowski));
  addTest(newCase(t_bananaSkirt_calculator));
  addTest(newCase(t_addbananaSkirt));
  addTest(newCase(t_bellSkirt_calculator));
  addTest(newCase(t_addbellSkirt));
}

CString T_Skirts::GetName() const { return kSkirtsName; }

T_Trousers::T_Trousers() {
  using namespace trouser_cases;
  ownPrinter(std::make_unique<ZWPrinter>());
  addTest(newCase(t_baseTViruraCalculator));
  addTest(newCase(t_baseTVirura));
  addTest(newCase(t_baseTVedavezudazidCalculator));
  addTest(newCase(t_baseTAldrichCalculator));
  addTest(newCase(t_baseTAldrich));
  addTest(newCase(t_LegginsCalculator));
  addTest(newCase(t_AddLeggins));
  addTest(newCase(t_Jeans_calculator));
  addTest(newCase(t_addJeans));
}

CString T_Trousers::GetName() const { return kTrousersName; }

T_LightClothing::T_LightClothing() {
  ownPrinter(std::make_unique<ZWPrinter>());
  // Cases from four namespaces are interleaved, and each calculator case comes just before its
  // entity case, so a reorder here changes the run order.
  addTest(newCase(blouse_cases::t_blouse_simple_calculator));
  addTest(newCase(blouse_cases::t_blouse_simple));
  addTest(newCase(shirt_cases::t_shirt_base_calculator));
  addTest(newCase(shirt_cases::t_shirt_base));
  addTest(newCase(dress_cases::t_dress_base_calculator));
  addTest(newCase(dress_cases::t_dress_base));
  addTest(newCase(kimono_princesse_cases::t_kimono_calculator));
  addTest(newCase(kimono_princesse_cases::t_kimono));
  addTest(newCase(blouse_cases::t_blouse_base_calculator));
  addTest(newCase(blouse_cases::t_blouse_base));
  addTest(newCase(blouse_cases::t_blouse_NoTuck_calculator));
  addTest(newCase(blouse_cases::t_blouse_NoTuck));
  addTest(newCase(kimono_princesse_cases::t_blouse_Princesse_calculator));
  addTest(newCase(kimono_princesse_cases::t_blouse_Princesse));
}

CString T_LightClothing::GetName() const { return kLightClothingName; }

T_Selvar::T_Selvar() {
  ownPrinter(std::make_unique<ZWPrinter>());
  // Each child is counted by T_Selvar as one test. A single failing skirt case makes
  // T_Skirts::Evaluate return false, so T_Selvar prints "T_Skirts  failed! " after the skirt
  // suite's own lines.
  addTest(new T_Skirts());
  addTest(new T_Trousers());
  addTest(new T_LightClothing());
}

CString T_Selvar::GetName() const { return kSelvarName; }

void runSelfTest() {
  T_Selvar suite;
  // The returned bool is dropped; the printed marks and lines are the only result.
  suite.Evaluate();
}
