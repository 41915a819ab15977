// ProgID registrations of COM servers.
#include <map>
#include <string>

#include "zc/com.h"
#include "zc/string.h"

namespace {

// Keyed by the ProgID with its letter case folded.
using ProgIdMap = std::map<std::wstring, CLSID>;

std::wstring key(const wchar_t* progId) {
  std::wstring k = progId;
  for (wchar_t& ch : k) ch = zcFoldCase(ch);
  return k;
}

ProgIdMap& progIds(bool perUser) {
  static auto* user = new ProgIdMap;
  static auto* machine = new ProgIdMap;
  return perUser ? *user : *machine;
}

}  // namespace

HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  for (bool perUser : {true, false}) {
    const ProgIdMap& map = progIds(perUser);
    auto it = map.find(key(progId));
    if (it != map.end()) {
      *clsid = it->second;
      return S_OK;
    }
  }
  return REGDB_E_CLASSNOTREG;
}

HRESULT zcComRegisterProgId(const wchar_t* progId, const CLSID& clsid, bool perUser) {
  if (!progId || !*progId) return E_INVALIDARG;
  progIds(perUser)[key(progId)] = clsid;
  return S_OK;
}

HRESULT zcComUnregisterProgId(const wchar_t* progId, bool perUser) {
  if (!progId || !*progId) return E_INVALIDARG;
  return progIds(perUser).erase(key(progId)) ? S_OK : S_FALSE;
}
