// Demand-load entries, kept in memory for the life of the process.
#include <vector>

#include "zc/modules.h"

namespace {

// One demand-load entry, plus the group under which writeCommandNameToRegistry files new commands.
struct StoredEntry {
  ZcDemandLoadEntry entry;
  std::wstring currentGroup;  // the group commands are written under
};

std::vector<StoredEntry>& entries() {
  // Allocated once and never freed, so it stays usable while static objects are destroyed.
  static auto* list = new std::vector<StoredEntry>;
  return *list;
}

StoredEntry* find(const std::wstring& appName) {
  for (auto& e : entries()) {
    // Application names match ignoring letter case.
    if (zcNamesEqualNoCase(e.entry.appName, appName)) return &e;
  }
  return nullptr;
}

StoredEntry& findOrAdd(const std::wstring& appName) {
  if (StoredEntry* e = find(appName)) return *e;
  // push_back may reallocate, so a pointer or reference from find or findOrAdd is valid only until
  // the next application is added.
  entries().push_back({});
  entries().back().entry.appName = appName;
  return entries().back();
}

}  // namespace

Zcad::ErrorStatus ZcadAppInfo::writeToRegistry(bool forAllUsers, bool writeLoadControls) {
  if (entry_.appName.empty()) return Zcad::eInvalidInput;
  // Overwrites the descriptive fields and flags but keeps any groups and commands already written.
  ZcDemandLoadEntry& stored = findOrAdd(entry_.appName).entry;
  stored.appName = entry_.appName;
  stored.moduleName = entry_.moduleName;
  stored.description = entry_.description;
  stored.loadReason = entry_.loadReason;
  stored.forAllUsers = forAllUsers;
  stored.writeLoadControls = writeLoadControls;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcadAppInfo::writeGroupNameToRegistry(const wchar_t* group) {
  if (entry_.appName.empty() || !group || !*group) return Zcad::eInvalidInput;
  StoredEntry& stored = findOrAdd(entry_.appName);
  bool known = false;
  for (const auto& g : stored.entry.groups) known = known || zcNamesEqualNoCase(g, group);
  // A group is added once, compared ignoring case, but it always becomes current.
  if (!known) stored.entry.groups.push_back(group);
  stored.currentGroup = group;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcadAppInfo::writeCommandNameToRegistry(const wchar_t* globalName,
                                                          const wchar_t* localName) {
  if (entry_.appName.empty() || !globalName || !*globalName) return Zcad::eInvalidInput;
  StoredEntry& stored = findOrAdd(entry_.appName);
  // The command goes under the current group, which is empty if no group was written yet; a
  // missing or empty local name falls back to the global name.
  ZcDemandLoadCommand command{stored.currentGroup, globalName,
                              localName && *localName ? localName : globalName};
  for (auto& c : stored.entry.commands) {
    // A repeated global name, ignoring case, replaces the earlier command together with its group.
    if (zcNamesEqualNoCase(c.globalName, globalName)) {
      c = std::move(command);
      return Zcad::eOk;
    }
  }
  stored.entry.commands.push_back(std::move(command));
  return Zcad::eOk;
}

std::vector<ZcDemandLoadEntry> zcDemandLoadEntries() {
  std::vector<ZcDemandLoadEntry> result;
  for (const auto& e : entries()) result.push_back(e.entry);
  return result;
}

std::wstring zcDemandLoadModuleForCommand(const wchar_t* commandName) {
  if (!commandName || !*commandName) return {};
  // Letter case ignored; failing that, marks too, as the command stack
  // finds a loaded module's commands.
  for (auto equal : {zcNamesEqualNoCase, zcNamesEqualNoMarks}) {
    // Only entries flagged kOnCommandInvocation and naming a module count. The zcNamesEqualNoMarks
    // pass runs only when the case-ignoring pass matched nothing in any entry.
    for (const auto& e : entries()) {
      if (!(e.entry.loadReason & ZcadApp::kOnCommandInvocation) || e.entry.moduleName.empty()) continue;
      for (const auto& c : e.entry.commands)
        if (equal(c.globalName, commandName) || equal(c.localName, commandName)) return e.entry.moduleName;
    }
  }
  return {};
}

std::wstring zcDemandLoadModuleForApp(const wchar_t* appName) {
  if (!appName || !*appName) return {};
  const StoredEntry* e = find(appName);
  // A module is returned only for entries flagged kOnProxyDetection.
  if (!e || !(e->entry.loadReason & ZcadApp::kOnProxyDetection)) return {};
  return e->entry.moduleName;
}
