// The command stack and command invocation.
#include <algorithm>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "zc/ed.h"
#include "zc/modules.h"
#include "zc/output.h"

ZcEdCommand::ZcEdCommand(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName,
                         int flags, ZcRxFunctionPtr function, ZcEdUIContext* uiContext,
                         int functionCode, HINSTANCE resourceHandle)
    : group_(group),
      globalName_(globalName),
      localName_(localName),
      flags_(flags),
      function_(function),
      uiContext_(uiContext),
      functionCode_(functionCode),
      resourceHandle_(resourceHandle) {}

// A group owns its commands, so removing the group destroys every command in it.
struct ZcEdCommandStack::Group {
  CString name;
  std::vector<std::unique_ptr<ZcEdCommand>> commands;
};

ZC_RX_DEFINE_MEMBERS(ZcEdCommandStack, L"ZcEdCommandStack", L"ZcRxObject")

ZcEdCommandStack::ZcEdCommandStack() = default;
// Destroys every group and, with them, every command added to the stack.
ZcEdCommandStack::~ZcEdCommandStack() = default;

namespace {

// A name the command line can give back: something, and no blanks in it.
bool isCommandName(const wchar_t* name) {
  // Null and empty names are refused.
  if (!name || !*name) return false;
  // Only space, tab, CR and LF count as blanks.
  for (const wchar_t* p = name; *p; ++p)
    if (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\r') return false;
  return true;
}

}  // namespace

// Names match without regard to case. addCommand reuses a found group, so at most one group has a
// given name.
ZcEdCommandStack::Group* ZcEdCommandStack::findGroup(const wchar_t* name) const {
  for (const auto& g : groups_)
    if (zcNamesEqualNoCase(g->name.view(), name)) return g.get();
  return nullptr;
}

// Within one group, a new command may not share its global name with another command's global
// name, or its local name with another's local name. The same names in another group are allowed,
// and lookups then find the newer group's command first.
Zcad::ErrorStatus ZcEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                               const wchar_t* localName, int flags,
                                               ZcRxFunctionPtr function, ZcEdUIContext* uiContext,
                                               int functionCode, HINSTANCE resourceHandle,
                                               ZcEdCommand** command) {
  // Cleared first, so any failure leaves the output null.
  if (command) *command = nullptr;
  if (!isCommandName(groupName) || !isCommandName(globalName) || !isCommandName(localName) ||
      !function)
    return Zcad::eInvalidInput;
  Group* group = findGroup(groupName);
  if (group) {
    for (const auto& c : group->commands)
      if (zcNamesEqualNoCase(c->globalName(), globalName) ||
          zcNamesEqualNoCase(c->localName(), localName))
        return Zcad::eDuplicateKey;
  } else {
    // New groups go to the end, which the reverse scans below treat as the newest.
    groups_.push_back(std::make_unique<Group>());
    group = groups_.back().get();
    group->name = groupName;
  }
  group->commands.push_back(std::make_unique<ZcEdCommand>(
      group->name, globalName, localName, flags, function, uiContext, functionCode, resourceHandle));
  // The group keeps ownership; the pointer dangles once removeGroup takes the group away.
  if (command) *command = group->commands.back().get();
  return Zcad::eOk;
}

// Only the first group whose name matches without case is removed, together with all its commands;
// pointers to them become dangling.
Zcad::ErrorStatus ZcEdCommandStack::removeGroup(const wchar_t* groupName) {
  if (!groupName) return Zcad::eKeyNotFound;
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) {
    return zcNamesEqualNoCase(g->name.view(), groupName);
  });
  if (it == groups_.end()) return Zcad::eKeyNotFound;
  groups_.erase(it);
  return Zcad::eOk;
}

// Scans the newest group first, and within a group the commands in the order they were added.
ZcEdCommand* ZcEdCommandStack::lookupGlobalCmd(const wchar_t* globalName) const {
  if (!globalName) return nullptr;
  for (auto g = groups_.rbegin(); g != groups_.rend(); ++g)
    for (const auto& c : (*g)->commands)
      if (zcNamesEqualNoCase(c->globalName(), globalName)) return c.get();
  return nullptr;
}

ZcEdCommand* ZcEdCommandStack::lookupLocalCmd(const wchar_t* localName) const {
  if (!localName) return nullptr;
  for (auto g = groups_.rbegin(); g != groups_.rend(); ++g)
    for (const auto& c : (*g)->commands)
      if (zcNamesEqualNoCase(c->localName(), localName)) return c.get();
  return nullptr;
}

// Lists the newest group first, with each group's commands in the order they were added.
std::vector<const ZcEdCommand*> ZcEdCommandStack::commands() const {
  std::vector<const ZcEdCommand*> all;
  for (auto g = groups_.rbegin(); g != groups_.rend(); ++g)
    for (const auto& c : (*g)->commands) all.push_back(c.get());
  return all;
}

// The stack lives in the system registry under ZCRX_COMMAND_STACK; the first call creates it and
// later calls return the same entry.
ZcEdCommandStack* zcedRegCmds() {
  ZcRxDictionary* registry = zcrxSysRegistry();
  ZcRxObject* entry = registry->at(ZCRX_COMMAND_STACK);
  if (!entry) {
    entry = new ZcEdCommandStack;
    registry->atPut(ZCRX_COMMAND_STACK, entry);
  }
  return ZcEdCommandStack::cast(entry);
}

// Modules look the stack up in the registry while they load, before anyone
// has asked for it here.
[[maybe_unused]] static ZcEdCommandStack* const gCommandStackEntered = zcedRegCmds();

// Must be called inside a catch handler: the bare throw rethrows the exception being handled, and
// with none the language calls std::terminate.
std::wstring zcedExceptionText() {
  try {
    throw;
  } catch (Zcad::ErrorStatus status) {
    return zcadErrorStatusText(status);
  } catch (const ZcRxAbort& abort) {
    return L"aborted: " + abort.message();
  } catch (const std::bad_alloc&) {
    return L"out of memory";
  } catch (const std::exception& e) {
    return zcUtf8ToWide(e.what());
  } catch (...) {
    return L"unknown exception";
  }
}

namespace {

// How deeply commands are nested. The Running guard raises and lowers it, so it falls back even
// when a handler throws.
int gActiveCommands = 0;

// The commands whose name equals `name` with letter case and marks
// folded, each once: a name typed without Polish letters.
std::vector<ZcEdCommand*> commandsWithoutMarks(ZcEdCommandStack* stack, std::wstring_view name, bool globalOnly) {
  std::vector<ZcEdCommand*> found;
  for (const ZcEdCommand* c : stack->commands()) {
    const bool matches = zcNamesEqualNoMarks(c->globalName(), name) ||
                         (!globalOnly && zcNamesEqualNoMarks(c->localName(), name));
    if (matches && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(const_cast<ZcEdCommand*>(c));
  }
  return found;
}

// The command of a typed name: its global or local name, letter case
// ignored; failing that, the one command whose name it is without marks.
// `ambiguous` holds the commands when several are.
ZcEdCommand* findCommand(ZcEdCommandStack* stack, std::wstring_view name, std::vector<ZcEdCommand*>& ambiguous) {
  // A leading underscore limits the search to global names and is stripped: "_LINE" seeks only the
  // global name "LINE". Exact lookups come first, and the marks-folded scan runs only if both find
  // nothing.
  ambiguous.clear();
  if (!stack) return nullptr;
  const bool globalOnly = !name.empty() && name.front() == L'_';
  const std::wstring n(globalOnly ? name.substr(1) : name);
  if (ZcEdCommand* c = stack->lookupGlobalCmd(n.c_str())) return c;
  if (!globalOnly)
    if (ZcEdCommand* c = stack->lookupLocalCmd(n.c_str())) return c;
  std::vector<ZcEdCommand*> found = commandsWithoutMarks(stack, n, globalOnly);
  if (found.size() == 1) return found.front();
  if (found.size() > 1) ambiguous = std::move(found);
  return nullptr;
}

}  // namespace

bool zcedCommandActive() { return gActiveCommands > 0; }

int zcedInvokeCommand(const wchar_t* name) {
  // A null name becomes an empty view; only spaces and tabs are trimmed from either end.
  std::wstring_view n = name ? std::wstring_view(name) : std::wstring_view();
  while (!n.empty() && (n.front() == L' ' || n.front() == L'\t')) n.remove_prefix(1);
  while (!n.empty() && (n.back() == L' ' || n.back() == L'\t')) n.remove_suffix(1);
  if (n.empty()) return RTREJ;
  const std::wstring typed(n);

  std::vector<ZcEdCommand*> ambiguous;
  ZcEdCommand* command = findCommand(zcedRegCmds(), n, ambiguous);
  // A demand load is tried only when nothing matched; an ambiguous name is reported without
  // loading anything.
  if (!command && ambiguous.empty()) {
    // The command of a module not loaded yet: load it and look once more.
    const std::wstring bare(n.front() == L'_' ? n.substr(1) : n);
    const std::wstring module = zcDemandLoadModuleForCommand(bare.c_str());
    ZcRxDynamicLinker* linker = zcrxDynamicLinker();
    if (!module.empty() && linker && linker->loadModule(module.c_str(), true, true))
      command = findCommand(zcedRegCmds(), n, ambiguous);
  }
  if (!ambiguous.empty()) {
    std::wstring names;
    // Gives global names joined by ", ", for example "A, B".
    for (const ZcEdCommand* c : ambiguous) names += (names.empty() ? L"" : L", ") + std::wstring(c->globalName());
    zcutPrintf(L"Command \"%s\" is ambiguous: %s.\n", typed.c_str(), names.c_str());
    return RTREJ;
  }
  if (!command) {
    zcutPrintf(L"Unknown command \"%s\".\n", typed.c_str());
    return RTREJ;
  }
  // While a command runs, only commands flagged transparent may start, nested inside it.
  if (zcedCommandActive() && !(command->commandFlags() & ZCRX_CMD_TRANSPARENT)) {
    zcutPrintf(L"Command \"%s\" cannot run inside another command.\n", typed.c_str());
    return RTREJ;
  }
  // The handler may remove its own group (a module unloading itself):
  // keep what is needed of the command before it runs.
  const ZcRxFunctionPtr function = command->functionAddr();
  const CString globalName = command->globalName();

  // Pushes the command's resource handle if it has one and counts the command as active. The
  // destructor undoes both and clears pending zcedInitGet settings, whether the handler returns or
  // throws.
  struct Running {
    explicit Running(HINSTANCE resources) : pushed(resources != nullptr) {
      if (pushed) zcPushResourceHandle(resources);
      ++gActiveCommands;
    }
    ~Running() {
      --gActiveCommands;
      if (pushed) zcPopResourceHandle();
      zcedInitGet(0, nullptr);  // settings a command left unused die with it
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    bool pushed;
  } running(command->resourceHandle());
  // Any exception from the handler is caught and printed; the guard still unwinds.
  try {
    function();
  } catch (...) {
    zcutPrintf(L"Command %s failed: %s\n", globalName.GetString(), zcedExceptionText().c_str());
    return RTERROR;
  }
  // RTNORM whenever the handler returns without throwing.
  return RTNORM;
}
