// The dynamic linker's record of a loaded module, private to the stand-in.
// A module's HINSTANCE points at its record.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "zc/modules.h"

struct HINSTANCE__ {
  std::wstring path;      // full path as loaded ("/" separators)
  std::wstring fileName;  // its last part
  void* handle = nullptr; // from dlopen
  bool isHost = false;    // the host program itself
  bool isApplication = false;
  bool locked = true;
  bool mdiAware = false;
  int libraryReferences = 0;
  int busy = 0;           // running the module's own code (entry point, DllMain)
  int (*entryPoint)(int, void*) = nullptr;
  std::map<unsigned, std::wstring> strings;
  std::map<unsigned, const ZcDialogTemplate*> dialogs;
};

namespace zcrx_detail {

// The record behind a handle, or null for a handle of no loaded module.
HINSTANCE__* liveModule(HINSTANCE handle);
// The host program's record.
HINSTANCE__* hostModule();
// Records in load order, the host program excluded.
std::vector<HINSTANCE__*> moduleRecords();
// Points every saved resource handle at the host instead of `dying`.
void forgetResourceHandle(HINSTANCE__* dying);

}  // namespace zcrx_detail
