// The task allocator, texts, VARIANTs, SAFEARRAYs and error information.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <string>

#include "zc/com.h"

namespace {

// Every block starts with a header that says who allocated it.
enum class BlockKind : std::uint32_t { kTask = 0x5441534B, kText = 0x42535452, kFreed = 0x46524545 };
// Placed directly before every block handed out. alignas(16) makes the header 16 bytes, so the
// returned block keeps malloc's alignment up to 16.
struct alignas(16) BlockHeader {
  BlockKind kind;
  std::uint32_t length;  // texts: characters
};

// Live counts of task blocks and texts, plus frees made through the wrong function;
// zcComAllocations returns a snapshot.
ZcComAllocations& counts() {
  static ZcComAllocations c;
  return c;
}

// The allocation knob forces failure. Otherwise it mallocs the header plus bytes, records kind and
// length, counts the block, and returns the address just past the header.
void* allocate(BlockKind kind, std::size_t bytes, std::uint32_t length) {
  if (zcFaultKnobs().allocation) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
  if (!header) return nullptr;
  header->kind = kind;
  header->length = length;
  (kind == BlockKind::kTask ? counts().taskBlocks : counts().texts) += 1;
  return header + 1;
}

// Frees the block only when the header kind matches, so a text passed to CoTaskMemFree is counted
// as a mismatch and left allocated.
void release(void* block, BlockKind kind) {
  if (!block) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->kind != kind) {
    ++counts().mismatches;
    return;
  }
  header->kind = BlockKind::kFreed;
  (kind == BlockKind::kTask ? counts().taskBlocks : counts().texts) -= 1;
  std::free(header);
}

}  // namespace

// A size of zero still allocates a header and returns a non-null block.
void* CoTaskMemAlloc(std::size_t size) { return allocate(BlockKind::kTask, size, 0); }
void CoTaskMemFree(void* block) { release(block, BlockKind::kTask); }
ZcComAllocations zcComAllocations() { return counts(); }

// Allocates length+1 characters and always writes the terminator. With null text the characters
// are zeroed; for example, length 3 gives 4 OLECHARs and a stored length of 3.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  auto* s = static_cast<OLECHAR*>(allocate(BlockKind::kText, (std::size_t{length} + 1) * sizeof(OLECHAR), length));
  if (!s) return nullptr;
  if (text) std::wmemcpy(s, text, length);
  else std::wmemset(s, L'\0', length);
  s[length] = L'\0';
  return s;
}

// Null input gives a null BSTR, not an empty string.
BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text) { release(text, BlockKind::kText); }

// Reads the stored length, so embedded nulls count; a null BSTR has length 0.
UINT SysStringLen(BSTR text) { return text ? (reinterpret_cast<BlockHeader*>(text) - 1)->length : 0; }

// ---------------------------------------------------------------- SAFEARRAY

namespace {
// Only VT_R8 and VT_VARIANT elements are supported; SafeArrayCreateVector refuses every other
// type.
std::size_t elementSize(VARTYPE vt) { return vt == VT_R8 ? sizeof(double) : sizeof(VARIANT); }
}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  if (vt != VT_R8 && vt != VT_VARIANT) return nullptr;
  auto* array = new (std::nothrow) SAFEARRAY{vt, lowerBound, count, nullptr, 0};
  if (!array) return nullptr;
  // An empty vector still gets a zeroed one-element buffer so data is never null. Zeroed variants
  // read as VT_EMPTY.
  array->data = std::calloc(count ? count : 1, elementSize(vt));
  if (!array->data) {
    delete array;
    return nullptr;
  }
  return array;
}

// A locked array is refused and nothing is freed. Variant elements are cleared first so their
// strings, arrays and interfaces are released.
HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  if (array->locks) return static_cast<HRESULT>(0x8002000Du);  // DISP_E_ARRAYISLOCKED
  if (array->vt == VT_VARIANT)
    for (ULONG i = 0; i < array->count; ++i) VariantClear(static_cast<VARIANT*>(array->data) + i);
  std::free(array->data);
  delete array;
  return S_OK;
}

// Each access adds a lock that SafeArrayUnaccessData must remove before SafeArrayDestroy will free
// the array.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  ++array->locks;
  *data = array->data;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
  if (!array || array->locks == 0) return E_UNEXPECTED;
  --array->locks;
  return S_OK;
}

// Makes a deep copy: doubles are copied directly and variants through VariantCopy. The copy starts
// with no locks, and on failure the partial copy is destroyed and *copy is left unchanged.
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy) {
  if (!array || !copy) return E_INVALIDARG;
  SAFEARRAY* c = SafeArrayCreateVector(array->vt, array->lowerBound, array->count);
  if (!c) return E_OUTOFMEMORY;
  for (ULONG i = 0; i < array->count; ++i) {
    if (array->vt == VT_R8) {
      static_cast<double*>(c->data)[i] = static_cast<const double*>(array->data)[i];
    } else if (const HRESULT hr = VariantCopy(static_cast<VARIANT*>(c->data) + i,
                                              static_cast<const VARIANT*>(array->data) + i);
               FAILED(hr)) {
      SafeArrayDestroy(c);
      return hr;
    }
  }
  *copy = c;
  return S_OK;
}

// ---------------------------------------------------------------- VARIANT

void VariantInit(VARIANT* v) {
  // Zeroes the whole union so that no stale pointer survives, then marks the variant empty.
  std::memset(static_cast<void*>(v), 0, sizeof *v);
  v->vt = VT_EMPTY;
}

// A by-reference variant does not own its target, so only the pointer is dropped. Owned arrays,
// strings and interfaces are released, then the variant is reset.
HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) SafeArrayDestroy(v->parray);
    else if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    else if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) v->punkVal->Release();
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* to, const VARIANT* from) {
  if (!to || !from) return E_INVALIDARG;
  // The copy is built in a local, so a failed allocation leaves to untouched; by-reference values
  // copy only the pointer.
  VARIANT copy = *from;
  if (!(from->vt & VT_BYREF)) {
    if (from->vt & VT_ARRAY) {
      if (from->parray) {
        if (const HRESULT hr = SafeArrayCopy(from->parray, &copy.parray); FAILED(hr)) return hr;
      }
    } else if (from->vt == VT_BSTR && from->bstrVal) {
      copy.bstrVal = SysAllocStringLen(from->bstrVal, SysStringLen(from->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((from->vt == VT_DISPATCH || from->vt == VT_UNKNOWN) && from->punkVal) {
      from->punkVal->AddRef();
    }
  }
  // The old contents of to are released only once the copy has succeeded.
  if (to != from) VariantClear(to);
  *to = copy;
  return S_OK;
}

namespace {

// The numeric value of a VARIANT, or false for one that is not a number.
bool numberOf(const VARIANT& v, double& out) {
  switch (v.vt) {
    case VT_I1: out = v.cVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_I2: out = v.iVal; return true;
    case VT_UI2: out = v.uiVal; return true;
    case VT_I4: out = v.lVal; return true;
    case VT_UI4: out = v.ulVal; return true;
    case VT_INT: out = v.intVal; return true;
    case VT_UINT: out = v.uintVal; return true;
    case VT_I8: out = static_cast<double>(v.llVal); return true;
    case VT_R4: out = v.fltVal; return true;
    case VT_R8: out = v.dblVal; return true;
    // A true bool counts as -1, matching VARIANT_TRUE.
    case VT_BOOL: out = v.boolVal ? -1.0 : 0.0; return true;
    case VT_EMPTY: out = 0.0; return true;
    default: return false;
  }
}

// Accepts ASCII text with surrounding spaces or tabs, so " 12.5\t" gives 12.5. Blank, non-ASCII or
// partly numeric text is a type mismatch, and values out of range such as "1e999" report overflow.
HRESULT parseNumber(BSTR text, double& out) {
  if (!text) return DISP_E_TYPEMISMATCH;
  std::string narrow;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p > 0x7F) return DISP_E_TYPEMISMATCH;
    narrow += static_cast<char>(*p);
  }
  const std::size_t first = narrow.find_first_not_of(" \t");
  const std::size_t last = narrow.find_last_not_of(" \t");
  if (first == std::string::npos) return DISP_E_TYPEMISMATCH;
  narrow = narrow.substr(first, last - first + 1);
  // Only plain decimal numbers: no hex, no inf or nan words.
  for (char c : narrow)
    if (!std::strchr("0123456789+-.eE", c)) return DISP_E_TYPEMISMATCH;
  char* end = nullptr;
  out = std::strtod(narrow.c_str(), &end);
  // strtod must use up every remaining character, so "1.2.3" stops after "1.2" and "+-" parses
  // nothing, and both fail.
  if (end != narrow.c_str() + narrow.size()) return DISP_E_TYPEMISMATCH;
  if (!std::isfinite(out)) return DISP_E_OVERFLOW;
  return S_OK;
}

template <typename T>
bool fits(double d) {
  return std::isfinite(d) && d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
         d <= static_cast<double>(std::numeric_limits<T>::max());
}

}  // namespace

// The flags argument is ignored. One level of VT_BYREF|VT_VARIANT or VT_BYREF|VT_R8 is unwrapped;
// a matching type is deep-copied, and any other conversion goes through a double.
HRESULT VariantChangeType(VARIANT* to, const VARIANT* from, std::uint16_t, VARTYPE type) {
  if (!to || !from) return E_INVALIDARG;
  VARIANT source = *from;
  if (source.vt == (VT_BYREF | VT_VARIANT) && source.pvarVal) source = *source.pvarVal;
  else if (source.vt == (VT_BYREF | VT_R8) && source.pdblVal) {
    const double value = *source.pdblVal;
    VariantInit(&source);
    source.vt = VT_R8;
    source.dblVal = value;
  }
  if (source.vt == type) return VariantCopy(to, &source);
  double d = 0.0;
  if (source.vt == VT_BSTR) {
    if (const HRESULT hr = parseNumber(source.bstrVal, d); FAILED(hr)) return hr;
  } else if (!numberOf(source, d)) {
    return DISP_E_TYPEMISMATCH;
  }
  VARIANT result;
  VariantInit(&result);
  result.vt = type;
  switch (type) {
    case VT_R8: result.dblVal = d; break;
    case VT_R4:
      // Non-finite values pass through to float unchecked, while finite values beyond float's
      // range overflow.
      if (std::isfinite(d) && !fits<float>(d)) return DISP_E_OVERFLOW;
      result.fltVal = static_cast<float>(d);
      break;
    case VT_I4:
      // Rounds with the current rounding mode before the range check; under the default
      // round-to-nearest-even, 2.5 gives 2 and -1.5 gives -2.
      if (!fits<LONG>(std::nearbyint(d))) return DISP_E_OVERFLOW;
      result.lVal = static_cast<LONG>(std::nearbyint(d));
      break;
    case VT_I2:
      // For example, 32768 does not fit in 16 bits and reports overflow.
      if (!fits<std::int16_t>(std::nearbyint(d))) return DISP_E_OVERFLOW;
      result.iVal = static_cast<std::int16_t>(std::nearbyint(d));
      break;
    case VT_BOOL: result.boolVal = d != 0.0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_BSTR: {
      char text[64];
      // Seventeen significant digits round-trip a double, so 0.1 becomes "0.10000000000000001".
      std::snprintf(text, sizeof text, "%.17g", d);
      std::wstring wide(text, text + std::strlen(text));
      result.bstrVal = SysAllocString(wide.c_str());
      if (!result.bstrVal) return E_OUTOFMEMORY;
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  // to is cleared only after the result has been fully built, so every failure above leaves it
  // unchanged.
  VariantClear(to);
  *to = result;
  return S_OK;
}

// ---------------------------------------------------------------- error information

namespace {

class ErrorInfo final : public ZcComObject<IErrorInfo, IID_IErrorInfo>, public ICreateErrorInfo {
 public:
  // One identity for both interfaces.
  HRESULT QueryInterface(REFIID iid, void** out) override { return ZcComObject::QueryInterface(iid, out); }
  ULONG AddRef() override { return ZcComObject::AddRef(); }
  ULONG Release() override { return ZcComObject::Release(); }
  HRESULT GetGUID(GUID* guid) override {
    if (!guid) return E_INVALIDARG;
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* source) override { return copyOut(source_, source); }
  HRESULT GetDescription(BSTR* description) override { return copyOut(description_, description); }
  HRESULT SetGUID(REFIID guid) override {
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(const OLECHAR* source) override {
    source_ = source ? source : L"";
    return S_OK;
  }
  HRESULT SetDescription(const OLECHAR* description) override {
    description_ = description ? description : L"";
    return S_OK;
  }
  // Gives the IErrorInfo view of the object, which the two interface bases would otherwise make
  // ambiguous.
  IErrorInfo* asErrorInfo() { return this; }

 private:
  // Each getter returns a new BSTR that the caller must free with SysFreeString; empty text gives
  // an empty BSTR, not null.
  static HRESULT copyOut(const std::wstring& text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  GUID guid_{};
  std::wstring source_;
  std::wstring description_;
};

// Each thread holds at most one pending error object and owns one reference to it.
thread_local IErrorInfo* threadErrorInfo = nullptr;

}  // namespace

// The new object is returned with one reference, owned by the caller.
HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
  if (!out) return E_INVALIDARG;
  auto* info = new (std::nothrow) ErrorInfo;
  if (!info) return E_OUTOFMEMORY;
  info->AddRef();
  *out = info;
  return S_OK;
}

// AddRef comes before Release so that setting the object already stored keeps it alive; a null
// info clears the slot.
HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
  if (info) info->AddRef();
  if (threadErrorInfo) threadErrorInfo->Release();
  threadErrorInfo = info;
  return S_OK;
}

// Hands the thread's reference to the caller and clears the slot, so a second call returns S_FALSE
// with a null pointer.
HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = threadErrorInfo;
  threadErrorInfo = nullptr;
  return *info ? S_OK : S_FALSE;
}
