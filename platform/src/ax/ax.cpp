// The host's automation helpers: points, the user coordinate system, the
// document lock of an object, the true-colour object and the answers from
// a property map.
#include <cmath>
#include <new>
#include <string>

#include "zc/axhost.h"
#include "zc/modules.h"

// The product locale is fixed: every call returns 1033, whatever language the host is set to.
LCID zcrxProductLCID() {
  constexpr LCID kEnglishUnitedStates = 1033;
  return kEnglishUnitedStates;
}

// ---------------------------------------------------------------- points

namespace {

// A point is exactly three numbers; arrays of any other length are refused, so a two-number point
// such as {1, 2} gets E_INVALIDARG.
constexpr ULONG kCoordinates = 3;

// Converts any variant that VariantChangeType can turn into a double (an integer, a numeric
// string) and leaves `out` untouched when it cannot.
bool readNumber(const VARIANT& v, double& out) {
  ZcVariant d;
  if (FAILED(VariantChangeType(&d, &v, 0, VT_R8))) return false;
  out = d.dblVal;
  return true;
}

}  // namespace

// Accepts either an array of raw doubles or an array of variants that each convert to a number.
HRESULT ZcAxPoint3d::fromVariant(const VARIANT& given) {
  const VARIANT* value = &given;
  // One level of by-reference wrapping is taken off, since a variant can arrive by reference to
  // another variant.
  if (value->vt == (VT_BYREF | VT_VARIANT)) value = value->pvarVal;
  if (!value || !(value->vt & VT_ARRAY)) return E_INVALIDARG;
  const SAFEARRAY* array = value->parray;
  if (!array || array->count != kCoordinates) return E_INVALIDARG;
  double c[kCoordinates];
  for (ULONG i = 0; i < kCoordinates; ++i) {
    if (array->vt == VT_R8) c[i] = static_cast<const double*>(array->data)[i];
    else if (array->vt != VT_VARIANT || !readNumber(static_cast<const VARIANT*>(array->data)[i], c[i]))
      return E_INVALIDARG;
  }
  // x, y and z are assigned only after all three coordinates were read, so a refused array leaves
  // the point as it was.
  x = c[0];
  y = c[1];
  z = c[2];
  return S_OK;
}

HRESULT ZcAxPoint3d::setVariant(VARIANT* out) const {
  if (!out) return E_POINTER;
  // The new array is made before `out` is touched, so on E_OUTOFMEMORY the caller's variant keeps
  // its old contents; on success the old contents are cleared and replaced.
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, kCoordinates);
  if (!array) return E_OUTOFMEMORY;
  auto* c = static_cast<double*>(array->data);
  c[0] = x;
  c[1] = y;
  c[2] = z;
  VariantClear(out);
  out->vt = VT_ARRAY | VT_R8;
  out->parray = array;
  return S_OK;
}

// ---------------------------------------------------------------- user coordinate system

namespace {

// One process-wide frame, read by both conversions and replaced by zcSetCurrentUcs. Its axes are
// kept unit length and mutually perpendicular, and by default it is the world system.
struct Ucs {
  ZcGePoint3d origin;
  ZcGeVector3d x = ZcGeVector3d::kXAxis;
  ZcGeVector3d y = ZcGeVector3d::kYAxis;
  ZcGeVector3d z = ZcGeVector3d::kZAxis;
};
Ucs& currentUcs() {
  static Ucs ucs;
  return ucs;
}

bool finite3(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

void zcSetCurrentUcs(const ZcGePoint3d& origin, const ZcGeVector3d& xAxis, const ZcGeVector3d& yAxis) {
  Ucs& ucs = currentUcs();
  // z is derived as x cross y, and y is then rebuilt as z cross x, so a y not perpendicular to x
  // still gives an orthogonal frame. Example: x=(1,0,0), y=(1,1,0) gives z=(0,0,1) and y=(0,1,0).
  // A zero x, or a y parallel to x, resets the frame to the world system.
  const ZcGeVector3d z = xAxis.crossProduct(yAxis);
  if (xAxis.length() == 0.0 || z.length() == 0.0) {
    ucs = Ucs();
    return;
  }
  ucs.origin = origin;
  ucs.x = xAxis.normal();
  ucs.z = z.normal();
  ucs.y = ucs.z.crossProduct(ucs.x);
}

// A point has the origin subtracted and is then projected on each axis; this is correct only
// because the axes are orthonormal. A displacement skips the origin. Example: origin (10,0,0) with
// world axes maps (12,3,0) to (2,3,0).
bool zcdbWcs2Ucs(const double from[3], double to[3], bool displacement) {
  if (!from || !to || !finite3(from)) return false;
  const Ucs& ucs = currentUcs();
  ZcGeVector3d d(from[0], from[1], from[2]);
  if (!displacement) d -= ucs.origin.asVector();
  to[0] = d.dotProduct(ucs.x);
  to[1] = d.dotProduct(ucs.y);
  to[2] = d.dotProduct(ucs.z);
  return true;
}

// The inverse of zcdbWcs2Ucs: the axes are weighted by the coordinates, and the origin is added
// back for points only.
bool zcdbUcs2Wcs(const double from[3], double to[3], bool displacement) {
  if (!from || !to || !finite3(from)) return false;
  const Ucs& ucs = currentUcs();
  ZcGeVector3d w = ucs.x * from[0] + ucs.y * from[1] + ucs.z * from[2];
  if (!displacement) w += ucs.origin.asVector();
  to[0] = w.x;
  to[1] = w.y;
  to[2] = w.z;
  return true;
}

// ---------------------------------------------------------------- document lock

ZcAxDocLock::ZcAxDocLock(const ZcDbObjectId& id, ZcAp::DocLockMode mode) {
  ZcApDocument* document = zcDocManager->document(id.database());
  // `status_` keeps the lock result for the caller. `document_` is set only when the lock
  // succeeded, so the destructor unlocks only a document this object locked.
  status_ = zcDocManager->lockDocument(document, mode);
  if (status_ == Zcad::eOk) document_ = document;
}

ZcAxDocLock::~ZcAxDocLock() {
  if (document_) zcDocManager->unlockDocument(document_);
}

// ---------------------------------------------------------------- colour object

namespace {

// Holds one ZcCmColor. Each setter lets ZcCmColor validate the input and reports E_INVALIDARG on
// refusal.
class ColorObject final : public ZcComObject<IZcadZcCmColor, IID_IDispatch, IID_IZcadZcCmColor> {
 public:
  // Reached through its typed interface only.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const*, UINT count, LCID, DISPID* ids) override {
    // Every requested name gets DISPID_UNKNOWN, so late-bound callers find no members.
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT put_EntityColor(LONG value) override {
    // The value is tried on a temporary, so a refused value leaves `color_` unchanged; the LONG is
    // taken as the packed method-and-payload word.
    ZcCmColor c;
    if (c.setColor(static_cast<std::uint32_t>(value)) != Zcad::eOk) return E_INVALIDARG;
    color_ = c;
    return S_OK;
  }
  HRESULT get_EntityColor(LONG* value) override {
    if (!value) return E_POINTER;
    *value = static_cast<LONG>(color_.color());
    return S_OK;
  }
  HRESULT get_ColorName(BSTR* name) override { return text(color_.colorName(), name); }
  HRESULT get_BookName(BSTR* name) override { return text(color_.bookName(), name); }
  HRESULT SetNames(const OLECHAR* colorName, const OLECHAR* bookName) override {
    // Null names are passed as empty. A book name containing '$' is refused by
    // ZcCmColor::setNames.
    return color_.setNames(colorName ? colorName : L"", bookName ? bookName : L"") == Zcad::eOk ? S_OK
                                                                                                 : E_INVALIDARG;
  }
  HRESULT get_ColorIndex(LONG* index) override {
    if (!index) return E_POINTER;
    *index = color_.colorIndex();
    return S_OK;
  }

 private:
  // A null value becomes an empty string rather than a null BSTR; the caller owns the returned
  // string.
  static HRESULT text(const wchar_t* value, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocString(value ? value : L"");
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  ZcCmColor color_;
};

HRESULT createColorObject(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Aggregation is not supported.
  if (outer) return CLASS_E_NOAGGREGATION;
  // When the colorObject fault setting is on, creation reports E_OUTOFMEMORY without allocating
  // anything.
  if (zcFaultKnobs().colorObject) return E_OUTOFMEMORY;
  auto* color = new (std::nothrow) ColorObject;
  if (!color) return E_OUTOFMEMORY;
  // `hold` keeps the new object alive across QueryInterface, and the caller's interface pointer
  // comes only from QueryInterface.
  ZcComPtr<IZcadZcCmColor> hold(color);
  return color->QueryInterface(iid, out);
}

// The host's classes are there from the start.
const bool kColorClassRegistered = [] {
  // Registration runs during static initialisation, so the class can be created before any module
  // loads.
  zcComRegisterHostClass(CLSID_ZcadZcCmColor, &createColorObject);
  return true;
}();

}  // namespace

// ---------------------------------------------------------------- property maps

namespace {

// A map ends at the first entry whose dispId and categoryId are both zero. A null map finds
// nothing, and with duplicate ids the first entry wins.
const ZCAD_OPMPROPMAP_ENTRY* entryOf(const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id) {
  for (const ZCAD_OPMPROPMAP_ENTRY* e = map; e && (e->dispId || e->categoryId); ++e)
    if (e->dispId == id) return e;
  return nullptr;
}

HRESULT loadText(HINSTANCE resources, UINT id, BSTR* out) {
  std::wstring text;
  // E_FAIL when the resource module has no string of that number.
  if (!zcLoadModuleString(resources, id, text)) return E_FAIL;
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT ZcOpmMapPropertyToCategory(ICategorizeProperties*, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id,
                                   LONG* category) {
  if (!category) return E_POINTER;
  *category = 0;
  const ZCAD_OPMPROPMAP_ENTRY* e = entryOf(map, id);
  // A property missing from the map gets E_NOTIMPL, with the category left at 0.
  if (!e) return E_NOTIMPL;
  *category = e->categoryId;
  return S_OK;
}

HRESULT ZcOpmGetCategoryName(ICategorizeProperties*, HINSTANCE resources, const ZCAD_OPMPROPMAP_ENTRY* map,
                             LONG category, LCID, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  // The first entry of the category that carries a name id supplies the name. Entries of the
  // category without one are skipped.
  for (const ZCAD_OPMPROPMAP_ENTRY* e = map; e && (e->dispId || e->categoryId); ++e)
    if (e->categoryId == category && e->categoryNameId) return loadText(resources, e->categoryNameId, name);
  return E_NOTIMPL;
}

HRESULT ZcOpmGetDisplayName(ICategorizeProperties*, HINSTANCE resources, const ZCAD_OPMPROPMAP_ENTRY* map,
                            DISPID id, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  const ZCAD_OPMPROPMAP_ENTRY* e = entryOf(map, id);
  if (!e || !e->displayNameId) return E_NOTIMPL;
  return loadText(resources, e->displayNameId, name);
}

HRESULT ZcOpmGetDisplayString(ICategorizeProperties*, const ZCAD_OPMPROPMAP_ENTRY*, DISPID, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  return E_NOTIMPL;  // the maps name no display strings: the palette shows the value
}

HRESULT ZcOpmMapPropertyToPage(ICategorizeProperties*, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id, CLSID* page) {
  if (!page) return E_POINTER;
  *page = GUID_NULL;
  const ZCAD_OPMPROPMAP_ENTRY* e = entryOf(map, id);
  // A missing page pointer and a GUID_NULL page both mean the property has no page of its own.
  if (!e || !e->page || *e->page == GUID_NULL) return E_NOTIMPL;
  *page = *e->page;
  return S_OK;
}

HRESULT ZcOpmEditable(ICategorizeProperties*, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id, BOOL* editable) {
  if (!editable) return E_POINTER;
  *editable = FALSE;
  const ZCAD_OPMPROPMAP_ENTRY* e = entryOf(map, id);
  if (!e) return E_NOTIMPL;
  *editable = (e->flags & kZcOpmReadOnly) ? FALSE : TRUE;
  return S_OK;
}

HRESULT ZcOpmShowProperty(ICategorizeProperties*, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id, BOOL* show) {
  if (!show) return E_POINTER;
  *show = FALSE;
  // Every property the map lists is shown; the others get E_NOTIMPL.
  if (!entryOf(map, id)) return E_NOTIMPL;
  *show = TRUE;
  return S_OK;
}
