/*
 * Formats a GUID in braces as upper-case hex digits grouped 8-4-4-4-12, writes it through a narrow
 * buffer, and widens the first zcGuidTextLength characters.
 */
#include <cstdio>

#include "zc/win.h"

std::wstring zcGuidToString(const GUID& id) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(id.Data1), static_cast<unsigned>(id.Data2),
                static_cast<unsigned>(id.Data3), id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return std::wstring(text, text + zcGuidTextLength);
}
