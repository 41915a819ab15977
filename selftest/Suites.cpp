#include "Suites.h"

#include <memory>

#include "Printer.h"

namespace {
const wchar_t* const kSelvarName = L"T_Selvar";
const wchar_t* const kSkirtsName = L"T_Skirts";
const wchar_t* const kTrousersName = L"T_Trousers";
const wchar_t* const kLightClothingName = L"T_LightClothing";
}  // namespace

T_Skirts::T_Skirts() { ownPrinter(std::make_unique<ZWPrinter>()); }

CString T_Skirts::GetName() const { return kSkirtsName; }

T_Trousers::T_Trousers() { ownPrinter(std::make_unique<ZWPrinter>()); }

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
