// The host's property palette: a client of an entity's automation wrapper,
// created from the class id the entity reports. It shows the wrapper's
// properties by category as the wrapper describes them (names, values,
// editability, choices, element rows) and edits one row at a time; the
// entity redraws after every edit.
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "Drawing.h"
#include "HostCommands.h"
#include "SvgView.h"
#include "Text.h"
#include "zc/axhost.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/output.h"

namespace host {

namespace {

// A refusal in the session's language: the rule's own sentence inside it
// already is.
std::wstring said(const wchar_t* english, const wchar_t* polish) { return polishSession() ? polish : english; }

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

// A row as the user names it: a property, or one element row of a
// property the wrapper shows as several.
struct Row {
  const ZcPropertyDesc* property = nullptr;
  std::optional<DWORD> element;  // the element row's cookie
  std::wstring name;             // as listed
};

// The listed row of that name (any letter case), or none.
std::optional<Row> findRow(const Wrapper& w, const std::wstring& typed) {
  for (const ZcPropertyDesc& p : w.typeInfo->desc().properties)
    for (const auto& [name, cookie] : elementRows(w, p.id))
      if (equalNoCase(name, typed)) return Row{&p, cookie, name};
  DISPID id = DISPID_UNKNOWN;
  const OLECHAR* names[] = {typed.c_str()};
  if (FAILED(w.dispatch->GetIDsOfNames(IID{}, names, 1, 0, &id))) return std::nullopt;
  for (const ZcPropertyDesc& p : w.typeInfo->desc().properties) {
    BOOL shown = FALSE;
    // A property listed as its element rows is not a row itself.
    if (p.id == id && w.extension->ShowProperty(id, &shown) == S_OK && shown && elementRows(w, id).empty())
      return Row{&p, std::nullopt, p.name};
  }
  return std::nullopt;
}

bool isEditable(const Wrapper& w, const Row& row) {
  BOOL editable = FALSE;
  return w.extension->Editable(row.property->id, &editable) == S_OK && editable;
}

// What a row takes, as a refusal says it.
std::wstring acceptedText(const Wrapper& w, const Row& row) {
  if (row.element || row.property->type == ZcPropertyType::kDouble)
    return said(L"a number, with a decimal point or comma (640.5 or 640,5)",
                L"liczbę, z kropką lub przecinkiem dziesiętnym (640.5 lub 640,5)");
  if (row.property->type == ZcPropertyType::kDispatch)
    return said(L"a colour index, a whole number from ", L"indeks koloru, liczbę całkowitą od ") +
           std::to_wstring(ZcCm::kColorIndexByBlock) + said(L" to ", L" do ") +
           std::to_wstring(ZcCm::kColorIndexByLayer);
  std::wstring names, numbers;
  for (const auto& [text, cookie] : choices(w, row.property->id)) {
    names += (names.empty() ? L"" : L", ") + text;
    numbers += (numbers.empty() ? L"" : L", ") + std::to_wstring(cookie);
  }
  return said(L"one of ", L"jedną z wartości ") + names + said(L" (or ", L" (lub ") + numbers + L")";
}

// A new colour object of a colour index.
HRESULT colorOfIndex(std::uint16_t index, VARIANT& out) {
  ZcCmColor c;
  if (c.setColorIndex(index) != Zcad::eOk) return E_INVALIDARG;
  ZcComPtr<IZcadZcCmColor> color;
  HRESULT hr = CoCreateInstance(CLSID_ZcadZcCmColor, nullptr, CLSCTX_ALL, IID_IZcadZcCmColor, color.putVoid());
  if (SUCCEEDED(hr)) hr = color->put_EntityColor(static_cast<LONG>(c.color()));
  if (FAILED(hr)) return hr;
  out.vt = VT_DISPATCH;
  out.pdispVal = color.detach();
  return S_OK;
}

// The typed text as the value the row takes; false with what is wrong
// with it.
bool valueOf(const Wrapper& w, const Row& row, const std::wstring& text, VARIANT& value, std::wstring& wrong) {
  const std::wstring quoted = L"\"" + text + L"\"";
  if (row.property->type == ZcPropertyType::kEnum && !row.element) {
    const auto listed = choices(w, row.property->id);
    for (const auto& [choice, cookie] : listed)
      if (equalNoCase(choice, text) || text == std::to_wstring(cookie))
        return SUCCEEDED(w.browsing->GetPredefinedValue(row.property->id, cookie, &value));
    // Typed without Polish letters ("pokaz" for "Pokaż").
    std::optional<DWORD> found;
    for (const auto& [choice, cookie] : listed) {
      if (!zcNamesEqualNoMarks(choice, text)) continue;
      if (found) {
        wrong = quoted + said(L" is more than one of the choices", L" pasuje do więcej niż jednej z wartości");
        return false;
      }
      found = cookie;
    }
    if (found) return SUCCEEDED(w.browsing->GetPredefinedValue(row.property->id, *found, &value));
    wrong = quoted + said(L" is not one of the choices", L" nie jest żadną z wartości");
    return false;
  }
  const std::optional<double> number = parseTypedReal(text);
  if (!number) {
    wrong = quoted + said(L" is not a number", L" nie jest liczbą");
    return false;
  }
  if (row.element || row.property->type != ZcPropertyType::kDispatch) {
    value.vt = VT_R8;
    value.dblVal = *number;
    return true;
  }
  // A colour index: checked whole and in range before it is narrowed.
  if (*number != std::floor(*number)) {
    wrong = quoted + said(L" is not a whole number", L" nie jest liczbą całkowitą");
    return false;
  }
  if (*number < ZcCm::kColorIndexByBlock || *number > ZcCm::kColorIndexByLayer) {
    wrong = quoted + said(L" is out of range", L" jest poza zakresem");
    return false;
  }
  if (const HRESULT hr = colorOfIndex(static_cast<std::uint16_t>(*number), value); FAILED(hr)) {
    wrong = said(L"no colour object (", L"brak obiektu koloru (") + hresultText(hr) + L")";
    return false;
  }
  return true;
}

std::wstring takeErrorText() {
  std::wstring text;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR description = nullptr;
    info->GetDescription(&description);
    text = description ? description : L"";
    SysFreeString(description);
    info->Release();
  }
  return text;
}

// Hands the value to the wrapper; a refusal in the wrapper's own words, or
// its code where it gives none.
HRESULT editRow(const Wrapper& w, const Row& row, const VARIANT& value, std::wstring& wrong) {
  HRESULT hr = S_OK;
  if (row.element) {
    hr = w.expander->SetElementValue(row.property->id, *row.element, value);
    if (FAILED(hr)) wrong = takeErrorText();
  } else {
    const std::uint16_t kind =
        row.property->type == ZcPropertyType::kDispatch ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    hr = zcDispatchPut(w.dispatch.get(), row.property->name.c_str(), value, kind, &wrong);
  }
  if (SUCCEEDED(hr)) return hr;
  while (!wrong.empty() && (wrong.back() == L'.' || wrong.back() == L' ')) wrong.pop_back();
  if (wrong.empty()) {
    wrong = said(L"refused (code ", L"odrzucono (kod ") + hresultText(hr) + L")";
    return hr;
  }
  // The wrapper's sentence goes on inside the palette's; a word in capitals
  // stays.
  if (std::iswupper(wrong[0]) && (wrong.size() == 1 || !std::iswupper(wrong[1]))) wrong[0] = std::towlower(wrong[0]);
  return hr;
}

// The edited entity alone is drawn again, where the view shows it (model
// space): a redraw of the whole drawing would print the failure lines of
// every other grid that does not build.
void printRedraw(const ZcDbObjectId& id) {
  Opened<ZcDbEntity> entity;
  if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) return;
  if (!isModelSpaceOf(currentDrawing(), entity->ownerId())) return;
  // Counted as recorded: the primitives are not built as values to count.
  ZcGiRecordingWorldDraw recording;
  recordEntity(*entity.get(), recording);
  zcutPrintf(L"Redrawn %s: %s.\n", hexTextW(entity->objectId().handle().value()).c_str(),
             counted(recording.primitiveCount(), L"primitive", L"primitives").c_str());
}

// The entity's wrapper, bound to it, and the entity's class name: the
// garment it is.
bool openWrapper(ZcDbObjectId id, Wrapper& w, std::wstring& className) {
  CLSID clsid{};
  {
    Opened<ZcDbEntity> entity;
    if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) return false;
    className = entity->isA() ? entity->isA()->name() : L"";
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
    std::wstring className;
    if (!openWrapper(id, w, className)) return;
    zcutPrintf(L"Properties of %s (%s):\n", hexTextW(id.handle().value()).c_str(), className.c_str());
    printRows(w);
    std::wstring typed;
    while (askLine(L"Row to edit (Enter ends): ", typed)) {
      // The row is checked before its value is asked for, so that a script's
      // next line is never taken for the value of a row that is not there.
      const std::optional<Row> row = findRow(w, typed);
      if (!row) {
        zcutPrintf(L"%s: no such row; type a row's name as listed above, or Enter to end.\n", typed.c_str());
        continue;
      }
      if (!isEditable(w, *row)) {
        zcutPrintf(L"%s: read-only; it cannot be changed.\n", row->name.c_str());
        continue;
      }
      std::wstring text;
      if (!askLine(L"New value: ", text)) break;
      ZcVariant value;
      std::wstring wrong;
      if (!valueOf(w, *row, text, value, wrong)) {
        zcutPrintf(said(L"%s: not changed: %s; it takes %s.\n", L"%s: nie zmieniono: %s; przyjmuje %s.\n").c_str(),
                   row->name.c_str(), wrong.c_str(), acceptedText(w, *row).c_str());
        continue;
      }
      // A value read but refused: what the row takes would not help.
      if (FAILED(editRow(w, *row, value, wrong))) {
        zcutPrintf(said(L"%s: not changed: %s.\n", L"%s: nie zmieniono: %s.\n").c_str(), row->name.c_str(),
                   wrong.c_str());
        continue;
      }
      w.base->OnModified();
      printProperty(w, *row->property);
      printRedraw(id);
    }
  }
  CoFreeUnusedLibraries();
}

}  // namespace host
