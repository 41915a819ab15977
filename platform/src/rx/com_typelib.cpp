// Type libraries: registration, loading from a server module, look-up of
// names ignoring case, late-bound invoke; connection points.
#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "zc/com.h"
#include "zc/modules.h"
#include "zc/string.h"

namespace {

// Case-folded copy used as the comparison key for names; "Color" and "COLOR" fold alike.
std::wstring folded(std::wstring_view text) {
  std::wstring k(text);
  for (wchar_t& ch : k) ch = zcFoldCase(ch);
  return k;
}

inline constexpr IID kIidTypeInfo = zcGuid(L"{00020401-0000-0000-C000-000000000046}");
inline constexpr IID kIidTypeLib = zcGuid(L"{00020402-0000-0000-C000-000000000046}");

// Type information for one interface, built from its own copy of the description; properties are
// found by name ignoring case, or by DISPID.
class TypeInfo final : public ZcComObject<ITypeInfo, kIidTypeInfo> {
 public:
  explicit TypeInfo(ZcInterfaceDesc desc) : desc_(std::move(desc)) {}
  const ZcInterfaceDesc& desc() const override { return desc_; }

  HRESULT GetIDsOfNames(const OLECHAR* const* names, UINT count, DISPID* ids) override {
    if (!names || !ids) return E_INVALIDARG;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
      // Only the first name is resolved; a null name or any later names (parameter names) get
      // DISPID_UNKNOWN and make the call return DISP_E_UNKNOWNNAME.
      const ZcPropertyDesc* p = names[i] && i == 0 ? byName(names[i]) : nullptr;
      ids[i] = p ? p->id : DISPID_UNKNOWN;
      if (!p) result = DISP_E_UNKNOWNNAME;
    }
    return result;
  }

  // A get reads through getProperty; a put or putref coerces its single argument and calls
  // putProperty. Other flags, such as a plain method call, yield DISP_E_MEMBERNOTFOUND.
  HRESULT Invoke(IZcDualAccessors* instance, DISPID id, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override {
    if (!instance) return E_INVALIDARG;
    const ZcPropertyDesc* p = byId(id);
    if (!p) return DISP_E_MEMBERNOTFOUND;
    HRESULT hr = S_OK;
    // The get bit is tested first, so flags holding both get and put bits are treated as a get.
    if (flags & DISPATCH_PROPERTYGET) {
      // A get takes no arguments, so an indexed read is refused.
      if (params && params->cArgs) return DISP_E_BADPARAMCOUNT;
      ZcVariant value;
      hr = instance->getProperty(id, &value);
      if (SUCCEEDED(hr) && result) {
        // The old contents of result are cleared, then value's contents are handed over and value
        // re-initialised, so only result holds them.
        VariantClear(result);
        *result = value;
        VariantInit(&value);
      }
    } else if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      // PUTREF is accepted only for properties marked putRef, while a plain put is accepted for
      // every property.
      if ((flags & DISPATCH_PROPERTYPUTREF) && !p->putRef) return DISP_E_MEMBERNOTFOUND;
      if (!params || params->cArgs != 1 || !params->rgvarg) return DISP_E_BADPARAMCOUNT;
      ZcVariant value;
      hr = coerce(*p, params->rgvarg[0], value);
      if (FAILED(hr)) {
        // Index 0 marks the single argument as the one that failed coercion.
        if (argumentError) *argumentError = 0;
        return hr;
      }
      hr = instance->putProperty(id, value);
    } else {
      return DISP_E_MEMBERNOTFOUND;
    }
    // When there is an EXCEPINFO to fill, any accessor failure comes back as DISP_E_EXCEPTION with
    // the details.
    if (FAILED(hr) && exception) return fillException(instance, hr, *exception);
    return hr;
  }

  HRESULT GetDocumentation(DISPID id, BSTR* name, BSTR* help) override {
    const ZcPropertyDesc* p = byId(id);
    if (!p) return TYPE_E_ELEMENTNOTFOUND;
    // New BSTRs the caller frees; the help text comes from getHelp.
    if (name) *name = SysAllocString(p->name.c_str());
    if (help) *help = SysAllocString(p->getHelp.c_str());
    return S_OK;
  }

 private:
  // Linear scan over folded names; the first matching property wins.
  const ZcPropertyDesc* byName(const wchar_t* name) const {
    const std::wstring key = folded(name);
    for (const ZcPropertyDesc& p : desc_.properties)
      if (folded(p.name) == key) return &p;
    return nullptr;
  }
  const ZcPropertyDesc* byId(DISPID id) const {
    for (const ZcPropertyDesc& p : desc_.properties)
      if (p.id == id) return &p;
    return nullptr;
  }

  // Converts to the property's storage type: doubles to VT_R8 (an I4 3 becomes R8 3.0), enums to
  // VT_I4, and variants copied as they are. Objects are taken only from VT_DISPATCH or VT_UNKNOWN.
  static HRESULT coerce(const ZcPropertyDesc& p, const VARIANT& given, VARIANT& out) {
    switch (p.type) {
      case ZcPropertyType::kDouble: return VariantChangeType(&out, &given, 0, VT_R8);
      case ZcPropertyType::kEnum: return VariantChangeType(&out, &given, 0, VT_I4);
      case ZcPropertyType::kVariant: {
        // One by-reference level is unwrapped; a null inner pointer gives E_INVALIDARG.
        const VARIANT* v = given.vt == (VT_BYREF | VT_VARIANT) ? given.pvarVal : &given;
        return v ? VariantCopy(&out, v) : E_INVALIDARG;
      }
      case ZcPropertyType::kDispatch:
        if (given.vt != VT_DISPATCH && given.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
        return VariantCopy(&out, &given);
    }
    // Reached for a type value the switch does not list.
    return DISP_E_TYPEMISMATCH;
  }

  // The accessor's error information, when it set one, as the exception.
  HRESULT fillException(IZcDualAccessors*, HRESULT hr, EXCEPINFO& exception) {
    IErrorInfo* info = nullptr;
    // The exception starts out holding only hr; source and description stay null when no error
    // object is pending.
    exception = EXCEPINFO{0, nullptr, nullptr, hr};
    // GetErrorInfo returns S_FALSE when none is pending, and otherwise hands over a reference that
    // is released here.
    if (GetErrorInfo(0, &info) == S_OK && info) {
      info->GetSource(&exception.bstrSource);
      info->GetDescription(&exception.bstrDescription);
      info->Release();
    }
    return DISP_E_EXCEPTION;
  }

  ZcInterfaceDesc desc_;
};

// A type library over its own copy of the description; each GetTypeInfoOfGuid call builds a fresh
// TypeInfo from the matching interface.
class TypeLib final : public ZcComObject<ITypeLib, kIidTypeLib> {
 public:
  explicit TypeLib(ZcTypeLibraryDesc desc) : desc_(std::move(desc)) { foldNames(); }
  const ZcTypeLibraryDesc& desc() const override { return desc_; }
  HRESULT GetTypeInfoOfGuid(REFIID iid, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    for (const ZcInterfaceDesc& i : desc_.interfaces) {
      if (i.iid != iid) continue;
      // Each call allocates a new TypeInfo with its own copy of the interface description.
      auto* info = new (std::nothrow) TypeInfo(i);
      if (!info) return E_OUTOFMEMORY;
      // The reference handed to the caller, who releases it.
      info->AddRef();
      *out = info;
      return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }

 private:
  // A library stores each name once: every later occurrence takes the
  // letter case of the first.
  void foldNames() {
    std::map<std::wstring, std::wstring> first;
    // try_emplace keeps the first spelling seen for each folded name, across all interfaces:
    // "Color" in one interface and a later "COLOR" both end up as "Color".
    for (ZcInterfaceDesc& i : desc_.interfaces)
      for (ZcPropertyDesc& p : i.properties) p.name = first.try_emplace(folded(p.name), p.name).first->second;
  }
  ZcTypeLibraryDesc desc_;
};

std::wstring versionText(std::uint16_t major, std::uint16_t minor) {
  char text[16];
  // Written in hexadecimal: major 1, minor 10 give "1.a".
  std::snprintf(text, sizeof text, "%x.%x", major, minor);
  // The text is ASCII, so widening each char keeps the characters.
  return std::wstring(text, text + std::strlen(text));
}

std::wstring libraryKey(const GUID& libid, std::uint16_t major, std::uint16_t minor) {
  // For example, "TypeLib\{libid}\1.0" for version 1.0.
  return L"TypeLib\\" + zcGuidToString(libid) + L"\\" + versionText(major, minor);
}

// The classes key of the current user or of the machine.
ZcRegRoot rootFor(bool perUser) { return perUser ? ZcRegRoot::CurrentUser : ZcRegRoot::LocalMachine; }
// The path is the same for both roots; only rootFor separates per-user from machine.
std::wstring pathFor(bool, const std::wstring& path) { return std::wstring(kZcClassesKey) + L"\\" + path; }

// The automation marshaller of dual interfaces.
constexpr std::wstring_view kOleAutomationProxy = L"{00020424-0000-0000-C000-000000000046}";

}  // namespace

HRESULT zcCreateTypeLib(const ZcTypeLibraryDesc& library, ITypeLib** out) {
  if (!out) return E_INVALIDARG;
  auto* lib = new (std::nothrow) TypeLib(library);
  if (!lib) return E_OUTOFMEMORY;
  lib->AddRef();
  *out = lib;
  return S_OK;
}

// Writes the library key with its name, FLAGS, HELPDIR and the module path under 0\win64. Each
// interface gets a key naming the automation marshaller and this library with its version.
HRESULT zcRegisterTypeLib(const ZcTypeLibraryDesc& library, std::wstring_view modulePath, bool perUser) {
  if (modulePath.empty()) return E_INVALIDARG;
  const ZcRegRoot root = rootFor(perUser);
  const std::wstring key = pathFor(perUser, libraryKey(library.libid, library.major, library.minor));
  const std::wstring path(modulePath);
  zcRegSetValue(root, key, L"", library.name);
  zcRegSetValue(root, key + L"\\FLAGS", L"", L"0");
  // The module's folder: "/opt/app/lib.so" gives "/opt/app"; a path without "/" is kept whole,
  // since rfind gives npos.
  zcRegSetValue(root, key + L"\\HELPDIR", L"", path.substr(0, path.rfind(L'/')));
  // LoadRegTypeLib reads the module path back from this value.
  zcRegSetValue(root, key + L"\\0\\win64", L"", path);
  for (const ZcInterfaceDesc& i : library.interfaces) {
    const std::wstring ikey = pathFor(perUser, L"Interface\\" + zcGuidToString(i.iid));
    zcRegSetValue(root, ikey, L"", i.name);
    zcRegSetValue(root, ikey + L"\\ProxyStubClsid32", L"", kOleAutomationProxy);
    zcRegSetValue(root, ikey + L"\\TypeLib", L"", zcGuidToString(library.libid));
    zcRegSetValue(root, ikey + L"\\TypeLib", L"Version", versionText(library.major, library.minor));
  }
  return S_OK;
}

HRESULT zcUnRegisterTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, bool perUser) {
  const ZcRegRoot root = rootFor(perUser);
  const std::wstring key = pathFor(perUser, libraryKey(libid, major, minor));
  // TYPE_E_LIBNOTREGISTERED means this exact version key is absent.
  if (!zcRegKeyExists(root, key)) return TYPE_E_LIBNOTREGISTERED;
  // The interfaces that name this library go with it.
  const std::wstring interfaces = pathFor(perUser, L"Interface");
  for (const std::wstring& iid : zcRegSubKeys(root, interfaces)) {
    std::wstring lib;
    // Matching is by libid alone, so interface keys that point at any version of this library are
    // removed.
    if (zcRegGetValue(root, interfaces + L"\\" + iid + L"\\TypeLib", L"", lib) && lib == zcGuidToString(libid))
      zcRegDeleteTree(root, interfaces + L"\\" + iid);
  }
  zcRegDeleteTree(root, key);
  const std::wstring libraryRoot = pathFor(perUser, L"TypeLib\\" + zcGuidToString(libid));
  // The libid key is removed as well once no version key is left under it.
  if (zcRegSubKeys(root, libraryRoot).empty()) zcRegDeleteTree(root, libraryRoot);
  return S_OK;
}

HRESULT LoadRegTypeLib(const GUID& libid, std::uint16_t major, std::uint16_t minor, LCID, ITypeLib** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // While the typeLibrary knob is set, loading fails at once.
  if (zcFaultKnobs().typeLibrary) return TYPE_E_CANTLOADLIBRARY;
  std::wstring path;
  // Read from ClassesRoot using the key layout that zcRegisterTypeLib writes.
  if (!zcRegGetValue(ZcRegRoot::ClassesRoot, libraryKey(libid, major, minor) + L"\\0\\win64", L"", path))
    return TYPE_E_LIBNOTREGISTERED;
  // LoadLibrary maps the module without the host entry point check or kInitAppMsg, and adds one
  // library reference.
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) return TYPE_E_CANTLOADLIBRARY;
  using LibraryExport = const ZcTypeLibraryDesc* (*)();
  FARPROC entry = GetProcAddress(module, "zcModuleTypeLibrary");
  // A missing zcModuleTypeLibrary export or a null result fails with TYPE_E_CANTLOADLIBRARY.
  const ZcTypeLibraryDesc* library = entry ? reinterpret_cast<LibraryExport>(entry)() : nullptr;
  // The model is copied, so the library holds nothing of the module.
  const HRESULT hr = library && library->libid == libid ? zcCreateTypeLib(*library, out) : TYPE_E_CANTLOADLIBRARY;
  // Dropping this reference may unmap the module at once.
  FreeLibrary(module);
  return hr;
}

// ---------------------------------------------------------------- late-bound helpers

namespace {

// Resolves one name through the object's own GetIDsOfNames, with a null IID and locale 0.
HRESULT idOf(IDispatch* object, const wchar_t* name, DISPID& id) {
  if (!object || !name) return E_INVALIDARG;
  const OLECHAR* names[] = {name};
  return object->GetIDsOfNames(IID{}, names, 1, 0, &id);
}

// Copies the description to error when both exist, then frees both BSTRs; SysFreeString accepts
// null.
void clearException(EXCEPINFO& exception, std::wstring* error) {
  if (error && exception.bstrDescription) *error = exception.bstrDescription;
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
}

}  // namespace

HRESULT zcDispatchGet(IDispatch* object, const wchar_t* name, VARIANT* result, std::wstring* error) {
  DISPID id = DISPID_UNKNOWN;
  if (const HRESULT hr = idOf(object, name, id); FAILED(hr)) return hr;
  // A property read passes no arguments; exception starts zeroed, so clearException frees nothing
  // the object did not fill in.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXCEPINFO exception{};
  const HRESULT hr = object->Invoke(id, IID{}, 0, DISPATCH_PROPERTYGET, &none, result, &exception, nullptr);
  clearException(exception, error);
  return hr;
}

HRESULT zcDispatchPut(IDispatch* object, const wchar_t* name, const VARIANT& value, std::uint16_t kind,
                      std::wstring* error) {
  DISPID id = DISPID_UNKNOWN;
  if (const HRESULT hr = idOf(object, name, id); FAILED(hr)) return hr;
  // A shallow copy; Invoke does not take ownership of its arguments, so value keeps its contents.
  VARIANT argument = value;
  // Automation requires a put to name its one argument DISPID_PROPERTYPUT.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&argument, &named, 1, 1};
  EXCEPINFO exception{};
  const HRESULT hr = object->Invoke(id, IID{}, 0, kind, &params, nullptr, &exception, nullptr);
  clearException(exception, error);
  return hr;
}

// ---------------------------------------------------------------- connection points

ZcConnectionPoint::~ZcConnectionPoint() {
  // Each sink holds the one reference taken in Advise, released here.
  for (auto& [cookie, sink] : sinks_) sink->Release();
}

HRESULT ZcConnectionPoint::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Only IUnknown and IConnectionPoint are answered.
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
  *out = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT ZcConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ZcConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  IUnknown* typed = nullptr;
  // The sink must support the connection's interface; the reference QueryInterface adds is the one
  // the list keeps until Unadvise or destruction.
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&typed))) || !typed)
    return CONNECT_E_CANNOTCONNECT;
  *cookie = next_++;
  sinks_.emplace_back(*cookie, typed);
  return S_OK;
}

HRESULT ZcConnectionPoint::Unadvise(DWORD cookie) {
  auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const auto& s) { return s.first == cookie; });
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  IUnknown* sink = it->second;
  // The sink leaves the list before Release, so any code the release runs already sees it gone.
  sinks_.erase(it);
  sink->Release();
  return S_OK;
}

std::vector<ZcComPtr<IUnknown>> ZcConnectionPoint::sinks() const {
  std::vector<ZcComPtr<IUnknown>> out;
  // A separate vector, so Advise or Unadvise during iteration leave it unchanged.
  for (const auto& s : sinks_) out.emplace_back(s.second);
  return out;
}
