// The COM class registry as far as the host's modules need it: ProgID to
// class id. Entries written for the current user are found before those
// for the machine, as the merged classes view finds them; ProgIDs are
// compared ignoring case. Kept in memory for the life of the process.
#pragma once

#include "zc/win.h"

// S_OK with the class id; REGDB_E_CLASSNOTREG (output untouched) when the
// ProgID is not registered; E_INVALIDARG for a null argument.
HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid);

// Registration of a ProgID by a COM server, for the current user or the
// machine; registering again replaces the class id. E_INVALIDARG for an
// empty ProgID. Unregistering a ProgID that is not there is S_FALSE.
HRESULT zcComRegisterProgId(const wchar_t* progId, const CLSID& clsid, bool perUser);
HRESULT zcComUnregisterProgId(const wchar_t* progId, bool perUser);
