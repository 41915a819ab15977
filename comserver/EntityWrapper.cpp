// The one wrapper class of every garment grid: CCoEntityTemplate, driven
// by its WrapperDef. Every call opens the entity by its object id, reads or
// writes one value through the entity's own operations and closes it again;
// nothing of the entity is kept between calls.
#include <cmath>
#include <cwchar>
#include <new>
#include <optional>
#include <span>
#include <string>

#include "DynamicGridEnt.h"
#include "MeasurementRules.h"
#include "Server.h"
#include "SessionLanguage.h"
#include "skirts/Skirt_Bell.h"
#include "zc/modules.h"
#include "zc/output.h"

namespace {

// Error texts.
constexpr const wchar_t* kOpenFailed = L"Failed to open object.";
// Differs from kOpenFailed only by its final full stop; the expander's element calls report with
// this one.
constexpr const wchar_t* kElementOpenFailed = L"Failed to open object";
// Used for every value the wrapper refuses itself: numbers that are not finite, unknown cookies,
// and variants that cannot be converted.
constexpr const wchar_t* kInvalidArgument = L"Invalid argument.";

// What an edit that leaves the grid unbuildable prints, after the grid's
// class name and its measurements, in the session's language (the
// interface module says the same when a grid is placed).
constexpr const wchar_t* kNotBuiltEnglish = L"The grid %s cannot be built from these measurements: %s.\n";
// Each Polish text takes the same %s arguments, in the same order, as its English pair;
// polishSession() picks one of the two at each print.
constexpr const wchar_t* kNotBuiltPolish = L"Siatki %s nie można zbudować z tych wymiarów: %s.\n";
// A grid that draws all but one point names the point before the measurements.
constexpr const wchar_t* kLeftOutEnglish = L"The grid %s is drawn without its point %s at these measurements: %s.\n";
// Three arguments: the class name, the point left out, then the named measurements.
constexpr const wchar_t* kLeftOutPolish = L"Siatka %s jest rysowana bez punktu %s przy tych wymiarach: %s.\n";
// A grid drawn whole that breaks shapes its method promises says which,
// each with its values; one drawn whole from values outside their rules
// (a stored drawing's) says that, not that it cannot be built.
constexpr const wchar_t* kDrawnButEnglish = L"The grid %s is drawn, but %s.\n";
// Serves both the values outside their rules and the broken shapes, with a different second
// argument for each.
constexpr const wchar_t* kDrawnButPolish = L"Siatka %s jest rysowana, ale %s.\n";

// Said once, as the user edits the grid; its redraws end a failure quietly.
// The value is taken either way: a report that cannot be made says nothing.
// A key is named as the palette's row that shows it ("DS" for "DS.").
void reportIfNotBuilt(const DynamicGridEnt& grid, std::span<const MeasurementProperty> rows) {
  // Any exception from building the report or its texts ends the report without a word; the value
  // already set stays.
  try {
    const GridBuildReport report = grid.buildReport();
    // A grid that builds from values inside the rules prints nothing.
    if (report.builds() && !report.drawnOutsideRules()) return;
    // A grid without a class descriptor is named by an empty string.
    const wchar_t* className = grid.isA() ? grid.isA()->name() : L"";
    // Maps a grid key to the palette row that shows it by scanning the rows; a key no row shows is
    // printed as it stands.
    const KeyNaming naming = [rows](const CString& key) {
      for (const MeasurementProperty& row : rows)
        if (key == row.entityKey()) return std::wstring(row.name);
      return std::wstring(key.GetString());
    };
    // A grid that builds but lies outside the rules gets only this line. One that does not build
    // gets this line and then one of the three below.
    if (report.drawnOutsideRules())
      zcutPrintf(polishSession() ? kDrawnButPolish : kDrawnButEnglish, className,
                 outsideRulesText(report, naming).c_str());
    if (report.builds()) return;
    const std::wstring named = reportedMeasurementsText(report, naming);
    // Only one of these is printed: a single point left out, then broken shapes, and otherwise the
    // plain cannot-be-built line.
    if (report.drawsAllBut())
      zcutPrintf(polishSession() ? kLeftOutPolish : kLeftOutEnglish, className, report.build.leftOut.GetString(),
                 named.c_str());
    else if (report.drawnBut())
      zcutPrintf(polishSession() ? kDrawnButPolish : kDrawnButEnglish, className,
                 brokenShapesText(report, naming).c_str());
    else
      zcutPrintf(polishSession() ? kNotBuiltPolish : kNotBuiltEnglish, className, named.c_str());
  } catch (...) {
  }
}

// Visibility values of the type library's enumeration, and the cookies of
// its predefined choices.
constexpr LONG kVisible = 0;
// kVisible (0) and kHidden (1) double as the cookies in GetPredefinedValue.
constexpr LONG kHidden = 1;
// Taken in order with the cookies {kVisible, kHidden}: the first text is cookie 0, the second
// cookie 1.
constexpr const wchar_t* kChoiceTexts[] = {L"Pokaż", L"Ukryj"};

// The expander's rows.
constexpr DWORD kCoordinateRows = 3;
// A row's cookie indexes these texts and the coordinate: 0 is x, 1 is y, 2 is z.
constexpr const wchar_t* kBaseRows[] = {L"Base X", L"Base Y", L"Base Z"};
constexpr const wchar_t* kNormalRows[] = {L"Normal X", L"Normal Y", L"Normal Z"};
// GetElementStrings gives this id one row. GetElementGrouping and GetGroupCount answer E_NOTIMPL
// for it.
constexpr DISPID kVisConstructionId = 101;
constexpr const wchar_t* kVisConstructionRow = L"Widoczność konstrukcji";
// The normal of every grid: no accessor reads a normal from the entity, and a written one is not
// stored.
const ZcGeVector3d kNormal(0.0, 0.0, 1.0);

constexpr const wchar_t* kGridClass = L"DynamicGridEnt";
constexpr const wchar_t* kBellClass = L"Skirt_Bell";

// The class of that name as the class dictionary holds it now (never a
// descriptor kept from an earlier load of the database module).
ZcRxClass* currentClass(const wchar_t* name) {
  // A missing dictionary gives null, and EntityAccess then refuses the call as a failed open.
  ZcRxDictionary* classes = zcrxClassDictionary();
  return classes ? ZcRxClass::cast(classes->at(name)) : nullptr;
}

// How a visibility or colour property reaches its part of the entity; the
// entity is opened as an object of `className`.
struct PartAccess {
  // EntityAccess accepts only an object of this class, which is what makes the static casts in the
  // accessors hold.
  const wchar_t* className;
  // The two visibility functions are null for colour parts; isVisibility tells the two kinds apart
  // by this one.
  int (*getVisibility)(ZcDbObject*);
  void (*setVisibility)(ZcDbObject*, int);
  // The two colour functions are null for visibility parts.
  ZcCmColor (*getColor)(ZcDbObject*);
  void (*setColor)(ZcDbObject*, const ZcCmColor&);
};
// An unchecked cast: callers pass only objects that EntityAccess has found to be of the part's
// class.
DynamicGridEnt* grid(ZcDbObject* o) { return static_cast<DynamicGridEnt*>(o); }
Skirt_Bell* bell(ZcDbObject* o) { return static_cast<Skirt_Bell*>(o); }
// A Part's integer value picks the row. 0 to 2 are the visibility rows (construction, front,
// back); 3 to 7 are the colour rows in table order. E.g. Part 6 gives kColors[3], the bell's wedge
// 2 colour.
const PartAccess& accessOf(Part part) {
  static const PartAccess kVisibility[] = {
      {kGridClass, [](ZcDbObject* o) { return grid(o)->getVisConstruction(); },
       [](ZcDbObject* o, int v) { grid(o)->setVisConstruction(v); }, nullptr, nullptr},
      {kGridClass, [](ZcDbObject* o) { return grid(o)->getVisFront(); },
       [](ZcDbObject* o, int v) { grid(o)->setVisFront(v); }, nullptr, nullptr},
      {kGridClass, [](ZcDbObject* o) { return grid(o)->getVisBack(); },
       [](ZcDbObject* o, int v) { grid(o)->setVisBack(v); }, nullptr, nullptr},
  };
  static const PartAccess kColors[] = {
      {kGridClass, nullptr, nullptr, [](ZcDbObject* o) { return grid(o)->getConstructionColor(); },
       [](ZcDbObject* o, const ZcCmColor& c) { grid(o)->setConstructionColor(c); }},
      {kGridClass, nullptr, nullptr, [](ZcDbObject* o) { return grid(o)->getFrontColor(); },
       [](ZcDbObject* o, const ZcCmColor& c) { grid(o)->setFrontColor(c); }},
      {kGridClass, nullptr, nullptr, [](ZcDbObject* o) { return grid(o)->getBackColor(); },
       [](ZcDbObject* o, const ZcCmColor& c) { grid(o)->setBackColor(c); }},
      {kBellClass, nullptr, nullptr, [](ZcDbObject* o) { return bell(o)->getWedge2Color(); },
       [](ZcDbObject* o, const ZcCmColor& c) { bell(o)->setWedge2Color(c); }},
      {kBellClass, nullptr, nullptr, [](ZcDbObject* o) { return bell(o)->getWedge4Color(); },
       [](ZcDbObject* o, const ZcCmColor& c) { bell(o)->setWedge4Color(c); }},
  };
  // The index is used as it stands; a part numbered past 7 has no row.
  const int i = static_cast<int>(part);
  constexpr int kVisibilityParts = 3;
  return i < kVisibilityParts ? kVisibility[i] : kColors[i - kVisibilityParts];
}
// True for the first three parts only, since only they have a visibility getter.
bool isVisibility(Part part) { return accessOf(part).getVisibility != nullptr; }

// One call's hold on the entity: the document lock where the call writes,
// the entity open for read as an object of its class; both released at the
// end. A write is refused on an erased entity, and opens the entity for
// write (`writable`) only once its value is accepted: the database counts
// every open for write as a change to the drawing, and a refused value
// changes nothing, the drawing's unsaved state included.
class EntityAccess {
 public:
  enum Use { kRead, kWrite };
  EntityAccess(const ZcDbObjectId& id, Use use, const wchar_t* className) {
    // A write takes the document lock before anything else; if locking fails, object_ stays null
    // and the access reads as false.
    if (use == kWrite && lock_.emplace(id).lockStatus() != Zcad::eOk) return;
    ZcRxClass* cls = currentClass(className);
    if (!cls) return;
    ZcDbObject* o = nullptr;
    // Opened for read even for a write, and erased objects open too; the class and erased checks
    // follow.
    if (zcdbOpenObject(o, id, ZcDb::kForRead, true) != Zcad::eOk) return;
    // The wrong class, or an erased entity for a write, closes the object again and refuses the
    // call.
    if (!o->isKindOf(cls) || (use == kWrite && o->isErased())) {
      o->close();
      return;
    }
    object_ = o;
    writing_ = use == kWrite;
  }
  ~EntityAccess() {
    // Closes before the members are destroyed, so the document lock in lock_ is released only
    // after the close.
    if (object_) object_->close();
  }
  EntityAccess(const EntityAccess&) = delete;
  EntityAccess& operator=(const EntityAccess&) = delete;
  ZcDbObject* object() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // The entity open for write, or null when it cannot be (another reader
  // holds it, or the call only reads).
  ZcDbObject* writable() {
    if (!object_ || !writing_) return nullptr;
    // A failed upgrade is tried again at the next call. A successful one is kept, and the close in
    // the destructor ends it.
    if (!upgraded_) upgraded_ = object_->upgradeOpen() == Zcad::eOk;
    return upgraded_ ? object_ : nullptr;
  }

 private:
  // Empty for reads; members are destroyed in reverse order, so the lock outlives the close.
  std::optional<ZcAxDocLock> lock_;  // released after the close
  ZcDbObject* object_ = nullptr;
  bool writing_ = false;
  bool upgraded_ = false;
};

// Counted arrays of the palette: texts and cookies from the task allocator,
// all or nothing.
HRESULT fillCounted(std::span<const wchar_t* const> texts, std::span<const DWORD> cookies, CALPOLESTR* strings,
                    CADWORD* values) {
  // Each text is paired with the cookie at the same index, so `cookies` must hold at least as many
  // entries as `texts`.
  const ULONG n = static_cast<ULONG>(texts.size());
  auto* textBlock = static_cast<LPOLESTR*>(CoTaskMemAlloc(n * sizeof(LPOLESTR)));
  auto* cookieBlock = static_cast<DWORD*>(CoTaskMemAlloc(n * sizeof(DWORD)));
  bool ok = textBlock && cookieBlock;
  for (ULONG i = 0; ok && i < n; ++i) {
    // With its terminator, e.g. "Base X" takes 7 OLECHARs, 14 bytes.
    const std::size_t bytes = (std::wcslen(texts[i]) + 1) * sizeof(OLECHAR);
    textBlock[i] = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!textBlock[i]) {
      // A text that cannot be allocated frees those copied before it; both blocks are freed below.
      for (ULONG j = 0; j < i; ++j) CoTaskMemFree(textBlock[j]);
      ok = false;
      break;
    }
    std::wmemcpy(textBlock[i], texts[i], bytes / sizeof(OLECHAR));
    cookieBlock[i] = cookies[i];
  }
  // On failure the outputs are left as the callers zeroed them.
  if (!ok) {
    CoTaskMemFree(textBlock);
    CoTaskMemFree(cookieBlock);
    return E_OUTOFMEMORY;
  }
  *strings = {n, textBlock};
  *values = {n, cookieBlock};
  return S_OK;
}

// One wrapper class for every grid family: def_ supplies the interface id, class id, entity class
// and property rows. id_ names the entity each call opens.
class CCoEntityTemplate final : public IZcadEntity,
                                public IZcDualAccessors,
                                public ISupportErrorInfo,
                                public IZcadBaseObject,
                                public IConnectionPointContainer,
                                public IRetrieveApplication,
                                public ICategorizeProperties,
                                public IPerPropertyBrowsing,
                                public IOPMPropertyExtension,
                                public IOPMPropertyExpander {
 public:
  // Alone (`outer` null) the object is its own controlling unknown;
  // aggregated, the outer object's unknown answers for identity and
  // lifetime, and the outer holds the object by `ownUnknown`.
  CCoEntityTemplate(const WrapperDef& def, ITypeInfo* typeInfo, IUnknown* outer)
      : def_(def),
        typeInfo_(typeInfo),
        own_(*this),
        controlling_(outer ? outer : &own_),
        objectEvents_(static_cast<IZcadEntity*>(this), IID_IZcadObjectEvents),
        propertyNotify_(static_cast<IZcadEntity*>(this), IID_IPropertyNotifySink) {
    // Each living wrapper holds one server lock, released in the destructor.
    server::lock();
  }
  ~CCoEntityTemplate() override { server::unlock(); }

  // The unknown an aggregating outer keeps; createWrapper queries through it, so the caller's
  // first reference counts on the object itself.
  IUnknown* ownUnknown() { return &own_; }

  // ------------------------------------------------------------ IUnknown
  // Every interface's IUnknown is the controlling unknown's.
  HRESULT QueryInterface(REFIID iid, void** out) override { return controlling_->QueryInterface(iid, out); }
  // Reference counts go to the controlling unknown; when aggregated, that is the outer object's
  // count.
  ULONG AddRef() override { return controlling_->AddRef(); }
  ULONG Release() override { return controlling_->Release(); }

  // ------------------------------------------------------------ IDispatch
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The dispatch interface has one type info, at index 0.
    if (index != 0) return DISP_E_BADPARAMCOUNT;
    typeInfo_->AddRef();
    *out = typeInfo_.get();
    return S_OK;
  }
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, UINT count, LCID, DISPID* ids) override {
    // Names are resolved by the type info alone; the interface id and locale are ignored.
    return typeInfo_->GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override {
    HRESULT hr = typeInfo_->Invoke(this, id, flags, params, result, exception, argumentError);
    // The colours are declared with a plain put: an assignment by reference
    // is taken as one.
    if (hr == DISP_E_MEMBERNOTFOUND && (flags & DISPATCH_PROPERTYPUTREF))
      hr = typeInfo_->Invoke(this, id, DISPATCH_PROPERTYPUT, params, result, exception, argumentError);
    return hr;
  }

  // ------------------------------------------------------------ typed accessors
  HRESULT getProperty(DISPID id, VARIANT* result) override {
    if (!result) return noText(E_POINTER);
    VariantClear(result);
    // Checked in this order: the base point, the normal, measurements by id range, then the def's
    // parts.
    if (id == kBaseId) return getBase(result);
    if (id == kNormalId) return getNormal(result);
    if (const MeasurementProperty* m = measurement(id)) {
      double value = 0.0;
      const HRESULT hr = getMeasurementByKey(m->entityKey(), &value);
      if (SUCCEEDED(hr)) {
        result->vt = VT_R8;
        // The palette shows the stored value times the row's scale; e.g. a scale of 10 shows 35
        // stored as 350.
        result->dblVal = value * m->scale;
      }
      return hr;
    }
    // Visibility parts give a VT_I4 cookie, colour parts a colour object.
    if (const PartProperty* p = part(id)) return isVisibility(p->part) ? getVisibility(*p, result) : getColor(*p, result);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT putProperty(DISPID id, const VARIANT& value) override {
    if (id == kBaseId) return putBase(value);
    if (id == kNormalId) return putNormal(value);
    // Each branch reads the union member of the property's declared type (dblVal, lVal or punkVal)
    // without checking vt.
    if (const MeasurementProperty* m = measurement(id)) return putMeasurement(*m, value.dblVal);
    if (const PartProperty* p = part(id))
      return isVisibility(p->part) ? putVisibility(*p, value.lVal) : putColor(*p, value.punkVal);
    return DISP_E_MEMBERNOTFOUND;
  }

  // The measurement accessors every property goes through.
  HRESULT getMeasurementByKey(const wchar_t* key, double* value) {
    if (!value) return noText(E_POINTER);
    EntityAccess entity(id_, EntityAccess::kRead, kGridClass);
    // The value is written only when the entity opened as a grid.
    if (!entity) return fail(E_FAIL, kOpenFailed);
    *value = grid(entity.object())->getMeasurement(CString(key));
    return ok();
  }
  // A value the grid's rules refuse changes nothing and says why, in the
  // words the grid dialog uses.
  HRESULT setMeasurementByKey(const wchar_t* key, double value) {
    // Refused before the document is locked or the entity opened.
    if (!std::isfinite(value)) return fail(E_INVALIDARG, kInvalidArgument);
    EntityAccess entity(id_, EntityAccess::kWrite, kGridClass);
    if (!entity) return fail(E_FAIL, kOpenFailed);
    DynamicGridEnt* e = grid(entity.object());
    // The rules get a reader for the grid's other keys, so a rule relating two keys sees the
    // grid's current values.
    const std::optional<std::wstring> refusal = measurementRefusal(
        def_.entityClass, key, value, [e](std::wstring_view other) { return e->getMeasurement(CString(other)); });
    if (refusal) return fail(E_INVALIDARG, refusal->c_str());
    // Opened for write only now, so a refused value never counts as a change to the drawing.
    if (!entity.writable()) return fail(E_FAIL, kOpenFailed);
    e->setMeasurementValue(CString(key), value);
    // Said after the value is set and only from this path; base point and part edits print no
    // report.
    reportIfNotBuilt(*e, def_.measurements);
    return ok();
  }

  // ------------------------------------------------------------ ISupportErrorInfo
  HRESULT InterfaceSupportsErrorInfo(REFIID iid) override {
    // The interfaces whose failures leave error information; any other gets S_FALSE.
    for (const IID& reporting : {def_.iid, IID_IDispatch, IID_IZcadObject, IID_IZcadEntity, IID_IZcadBaseObject,
                                 IID_IPerPropertyBrowsing, IID_IOPMPropertyExpander})
      if (iid == reporting) return S_OK;
    return S_FALSE;
  }

  // ------------------------------------------------------------ IZcadBaseObject
  HRESULT SetObjectId(ZcDbObjectId& id, ZcDbObjectId owner, const wchar_t*) override {
    // The id is set once; a second call fails without touching the entity.
    if (!id_.isNull()) return fail(E_FAIL, kOpenFailed);
    if (id.isNull()) {
      // A null id asks for a new entity in `owner`; its id is written back through `id` before it
      // is kept.
      if (const HRESULT hr = createNewObject(id, owner); FAILED(hr)) return hr;
    }
    id_ = id;
    return ok();
  }
  HRESULT GetObjectId(ZcDbObjectId* id) override {
    if (!id) return noText(E_POINTER);
    *id = id_;
    return ok();
  }
  HRESULT NullObjectId() override {
    // Drops the link to the entity; every later call then fails to open it.
    id_ = ZcDbObjectId::kNull;
    return ok();
  }
  HRESULT GetClassID(CLSID& clsid) override {
    clsid = def_.clsid;
    return ok();
  }
  HRESULT OnModified() override {
    // Each event sink gets Modified; each property sink gets DISPID_UNKNOWN, meaning any property
    // may have changed.
    IZcadObject* self = static_cast<IZcadEntity*>(this);
    for (const ZcComPtr<IUnknown>& sink : objectEvents_.sinks())
      static_cast<IZcadObjectEvents*>(sink.get())->Modified(self);
    for (const ZcComPtr<IUnknown>& sink : propertyNotify_.sinks())
      static_cast<IPropertyNotifySink*>(sink.get())->OnChanged(DISPID_UNKNOWN);
    return ok();
  }

  // ------------------------------------------------------------ IConnectionPointContainer
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    ZcConnectionPoint* point = iid == IID_IZcadObjectEvents    ? &objectEvents_
                               : iid == IID_IPropertyNotifySink ? &propertyNotify_
                                                                : nullptr;
    // Only the object events and property notifications are offered.
    if (!point) return CONNECT_E_NOCONNECTION;
    point->AddRef();
    *out = point;
    return S_OK;
  }

  // ------------------------------------------------------------ IRetrieveApplication
  HRESULT SetApplicationObject(IDispatch* application) override {
    // The application is set once; a second call or a null one fails.
    if (application_ || !application) return E_FAIL;
    application_ = ZcComPtr<IDispatch>(application);
    return S_OK;
  }
  HRESULT GetApplicationObject(IDispatch** application) override {
    if (!application) return E_POINTER;
    *application = nullptr;
    if (!application_) return E_FAIL;
    application_->AddRef();
    *application = application_.get();
    return S_OK;
  }

  // ------------------------------------------------------------ ICategorizeProperties
  HRESULT MapPropertyToCategory(DISPID id, LONG* category) override {
    // The category, display, page and edit answers all come from the def's property map through
    // the OPM helpers.
    return ZcOpmMapPropertyToCategory(this, server::propertyMap(def_), id, category);
  }
  HRESULT GetCategoryName(LONG category, LCID lcid, BSTR* name) override {
    return ZcOpmGetCategoryName(this, server::moduleInstance(), server::propertyMap(def_), category, lcid, name);
  }

  // ------------------------------------------------------------ IPerPropertyBrowsing
  HRESULT GetDisplayString(DISPID id, BSTR* text) override {
    return ZcOpmGetDisplayString(this, server::propertyMap(def_), id, text);
  }
  HRESULT MapPropertyToPage(DISPID id, CLSID* page) override {
    return ZcOpmMapPropertyToPage(this, server::propertyMap(def_), id, page);
  }
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override {
    if (!strings || !cookies) return noText(E_POINTER);
    *strings = {0, nullptr};
    *cookies = {0, nullptr};
    // Only visibility parts offer choices; for any other id the arrays stay empty.
    if (!isVisibilityId(id)) return noText(E_NOTIMPL);
    constexpr DWORD kCookies[] = {kVisible, kHidden};
    return noText(fillCounted(kChoiceTexts, kCookies, strings, cookies));
  }
  HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) override {
    if (!value) return noText(E_POINTER);
    VariantClear(value);
    if (!isVisibilityId(id)) return noText(E_NOTIMPL);
    // Only the two cookies handed out by GetPredefinedStrings are accepted.
    if (cookie != kVisible && cookie != kHidden) return fail(E_INVALIDARG, kInvalidArgument);
    value->vt = VT_I4;
    value->lVal = static_cast<LONG>(cookie);
    return ok();
  }

  // ------------------------------------------------------------ IOPMPropertyExtension
  HRESULT GetDisplayName(DISPID id, BSTR* name) override {
    return ZcOpmGetDisplayName(this, server::moduleInstance(), server::propertyMap(def_), id, name);
  }
  HRESULT Editable(DISPID id, BOOL* editable) override {
    return ZcOpmEditable(this, server::propertyMap(def_), id, editable);
  }
  HRESULT ShowProperty(DISPID id, BOOL* show) override {
    return ZcOpmShowProperty(this, server::propertyMap(def_), id, show);
  }

  // ------------------------------------------------------------ IOPMPropertyExpander
  HRESULT GetElementValue(DISPID id, DWORD cookie, VARIANT* value) override {
    if (!value) return noText(E_POINTER);
    VariantClear(value);
    // Element rows exist only for the base point and the normal; a cookie past 2 is refused.
    if (id != kBaseId && id != kNormalId) return noText(E_NOTIMPL);
    if (cookie >= kCoordinateRows) return fail(E_INVALIDARG, kInvalidArgument);
    double ucs[3];
    {
      EntityAccess entity(id_, EntityAccess::kRead, kGridClass);
      if (!entity) return fail(E_FAIL, kElementOpenFailed);
      // The entity closes at the end of this block, before the result is written.
      rowPoint(id, grid(entity.object()), ucs);
    }
    value->vt = VT_R8;
    value->dblVal = ucs[cookie];
    return ok();
  }
  HRESULT SetElementValue(DISPID id, DWORD cookie, VARIANT value) override {
    if (id != kBaseId && id != kNormalId) return noText(E_NOTIMPL);
    // The normal's rows are shown but cannot be written.
    if (id == kNormalId) return fail(E_ACCESSDENIED, kInvalidArgument);  // fixed at the z axis
    if (cookie >= kCoordinateRows) return fail(E_INVALIDARG, kInvalidArgument);
    ZcVariant number;
    // Any variant that converts to a double is accepted, e.g. the text "12.5".
    if (const HRESULT hr = VariantChangeType(&number, &value, 0, VT_R8); FAILED(hr))
      return fail(hr, kInvalidArgument);
    if (!std::isfinite(number.dblVal)) return fail(E_INVALIDARG, kInvalidArgument);
    EntityAccess entity(id_, EntityAccess::kWrite, kGridClass);
    if (!entity) return fail(E_FAIL, kElementOpenFailed);
    DynamicGridEnt* e = grid(entity.object());
    double ucs[3];
    // Starts from the current point in the user system and replaces one coordinate. E.g. a base at
    // (10, 20, 0) with cookie 1 and value 35 becomes (10, 35, 0) before going back to world
    // coordinates.
    rowPoint(id, e, ucs);
    ucs[cookie] = number.dblVal;
    double wcs[3];
    // A finite row far out in a shifted or turned system can still put the
    // point past what a double holds; the grid would keep its old point.
    if (!zcdbUcs2Wcs(ucs, wcs, false) || !std::isfinite(wcs[0]) || !std::isfinite(wcs[1]) ||
        !std::isfinite(wcs[2]))
      return fail(E_INVALIDARG, kInvalidArgument);
    // Opened for write only after every check has passed.
    if (!entity.writable()) return fail(E_FAIL, kElementOpenFailed);
    e->setBasePoint(ZcGePoint3d(wcs[0], wcs[1], wcs[2]));
    return ok();
  }
  HRESULT GetElementStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override {
    if (!strings || !cookies) return noText(E_POINTER);
    *strings = {0, nullptr};
    *cookies = {0, nullptr};
    constexpr DWORD kRowCookies[] = {0, 1, 2};
    if (id == kBaseId) return noText(fillCounted(kBaseRows, kRowCookies, strings, cookies));
    if (id == kNormalId) return noText(fillCounted(kNormalRows, kRowCookies, strings, cookies));
    if (id == kVisConstructionId) {
      const wchar_t* const rows[] = {kVisConstructionRow};
      // One row, with cookie 0.
      return noText(fillCounted(rows, std::span(kRowCookies).first(1), strings, cookies));
    }
    return noText(E_NOTIMPL);
  }
  HRESULT GetElementGrouping(DISPID id, std::int16_t* grouping) override {
    if (!grouping) return noText(E_POINTER);
    *grouping = 0;
    // Grouping 0 for the base and the normal; E_NOTIMPL for any other id.
    return noText(id == kBaseId || id == kNormalId ? S_OK : E_NOTIMPL);
  }
  HRESULT GetGroupCount(DISPID id, LONG* count) override {
    if (!count) return noText(E_POINTER);
    *count = 0;
    if (id != kBaseId && id != kNormalId) return noText(E_NOTIMPL);
    *count = kCoordinateRows;
    return noText(S_OK);
  }

 private:
  const MeasurementProperty* measurement(DISPID id) const {
    // Measurement ids run consecutively from kFirstMeasurementId in def order; e.g.
    // kFirstMeasurementId + 2 is the third row.
    const auto index = static_cast<std::size_t>(id - kFirstMeasurementId);
    // The id >= check comes before the index is used, so ids below the first never index the rows.
    return id >= kFirstMeasurementId && index < def_.measurements.size() ? &def_.measurements[index] : nullptr;
  }
  const PartProperty* part(DISPID id) const {
    // A linear search; the first part with that id wins.
    for (const PartProperty& p : def_.parts)
      if (p.id == id) return &p;
    return nullptr;
  }
  bool isVisibilityId(DISPID id) const {
    const PartProperty* p = part(id);
    return p && isVisibility(p->part);
  }

  // The base point as a position in the user coordinate system, or the
  // normal as a direction in it.
  static void rowPoint(DISPID id, DynamicGridEnt* e, double ucs[3]) {
    // The base point is converted as a position, the normal as a direction (true: the system's
    // origin shift is not applied).
    if (id == kBaseId) {
      const ZcGePoint3d p = e->getBasePoint();
      const double wcs[3] = {p.x, p.y, p.z};
      zcdbWcs2Ucs(wcs, ucs, false);
    } else {
      const double wcs[3] = {kNormal.x, kNormal.y, kNormal.z};
      zcdbWcs2Ucs(wcs, ucs, true);
    }
  }

  HRESULT putMeasurement(const MeasurementProperty& m, double shown) {
    if (!std::isfinite(shown)) return fail(E_INVALIDARG, kInvalidArgument);
    // Stored as shown divided by the scale, the inverse of getProperty.
    return setMeasurementByKey(m.entityKey(), shown / m.scale);
  }

  HRESULT getBase(VARIANT* result) {
    ZcAxPoint3d point;
    {
      EntityAccess entity(id_, EntityAccess::kRead, kGridClass);
      if (!entity) return fail(E_FAIL, kOpenFailed);
      // The point is copied while the entity is open; the variant is built after it closes.
      point = grid(entity.object())->getBasePoint();
    }
    if (const HRESULT hr = point.setVariant(result); FAILED(hr)) return fail(hr, kInvalidArgument);
    return ok();
  }
  HRESULT putBase(const VARIANT& value) {
    ZcAxPoint3d point;
    if (const HRESULT hr = point.fromVariant(value); FAILED(hr)) return fail(hr, kInvalidArgument);
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
      return fail(E_INVALIDARG, kInvalidArgument);
    EntityAccess entity(id_, EntityAccess::kWrite, kGridClass);
    // writable() is null both when the entity could not be opened and when it could not be
    // upgraded.
    if (!entity.writable()) return fail(E_FAIL, kOpenFailed);
    grid(entity.object())->setBasePoint(point);
    return ok();
  }
  HRESULT getNormal(VARIANT* result) {
    {
      EntityAccess entity(id_, EntityAccess::kRead, kGridClass);
      // Opened only to confirm that the id names a grid; the value is always kNormal.
      if (!entity) return fail(E_FAIL, kOpenFailed);
    }
    if (const HRESULT hr = ZcAxPoint3d(ZcGePoint3d::kOrigin + kNormal).setVariant(result); FAILED(hr))
      return fail(hr, kInvalidArgument);
    return ok();
  }
  // Every grid's normal is the z axis: the write is accepted and stores
  // nothing, so it leaves the drawing unchanged (never opened for write).
  HRESULT putNormal(const VARIANT& value) {
    ZcAxPoint3d point;
    if (const HRESULT hr = point.fromVariant(value); FAILED(hr)) return fail(hr, kInvalidArgument);
    EntityAccess entity(id_, EntityAccess::kWrite, kGridClass);
    // The variant must still be a point, and the entity a writable grid, for the write to succeed.
    if (!entity) return fail(E_FAIL, kOpenFailed);
    return ok();
  }

  HRESULT getVisibility(const PartProperty& p, VARIANT* result) {
    const PartAccess& access = accessOf(p.part);
    EntityAccess entity(id_, EntityAccess::kRead, access.className);
    if (!entity) return fail(E_FAIL, kOpenFailed);
    result->vt = VT_I4;
    // A stored 1 reads as visible; any other value reads as hidden.
    result->lVal = access.getVisibility(entity.object()) == 1 ? kVisible : kHidden;
    return ok();
  }
  HRESULT putVisibility(const PartProperty& p, LONG value) {
    const PartAccess& access = accessOf(p.part);
    EntityAccess entity(id_, EntityAccess::kWrite, access.className);
    if (!entity.writable()) return fail(E_FAIL, kOpenFailed);
    // kVisible stores 1; any other value stores 0.
    access.setVisibility(entity.object(), value == kVisible ? 1 : 0);
    return ok();
  }

  HRESULT getColor(const PartProperty& p, VARIANT* result) {
    const PartAccess& access = accessOf(p.part);
    ZcCmColor color;
    {
      EntityAccess entity(id_, EntityAccess::kRead, access.className);
      if (!entity) return fail(E_FAIL, kOpenFailed);
      color = access.getColor(entity.object());
    }
    ZcComPtr<IZcadZcCmColor> object;
    // A new colour object is made on each read; its reference is handed to the caller through the
    // variant.
    HRESULT hr = CoCreateInstance(CLSID_ZcadZcCmColor, nullptr, CLSCTX_ALL, IID_IZcadZcCmColor, object.putVoid());
    if (SUCCEEDED(hr)) hr = object->put_EntityColor(static_cast<LONG>(color.color()));
    if (SUCCEEDED(hr)) hr = object->SetNames(color.colorName(), color.bookName());
    if (FAILED(hr)) return fail(hr, kInvalidArgument);
    result->vt = VT_DISPATCH;
    result->pdispVal = object.detach();
    return ok();
  }
  HRESULT putColor(const PartProperty& p, IUnknown* given) {
    if (!given) return noText(E_POINTER);
    ZcComPtr<IZcadZcCmColor> object;
    HRESULT hr = given->QueryInterface(IID_IZcadZcCmColor, object.putVoid());
    LONG raw = 0;
    BSTR colorName = nullptr;
    BSTR bookName = nullptr;
    // Each step runs only if the one before it succeeded; the names are freed on every path.
    if (SUCCEEDED(hr)) hr = object->get_EntityColor(&raw);
    if (SUCCEEDED(hr)) hr = object->get_ColorName(&colorName);
    if (SUCCEEDED(hr)) hr = object->get_BookName(&bookName);
    ZcCmColor color;
    // A raw value the colour refuses becomes E_INVALIDARG before the entity is opened.
    if (SUCCEEDED(hr) && color.setColor(static_cast<std::uint32_t>(raw)) != Zcad::eOk) hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) color.setNames(colorName, bookName);
    SysFreeString(colorName);
    SysFreeString(bookName);
    if (FAILED(hr)) return fail(hr, kInvalidArgument);
    const PartAccess& access = accessOf(p.part);
    EntityAccess entity(id_, EntityAccess::kWrite, access.className);
    if (!entity.writable()) return fail(E_FAIL, kOpenFailed);
    access.setColor(entity.object(), color);
    return ok();
  }

  HRESULT createNewObject(ZcDbObjectId& id, const ZcDbObjectId& owner) {
    // Creation locks the owner's document, not one the wrapper already holds.
    ZcAxDocLock lock(owner);
    if (lock.lockStatus() != Zcad::eOk) return fail(E_FAIL, def_.createFailure);
    ZcRxClass* cls = currentClass(def_.entityClass);
    ZcRxObject* created = cls ? cls->create() : nullptr;
    ZcDbEntity* entity = ZcDbEntity::cast(created);
    if (!entity) {
      // Until it is appended, the new object belongs to this call and is deleted on any failure.
      delete created;
      return fail(E_FAIL, def_.createFailure);
    }
    // Layer, colour and the other defaults come from the owner's database.
    entity->setDatabaseDefaults(owner.database());
    ZcDbBlockTableRecord* block = nullptr;
    if (zcdbOpenObject(block, owner, ZcDb::kForWrite) != Zcad::eOk) {
      delete entity;
      return fail(E_FAIL, def_.createFailure);
    }
    ZcDbObjectId newId;
    if (block->appendZcDbEntity(newId, entity) != Zcad::eOk) {
      block->close();
      delete entity;
      return fail(E_FAIL, def_.createFailure);
    }
    // Appended entities belong to the database: both are closed, not deleted.
    entity->close();
    block->close();
    id = newId;
    return S_OK;
  }

  // Success and failures: the thread's error information is the failure's,
  // or none.
  static HRESULT ok() {
    // Clears the thread's error information, so an earlier failure's text cannot be read after a
    // success.
    SetErrorInfo(0, nullptr);
    return S_OK;
  }
  static HRESULT noText(HRESULT hr) {
    SetErrorInfo(0, nullptr);
    return hr;
  }
  // Error information carries the def's interface id, its prog id and `text`.
  HRESULT fail(HRESULT hr, const wchar_t* text) const {
    ZcComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(create.put()))) {
      create->SetGUID(def_.iid);
      create->SetSource(server::progId(def_).c_str());
      create->SetDescription(text);
      ZcComPtr<IErrorInfo> info;
      if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, info.putVoid()))) SetErrorInfo(0, info.get());
    } else {
      SetErrorInfo(0, nullptr);
    }
    // A failure passed S_OK turns into DISP_E_EXCEPTION, so it never reads as success.
    return hr == S_OK ? DISP_E_EXCEPTION : hr;
  }

  // The object's own unknown: the object's reference count, and the
  // interfaces it answers.
  class OwnUnknown final : public IUnknown {
   public:
    // Answers for the object's identity when it stands alone, and the outer object's queries when
    // it is aggregated.
    explicit OwnUnknown(CCoEntityTemplate& object) : object_(object) {}
    HRESULT QueryInterface(REFIID iid, void** out) override { return object_.queryOwn(iid, out); }
    ULONG AddRef() override { return refs_.add(); }
    ULONG Release() override { return refs_.release(&object_); }

   private:
    CCoEntityTemplate& object_;
    ZcRefCount refs_;
  };

  HRESULT queryOwn(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    IUnknown* found = nullptr;
    // IID_IUnknown gives the own unknown, never `this`, so identity holds when aggregated.
    if (iid == IID_IUnknown) found = &own_;
    else if (iid == def_.iid || iid == IID_IDispatch || iid == IID_IZcadObject || iid == IID_IZcadEntity)
      found = static_cast<IZcadEntity*>(this);
    else if (iid == IID_ISupportErrorInfo) found = static_cast<ISupportErrorInfo*>(this);
    else if (iid == IID_IZcadBaseObject) found = static_cast<IZcadBaseObject*>(this);
    else if (iid == IID_IRetrieveApplication) found = static_cast<IRetrieveApplication*>(this);
    else if (iid == IID_IConnectionPointContainer) found = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IOPMPropertyExtension) found = static_cast<IOPMPropertyExtension*>(this);
    else if (iid == IID_ICategorizeProperties) found = static_cast<ICategorizeProperties*>(this);
    else if (iid == IID_IPerPropertyBrowsing) found = static_cast<IPerPropertyBrowsing*>(this);
    else if (iid == IID_IOPMPropertyExpander) found = static_cast<IOPMPropertyExpander*>(this);
    else return E_NOINTERFACE;
    // Each interface derives from IUnknown alone: its IUnknown is where it
    // starts.
    *out = found;
    // The reference is added through the found interface, that is, on the controlling unknown.
    found->AddRef();
    return S_OK;
  }

  // A reference: the WrapperDef must outlive the wrapper.
  const WrapperDef& def_;
  ZcComPtr<ITypeInfo> typeInfo_;
  OwnUnknown own_;
  // Either &own_ or the outer object; fixed for the wrapper's life.
  IUnknown* controlling_;
  ZcDbObjectId id_;
  ZcComPtr<IDispatch> application_;
  ZcConnectionPoint objectEvents_;
  ZcConnectionPoint propertyNotify_;
};

}  // namespace

namespace server {

HRESULT createWrapper(const WrapperDef& def, IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An outer object asks for the inner's own unknown and nothing else.
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  ZcComPtr<ITypeLib> library;
  // The type library is loaded on each creation, in the product's locale.
  HRESULT hr = LoadRegTypeLib(LIBID_SelvarDBCom, kLibraryMajor, kLibraryMinor, zcrxProductLCID(), library.put());
  ZcComPtr<ITypeInfo> info;
  if (SUCCEEDED(hr)) hr = library->GetTypeInfoOfGuid(def.iid, info.put());
  if (FAILED(hr)) return hr;
  // new (std::nothrow) reports a failed allocation as E_OUTOFMEMORY instead of throwing.
  auto* wrapper = new (std::nothrow) CCoEntityTemplate(def, info.get(), outer);
  if (!wrapper) return E_OUTOFMEMORY;
  const ZcComPtr<IUnknown> hold(wrapper->ownUnknown());
  // The query goes through the own unknown, so the caller receives the interface asked for, or
  // E_NOINTERFACE.
  return hold->QueryInterface(iid, out);
}

}  // namespace server
