// The stand-in's COM: VARIANT coercion, the tagged task allocator, the
// classes view of the registry, per-thread error information and late-bound
// invoke through a type library model.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "zc/com.h"

namespace {

// Numbers and decimal text with surrounding spaces convert. Commas, "inf", hex, empty text and an
// object give DISP_E_TYPEMISMATCH, while values outside the target's range give DISP_E_OVERFLOW.
TEST(RxComVariant, CoercionToANumberTakesNumbersAndPlainDecimalTextOnly) {
  struct Case {
    const char* name;
    VARIANT from;
    VARTYPE to;
    HRESULT expected;
    double value;
  };
  // Builds an initialised VARIANT of one type, so each case sets only its value field.
  auto v = [](VARTYPE vt) {
    VARIANT x;
    VariantInit(&x);
    x.vt = vt;
    return x;
  };
  VARIANT i4 = v(VT_I4);
  i4.lVal = -7;
  VARIANT big = v(VT_R8);
  // 3e10 lies beyond the 32-bit range of VT_I4, which gives the overflow in the "to long" case.
  big.dblVal = 3e10;
  VARIANT half = v(VT_R8);
  // 2.5 converts to VT_I4 as 2, so a half is not rounded up here.
  half.dblVal = 2.5;
  VARIANT yes = v(VT_BOOL);
  // VARIANT_TRUE converts to -1.0, the all-bits-set value of a VARIANT_BOOL.
  yes.boolVal = VARIANT_TRUE;
  double target = 4.25;
  VARIANT byRef = v(VT_BYREF | VT_R8);
  // A by-reference source is followed to the double it points at, giving 4.25.
  byRef.pdblVal = &target;
  VARIANT object = v(VT_DISPATCH);
  object.pdispVal = nullptr;
  // "1e999" is well-formed decimal text but exceeds the double range, so it gives overflow rather
  // than a type mismatch.
  ZcVariant text(L" 2.5 "), comma(L"2,5"), word(L"inf"), huge(L"1e999"), hex(L"0x10"), empty(L"");
  const Case cases[] = {
      {"long", i4, VT_R8, S_OK, -7.0},          {"text", text, VT_R8, S_OK, 2.5},
      {"comma", comma, VT_R8, DISP_E_TYPEMISMATCH, 0}, {"inf", word, VT_R8, DISP_E_TYPEMISMATCH, 0},
      {"hex", hex, VT_R8, DISP_E_TYPEMISMATCH, 0},  {"empty", empty, VT_R8, DISP_E_TYPEMISMATCH, 0},
      {"huge text", huge, VT_R8, DISP_E_OVERFLOW, 0}, {"to long", big, VT_I4, DISP_E_OVERFLOW, 0},
      {"rounded", half, VT_I4, S_OK, 2.0},        {"bool", yes, VT_R8, S_OK, -1.0},
      {"by reference", byRef, VT_R8, S_OK, 4.25}, {"object", object, VT_R8, DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& c : cases) {
    ZcVariant out;
    EXPECT_EQ(VariantChangeType(&out, &c.from, 0, c.to), c.expected) << c.name;
    // Failing conversions skip the checks of output type and value.
    if (c.expected != S_OK) continue;
    EXPECT_EQ(out.vt, c.to) << c.name;
    // For VT_I4 results the long is widened to double, so 2 compares equal to 2.0.
    EXPECT_EQ(c.to == VT_R8 ? out.dblVal : out.lVal, c.value) << c.name;
  }
}

// Freeing a block with the other kind's call counts as a mismatch and leaves the block live. The
// matching calls afterwards still free both blocks, bringing the counters back to their start
// values.
TEST(RxComMemory, BlocksAreFreedOnlyByTheCallOfTheirKind) {
  const ZcComAllocations start = zcComAllocations();
  BSTR text = SysAllocString(L"Wymiary");
  void* block = CoTaskMemAlloc(16);
  EXPECT_EQ(SysStringLen(text), 7u);
  CoTaskMemFree(text);  // a BSTR is not the task allocator's
  SysFreeString(static_cast<BSTR>(block));
  EXPECT_EQ(zcComAllocations().mismatches, start.mismatches + 2);
  EXPECT_EQ(zcComAllocations().texts, start.texts + 1);
  SysFreeString(text);
  CoTaskMemFree(block);
  EXPECT_EQ(zcComAllocations().texts, start.texts);
  EXPECT_EQ(zcComAllocations().taskBlocks, start.taskBlocks);
  // The allocation fault knob makes both allocators return null. The knobs are reset afterwards so
  // later tests allocate normally.
  zcFaultKnobs().allocation = true;
  EXPECT_EQ(CoTaskMemAlloc(1), nullptr);
  EXPECT_EQ(SysAllocString(L"x"), nullptr);
  zcFaultKnobs() = ZcFaultKnobs();
}

TEST(RxComRegistry, TheClassesViewReadsTheUsersKeysFirstAndFollowsCurVer) {
  // A value written through the classes root lands under LocalMachine's Software\Classes, as the
  // next line checks.
  zcRegSetValue(ZcRegRoot::ClassesRoot, L"View.Test\\CurVer", L"", L"View.Test.2");
  EXPECT_TRUE(zcRegKeyExists(ZcRegRoot::LocalMachine, L"Software\\Classes\\View.Test"));
  const CLSID machine{1, 2, 3, {4}};
  const CLSID user{9, 8, 7, {6}};
  zcComRegisterProgId(L"View.Test.2", machine, false);
  CLSID found{};
  // The lookup ignores case and follows CurVer from View.Test to View.Test.2, finding the
  // machine's class.
  EXPECT_EQ(CLSIDFromProgID(L"view.test", &found), S_OK);
  EXPECT_EQ(found, machine);
  // A registration for the current user shadows the machine's one for the same ProgID.
  zcComRegisterProgId(L"View.Test.2", user, true);
  EXPECT_EQ(CLSIDFromProgID(L"View.Test", &found), S_OK);
  EXPECT_EQ(found, user);
  // A ProgID whose CurVer names itself ends the search.
  zcRegSetValue(ZcRegRoot::ClassesRoot, L"Loop.Test\\CurVer", L"", L"LOOP.test");
  // The CurVer differs from its own key only in case, yet the lookup stops with "not registered"
  // instead of repeating.
  EXPECT_EQ(CLSIDFromProgID(L"Loop.Test", &found), REGDB_E_CLASSNOTREG);
  // Single-key deletion is refused here, so the cleanup removes both Software trees, after which
  // the classes view dumps as empty text.
  EXPECT_EQ(zcRegDeleteKey(ZcRegRoot::LocalMachine, L"Software\\Classes\\View.Test"), E_ACCESSDENIED);
  zcRegDeleteTree(ZcRegRoot::CurrentUser, L"Software");
  zcRegDeleteTree(ZcRegRoot::LocalMachine, L"Software");
  EXPECT_EQ(zcRegDump(ZcRegRoot::ClassesRoot), L"");
}

// Error information set on one thread is not seen from another. GetErrorInfo hands it over only
// once, so a second call gets S_FALSE.
TEST(RxComErrors, ErrorInformationBelongsToItsThread) {
  ZcComPtr<ICreateErrorInfo> create;
  ASSERT_EQ(CreateErrorInfo(create.put()), S_OK);
  create->SetDescription(L"Failed to open object.");
  ZcComPtr<IErrorInfo> info;
  ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, info.putVoid()), S_OK);
  SetErrorInfo(0, info.get());
  std::thread([] {
    IErrorInfo* other = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &other), S_FALSE);
    EXPECT_EQ(other, nullptr);
  }).join();
  IErrorInfo* mine = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &mine), S_OK);
  BSTR text = nullptr;
  mine->GetDescription(&text);
  EXPECT_STREQ(text, L"Failed to open object.");
  SysFreeString(text);
  mine->Release();
  EXPECT_EQ(GetErrorInfo(0, &mine), S_FALSE);  // taken
}

// An object whose accessors record what reached them.
class Recorder final : public ZcComObject<IZcDualAccessors> {
 public:
  // Returns the DISPID itself as a double, so a get shows which member it reached.
  HRESULT getProperty(DISPID id, VARIANT* result) override {
    result->vt = VT_R8;
    result->dblVal = id;
    return S_OK;
  }
  HRESULT putProperty(DISPID id, const VARIANT& value) override {
    lastId = id;
    lastType = value.vt;
    // Non-VT_R8 values are read through lVal, which covers the VT_I4 the enum put arrives as.
    lastValue = value.vt == VT_R8 ? value.dblVal : value.lVal;
    return S_OK;
  }
  DISPID lastId = 0;
  VARTYPE lastType = VT_EMPTY;
  double lastValue = 0;
};

// Names match without regard to case. ITwo reports its DK2 as "dK2", the spelling from IOne,
// because the library keeps the first form of a name.
TEST(RxComTypeInfo, NamesIgnoreCaseAndPutsArriveInTheDeclaredType) {
  const ZcTypeLibraryDesc library{
      zcGuid(L"{00000000-0000-0000-0000-0000000000AB}"), L"Lib", 1, 0, 1033, {}, {},
      {{L"IOne", zcGuid(L"{00000000-0000-0000-0000-000000000001}"), L"IDispatch", 0,
        {{3, L"dK2", ZcPropertyType::kDouble, L"", L"", L""}}},
       {L"ITwo", zcGuid(L"{00000000-0000-0000-0000-000000000002}"), L"IDispatch", 0,
        {{3, L"DK2", ZcPropertyType::kDouble, L"", L"", L""}, {101, L"Vis", ZcPropertyType::kEnum, L"", L"", L""}}}},
      {}};
  ZcComPtr<ITypeLib> lib;
  ASSERT_EQ(zcCreateTypeLib(library, lib.put()), S_OK);
  ZcComPtr<ITypeInfo> two;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(library.interfaces[1].iid, two.put()), S_OK);
  EXPECT_EQ(two->desc().properties[0].name, L"dK2");  // the library's first form
  const OLECHAR* names[] = {L"VIS"};
  DISPID id = 0;
  EXPECT_EQ(two->GetIDsOfNames(names, 1, &id), S_OK);
  EXPECT_EQ(id, 101);
  ZcComPtr<Recorder> recorder(new Recorder);
  ZcVariant text(L"1");
  // One positional argument and no named ones.
  DISPPARAMS params{&text, nullptr, 1, 0};
  EXPECT_EQ(two->Invoke(recorder.get(), 101, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  // The text "1" reaches the enum property as VT_I4, because the put coerces it to the declared
  // type; for the double at DISPID 3 it arrives as VT_R8.
  EXPECT_EQ(recorder->lastType, VT_I4);
  EXPECT_EQ(recorder->lastValue, 1.0);
  EXPECT_EQ(two->Invoke(recorder.get(), 3, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(recorder->lastType, VT_R8);
  // A by-reference put on a value property, and a get of the undeclared DISPID 4, both give
  // DISP_E_MEMBERNOTFOUND.
  EXPECT_EQ(two->Invoke(recorder.get(), 3, DISPATCH_PROPERTYPUTREF, &params, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(two->Invoke(recorder.get(), 4, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  ZcVariant word(L"x");
  params.rgvarg = &word;
  UINT argument = 9;
  EXPECT_EQ(two->Invoke(recorder.get(), 3, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, &argument),
            DISP_E_TYPEMISMATCH);
  // On a type mismatch, the last Invoke argument is set to 0, the index of the argument that
  // failed.
  EXPECT_EQ(argument, 0u);
}

}  // namespace
