// A wrapper aggregated into an outer object, made through the stand-in's
// COM as a client makes one: the outer object's unknown is the identity of
// every interface the wrapper answers, references to them count on the
// outer object, and the wrapper lives exactly as long as the outer object
// holds it.
#include <vector>

#include "ServerFixture.h"

namespace {

// An interface only the outer object has.
constexpr IID kOuterOnly = zcGuid(L"{5E0D3E9A-1C2B-4F6D-9A47-2B8C4E1F0A11}");

// An outer object: it holds the wrapper's own unknown and hands out the
// wrapper's interfaces as its own; it notes when it goes.
class Outer final : public IUnknown {
 public:
  explicit Outer(bool& gone) : gone_(gone) {}
  ~Outer() override { gone_ = true; }
  HRESULT aggregate(const CLSID& clsid, REFIID iid = IID_IUnknown) {
    return CoCreateInstance(clsid, this, CLSCTX_INPROC_SERVER, iid, inner_.putVoid());
  }
  IUnknown* inner() const { return inner_.get(); }
  ULONG references() const { return refs_; }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == kOuterOnly) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return inner_ ? inner_->QueryInterface(iid, out) : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }

 private:
  bool& gone_;
  ULONG refs_ = 1;
  ZcComPtr<IUnknown> inner_;
};

// Every interface a wrapper answers besides IUnknown.
std::vector<IID> answeredInterfaces(const WrapperDef& def) {
  return {def.iid,           IID_IDispatch,        IID_ISupportErrorInfo,      IID_IZcadBaseObject,
          IID_IZcadObject,   IID_IZcadEntity,      IID_IRetrieveApplication,  IID_IConnectionPointContainer,
          IID_IOPMPropertyExtension, IID_ICategorizeProperties, IID_IPerPropertyBrowsing, IID_IOPMPropertyExpander};
}

using AggregationTest = ServerFixture;

TEST_F(AggregationTest, EveryWrapperTakesTheOuterObjectsIdentityAndLifetime) {
  for (const WrapperDef& def : wrapperDefs()) {
    SCOPED_TRACE(utf8(def.stem));
    bool gone = false;
    auto* outer = new Outer(gone);
    ASSERT_EQ(outer->aggregate(def.clsid), S_OK);
    ASSERT_NE(outer->inner(), nullptr);
    EXPECT_NE(outer->inner(), static_cast<IUnknown*>(outer));
    EXPECT_EQ(outer->references(), 1u);  // the wrapper holds no reference on its outer object
    EXPECT_EQ(serverCanUnload(), S_FALSE);
    for (const IID& iid : answeredInterfaces(def)) {
      void* found = nullptr;
      ASSERT_EQ(outer->QueryInterface(iid, &found), S_OK) << utf8(zcGuidToString(iid));
      auto* face = static_cast<IUnknown*>(found);
      EXPECT_EQ(outer->references(), 2u) << utf8(zcGuidToString(iid));
      // Identity: the outer object's unknown, from any of them; and what
      // the outer object answers alone is reached through them too.
      void* identity = nullptr;
      ASSERT_EQ(face->QueryInterface(IID_IUnknown, &identity), S_OK);
      EXPECT_EQ(identity, static_cast<IUnknown*>(outer));
      static_cast<IUnknown*>(identity)->Release();
      void* outerOnly = nullptr;
      EXPECT_EQ(face->QueryInterface(kOuterOnly, &outerOnly), S_OK);
      if (outerOnly) static_cast<IUnknown*>(outerOnly)->Release();
      // Lifetime: counted on the outer object.
      EXPECT_EQ(face->AddRef(), 3u);
      EXPECT_EQ(face->Release(), 2u);
      face->Release();
      EXPECT_EQ(outer->references(), 1u);
    }
    EXPECT_FALSE(gone);
    outer->Release();
    EXPECT_TRUE(gone);
    EXPECT_EQ(serverCanUnload(), S_OK) << "the wrapper outlived its outer object";
  }
}

TEST_F(AggregationTest, AnAggregatedWrapperEditsItsGridAsOneAlone) {
  const WrapperDef& def = wrapperNamed(L"BaseSkirt_Virura");
  const ZcDbObjectId id = addGrid(def.entityClass);
  bool gone = false;
  auto* outer = new Outer(gone);
  ASSERT_EQ(outer->aggregate(def.clsid), S_OK);
  {
    auto base = as<IZcadBaseObject>(outer, IID_IZcadBaseObject);
    ASSERT_TRUE(base);
    ZcDbObjectId given = id;
    ASSERT_EQ(base->SetObjectId(given, modelSpace()), S_OK);
    auto dispatch = as<IDispatch>(outer, IID_IDispatch);
    ASSERT_EQ(putDouble(dispatch.get(), L"ot", 812.5), S_OK);
    EXPECT_EQ(getDouble(dispatch.get(), L"ot"), 812.5);
    EXPECT_EQ(withGrid(id, [](DynamicGridEnt* g) { return g->getMeasurement(L"ot"); }), 812.5);
    auto categories = as<ICategorizeProperties>(outer, IID_ICategorizeProperties);
    LONG category = 0;
    EXPECT_EQ(categories->MapPropertyToCategory(3, &category), S_OK);
    EXPECT_EQ(category, 2);
    // A failure's error information is the wrapper's, as alone.
    auto grid = as<IZcadBaseObject>(dispatch.get(), IID_IZcadBaseObject);
    ZcDbObjectId other = id;
    EXPECT_EQ(grid->SetObjectId(other, modelSpace()), E_FAIL);
    EXPECT_EQ(takeError().first, L"Failed to open object.");
    // A connection point counts on the outer object too.
    auto container = as<IConnectionPointContainer>(outer, IID_IConnectionPointContainer);
    ZcComPtr<IConnectionPoint> point;
    const ULONG before = outer->references();
    ASSERT_EQ(container->FindConnectionPoint(IID_IPropertyNotifySink, point.put()), S_OK);
    EXPECT_EQ(outer->references(), before + 1);
  }
  EXPECT_EQ(outer->references(), 1u);
  outer->Release();
  EXPECT_TRUE(gone);
}

// An outer object may ask only for the wrapper's own unknown: any other
// interface would not be able to give it out.
TEST_F(AggregationTest, AskingAggregatedForAnotherInterfaceCreatesNothing) {
  const WrapperDef& def = wrapperNamed(L"Jeans");
  bool gone = false;
  auto* outer = new Outer(gone);
  EXPECT_EQ(outer->aggregate(def.clsid, IID_IDispatch), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(outer->inner(), nullptr);
  EXPECT_EQ(serverCanUnload(), S_OK);
  EXPECT_EQ(outer->references(), 1u);
  outer->Release();
  EXPECT_TRUE(gone);
}

}  // namespace
