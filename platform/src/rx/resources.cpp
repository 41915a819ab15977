// String resources of modules and the current resource module.
#include <vector>

#include "module_record.h"
#include "zc/modules.h"

using zcrx_detail::hostModule;
using zcrx_detail::liveModule;

namespace {

// The lookup state every function below shares: the module chosen for resources (null means the
// host program) and the stack of earlier choices kept by zcPushResourceHandle.
struct ResourceState {
  HINSTANCE current = nullptr;  // null: the host program
  std::vector<HINSTANCE> pushed;
};

// Allocated once and never deleted, so lookups keep working while static objects are being
// destroyed at exit.
ResourceState& resources() {
  static auto* state = new ResourceState;
  return *state;
}

// Returns a pointer into the module's own string table. It stays usable only while that module
// record lives. A null module or an unknown id gives null.
const std::wstring* findIn(HINSTANCE__* m, unsigned id) {
  if (!m) return nullptr;
  auto it = m->strings.find(id);
  return it == m->strings.end() ? nullptr : &it->second;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() {
  HINSTANCE current = resources().current;
  return current ? current : hostModule();
}

void AfxSetResourceHandle(HINSTANCE module) { resources().current = module; }

void zcPushResourceHandle(HINSTANCE module) {
  // The effective handle is saved, so with no module chosen the host handle is pushed, and a later
  // pop chooses the host explicitly.
  resources().pushed.push_back(AfxGetResourceHandle());
  AfxSetResourceHandle(module);
}

bool zcPopResourceHandle() {
  auto& pushed = resources().pushed;
  // With an empty stack this returns false and leaves the current choice unchanged.
  if (pushed.empty()) return false;
  AfxSetResourceHandle(pushed.back());
  pushed.pop_back();
  return true;
}

// Any reference to a module that is going away is dropped. The current choice falls back to the
// host, and saved entries point at the host, so a later pop cannot restore the dying module.
void zcrx_detail::forgetResourceHandle(HINSTANCE__* dying) {
  auto& state = resources();
  if (state.current == dying) state.current = nullptr;
  for (HINSTANCE& h : state.pushed) {
    if (h == dying) h = hostModule();
  }
}

bool CString::LoadString(unsigned id) {
  // The current resource module is searched first, then each module record in turn. When nothing
  // is found, s_ keeps its old text.
  const std::wstring* text = findIn(liveModule(AfxGetResourceHandle()), id);
  for (HINSTANCE__* m : zcrx_detail::moduleRecords()) {
    if (text) break;
    text = findIn(m, id);
  }
  if (!text) return false;
  s_ = *text;
  return true;
}

const ZcDialogTemplate* zcFindDialogTemplate(unsigned id) {
  auto findDialog = [id](HINSTANCE__* m) -> const ZcDialogTemplate* {
    if (!m) return nullptr;
    auto it = m->dialogs.find(id);
    return it == m->dialogs.end() ? nullptr : it->second;
  };
  if (const ZcDialogTemplate* found = findDialog(liveModule(AfxGetResourceHandle()))) return found;
  for (HINSTANCE__* m : zcrx_detail::moduleRecords()) {
    if (const ZcDialogTemplate* found = findDialog(m)) return found;
  }
  return nullptr;
}

bool zcLoadModuleString(HINSTANCE module, unsigned id, std::wstring& text) {
  // Only the given module is searched, with no fallback to other modules.
  const std::wstring* found = findIn(liveModule(module), id);
  if (!found) return false;
  text = *found;
  return true;
}
