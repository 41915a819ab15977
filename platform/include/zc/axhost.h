// The host's automation side as its modules see it: the base-object, object
// and entity interfaces of a wrapper, the object events, the application
// hand-over, the true-colour object, the point type, the user coordinate
// system, the document lock of an object, and the property palette's
// interfaces with the functions that answer from a wrapper's property map.
#pragma once

#include "zc/cm.h"
#include "zc/com.h"
#include "zc/db.h"
#include "zc/doc.h"
#include "zc/ge.h"

// ---------------------------------------------------------------- ids

inline constexpr IID IID_IZcadBaseObject = zcGuid(L"{4A54E06B-820B-42FC-BAE1-91100E6DF2AD}");
inline constexpr IID IID_IZcadObject = zcGuid(L"{EC9230C6-5A17-11E7-B72E-BC5FF42AC839}");
inline constexpr IID IID_IZcadEntity = zcGuid(L"{EC922FE0-5A17-11E7-B72E-BC5FF42AC839}");
inline constexpr IID IID_IRetrieveApplication = zcGuid(L"{810D2E0F-D7F9-4E3A-8C85-601B9A66E6A0}");
inline constexpr IID IID_IOPMPropertyExtension = zcGuid(L"{021BEBDB-F94D-43D7-8D4B-E78B30158B43}");
inline constexpr IID IID_ICategorizeProperties = zcGuid(L"{6DC29A56-F5B9-4ED1-B7B9-DE76C24720FA}");
inline constexpr IID IID_IOPMPropertyExpander = zcGuid(L"{71FAD207-B429-4B81-89CB-633EC577AE2A}");
inline constexpr IID IID_IZcadZcCmColor = zcGuid(L"{EC922FFB-5A17-11E7-B72E-BC5FF42AC839}");
inline constexpr CLSID CLSID_ZcadZcCmColor = zcGuid(L"{EC9231C3-5A17-11E7-B72E-BC5FF42AC839}");
// The stand-in's own id of the object-events interface.
inline constexpr IID IID_IZcadObjectEvents = zcGuid(L"{B9C1D2E0-3F4A-4B5C-8D6E-7F8091A2B3C4}");
// The host's automation type library, which servers import.
inline constexpr GUID LIBID_ZcadAutomation = zcGuid(L"{EC92300C-5A17-11E7-B72E-BC5FF42AC839}");
inline constexpr const wchar_t* kZcadAutomationFile = L"ZwAuto.dll";

// The host product's locale (English, United States).
LCID zcrxProductLCID();

// ---------------------------------------------------------------- wrapper interfaces

struct IZcadObject : IDispatch {};
struct IZcadEntity : IZcadObject {};

struct IZcadBaseObject : IUnknown {
  // Binds the wrapper to an object; a null id first creates one in `owner`.
  virtual HRESULT SetObjectId(ZcDbObjectId& id, ZcDbObjectId owner = ZcDbObjectId::kNull,
                              const wchar_t* keyName = nullptr) = 0;
  virtual HRESULT GetObjectId(ZcDbObjectId* id) = 0;
  virtual HRESULT NullObjectId() = 0;
  virtual HRESULT GetClassID(CLSID& clsid) = 0;
  // The host reports a modification of the bound object.
  virtual HRESULT OnModified() = 0;
};

struct IZcadObjectEvents : IUnknown {
  virtual HRESULT Modified(IZcadObject* object) = 0;
};

struct IRetrieveApplication : IUnknown {
  virtual HRESULT SetApplicationObject(IDispatch* application) = 0;
  virtual HRESULT GetApplicationObject(IDispatch** application) = 0;
};

// ---------------------------------------------------------------- palette interfaces

struct CALPOLESTR {
  ULONG cElems;
  LPOLESTR* pElems;
};
struct CADWORD {
  ULONG cElems;
  DWORD* pElems;
};

struct ICategorizeProperties : IUnknown {
  virtual HRESULT MapPropertyToCategory(DISPID id, LONG* category) = 0;
  virtual HRESULT GetCategoryName(LONG category, LCID lcid, BSTR* name) = 0;
};
struct IPerPropertyBrowsing : IUnknown {
  virtual HRESULT GetDisplayString(DISPID id, BSTR* text) = 0;
  virtual HRESULT MapPropertyToPage(DISPID id, CLSID* page) = 0;
  virtual HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) = 0;
  virtual HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) = 0;
};
struct IOPMPropertyExtension : IUnknown {
  virtual HRESULT GetDisplayName(DISPID id, BSTR* name) = 0;
  virtual HRESULT Editable(DISPID id, BOOL* editable) = 0;
  virtual HRESULT ShowProperty(DISPID id, BOOL* show) = 0;
};
struct IOPMPropertyExpander : IUnknown {
  virtual HRESULT GetElementValue(DISPID id, DWORD cookie, VARIANT* value) = 0;
  virtual HRESULT SetElementValue(DISPID id, DWORD cookie, VARIANT value) = 0;
  virtual HRESULT GetElementStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) = 0;
  virtual HRESULT GetElementGrouping(DISPID id, std::int16_t* grouping) = 0;
  virtual HRESULT GetGroupCount(DISPID id, LONG* count) = 0;
};

// One record of a wrapper's property map (72 bytes); a map ends with an
// entry whose DISPID and category are 0 and whose dispatch id points to the
// null GUID.
struct ZCAD_OPMPROPMAP_ENTRY {
  UINT displayNameId;
  DISPID dispId;
  LONG categoryId;
  UINT categoryNameId;
  UINT elementStringsId;
  UINT grouping;
  const wchar_t* emptyText1;
  DWORD flags;
  DWORD reserved;
  const CLSID* page;
  const CLSID* page2;
  const IID* dispatchIid;
  const wchar_t* emptyText2;
};
static_assert(sizeof(ZCAD_OPMPROPMAP_ENTRY) == 72);
// The flag every entry of the host's maps carries; with kZcOpmReadOnly set
// the palette shows the property without editing it.
inline constexpr DWORD kZcOpmDefaultFlags = 0x00010000;
inline constexpr DWORD kZcOpmReadOnly = 0x00000001;

// Answers from a property map. A DISPID or category the map lacks gives
// E_NOTIMPL with the output initialised (0, null, FALSE or the null GUID),
// as does an entry that names no text or page.
HRESULT ZcOpmMapPropertyToCategory(ICategorizeProperties* object, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id,
                                   LONG* category);
// The category's name: the string resource of the first entry of that
// category, from `resources` (E_FAIL when the module lacks the text).
HRESULT ZcOpmGetCategoryName(ICategorizeProperties* object, HINSTANCE resources, const ZCAD_OPMPROPMAP_ENTRY* map,
                             LONG category, LCID lcid, BSTR* name);
HRESULT ZcOpmGetDisplayName(ICategorizeProperties* object, HINSTANCE resources, const ZCAD_OPMPROPMAP_ENTRY* map,
                            DISPID id, BSTR* name);
HRESULT ZcOpmGetDisplayString(ICategorizeProperties* object, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id,
                              BSTR* text);
HRESULT ZcOpmMapPropertyToPage(ICategorizeProperties* object, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id,
                               CLSID* page);
HRESULT ZcOpmEditable(ICategorizeProperties* object, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id,
                      BOOL* editable);
HRESULT ZcOpmShowProperty(ICategorizeProperties* object, const ZCAD_OPMPROPMAP_ENTRY* map, DISPID id, BOOL* show);

// ---------------------------------------------------------------- colour object

// The host's true-colour object (class CLSID_ZcadZcCmColor): the raw 32-bit
// value of a ZcCmColor and its colour and book names.
struct IZcadZcCmColor : IDispatch {
  virtual HRESULT put_EntityColor(LONG value) = 0;
  virtual HRESULT get_EntityColor(LONG* value) = 0;
  virtual HRESULT get_ColorName(BSTR* name) = 0;
  virtual HRESULT get_BookName(BSTR* name) = 0;
  virtual HRESULT SetNames(const OLECHAR* colorName, const OLECHAR* bookName) = 0;
  virtual HRESULT get_ColorIndex(LONG* index) = 0;
};

// ---------------------------------------------------------------- points

// The host's point type: to and from a VARIANT holding three doubles
// (VT_ARRAY | VT_R8, also by reference, or an array of three numeric
// VARIANTs). A VARIANT of another shape gives E_INVALIDARG.
class ZcAxPoint3d : public ZcGePoint3d {
 public:
  ZcAxPoint3d() = default;
  ZcAxPoint3d(const ZcGePoint3d& p) : ZcGePoint3d(p) {}
  HRESULT fromVariant(const VARIANT& value);
  // Writes a new VT_ARRAY | VT_R8 into `out` (cleared first).
  HRESULT setVariant(VARIANT* out) const;
};

// ---------------------------------------------------------------- user coordinate system

// The current document's user coordinate system: an origin and orthonormal
// axes (x and y given, z = x × y). The world system until set.
void zcSetCurrentUcs(const ZcGePoint3d& origin, const ZcGeVector3d& xAxis, const ZcGeVector3d& yAxis);
// World to user coordinates and back; a displacement (`displacement`) is
// only rotated, a position is also shifted by the origin.
bool zcdbWcs2Ucs(const double from[3], double to[3], bool displacement);
bool zcdbUcs2Wcs(const double from[3], double to[3], bool displacement);

// ---------------------------------------------------------------- document lock

// Locks the document whose drawing holds the object, for the lifetime of
// the lock object; status() is the lock's status.
class ZcAxDocLock {
 public:
  explicit ZcAxDocLock(const ZcDbObjectId& id, ZcAp::DocLockMode mode = ZcAp::kWrite);
  ~ZcAxDocLock();
  ZcAxDocLock(const ZcAxDocLock&) = delete;
  ZcAxDocLock& operator=(const ZcAxDocLock&) = delete;
  Zcad::ErrorStatus lockStatus() const { return status_; }
 private:
  ZcApDocument* document_ = nullptr;
  Zcad::ErrorStatus status_ = Zcad::eNullPtr;
};
