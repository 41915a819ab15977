// Class descriptors, the class dictionary, casts, the heap and abort.
#include <gtest/gtest.h>

#include <string>

#include "zc/modules.h"
#include "zc/rx.h"

namespace {

// A class defined the way modules define theirs: its descriptor is looked up
// by name, and it is created through the class's pseudo-constructor.
class Widget : public ZcRxService {
 public:
  ZC_RX_DECLARE_MEMBERS(Widget)
  static ZcRxObject* make() { return new Widget; }
};

const wchar_t* const kWidget = L"RxTestWidget";

// Looking the descriptor up by name on every call, instead of caching it, is what lets
// Widget::desc return null once deleteZcRxClass has removed the entry, as the end of the first
// test checks.
ZcRxClass* Widget::desc() { return ZcRxClass::cast(zcrxClassDictionary()->at(kWidget)); }
ZcRxClass* Widget::isA() const { return Widget::desc(); }

// An empty callback whose only use is to be stored at registration and read back through
// appNameCallbackPtr.
void appNameChange(const ZcRxClass*, wchar_t*&, int) {}

// Returns null both when the name is absent and when the entry is not a class descriptor, because
// cast checks the entry's class.
ZcRxClass* lookUp(const wchar_t* name) { return ZcRxClass::cast(zcrxClassDictionary()->at(name)); }

TEST(RxClass, KeepsEveryRegistrationField) {
  // Each field gets a distinct, non-default value so every accessor below can be matched to the
  // one field it reads: 27 comes back from dwgVersion, and 3 comes back through its out parameter.
  ZcRxClass* c = newZcRxClass(kWidget, L"ZcRxService", 27, 3, 0x481, Widget::make, L"RXWIDGET",
                              L"RxTestApp|Product Desc: widgets", appNameChange);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(lookUp(kWidget), c);
  EXPECT_STREQ(c->name(), kWidget);
  EXPECT_STREQ(c->parentName(), L"ZcRxService");
  // The parent name is resolved when the class is registered, so myParent already points at the
  // ZcRxService descriptor without a call to zcrxBuildClassHierarchy.
  EXPECT_EQ(c->myParent(), ZcRxService::desc());
  EXPECT_STREQ(c->dxfName(), L"RXWIDGET");
  EXPECT_STREQ(c->appName(), L"RxTestApp|Product Desc: widgets");
  int maint = 0;
  EXPECT_EQ(c->dwgVersion(maint), 27);
  EXPECT_EQ(maint, 3);
  EXPECT_EQ(c->proxyFlags(), 0x481);
  EXPECT_EQ(c->constructor(), &Widget::make);
  EXPECT_EQ(c->appNameCallbackPtr(), &appNameChange);
  EXPECT_EQ(c->isA(), ZcRxClass::desc());

  // Counts are taken relative to the current total, so allocations left by earlier tests do not
  // affect the check.
  const std::size_t live = zcrxLiveAllocations();
  ZcRxObject* obj = c->create();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(zcrxLiveAllocations(), live + 1);  // created on the host heap
  EXPECT_EQ(obj->isA(), c);
  EXPECT_EQ(Widget::cast(obj), obj);
  // cast follows the hierarchy: the Widget casts to its parent ZcRxService but not to the
  // unrelated ZcRxDictionary.
  EXPECT_NE(ZcRxService::cast(obj), nullptr);
  EXPECT_EQ(ZcRxDictionary::cast(obj), nullptr);
  delete obj;
  EXPECT_EQ(zcrxLiveAllocations(), live);

  deleteZcRxClass(c);
  EXPECT_EQ(zcrxClassDictionary()->at(kWidget), nullptr);
  EXPECT_EQ(Widget::desc(), nullptr);
}

TEST(RxClass, WithoutConstructorCreatesNothing) {
  // With a null pseudo-constructor, create returns null instead of building an object.
  ZcRxClass* c = newZcRxClass(L"RxTestAbstract", L"ZcRxObject", 0, 0, 0, nullptr, L"", L"");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->create(), nullptr);
  deleteZcRxClass(c);
  // A null or empty class name is refused at registration, and nothing is added to the dictionary.
  EXPECT_EQ(newZcRxClass(nullptr, L"ZcRxObject", 0, 0, 0, nullptr, L"", L""), nullptr);
  EXPECT_EQ(newZcRxClass(L"", L"ZcRxObject", 0, 0, 0, nullptr, L"", L""), nullptr);
  deleteZcRxClass(nullptr);  // ignored
}

TEST(RxClass, KindOfFollowsTheHierarchy) {
  ZcRxDictionary dictionary;
  ZcRxService service;
  struct Case {
    const ZcRxObject* obj;
    ZcRxClass* cls;
    bool expected;
  };
  const Case cases[] = {
      {&dictionary, ZcRxDictionary::desc(), true},
      {&dictionary, ZcRxObject::desc(), true},
      {&dictionary, ZcRxService::desc(), false},
      {&service, ZcRxService::desc(), true},
      {&service, ZcRxObject::desc(), true},
      {&service, ZcRxClass::desc(), false},
      {ZcRxObject::desc(), ZcRxClass::desc(), true},  // a descriptor is itself an object
      {&dictionary, nullptr, false},
  };
  for (const Case& c : cases) {
    // The trace names both classes so a failing row can be told apart; a null class prints as
    // "null", and isKindOf returns false for it.
    SCOPED_TRACE(std::wstring(c.obj->isA()->name()) + L" kind of " + (c.cls ? c.cls->name() : L"null"));
    EXPECT_EQ(c.obj->isKindOf(c.cls), c.expected);
  }
  EXPECT_EQ(ZcRxDictionary::cast(&dictionary), &dictionary);
  EXPECT_EQ(ZcRxService::cast(&dictionary), nullptr);
  EXPECT_EQ(ZcRxService::cast(nullptr), nullptr);
}

TEST(RxClass, StandInClassesAreRegisteredByName) {
  for (const wchar_t* name :
       {L"ZcRxObject", L"ZcRxClass", L"ZcRxDictionary", L"ZcRxService", L"ZcRxDynamicLinker"}) {
    SCOPED_TRACE(name);
    ZcRxClass* c = lookUp(name);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name(), name);
  }
  // ZcRxObject is the root of the hierarchy, so its parent is null.
  EXPECT_EQ(lookUp(L"ZcRxObject")->myParent(), nullptr);
  EXPECT_EQ(lookUp(L"ZcRxDictionary")->myParent(), ZcRxObject::desc());

  // The host's entity root under the name the system's classes give as parent.
  ZcRxClass* entity = zcrxRegisterBuiltinClass(L"AcDbEntity", L"ZcRxObject");
  ASSERT_NE(entity, nullptr);
  // Registering the same built-in name again returns the existing descriptor instead of making a
  // second one.
  EXPECT_EQ(zcrxRegisterBuiltinClass(L"AcDbEntity", L"ZcRxObject"), entity);
  EXPECT_EQ(lookUp(L"AcDbEntity"), entity);
}

TEST(RxClass, StandInDescriptorComesBackAfterDeletion) {
  ZcRxClass* before = ZcRxService::desc();
  ZcRxService service;
  ASSERT_TRUE(service.isKindOf(before));
  // After the descriptor is deleted, desc registers a fresh one under the name, and an object made
  // earlier reports it through isA.
  deleteZcRxClass(before);
  // The cached descriptor is gone; a fresh one is registered under the name.
  ZcRxClass* after = ZcRxService::desc();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(lookUp(L"ZcRxService"), after);
  EXPECT_EQ(service.isA(), after);
  EXPECT_TRUE(service.isKindOf(ZcRxObject::desc()));
}

TEST(RxClass, ParentDeletedBeforeChild) {
  ZcRxClass* parent = newZcRxClass(L"RxTestParent", L"ZcRxObject", 0, 0, 0, nullptr, L"", L"");
  ZcRxClass* child = newZcRxClass(L"RxTestChild", L"RxTestParent", 0, 0, 0, nullptr, L"", L"");
  ASSERT_TRUE(zcrxBuildClassHierarchy());
  ASSERT_TRUE(child->isDerivedFrom(parent));
  ASSERT_TRUE(child->isDerivedFrom(ZcRxObject::desc()));

  // Deleting the parent detaches the child: myParent turns null, and building the hierarchy
  // reports failure while the parent name stays unresolved. The child itself stays in the
  // dictionary.
  deleteZcRxClass(parent);
  EXPECT_EQ(child->myParent(), nullptr);
  EXPECT_FALSE(child->isDerivedFrom(ZcRxObject::desc()));
  EXPECT_FALSE(zcrxBuildClassHierarchy());
  EXPECT_EQ(lookUp(L"RxTestChild"), child);

  // A parent registered again under the name is found.
  ZcRxClass* again = newZcRxClass(L"RxTestParent", L"ZcRxObject", 0, 0, 0, nullptr, L"", L"");
  EXPECT_EQ(child->myParent(), again);
  EXPECT_TRUE(child->isDerivedFrom(ZcRxObject::desc()));
  EXPECT_TRUE(zcrxBuildClassHierarchy());
  deleteZcRxClass(child);
  deleteZcRxClass(again);
}

TEST(RxClass, ReplacedDescriptorDeletedLaterLeavesTheNewOne) {
  ZcRxClass* first = newZcRxClass(L"RxTestTwice", L"ZcRxObject", 0, 0, 0, nullptr, L"", L"");
  // The second registration replaces the dictionary entry, and deleting the older descriptor
  // afterwards must leave the newer one in place.
  ZcRxClass* second = newZcRxClass(L"RxTestTwice", L"ZcRxObject", 0, 0, 0, nullptr, L"", L"");
  EXPECT_EQ(lookUp(L"RxTestTwice"), second);
  deleteZcRxClass(first);
  EXPECT_EQ(lookUp(L"RxTestTwice"), second);
  deleteZcRxClass(second);
  EXPECT_EQ(lookUp(L"RxTestTwice"), nullptr);
}

TEST(RxClass, CycleOfParentNamesEnds) {
  // A and B name each other as parent. isDerivedFrom still ends, finding B but never ZcRxObject,
  // and the hierarchy cannot be built until both are deleted.
  ZcRxClass* a = newZcRxClass(L"RxTestCycleA", L"RxTestCycleB", 0, 0, 0, nullptr, L"", L"");
  ZcRxClass* b = newZcRxClass(L"RxTestCycleB", L"RxTestCycleA", 0, 0, 0, nullptr, L"", L"");
  EXPECT_TRUE(a->isDerivedFrom(b));
  EXPECT_FALSE(a->isDerivedFrom(ZcRxObject::desc()));
  EXPECT_FALSE(zcrxBuildClassHierarchy());
  deleteZcRxClass(a);
  deleteZcRxClass(b);
  EXPECT_TRUE(zcrxBuildClassHierarchy());
}

TEST(RxHeap, CountsLiveAllocations) {
  const std::size_t live = zcrxLiveAllocations();
  void* a = zcrxAlloc(16);
  // A zero-byte request still returns a non-null block that is counted as live, and
  // zcrxFree(nullptr) leaves the count unchanged.
  void* b = zcrxAlloc(0);  // still a distinct block
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(zcrxLiveAllocations(), live + 2);
  zcrxFree(a);
  zcrxFree(b);
  zcrxFree(nullptr);
  EXPECT_EQ(zcrxLiveAllocations(), live);
}

TEST(RxAbort, IsItsOwnExceptionWithTheFormattedMessage) {
  try {
    // zcrx_abort formats printf-style and throws ZcRxAbort. message keeps the wide text, while
    // what gives it as UTF-8, so the ó takes two bytes.
    zcrx_abort(L"class %s registered %d times", L"Spódnica", 2);
    FAIL() << "no abort";
  } catch (const ZcRxAbort& abort) {
    EXPECT_EQ(abort.message(), L"class Spódnica registered 2 times");
    EXPECT_STREQ(abort.what(), "class Sp\xC3\xB3" "dnica registered 2 times");
  }
  // An empty or null format still throws instead of returning.
  EXPECT_THROW(zcrx_abort(L""), ZcRxAbort);
  EXPECT_THROW(zcrx_abort(nullptr), ZcRxAbort);
}

}  // namespace
