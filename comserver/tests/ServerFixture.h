// The database module and its property-palette server as the host runs
// them: the module loaded from the install folder (it registers the server
// for the current user), a fresh drawing per test, grids made by class name
// and wrappers made from the class ids the grids report.
//
// After every test: no document lock held, no object left open, the
// server's lock count 0 and the task allocator balanced.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DynamicGridEnt.h"
#include "WrapperData.h"
#include "zc/axhost.h"
#include "zc/modules.h"
#include "zc/output.h"

inline const std::wstring kDist = CString(SELVAR_DIST_DIR).str();
inline const std::wstring kDatabaseModule = kDist + L"/SelvarDB.zrx";
inline const std::wstring kServerModule = kDist + L"/SelvarDBCom.dll";

inline std::string utf8(const std::wstring& text) { return CString(text).toUtf8(); }

inline bool isRegisteredClass(const wchar_t* name) {
  ZcRxDictionary* classes = zcrxClassDictionary();
  return classes && ZcRxClass::cast(classes->at(name)) != nullptr;
}

inline const WrapperDef& wrapperNamed(std::wstring_view stem) {
  for (const WrapperDef& def : wrapperDefs())
    if (stem == def.stem) return def;
  throw std::invalid_argument("no such wrapper");
}

class ServerFixture : public ::testing::Test {
 public:
  void SetUp() override {
    if (!zcrxAppIsLoaded(kDatabaseModule.c_str())) {
      ASSERT_TRUE(zcrxDynamicLinker()->loadModule(kDatabaseModule.c_str(), false));
    }
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    db = zcdbHostApplicationServices()->workingDatabase();
    zcCommandLineTake();
    zcFaultKnobs() = ZcFaultKnobs();
    allocations = zcComAllocations();
    SetErrorInfo(0, nullptr);
  }

  void TearDown() override {
    zcFaultKnobs() = ZcFaultKnobs();
    EXPECT_EQ(zcDocManager->curDocument()->lockCount(), 0) << "a document lock is still held";
    for (const ZcDbObjectId& id : grids) {
      ZcDbObject* o = nullptr;
      EXPECT_EQ(zcdbOpenObject(o, id, ZcDb::kForWrite, true), Zcad::eOk) << "a grid is still open";
      if (o) o->close();
    }
    SetErrorInfo(0, nullptr);
    CoFreeUnusedLibraries();
    EXPECT_FALSE(zcrxAppIsLoaded(kServerModule.c_str()) && serverCanUnload() != S_OK)
        << "the server still counts live objects or locks";
    const ZcComAllocations now = zcComAllocations();
    EXPECT_EQ(now.taskBlocks, allocations.taskBlocks);
    EXPECT_EQ(now.texts, allocations.texts);
    EXPECT_EQ(now.mismatches, allocations.mismatches);
  }

  static HRESULT serverCanUnload() {
    HMODULE server = GetModuleHandle(kServerModule.c_str());
    FARPROC entry = server ? GetProcAddress(server, "DllCanUnloadNow") : nullptr;
    return entry ? reinterpret_cast<HRESULT (*)()>(entry)() : S_OK;
  }

  ZcDbObjectId modelSpace() const {
    ZcDbBlockTable* table = nullptr;
    ZcDbObjectId id;
    if (db->getBlockTable(table, ZcDb::kForRead) == Zcad::eOk) {
      table->getAt(L"*Model_Space", id);
      table->close();
    }
    return id;
  }

  // A new grid of the class in model space, closed; null when the class is
  // not registered.
  ZcDbObjectId addGrid(const wchar_t* className) {
    ZcRxDictionary* classes = zcrxClassDictionary();
    ZcRxClass* cls = classes ? ZcRxClass::cast(classes->at(className)) : nullptr;
    if (!cls) return {};
    auto* entity = ZcDbEntity::cast(cls->create());
    if (!entity) return {};
    ZcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(zcdbOpenObject(block, modelSpace(), ZcDb::kForWrite), Zcad::eOk);
    ZcDbObjectId id;
    EXPECT_EQ(block->appendZcDbEntity(id, entity), Zcad::eOk);
    entity->close();
    block->close();
    grids.push_back(id);
    return id;
  }

  // The wrapper of the class id, bound to `id` (a null id: a new entity in
  // model space), as the palette asks for it.
  ZcComPtr<IDispatch> wrapper(const CLSID& clsid, ZcDbObjectId id, HRESULT* bindResult = nullptr) {
    ZcComPtr<IZcadBaseObject> base;
    const HRESULT created =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZcadBaseObject, base.putVoid());
    EXPECT_EQ(created, S_OK);
    if (FAILED(created)) return {};
    const HRESULT bound = base->SetObjectId(id, modelSpace());
    if (bindResult) *bindResult = bound;
    ZcComPtr<IDispatch> dispatch;
    base->QueryInterface(IID_IDispatch, dispatch.putVoid());
    return dispatch;
  }
  ZcComPtr<IDispatch> wrapper(const WrapperDef& def, ZcDbObjectId id) { return wrapper(def.clsid, id); }

  template <class I>
  static ZcComPtr<I> as(IUnknown* object, const IID& iid) {
    ZcComPtr<I> typed;
    if (object) object->QueryInterface(iid, typed.putVoid());
    return typed;
  }

  // Runs `f` on the grid open for read.
  template <class F>
  static auto withGrid(ZcDbObjectId id, F f) {
    ZcDbObject* o = nullptr;
    EXPECT_EQ(zcdbOpenObject(o, id, ZcDb::kForRead, true), Zcad::eOk);
    DynamicGridEnt* grid = asDynamicGridEnt(o);
    struct Closer {
      ZcDbObject* o;
      ~Closer() {
        if (o) o->close();
      }
    } closer{o};
    return f(grid);
  }

  // The thread's error information: its description and source ("" when
  // none is set), taken.
  static std::pair<std::wstring, std::wstring> takeError(GUID* guid = nullptr) {
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info) return {};
    BSTR description = nullptr;
    BSTR source = nullptr;
    info->GetDescription(&description);
    info->GetSource(&source);
    if (guid) info->GetGUID(guid);
    std::pair<std::wstring, std::wstring> out{description ? description : L"", source ? source : L""};
    SysFreeString(description);
    SysFreeString(source);
    info->Release();
    return out;
  }

  static double getDouble(IDispatch* w, const wchar_t* name, HRESULT* result = nullptr) {
    ZcVariant v;
    const HRESULT hr = zcDispatchGet(w, name, &v);
    if (result) *result = hr;
    return SUCCEEDED(hr) && v.vt == VT_R8 ? v.dblVal : -12345.0;
  }
  static HRESULT putDouble(IDispatch* w, const wchar_t* name, double value, std::wstring* error = nullptr) {
    ZcVariant v(value);
    return zcDispatchPut(w, name, v, DISPATCH_PROPERTYPUT, error);
  }

  ZcDbDatabase* db = nullptr;
  std::vector<ZcDbObjectId> grids;
  ZcComAllocations allocations;
};
