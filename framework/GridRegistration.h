// Registration of one grid entity class with the host's class system, and
// the look-up of its property-palette wrapper's COM class id. Every grid
// class has one GridClassRegistration, reached through its static
// registration(); the per-class functions desc, rxInit, lookupComClassId and
// getClassID forward to it.
#pragma once

#include "zc/errors.h"
#include "zc/rx.h"
#include "zc/win.h"

struct GridClassRow {
  const wchar_t* className;   // the name in the class dictionary
  const wchar_t* parentName;
  const wchar_t* dxfName;
  const wchar_t* progId;      // null: the class has no wrapper to look up
};

class GridClassRegistration {
 public:
  // Fixed arguments of every grid class's registration.
  static constexpr int kDwgVersion = 33;
  static constexpr int kMaintenanceVersion = 4;
  static constexpr int kProxyFlags = 14;
  static constexpr const wchar_t* kAppName =
      L"SelvarDB|Product: Norvalith |Company: Tremko |Website: www.tremko.pl";
  // The COM server beside the database module, and that module's file name
  // (the server's path is the module's with this name replaced).
  static constexpr const wchar_t* kModuleFileName = L"SelvarDB.zrx";
  static constexpr const wchar_t* kComServerFileName = L"SelvarDBCom.dll";
  static constexpr const char* kComServerSetUp = "SetUp";

  GridClassRegistration(const GridClassRow& row, ZcRxPseudoConstructor constructor)
      : row_(row), constructor_(constructor) {}

  const GridClassRow& row() const { return row_; }
  // The cached descriptor, else the class dictionary's entry (then cached).
  ZcRxClass* desc();
  // Registers the class unless this descriptor is registered already;
  // another descriptor under the name is the host's abort.
  void rxInit();
  // Looks the wrapper's class id up by ProgID, registering the COM server
  // beside the module first when the ProgID is unknown. Silent throughout.
  void lookupComClassId();
  // eOk with the class id when the look-up found it, else
  // eNotImplementedYet with *classId untouched.
  Zcad::ErrorStatus getClassID(CLSID* classId) const;
  // Deletes the descriptor and forgets it and the look-up, so that a later
  // load starts afresh.
  void unload();

 private:
  const GridClassRow& row_;
  ZcRxPseudoConstructor constructor_;
  ZcRxClass* cached_ = nullptr;
  bool found_ = false;
  CLSID classId_{};
};

// Allocates a T on the host's raw heap; the memory is returned to the heap
// when the constructor throws.
template <typename T>
ZcRxObject* constructOnHostHeap() {
  void* memory = zcrxAlloc(sizeof(T));
  try {
    return ::new (memory) T();
  } catch (...) {
    zcrxFree(memory);
    throw;
  }
}
