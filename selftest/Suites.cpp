#include "Suites.h"

#include <memory>

#include "Printer.h"
#include "SkirtCasesA.h"
#include "SkirtCasesB.h"
#include "TrouserCasesAldrichVirura.h"
#include "TrouserCasesB.h"

namespace {
const wchar_t* const kSelvarName = L"T_Selvar";
const wchar_t* const kSkirtsName = L"T_Skirts";
const wchar_t* const kTrousersName = L"T_Trousers";
const wchar_t* const kLightClothingName = L"T_LightClothing";
}  // namespace

T_Skirts::T_Skirts() {
  ownPrinter(std::make_unique<ZWPrinter>());
  addTest(new_t_addBaseSkirt());
  addTest(new_t_baseSkirtDimensions());
  addTest(new_t_BaseSkirtVirura());
  addTest(new_t_FullCircleSkirtDimesions());
  addTest(new_t_HalfCircleSkirtDimesions());
  addTest(new_t_QuarterCircleSkirtDimesions());
  addTest(new_t_addFullCircleSkirt());
  addTest(new_t_addHalfCircleSkirt());
  addTest(new_t_addQuarterCircleSkirt());
  addTest(new_t_baseSkirt_Ignatowski_calculator());
  addTest(new_t_addBaseSkirtIgnatowski());
  addTest(new_t_bananaSkirt_calculator());
  addTest(new_t_addbananaSkirt());
  addTest(new_t_bellSkirt_calculator());
  addTest(new_t_addbellSkirt());
}

CString T_Skirts::GetName() const { return kSkirtsName; }

T_Trousers::T_Trousers() {
  ownPrinter(std::make_unique<ZWPrinter>());
  addTest(newBaseTViruraCalculatorCase());
  addTest(newBaseTViruraCase());
  addTest(new_t_baseTVedavezudazidCalculator());
  addTest(newBaseTAldrichCalculatorCase());
  addTest(newBaseTAldrichCase());
  addTest(new_t_LegginsCalculator());
  addTest(new_t_AddLeggins());
  addTest(new_t_Jeans_calculator());
  addTest(new_t_addJeans());
}

CString T_Trousers::GetName() const { return kTrousersName; }

T_LightClothing::T_LightClothing() { ownPrinter(std::make_unique<ZWPrinter>()); }

CString T_LightClothing::GetName() const { return kLightClothingName; }

T_Selvar::T_Selvar() {
  ownPrinter(std::make_unique<ZWPrinter>());
  addTest(new T_Skirts());
  addTest(new T_Trousers());
  addTest(new T_LightClothing());
}

CString T_Selvar::GetName() const { return kSelvarName; }

void runSelfTest() {
  T_Selvar suite;
  suite.Evaluate();
}
