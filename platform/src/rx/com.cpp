// The registry, ProgIDs and class activation.
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "zc/com.h"
#include "zc/modules.h"
#include "zc/string.h"

namespace {

// Returns a copy with each character passed through zcFoldCase; the folded text is the map key, so
// lookups of key and value names ignore case, and for example "CLSID" and "clsid" reach the same
// entry.
std::wstring folded(std::wstring_view text) {
  std::wstring k(text);
  for (wchar_t& ch : k) ch = zcFoldCase(ch);
  return k;
}

// An in-memory registry key: subkeys and values are keyed by folded name, and each entry keeps the
// spelling it was first given, so after creating "Foo" a later "FOO" reuses that subkey and
// listings still show "Foo".
struct RegNode {
  struct Child {
    std::wstring name;
    std::unique_ptr<RegNode> node;
  };
  std::map<std::wstring, Child> keys;                                   // by folded name
  std::map<std::wstring, std::pair<std::wstring, std::wstring>> values;  // folded -> name, value
};

// Two process-wide trees are created on first use and never freed. Any root other than
// CurrentUser, including ClassesRoot, maps to the machine tree here, so ClassesRoot paths must go
// through readPlaces or writePlace to get the classes prefix.
RegNode& tree(ZcRegRoot root) {
  static auto* user = new RegNode;
  static auto* machine = new RegNode;
  return root == ZcRegRoot::CurrentUser ? *user : *machine;
}

// Splits on backslashes and drops empty segments, so "a\\\\b\\" gives "a" and "b", and "" or "\\"
// gives nothing. The views point into the caller's text, which must outlive the result.
std::vector<std::wstring_view> parts(std::wstring_view path) {
  std::vector<std::wstring_view> out;
  while (!path.empty()) {
    const std::size_t cut = path.find(L'\\');
    const std::wstring_view part = path.substr(0, cut);
    if (!part.empty()) out.push_back(part);
    if (cut == std::wstring_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return out;
}

// Walks one child per segment. An empty path returns start itself, and a missing segment returns
// nullptr without creating anything.
RegNode* find(RegNode& start, std::wstring_view path) {
  RegNode* node = &start;
  for (std::wstring_view part : parts(path)) {
    auto it = node->keys.find(folded(part));
    if (it == node->keys.end()) return nullptr;
    node = it->second.node.get();
  }
  return node;
}

// Works like find but creates missing keys on the way. The first spelling of a segment becomes the
// stored name, and later spellings that fold the same reuse it.
RegNode* create(RegNode& start, std::wstring_view path) {
  RegNode* node = &start;
  for (std::wstring_view part : parts(path)) {
    RegNode::Child& child = node->keys[folded(part)];
    if (!child.node) {
      child.name = std::wstring(part);
      child.node = std::make_unique<RegNode>();
    }
    node = child.node.get();
  }
  return node;
}

// Prefixes kZcClassesKey so that ClassesRoot paths land under that key in a concrete tree; an
// empty path yields the classes key itself.
std::wstring classesPath(std::wstring_view path) {
  std::wstring full(kZcClassesKey);
  if (!path.empty()) full += L"\\" + std::wstring(path);
  return full;
}

// Where a path of a root is stored: the user's tree first for the classes
// view when the key is there (reading), the machine's otherwise.
struct Place {
  RegNode* tree;
  std::wstring path;
};
// Reads try the user's copy before the machine's, so a per-user entry shadows a machine entry of
// the same name.
std::vector<Place> readPlaces(ZcRegRoot root, std::wstring_view path) {
  if (root != ZcRegRoot::ClassesRoot) return {{&tree(root), std::wstring(path)}};
  return {{&tree(ZcRegRoot::CurrentUser), classesPath(path)}, {&tree(ZcRegRoot::LocalMachine), classesPath(path)}};
}
// Writes through ClassesRoot always go to the machine tree. Per-user class entries are written
// only by naming CurrentUser with a classesPath, as zcComRegisterProgId does.
Place writePlace(ZcRegRoot root, std::wstring_view path) {
  if (root != ZcRegRoot::ClassesRoot) return {&tree(root), std::wstring(path)};
  return {&tree(ZcRegRoot::LocalMachine), classesPath(path)};
}

// Splits "a\b\c" into "a\b" and "c".
std::pair<std::wstring_view, std::wstring_view> splitLast(std::wstring_view path) {
  // With no backslash the parent is empty, which find treats as the start node itself.
  const std::size_t cut = path.rfind(L'\\');
  if (cut == std::wstring_view::npos) return {std::wstring_view(), path};
  return {path.substr(0, cut), path.substr(cut + 1)};
}

// Appends one line per value as "path = name: value", then each subkey's path, followed
// depth-first by that subkey's contents.
void dump(const RegNode& node, const std::wstring& path, std::vector<std::wstring>& lines) {
  for (const auto& [k, v] : node.values) lines.push_back(path + L" = " + v.first + L": " + v.second);
  for (const auto& [k, child] : node.keys) {
    const std::wstring childPath = path.empty() ? child.name : path + L"\\" + child.name;
    lines.push_back(childPath);
    dump(*child.node, childPath, lines);
  }
}

// Fault injection refuses any place whose stored path contains the configured key text, ignoring
// case; an empty knob turns it off. The stored path is matched, so for ClassesRoot the classes
// prefix counts too.
bool denied(const Place& place) {
  const std::wstring& key = zcFaultKnobs().deniedRegistryKey;
  return !key.empty() && folded(place.path).find(folded(key)) != std::wstring::npos;
}

}  // namespace

HRESULT zcRegCreateKey(ZcRegRoot root, std::wstring_view path) {
  // A path with no segments would name the root itself, which cannot be created as a key.
  if (parts(path).empty()) return E_INVALIDARG;
  const Place place = writePlace(root, path);
  if (denied(place)) return E_ACCESSDENIED;
  // Creating a key that already exists is not an error, because create just walks it.
  create(*place.tree, place.path);
  return S_OK;
}

// The path may be empty, which sets a value on the root or on the classes key. Missing keys are
// created, and a value with the same folded name is replaced and takes the new spelling.
HRESULT zcRegSetValue(ZcRegRoot root, std::wstring_view path, std::wstring_view name, std::wstring_view value) {
  const Place place = writePlace(root, path);
  if (denied(place)) return E_ACCESSDENIED;
  RegNode* node = create(*place.tree, place.path);
  node->values[folded(name)] = {std::wstring(name), std::wstring(value)};
  return S_OK;
}

// Returns the value from the first place that holds both the key and the value, so a user key
// lacking the value falls through to the machine tree. On false, value is left unchanged.
bool zcRegGetValue(ZcRegRoot root, std::wstring_view path, std::wstring_view name, std::wstring& value) {
  for (const Place& place : readPlaces(root, path)) {
    RegNode* node = find(*place.tree, place.path);
    if (!node) continue;
    auto it = node->values.find(folded(name));
    if (it == node->values.end()) continue;
    value = it->second.second;
    return true;
  }
  return false;
}

bool zcRegKeyExists(ZcRegRoot root, std::wstring_view path) {
  for (const Place& place : readPlaces(root, path))
    if (find(*place.tree, place.path)) return true;
  return false;
}

// Merges the subkeys of every place by folded name. emplace keeps the first entry, so the user
// spelling wins, and the result is ordered by folded name.
std::vector<std::wstring> zcRegSubKeys(ZcRegRoot root, std::wstring_view path) {
  std::map<std::wstring, std::wstring> names;
  for (const Place& place : readPlaces(root, path))
    if (RegNode* node = find(*place.tree, place.path))
      for (const auto& [k, child] : node->keys) names.emplace(k, child.name);
  std::vector<std::wstring> out;
  for (auto& [k, name] : names) out.push_back(name);
  return out;
}

namespace {

// The place that holds the key: the user's classes first in the classes view.
RegNode* holder(ZcRegRoot root, std::wstring_view path, RegNode*& parent, std::wstring& leaf) {
  const auto [parentPath, last] = splitLast(path);
  leaf = folded(last);
  for (const Place& place : readPlaces(root, path)) {
    // Splits place.path rather than path, because for ClassesRoot only place.path carries the
    // classes prefix.
    const auto [placeParent, placeLast] = splitLast(place.path);
    parent = find(*place.tree, placeParent);
    if (!parent) continue;
    auto it = parent->keys.find(leaf);
    if (it != parent->keys.end()) return it->second.node.get();
  }
  return nullptr;
}

}  // namespace

// Removes the value only from the first place that has it, so deleting a user value uncovers any
// machine value of the same name. S_FALSE means nothing was removed.
HRESULT zcRegDeleteValue(ZcRegRoot root, std::wstring_view path, std::wstring_view name) {
  for (const Place& place : readPlaces(root, path)) {
    RegNode* node = find(*place.tree, place.path);
    if (node && node->values.erase(folded(name))) return S_OK;
  }
  return S_FALSE;
}

// Erasing the child frees its whole subtree through unique_ptr ownership. Only the first place
// that holds the key is affected.
HRESULT zcRegDeleteTree(ZcRegRoot root, std::wstring_view path) {
  if (parts(path).empty()) return E_INVALIDARG;
  RegNode* parent = nullptr;
  std::wstring leaf;
  if (!holder(root, path, parent, leaf)) return S_FALSE;
  parent->keys.erase(leaf);
  return S_OK;
}

HRESULT zcRegDeleteKey(ZcRegRoot root, std::wstring_view path) {
  if (parts(path).empty()) return E_INVALIDARG;
  RegNode* parent = nullptr;
  std::wstring leaf;
  RegNode* node = holder(root, path, parent, leaf);
  if (!node) return S_FALSE;
  // A key that has subkeys is refused; values alone do not block deletion.
  if (!node->keys.empty()) return E_ACCESSDENIED;
  parent->keys.erase(leaf);
  return S_OK;
}

// Dumps every read place under the caller's path, then sorts and removes exact duplicates, so a
// line present in both trees appears once. Each line ends with a newline.
std::wstring zcRegDump(ZcRegRoot root, std::wstring_view path) {
  std::vector<std::wstring> lines;
  for (const Place& place : readPlaces(root, path))
    if (RegNode* node = find(*place.tree, place.path)) dump(*node, std::wstring(path), lines);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\n";
  return text;
}

// ---------------------------------------------------------------- ProgIDs

HRESULT CLSIDFromProgID(const wchar_t* progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::wstring name = progId;
  // Follows at most this many CurVer redirections after the first name, so a cycle ends in
  // REGDB_E_CLASSNOTREG instead of looping. For example, A→B→A runs hops 0 to 4 and then fails.
  constexpr int kCurVerHops = 4;
  for (int hop = 0; hop <= kCurVerHops && !name.empty(); ++hop) {
    std::wstring text;
    CLSID found{};
    // A CLSID subkey whose default value parses as a GUID settles the lookup; otherwise CurVer is
    // tried.
    if (zcRegGetValue(ZcRegRoot::ClassesRoot, name + L"\\CLSID", L"", text) && zcGuidFromString(text, found)) {
      *clsid = found;
      return S_OK;
    }
    std::wstring next;
    // A CurVer that names the same ProgID, in any case, stops at once; longer cycles are ended by
    // the hop limit.
    if (!zcRegGetValue(ZcRegRoot::ClassesRoot, name + L"\\CurVer", L"", next) || folded(next) == folded(name)) break;
    name = next;
  }
  return REGDB_E_CLASSNOTREG;
}

// Writes the default value of <ProgID>\CLSID under the classes key of the chosen tree. When read
// through ClassesRoot, a per-user entry shadows a machine entry.
HRESULT zcComRegisterProgId(const wchar_t* progId, const CLSID& clsid, bool perUser) {
  if (!progId || !*progId) return E_INVALIDARG;
  const std::wstring path = std::wstring(progId) + L"\\CLSID";
  if (perUser) return zcRegSetValue(ZcRegRoot::CurrentUser, classesPath(path), L"", zcGuidToString(clsid));
  return zcRegSetValue(ZcRegRoot::LocalMachine, classesPath(path), L"", zcGuidToString(clsid));
}

// Removes the whole ProgID key, including any CurVer, from the chosen tree only; returns S_FALSE
// when the key is absent.
HRESULT zcComUnregisterProgId(const wchar_t* progId, bool perUser) {
  if (!progId || !*progId) return E_INVALIDARG;
  return zcRegDeleteTree(perUser ? ZcRegRoot::CurrentUser : ZcRegRoot::LocalMachine, classesPath(progId));
}

// ---------------------------------------------------------------- activation

namespace {

// Creation functions for classes provided by the host, keyed by GUID string. They are checked
// before the registry and are never freed.
std::map<std::wstring, ZcComClassFactory>& hostClasses() {
  static auto* classes = new std::map<std::wstring, ZcComClassFactory>;
  return *classes;
}

// Servers loaded for activation, by path, each with one library reference.
std::map<std::wstring, HMODULE>& loadedServers() {
  // Keyed by folded path, so the same library named in different cases is loaded once.
  static auto* servers = new std::map<std::wstring, HMODULE>;
  return *servers;
}

// A host class answers only for IClassFactory through this small factory.
class HostClassFactory final : public ZcComObject<IClassFactory, IID_IClassFactory> {
 public:
  // Wraps a plain creation function. LockServer always succeeds and keeps no count.
  explicit HostClassFactory(ZcComClassFactory create) : create_(create) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override { return create_(outer, iid, out); }
  HRESULT LockServer(BOOL) override { return S_OK; }
 private:
  ZcComClassFactory create_;
};

}  // namespace

// Registering the same CLSID again replaces the earlier function.
void zcComRegisterHostClass(const CLSID& clsid, ZcComClassFactory create) {
  hostClasses()[zcGuidToString(clsid)] = create;
}

// The context and server-info arguments are ignored. Host classes win; otherwise the default value
// of InprocServer32 names the library to load.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const std::wstring id = zcGuidToString(clsid);
  auto host = hostClasses().find(id);
  if (host != hostClasses().end()) {
    // factory holds the only reference, and QueryInterface adds one for the caller. If
    // QueryInterface fails, the factory is destroyed when factory goes out of scope.
    ZcComPtr<IClassFactory> factory(new HostClassFactory(host->second));
    return factory->QueryInterface(iid, out);
  }
  std::wstring path;
  if (!zcRegGetValue(ZcRegRoot::ClassesRoot, L"CLSID\\" + id + L"\\InprocServer32", L"", path) || path.empty())
    return REGDB_E_CLASSNOTREG;
  HMODULE server = nullptr;
  // Each server is loaded once and reused, so repeated activations add no library references.
  auto loaded = loadedServers().find(folded(path));
  if (loaded != loadedServers().end()) {
    server = loaded->second;
  } else {
    server = LoadLibraryW(path.c_str());
    if (!server) return CO_E_ERRORINDLL;
    loadedServers()[folded(path)] = server;
  }
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  // A server without DllGetClassObject stays loaded and listed even though activation fails.
  FARPROC entry = GetProcAddress(server, "DllGetClassObject");
  if (!entry) return CO_E_ERRORINDLL;
  return reinterpret_cast<GetClassObject>(entry)(clsid, iid, out);
}

// Gets the class factory and asks it for the instance; the factory is released on return.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ZcComPtr<IClassFactory> factory;
  const HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.putVoid());
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(outer, iid, out);
}

// Asks every loaded server whether it can unload. Only servers whose DllCanUnloadNow returns
// exactly S_OK are freed and forgotten, and servers without that export stay loaded.
void CoFreeUnusedLibraries() {
  using CanUnloadNow = HRESULT (*)();
  auto& servers = loadedServers();
  for (auto it = servers.begin(); it != servers.end();) {
    FARPROC entry = GetProcAddress(it->second, "DllCanUnloadNow");
    if (entry && reinterpret_cast<CanUnloadNow>(entry)() == S_OK) {
      FreeLibrary(it->second);
      // erase returns the next iterator, so the loop carries on past the removed entry.
      it = servers.erase(it);
    } else {
      ++it;
    }
  }
}

// One process-wide set of knobs, read by the registry's denied check and by the allocator.
ZcFaultKnobs& zcFaultKnobs() {
  static ZcFaultKnobs knobs;
  return knobs;
}
