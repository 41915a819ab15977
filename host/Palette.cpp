// The host's property palette: a client of an entity's automation wrapper,
// created from the class id the entity reports. It shows the wrapper's
// properties by category as the wrapper describes them (names, values,
// editability, choices, element rows) and edits one row at a time; the
// entity redraws after every edit.
#include "Palette.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Drawing.h"
#include "SvgView.h"
#include "Text.h"
#include "zc/axhost.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/output.h"

namespace host {

namespace {

constexpr std::size_t kAnswerSize = 256;

struct Wrapper {
  ZcComPtr<IZcadBaseObject> base;
  ZcComPtr<IDispatch> dispatch;
  ZcComPtr<ICategorizeProperties> categories;
  ZcComPtr<IPerPropertyBrowsing> browsing;
  ZcComPtr<IOPMPropertyExtension> extension;
  ZcComPtr<IOPMPropertyExpander> expander;
  ZcComPtr<ITypeInfo> typeInfo;
};

std::wstring hresultText(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(hr));
  return wide(text);
}

std::wstring failureText(HRESULT hr) {
  if (hr == DISP_E_UNKNOWNNAME) return L"no such row";
  if (hr == DISP_E_TYPEMISMATCH) return L"not a value of the row's kind";
  if (hr == DISP_E_OVERFLOW) return L"out of range";
  return L"";
}

std::wstring numberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return wide(text);
}

// The texts of a counted array, which the caller frees block by block.
std::vector<std::pair<std::wstring, DWORD>> takeCounted(CALPOLESTR& strings, CADWORD& cookies) {
  std::vector<std::pair<std::wstring, DWORD>> rows;
  for (ULONG i = 0; i < strings.cElems && i < cookies.cElems; ++i)
    rows.emplace_back(strings.pElems[i] ? strings.pElems[i] : L"", cookies.pElems[i]);
  for (ULONG i = 0; i < strings.cElems; ++i) CoTaskMemFree(strings.pElems[i]);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
  return rows;
}

std::vector<std::pair<std::wstring, DWORD>> elementRows(const Wrapper& w, DISPID id) {
  LONG count = 0;
  if (w.expander->GetGroupCount(id, &count) != S_OK || count <= 0) return {};
  CALPOLESTR strings{};
  CADWORD cookies{};
  if (w.expander->GetElementStrings(id, &strings, &cookies) != S_OK) return {};
  return takeCounted(strings, cookies);
}

std::vector<std::pair<std::wstring, DWORD>> choices(const Wrapper& w, DISPID id) {
  CALPOLESTR strings{};
  CADWORD cookies{};
  if (w.browsing->GetPredefinedStrings(id, &strings, &cookies) != S_OK) return {};
  return takeCounted(strings, cookies);
}

std::wstring colorText(IUnknown* object) {
  ZcComPtr<IZcadZcCmColor> color;
  if (!object || FAILED(object->QueryInterface(IID_IZcadZcCmColor, color.putVoid()))) return L"?";
  LONG index = 0;
  BSTR name = nullptr;
  BSTR book = nullptr;
  color->get_ColorIndex(&index);
  color->get_ColorName(&name);
  color->get_BookName(&book);
  std::wstring text = L"colour " + std::to_wstring(index);
  if (name && *name) text += L" \"" + std::wstring(name) + L"\" of \"" + (book ? book : L"") + L"\"";
  SysFreeString(name);
  SysFreeString(book);
  return text;
}

std::wstring valueText(const Wrapper& w, const ZcPropertyDesc& p) {
  ZcVariant value;
  std::wstring error;
  const HRESULT hr = zcDispatchGet(w.dispatch.get(), p.name.c_str(), &value, &error);
  if (FAILED(hr)) return L"(" + (error.empty() ? hresultText(hr) : error) + L")";
  switch (value.vt) {
    case VT_R8: return numberText(value.dblVal);
    case VT_I4:
      for (const auto& [text, cookie] : choices(w, p.id))
        if (static_cast<LONG>(cookie) == value.lVal) return text;
      return std::to_wstring(value.lVal);
    case VT_DISPATCH:
    case VT_UNKNOWN: return colorText(value.punkVal);
    default: return L"(" + hresultText(DISP_E_TYPEMISMATCH) + L")";
  }
}

// The row of a property, or its element rows.
void printProperty(const Wrapper& w, const ZcPropertyDesc& p) {
  BOOL editable = FALSE;
  w.extension->Editable(p.id, &editable);
  const wchar_t* mark = editable ? L"" : L" (read-only)";
  const std::vector<std::pair<std::wstring, DWORD>> rows = elementRows(w, p.id);
  if (rows.empty()) {
    std::wstring options;
    for (const auto& [text, cookie] : choices(w, p.id)) options += (options.empty() ? L" [" : L"|") + text;
    if (!options.empty()) options += L"]";
    zcutPrintf(L"  %-18s %s%s%s\n", p.name.c_str(), valueText(w, p).c_str(), options.c_str(), mark);
    return;
  }
  for (const auto& [text, cookie] : rows) {
    ZcVariant value;
    const HRESULT hr = w.expander->GetElementValue(p.id, cookie, &value);
    zcutPrintf(L"  %-18s %s%s\n", text.c_str(),
               SUCCEEDED(hr) && value.vt == VT_R8 ? numberText(value.dblVal).c_str() : L"?", mark);
  }
}

LONG categoryOf(const Wrapper& w, DISPID id) {
  LONG category = 0;
  w.categories->MapPropertyToCategory(id, &category);
  return category;
}

void printRows(const Wrapper& w) {
  const std::vector<ZcPropertyDesc>& properties = w.typeInfo->desc().properties;
  std::vector<LONG> categories;
  for (const ZcPropertyDesc& p : properties)
    if (std::find(categories.begin(), categories.end(), categoryOf(w, p.id)) == categories.end())
      categories.push_back(categoryOf(w, p.id));
  for (LONG category : categories) {
    BSTR name = nullptr;
    w.categories->GetCategoryName(category, zcrxProductLCID(), &name);
    zcutPrintf(L"[%s]\n", name ? name : L"");
    SysFreeString(name);
    for (const ZcPropertyDesc& p : properties) {
      BOOL shown = FALSE;
      if (categoryOf(w, p.id) == category && w.extension->ShowProperty(p.id, &shown) == S_OK && shown)
        printProperty(w, p);
    }
  }
}

bool askLine(const wchar_t* prompt, std::wstring& out) {
  std::vector<wchar_t> buffer(kAnswerSize);
  if (zcedGetString(1, prompt, buffer.data(), buffer.size()) != RTNORM) return false;
  out = std::wstring(trimmed(std::wstring_view(buffer.data())));
  return !out.empty();
}

// A new colour object for a colour index.
HRESULT colorOfIndex(const std::wstring& text, VARIANT& out) {
  ZcVariant number(text.c_str());
  if (FAILED(VariantChangeType(&number, &number, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
  ZcCmColor c;
  if (c.setColorIndex(static_cast<std::uint16_t>(number.lVal)) != Zcad::eOk || number.lVal < 0) return E_INVALIDARG;
  ZcComPtr<IZcadZcCmColor> color;
  HRESULT hr = CoCreateInstance(CLSID_ZcadZcCmColor, nullptr, CLSCTX_ALL, IID_IZcadZcCmColor, color.putVoid());
  if (SUCCEEDED(hr)) hr = color->put_EntityColor(static_cast<LONG>(c.color()));
  if (FAILED(hr)) return hr;
  out.vt = VT_DISPATCH;
  out.pdispVal = color.detach();
  return S_OK;
}

// Edits one row by its name (a property or an element row), reporting what
// the wrapper answers.
HRESULT editRow(const Wrapper& w, const std::wstring& row, const std::wstring& text, std::wstring& error,
                const ZcPropertyDesc*& edited) {
  for (const ZcPropertyDesc& p : w.typeInfo->desc().properties)
    for (const auto& [name, cookie] : elementRows(w, p.id))
      if (equalNoCase(name, row)) {
        edited = &p;
        ZcVariant value(text.c_str());
        const HRESULT hr = w.expander->SetElementValue(p.id, cookie, value);
        IErrorInfo* info = nullptr;
        if (FAILED(hr) && GetErrorInfo(0, &info) == S_OK && info) {
          BSTR description = nullptr;
          info->GetDescription(&description);
          error = description ? description : L"";
          SysFreeString(description);
          info->Release();
        }
        return hr;
      }
  DISPID id = DISPID_UNKNOWN;
  const OLECHAR* names[] = {row.c_str()};
  if (FAILED(w.dispatch->GetIDsOfNames(IID{}, names, 1, 0, &id))) return DISP_E_UNKNOWNNAME;
  const ZcPropertyDesc* property = nullptr;
  for (const ZcPropertyDesc& p : w.typeInfo->desc().properties)
    if (p.id == id) property = &p;
  if (!property) return DISP_E_UNKNOWNNAME;
  edited = property;
  ZcVariant value(text.c_str());
  std::uint16_t kind = DISPATCH_PROPERTYPUT;
  if (property->type == ZcPropertyType::kEnum) {
    for (const auto& [choice, cookie] : choices(w, id))
      if (equalNoCase(choice, text)) w.browsing->GetPredefinedValue(id, cookie, &value);
  } else if (property->type == ZcPropertyType::kDispatch) {
    VariantClear(&value);
    if (const HRESULT hr = colorOfIndex(text, value); FAILED(hr)) return hr;
    kind = DISPATCH_PROPERTYPUTREF;
  }
  return zcDispatchPut(w.dispatch.get(), property->name.c_str(), value, kind, &error);
}

void printRedraw(const ZcDbObjectId& id) {
  for (const EntityDrawing& d : drawModelSpace(currentDrawing()))
    if (d.handle == id.handle().value())
      zcutPrintf(L"Redrawn %s: %s.\n", hexTextW(d.handle).c_str(),
                 counted(d.primitives.size(), L"primitive", L"primitives").c_str());
}

bool openWrapper(ZcDbObjectId id, Wrapper& w) {
  CLSID clsid{};
  {
    Opened<ZcDbEntity> entity;
    if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) return false;
    if (entity->getClassID(&clsid) != Zcad::eOk) {
      zcutPrintf(L"Entity %s has no property palette.\n", hexTextW(id.handle().value()).c_str());
      return false;
    }
  }
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IZcadBaseObject, w.base.putVoid());
  if (SUCCEEDED(hr)) hr = w.base->SetObjectId(id);
  if (SUCCEEDED(hr)) hr = w.base->QueryInterface(IID_IDispatch, w.dispatch.putVoid());
  if (SUCCEEDED(hr)) hr = w.base->QueryInterface(IID_ICategorizeProperties, w.categories.putVoid());
  if (SUCCEEDED(hr)) hr = w.base->QueryInterface(IID_IPerPropertyBrowsing, w.browsing.putVoid());
  if (SUCCEEDED(hr)) hr = w.base->QueryInterface(IID_IOPMPropertyExtension, w.extension.putVoid());
  if (SUCCEEDED(hr)) hr = w.base->QueryInterface(IID_IOPMPropertyExpander, w.expander.putVoid());
  if (SUCCEEDED(hr)) hr = w.dispatch->GetTypeInfo(0, zcrxProductLCID(), w.typeInfo.put());
  if (FAILED(hr)) {
    zcutPrintf(L"The property palette of %s does not open (%s).\n", hexTextW(id.handle().value()).c_str(),
               hresultText(hr).c_str());
    return false;
  }
  return true;
}

}  // namespace

void showPalette(ZcDbObjectId id) {
  {
    Wrapper w;
    if (!openWrapper(id, w)) return;
    zcutPrintf(L"Properties of %s (%s):\n", hexTextW(id.handle().value()).c_str(), w.typeInfo->desc().name.c_str());
    printRows(w);
    std::wstring row;
    while (askLine(L"Row to edit (Enter ends): ", row)) {
      std::wstring text;
      if (!askLine(L"New value: ", text)) break;
      std::wstring error;
      const ZcPropertyDesc* edited = nullptr;
      const HRESULT hr = editRow(w, row, text, error, edited);
      if (FAILED(hr)) {
        if (error.empty()) error = failureText(hr);
        zcutPrintf(L"%s: not changed (%s%s%s).\n", row.c_str(), error.c_str(), error.empty() ? L"" : L", code ",
                   hresultText(hr).c_str());
        continue;
      }
      w.base->OnModified();
      printProperty(w, *edited);
      printRedraw(id);
    }
  }
  CoFreeUnusedLibraries();
}

}  // namespace host
