// The server module: its exports, its lock count, the class factories, the
// type library model, the property maps, the registry scripts and the
// registration, all from the wrapper tables.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "Server.h"
#include "zc/modules.h"

namespace {

// DllMain stores the instance on attach and clears it on detach; modulePath and moduleInstance
// read it, so both depend on DllMain having run.
HINSTANCE gModule = nullptr;
// Counts LockServer calls and factory references alike, and DllCanUnloadNow reports S_FALSE while
// it is above zero.
std::atomic<long> gLocks{0};

// ---------------------------------------------------------------- class factories

class WrapperFactory final : public IClassFactory {
 public:
  explicit WrapperFactory(const WrapperDef& def) : def_(def) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Only IUnknown and IClassFactory are offered, and for any other IID the out pointer is left
    // null.
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    // The reference handed out locks the module through AddRef, and the caller's Release unlocks
    // it again.
    AddRef();
    return S_OK;
  }
  // The factory lives as long as the module; references to it lock the
  // module as server locks do.
  ULONG AddRef() override {
    server::lock();
    // The returned count is fixed and carries no meaning; the real bookkeeping is the module's
    // lock count.
    return 2;
  }
  ULONG Release() override {
    server::unlock();
    return 1;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    // Creation, including aggregation through outer, is left to server::createWrapper with this
    // factory's definition.
    return server::createWrapper(def_, outer, iid, out);
  }
  HRESULT LockServer(BOOL lockIt) override {
    // Each LockServer(TRUE) must be matched by a LockServer(FALSE), or DllCanUnloadNow keeps
    // returning S_FALSE.
    lockIt ? server::lock() : server::unlock();
    return S_OK;
  }

 private:
  // Refers to the definition the factory was made for, so that definition must outlive the
  // factory, which is cached until the module is torn down.
  const WrapperDef& def_;
};

// One factory per wrapper, made on first use under the module's lock.
WrapperFactory* factoryOf(const WrapperDef& def) {
  static std::mutex guard;
  // Keyed by the definition's address, so each element of wrapperDefs() maps to one factory.
  static std::map<const WrapperDef*, std::unique_ptr<WrapperFactory>> factories;
  const std::lock_guard<std::mutex> hold(guard);
  std::unique_ptr<WrapperFactory>& f = factories[&def];
  // Allocation uses nothrow, so on failure the entry stays null and the next call tries again;
  // DllGetClassObject turns the null into E_OUTOFMEMORY.
  if (!f) f.reset(new (std::nothrow) WrapperFactory(def));
  return f.get();
}

// ---------------------------------------------------------------- type library

constexpr const wchar_t* kVisibilityType = L"visibiliy";
constexpr const wchar_t* kColorType = L"IZcadZcCmColor";
constexpr const wchar_t* kBaseHelp = L"Get base.";
constexpr const wchar_t* kNormalGetHelp = L"Get normal .";
constexpr const wchar_t* kNormalPutHelp = L"Get normal.";
// Indexed by static_cast<int>(part), so the order must match the Part enumeration, with the three
// visibility parts first.
constexpr const wchar_t* kPartNames[] = {L"VisConstruction",   L"VisFront",   L"VisBack",     L"ConstructionColor",
                                         L"FrontColor",        L"BackColor",  L"Wedge2Color", L"Wedge4Color"};
constexpr GUID kStdOle = zcGuid(L"{00020430-0000-0000-C000-000000000046}");

// Relies on every color part being declared after kConstructionColor in Part.
bool isColor(Part part) { return part >= Part::kConstructionColor; }

ZcTypeLibraryDesc buildTypeLibrary() {
  // The library imports two others and starts with no enums, interfaces or coclasses, which the
  // loop below fills in.
  ZcTypeLibraryDesc lib{LIBID_SelvarDBCom, kLibraryName, kLibraryMajor, kLibraryMinor, kLibraryLocale,
                        {kStdOle, LIBID_ZcadAutomation}, {}, {}, {}};
  lib.enums.push_back({kVisibilityType, {{L"Visible", 0}, {L"Hidden", 1}}});
  for (const WrapperDef& def : wrapperDefs()) {
    const std::wstring stem = def.stem;
    // For a stem such as "Grid" this yields interface "IGrid_Entity", derived from IZcadEntity and
    // dual; nonExtensible adds one more flag.
    ZcInterfaceDesc i{L"I" + stem + L"_Entity", def.iid, L"IZcadEntity",
                      ZC_TYPEFLAG_FDUAL | ZC_TYPEFLAG_FOLEAUTOMATION | (def.nonExtensible ? ZC_TYPEFLAG_FNONEXTENSIBLE : 0u),
                      {}};
    i.properties.push_back({kBaseId, L"Base", ZcPropertyType::kVariant, L"", kBaseHelp, kBaseHelp});
    i.properties.push_back({kNormalId, L"Normal", ZcPropertyType::kVariant, L"", kNormalGetHelp, kNormalPutHelp});
    // Measurement dispids run consecutively in table order, e.g. three measurements take
    // kFirstMeasurementId, +1 and +2; buildMap numbers them the same way, so both must walk the
    // same list.
    DISPID id = kFirstMeasurementId;
    for (const MeasurementProperty& m : def.measurements)
      i.properties.push_back({id++, m.name, ZcPropertyType::kDouble, L"", m.help, m.helpOfPut()});
    for (const PartProperty& p : def.parts) {
      const bool color = isColor(p.part);
      // Color parts are typed as dispatch objects of the color interface, and the other parts as
      // the visibility enum.
      i.properties.push_back({p.id, kPartNames[static_cast<int>(p.part)],
                              color ? ZcPropertyType::kDispatch : ZcPropertyType::kEnum,
                              color ? kColorType : kVisibilityType, p.help, p.help});
    }
    lib.interfaces.push_back(std::move(i));
    // Each coclass takes the stem plus "_Entity" as its name and def.iid as its interface.
    lib.coclasses.push_back({stem + L"_Entity", def.clsid, def.iid});
  }
  return lib;
}

// ---------------------------------------------------------------- property maps

const std::wstring kEmptyText;

// Text fields point into the static kEmptyText, so the pointers stay valid for as long as the maps
// do.
ZCAD_OPMPROPMAP_ENTRY mapEntry(DISPID id, LONG category, UINT nameId) {
  return {0, id, category, nameId, 0, 0, kEmptyText.c_str(), kZcOpmDefaultFlags, 0, &GUID_NULL, &GUID_NULL,
          &IID_IDispatch, kEmptyText.c_str()};
}

std::vector<ZCAD_OPMPROPMAP_ENTRY> buildMap(const WrapperDef& def) {
  std::vector<ZCAD_OPMPROPMAP_ENTRY> map;
  // Base and Normal share the wrapper's own geometry category.
  map.push_back(mapEntry(kBaseId, def.geometryCategory, kGeometryNameId));
  map.push_back(mapEntry(kNormalId, def.geometryCategory, kGeometryNameId));
  map.back().flags |= kZcOpmReadOnly;  // every grid's normal is the z axis
  for (std::size_t k = 0; k < def.measurements.size(); ++k)
    map.push_back(mapEntry(kFirstMeasurementId + static_cast<DISPID>(k), kMeasurementCategory, kMeasurementNameId));
  // Part ids and the map-only ids are merged and sorted, so visibility rows come out in ascending
  // dispid order whatever the table order; duplicates are kept.
  std::vector<DISPID> ids;
  for (const PartProperty& p : def.parts) ids.push_back(p.id);
  ids.insert(ids.end(), def.mapOnlyIds.begin(), def.mapOnlyIds.end());
  std::sort(ids.begin(), ids.end());
  for (DISPID id : ids) map.push_back(mapEntry(id, kVisibilityCategory, kVisibilityNameId));
  // A final entry with id 0 and null pointers marks the end, since propertyMap returns only a
  // pointer to the first entry.
  map.push_back({0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, &GUID_NULL, nullptr});
  return map;
}

// ---------------------------------------------------------------- registration

// The module's path for the registrar: an apostrophe doubled inside the
// script's quotes.
std::wstring escapedForScript(const std::wstring& text) {
  // For example a'b becomes a''b, while other characters pass through unchanged.
  std::wstring out;
  for (wchar_t c : text) {
    out += c;
    if (c == L'\'') out += L'\'';
  }
  return out;
}

HRESULT runScript(const std::wstring& script, bool registering, bool perUser, bool withAppId) {
  std::vector<ZcRegistrarReplacement> replacements;
  if (withAppId) replacements.push_back({L"APPID", kAppId});
  // MODULE is used inside quoted script values and so gets the escaped path, while Module_Raw gets
  // the path unchanged.
  replacements.push_back({L"MODULE", escapedForScript(server::modulePath())});
  replacements.push_back({L"Module_Raw", server::modulePath()});
  replacements.push_back({L"APPID", L""});
  return zcRegistrarRun(script, registering, replacements, perUser);
}

}  // namespace

namespace server {

HINSTANCE moduleInstance() { return gModule; }

std::wstring modulePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    // GetModuleFileName truncates when the buffer is too small, so the loop doubles the buffer
    // (260, then 520, and so on) until the result is shorter than size minus one; a return of 0
    // yields an empty string.
    const DWORD n = GetModuleFileName(gModule, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size() - 1) return std::wstring(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

// Atomic, so locks and unlocks from any thread keep an exact count.
void lock() { ++gLocks; }
void unlock() { --gLocks; }
long lockCount() { return gLocks; }

const ZcTypeLibraryDesc& typeLibrary() {
  // Built once, on the first call; the static initialization is thread-safe.
  static const ZcTypeLibraryDesc library = buildTypeLibrary();
  return library;
}

const ZCAD_OPMPROPMAP_ENTRY* propertyMap(const WrapperDef& def) {
  // One map per wrapper is built on the first call, in the order of wrapperDefs().
  static const std::vector<std::vector<ZCAD_OPMPROPMAP_ENTRY>> maps = [] {
    std::vector<std::vector<ZCAD_OPMPROPMAP_ENTRY>> all;
    for (const WrapperDef& d : wrapperDefs()) all.push_back(buildMap(d));
    return all;
  }();
  // The index is def's offset within wrapperDefs(), e.g. the third definition gives 2, so def must
  // be an element of that array and not a copy.
  return maps[static_cast<std::size_t>(&def - wrapperDefs().data())].data();
}

// A base of "X" gives "X.Entity", which matches the version-independent ProgID in wrapperScript.
std::wstring progId(const WrapperDef& def) { return std::wstring(def.progIdBase) + L".Entity"; }

// %APPID% is filled in by runScript when it is called with withAppId set.
std::wstring appIdScript() {
  return L"HKCR\n{\n"
         L"  NoRemove AppID\n  {\n"
         L"    '%APPID%' = s 'SelvarDBCom'\n"
         L"    'SelvarDBCom.DLL'\n    {\n      val AppID = s '%APPID%'\n    }\n"
         L"  }\n}\n";
}

std::wstring wrapperScript(const WrapperDef& def) {
  const std::wstring base = def.progIdBase;
  const std::wstring clsid = zcGuidToString(def.clsid);
  const std::wstring description = base + L" Class";
  // The versioned ProgID points at the CLSID, and the unversioned one points at it through CurVer;
  // NoRemove keeps the shared CLSID key on unregistration, and ForceRemove deletes this class's
  // whole subtree.
  return L"HKCR\n{\n"
         L"  '" + base + L".Entity.1' = s '" + description + L"'\n  {\n    CLSID = s '" + clsid + L"'\n  }\n"
         L"  '" + base + L".Entity' = s '" + description + L"'\n  {\n    CurVer = s '" + base + L".Entity.1'\n  }\n"
         L"  NoRemove CLSID\n  {\n"
         L"    ForceRemove '" + clsid + L"' = s '" + def.stem + L"_Entity Class'\n    {\n"
         L"      ForceRemove Programmable\n"
         L"      InprocServer32 = s '%MODULE%'\n      {\n        val ThreadingModel = s 'Apartment'\n      }\n"
         L"      TypeLib = s '" + zcGuidToString(LIBID_SelvarDBCom) + L"'\n"
         L"      Version = s '1.0'\n"
         L"    }\n  }\n}\n";
}

HRESULT registerServer(bool registering, bool perUser) {
  // The AppID script runs first; only the wrapper scripts and the type library step feed the
  // returned result.
  runScript(appIdScript(), registering, perUser, true);
  // Holds the first failure, and the later steps still run, so one failed wrapper does not stop
  // the others from being processed.
  HRESULT first = S_OK;
  for (const WrapperDef& def : wrapperDefs()) {
    const HRESULT hr = runScript(wrapperScript(def), registering, perUser, false);
    if (FAILED(hr) && first == S_OK) first = hr;
  }
  const std::wstring path = modulePath();
  // Registration writes the library built in memory against the module's path, while
  // unregistration finds it by LIBID and version.
  HRESULT hr = registering ? zcRegisterTypeLib(typeLibrary(), path, perUser)
                           : zcUnRegisterTypeLib(LIBID_SelvarDBCom, kLibraryMajor, kLibraryMinor, perUser);
  if (!registering && hr == TYPE_E_LIBNOTREGISTERED) hr = S_OK;  // nothing left to remove
  if (FAILED(hr) && first == S_OK) first = hr;
  return first;
}

}  // namespace server

// ---------------------------------------------------------------- exports

ZC_MODULE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) gModule = instance;
  else if (reason == DLL_PROCESS_DETACH) gModule = nullptr;
  return TRUE;
}

ZC_MODULE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A linear search through the definitions for the requested CLSID.
  for (const WrapperDef& def : wrapperDefs()) {
    if (def.clsid != clsid) continue;
    WrapperFactory* factory = factoryOf(def);
    return factory ? factory->QueryInterface(iid, out) : E_OUTOFMEMORY;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

ZC_MODULE_EXPORT HRESULT DllCanUnloadNow() { return server::lockCount() > 0 ? S_FALSE : S_OK; }

ZC_MODULE_EXPORT HRESULT DllRegisterServer() { return server::registerServer(true, false); }
ZC_MODULE_EXPORT HRESULT DllUnregisterServer() { return server::registerServer(false, false); }
// The same for the current user only.
ZC_MODULE_EXPORT HRESULT SetUp() { return server::registerServer(true, true); }
ZC_MODULE_EXPORT HRESULT Uninstall() { return server::registerServer(false, true); }

// Points to the static library, which stays valid for the life of the module.
ZC_MODULE_EXPORT const ZcTypeLibraryDesc* zcModuleTypeLibrary() { return &server::typeLibrary(); }

ZC_MODULE_EXPORT const ZcStringResource* zcModuleStringTable() {
  // Ids come partly from named constants and partly as literals; the {0, nullptr} entry ends the
  // table.
  static const ZcStringResource table[] = {
      {kGeometryNameId, L"Geometria"},   {21001, L"Gdzie wstawić"}, {kMeasurementNameId, L"Wymiary"},
      {21003, L"Obliczenia"},            {21004, L"Zmierzone"},     {21005, L"Obliczone"},
      {21006, L"Widoczność "},           {kVisibilityNameId, L"Widoczność"},
      {0, nullptr},
  };
  return table;
}
