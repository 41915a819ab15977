// The data of the property-palette wrappers: one row per wrapper (its
// names, ids, registry script, entity class, creation text, categories)
// with its measurement properties and its visibility and colour
// properties. Everything the server registers, declares and answers
// comes from these tables.
#pragma once

#include <span>

#include "zc/com.h"

// A measurement property: DISPID 3 onward in table order. `key` null means
// the property's name is the entity's key; `scale` is what the palette
// shows per unit the entity holds (100 for a fraction shown in per cent).
struct MeasurementProperty {
  const wchar_t* name;
  const wchar_t* key;
  const wchar_t* help;
  const wchar_t* putHelp;  // null: as `help`
  double scale;

  const wchar_t* entityKey() const { return key ? key : name; }
  const wchar_t* helpOfPut() const { return putHelp ? putHelp : help; }
};

// The parts a visibility or colour property reaches in the entity.
enum class Part {
  kVisConstruction,
  kVisFront,
  kVisBack,
  kConstructionColor,
  kFrontColor,
  kBackColor,
  kWedge2Color,
  kWedge4Color,
};
struct PartProperty {
  DISPID id;
  Part part;
  const wchar_t* help;
};

struct WrapperDef {
  const wchar_t* stem;          // C<stem>_Entity, I<stem>_Entity, <stem>_Entity
  const wchar_t* progIdBase;    // "<base>.Entity", "<base>.Entity.1"
  const wchar_t* entityClass;   // its name in the class dictionary
  IID iid;
  CLSID clsid;
  unsigned script;              // registry script number
  const wchar_t* createFailure;
  LONG geometryCategory;        // of Base and Normal
  bool nonExtensible;
  std::span<const MeasurementProperty> measurements;
  std::span<const PartProperty> parts;
  std::span<const DISPID> mapOnlyIds;  // in the property map without a property
};

// The 22 wrappers in the order of the class-object map.
std::span<const WrapperDef> wrapperDefs();

// DISPIDs of the properties every wrapper has.
inline constexpr DISPID kBaseId = 1;
inline constexpr DISPID kNormalId = 2;
inline constexpr DISPID kFirstMeasurementId = 3;

// The server's identities.
inline constexpr GUID LIBID_SelvarDBCom = zcGuid(L"{8063F800-DA99-468D-945E-F6A9D38020DE}");
inline constexpr const wchar_t* kLibraryName = L"SelvarDBCom";
inline constexpr std::uint16_t kLibraryMajor = 1;
inline constexpr std::uint16_t kLibraryMinor = 0;
inline constexpr LCID kLibraryLocale = 1033;
inline constexpr const wchar_t* kAppId = L"{44F18267-A1BC-4AEA-A2ED-93C47518E8DD}";
inline constexpr unsigned kAppIdScript = 2000;
inline constexpr const wchar_t* kServerFileName = L"SelvarDBCom.dll";

// Category ids and their name strings.
inline constexpr LONG kMeasurementCategory = 2;
inline constexpr LONG kVisibilityCategory = 4;
inline constexpr UINT kGeometryNameId = 21000;
inline constexpr UINT kMeasurementNameId = 21002;
inline constexpr UINT kVisibilityNameId = 21007;
