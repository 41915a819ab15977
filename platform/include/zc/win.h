// The few Windows basics the system's code is written against: integer
// types, COM result codes, GUIDs, MAX_PATH and module handles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// COM results: negative means failure.
using HRESULT = LONG;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr int MAX_PATH = 260;

// A loaded module; the dynamic linker maps the handle to its module record.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;
using IID = GUID;
inline constexpr GUID GUID_NULL{};
constexpr bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }

// Characters of a GUID's registry form, braces included.
inline constexpr std::size_t zcGuidTextLength = 38;

// Reads the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits
// of either case, braces required, nothing around it). False, with `out`
// untouched, for any other text. Usable in constant expressions.
constexpr bool zcGuidFromString(std::wstring_view text, GUID& out) {
  if (text.size() != zcGuidTextLength || text.front() != L'{' || text.back() != L'}') return false;
  unsigned char bytes[16] = {};
  std::size_t byte = 0;
  bool high = true;
  for (std::size_t i = 1; i + 1 < zcGuidTextLength; ++i) {
    const wchar_t c = text[i];
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (c != L'-') return false;
      continue;
    }
    int v = -1;
    if (c >= L'0' && c <= L'9') v = c - L'0';
    else if (c >= L'a' && c <= L'f') v = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') v = c - L'A' + 10;
    if (v < 0) return false;
    bytes[byte] = static_cast<unsigned char>(high ? v << 4 : bytes[byte] | v);
    if (!high) ++byte;
    high = !high;
  }
  GUID g{};
  g.Data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
            (std::uint32_t{bytes[2]} << 8) | bytes[3];
  g.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  g.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
  out = g;
  return true;
}

// The registry form of a GUID, upper-case hex in braces (38 characters).
std::wstring zcGuidToString(const GUID& id);
