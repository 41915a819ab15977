#include "HostCommands.h"

#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <utility>

#include "Drawing.h"
#include "DrawingFiles.h"
#include "EndingSignals.h"
#include "Palette.h"
#include "ProxyEntity.h"
#include "SvgView.h"
#include "Text.h"
#include "UnsavedChanges.h"
#include "zc/ed.h"
#include "zc/input.h"
#include "zc/modules.h"
#include "zc/output.h"
#include "zc/shell.h"
#include "zc/filer.h"

namespace host {

std::wstring programFolder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return L".";
  const std::string exe(path, static_cast<std::size_t>(n));
  return wide(exe.substr(0, exe.rfind('/')));
}

namespace {

bool gQuit = false;
bool gInteractive = false;
bool gScriptStopped = false;
std::size_t gScriptStoppedAt = 0;  // its line
// The running command ended before it asked all it needs: in a script,
// what it did not ask for would run as commands.
bool gCommandAbandoned = false;
std::vector<std::wstring> gModulesSeen;
// The files a SAVE or a VIEW was given and did not write (it failed, or
// the user did not agree to replace them), or wrote without their folder
// synced, which no later SAVE or VIEW wrote.
struct FileNotWritten {
  std::wstring path;
  bool view;
  bool unsynced;
};
std::vector<FileNotWritten> gFilesNotWritten;

constexpr std::size_t kAnswerSize = 4096;

// ---------------------------------------------------------------- asking

// Ends the running command here, before it asked all it needs.
void abandonCommand() { gCommandAbandoned = true; }

// Asks until `accept` takes an answer (it prints why it does not), at most
// as often as any input call asks; then the command gives up.
template <typename Ask, typename Accept>
bool askUntilAccepted(Ask ask, Accept accept) {
  for (int attempt = 0; attempt < ZCED_MAX_ATTEMPTS; ++attempt) {
    if (!ask()) return false;
    if (accept()) return true;
  }
  zcutPrintf(L"%s\n", ZCED_GAVE_UP_MESSAGE);
  abandonCommand();
  return false;
}

bool askText(const wchar_t* prompt, std::wstring& out) {
  std::vector<wchar_t> buffer(kAnswerSize);
  zcedInitGet(RSG_NONULL, nullptr);
  if (zcedGetString(1, prompt, buffer.data(), buffer.size()) != RTNORM) return false;
  out = std::wstring(trimmed(std::wstring_view(buffer.data())));
  return !out.empty();
}

bool askPoint(const wchar_t* prompt, ZcGePoint3d& point, const ZcGePoint3d* base = nullptr) {
  zcedInitGet(RSG_NONULL, nullptr);
  return zcedGetPoint(base, prompt, point) == RTNORM;
}

bool askReal(const wchar_t* prompt, double& value) {
  zcedInitGet(RSG_NONULL, nullptr);
  return zcedGetReal(prompt, &value) == RTNORM;
}

bool isLastKeyword(std::wstring_view answer) {
  static constexpr std::wstring_view kLast = L"last";
  if (answer.empty() || answer.size() > kLast.size()) return false;
  for (std::size_t i = 0; i < answer.size(); ++i)
    if (zcFoldCase(answer[i]) != kLast[i]) return false;
  return true;
}

ZcDbObjectId lastEntity(const ZcDbDatabase* db) {
  for (const BlockInfo& block : blocksOf(db)) {
    if (!block.isModelSpace) continue;
    const std::vector<ZcDbObjectId> ids = entitiesOf(block.id);
    if (!ids.empty()) return ids.back();
  }
  return ZcDbObjectId::kNull;
}

// The entity an answer names, opened; false with the reason printed.
bool openPicked(const ZcDbDatabase* db, const std::wstring& answer, Opened<ZcDbEntity>& entity,
                ZcDb::OpenMode mode) {
  ZcDbObjectId id;
  if (isLastKeyword(answer)) {
    id = lastEntity(db);
    if (id.isNull()) {
      zcutPrintf(L"The drawing has no entities.\n");
      return false;
    }
  } else {
    const auto handle = parseHex(answer);
    if (!handle || *handle == 0) {
      zcutPrintf(L"\"%s\" is neither a handle (hex) nor Last.\n", answer.c_str());
      return false;
    }
    if (!db || db->getZcDbObjectId(id, ZcDbHandle(*handle)) != Zcad::eOk) {
      zcutPrintf(L"No object has handle %s.\n", hexTextW(*handle).c_str());
      return false;
    }
  }
  const Zcad::ErrorStatus es = entity.open(id, mode);
  const std::wstring handleText = hexTextW(id.handle().value());
  switch (es) {
    case Zcad::eOk:
      return true;
    case Zcad::eWrongObjectType:
      zcutPrintf(L"Object %s is not an entity.\n", handleText.c_str());
      return false;
    case Zcad::eWasErased:
      zcutPrintf(L"Entity %s is erased.\n", handleText.c_str());
      return false;
    default:
      zcutPrintf(L"Entity %s does not open: %s.\n", handleText.c_str(), zcadErrorStatusText(es));
      return false;
  }
}

// Picks an entity of the current drawing by its handle or "Last"; a
// mistyped or unknown handle asks again.
bool askEntity(Opened<ZcDbEntity>& entity, ZcDb::OpenMode mode) {
  const ZcDbDatabase* db = currentDrawing();
  std::wstring answer;
  return askUntilAccepted([&] { return askText(L"Select entity (handle or Last): ", answer); },
                          [&] { return openPicked(db, answer, entity, mode); });
}

// A question whose answer is No unless the user answers Yes.
bool answeredYes(const wchar_t* question) {
  zcedInitGet(0, L"Yes No");
  wchar_t answer[8] = {};
  return zcedGetKword(question, answer, std::size(answer)) == RTNORM && std::wstring_view(answer) == L"Yes";
}

}  // namespace

bool mayDiscardChanges() {
  if (!gInteractive || !drawingHasUnsavedChanges()) return true;
  if (answeredYes(L"The drawing has unsaved changes. Discard them? [Yes/No] <No>: ")) return true;
  // Input that ended here keeps nothing: the program ends and says what
  // became of the drawing.
  if (!zcedInputEnded()) zcutPrintf(L"The drawing is kept (SAVE saves it).\n");
  return false;
}

ChangesAtEnd keepUnsavedChangesAtEnd(int signal) {
  if (!currentDrawing() || !drawingHasUnsavedChanges()) return ChangesAtEnd::kNone;
  std::wstring written, error;
  bool saved = false;
  try {
    // Written as SAVE writes it, a chunk at a time: wherever SAVE would
    // succeed, so does this.
    const RecoveryContent drawing = [](ByteSink& sink, std::wstring& failure) {
      SaveSummary summary;
      return writeBinaryDrawing(currentDrawing(), sink, summary, failure);
    };
    saved = writeRecoveryFile(drawing, drawingFilePath(), written, error);
  } catch (...) {
    error = zcedExceptionText();
  }
  const std::wstring ended =
      signal ? L"The session ended on " + endingSignalName(signal) : std::wstring(L"The input ended");
  if (saved)
    zcutPrintf(L"%s with unsaved changes: the drawing is saved as %s.\n", ended.c_str(), written.c_str());
  else
    zcutPrintf(L"%s with unsaved changes, and they are lost: the drawing cannot be saved (%s).\n", ended.c_str(),
               error.c_str());
  zcCommandLineTake();
  return saved ? ChangesAtEnd::kKept : ChangesAtEnd::kLost;
}

bool sayFilesNotSaved() {
  if (gInteractive || gFilesNotWritten.empty()) return false;
  std::wstring line;
  for (const bool unsynced : {false, true}) {
    for (const bool view : {false, true}) {
      std::vector<std::wstring> paths;
      for (const FileNotWritten& file : gFilesNotWritten)
        if (file.view == view && file.unsynced == unsynced) paths.push_back(file.path);
      if (paths.empty()) continue;
      std::wstring names;
      for (std::size_t i = 0; i < paths.size(); ++i)
        names += (i == 0 ? L"" : i + 1 < paths.size() ? L", " : L" and ") + paths[i];
      line += line.empty() ? L"The " : L"; the ";
      if (!unsynced) {
        line += (view ? L"view was not written to " : L"drawing was not saved to ") + names;
        continue;
      }
      line += (view ? L"view was written to " : L"drawing was saved to ") + names +
              (paths.size() == 1 ? L", whose folder could not be synced" : L", whose folders could not be synced");
    }
  }
  if (!zcCommandLineAtLineStart()) zcutPrintf(L"\n");
  zcutPrintf(L"%s.\n", line.c_str());
  zcCommandLineTake();
  return true;
}

void sayChangesNotKeptAtEnd() {
  // At the terminal QUIT asked before it let them go.
  if ((gQuit && gInteractive) || !currentDrawing() || !drawingHasUnsavedChanges()) return;
  // A script that stopped names its line here too, its last.
  const std::wstring ended = gQuit            ? L"QUIT ended the session"
                             : gScriptStopped ? L"The script stopped at line " + std::to_wstring(gScriptStoppedAt)
                                              : L"The script ended";
  zcutPrintf(L"%s with the drawing's changes unsaved; they are not kept.\n", ended.c_str());
}

namespace {

std::wstring handleOf(const Opened<ZcDbEntity>& entity) { return hexTextW(entity->handle().value()); }

std::wstring absolutePath(const std::wstring& path) {
  if (!path.empty() && path.front() == L'/') return path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return wide(cwd) + L"/" + path;
}

// A module file by its path, or by a path relative to the working folder
// or, failing that, to the program's folder (where the modules are).
std::wstring modulePath(const std::wstring& typed) {
  const std::wstring path = absolutePath(typed);
  if (typed.front() == L'/' || ::access(utf8(path).c_str(), F_OK) == 0) return path;
  const std::wstring besideProgram = programFolder() + L"/" + typed;
  return ::access(utf8(besideProgram).c_str(), F_OK) == 0 ? besideProgram : path;
}

std::vector<std::wstring> loadedModulePaths() {
  std::vector<std::wstring> paths;
  if (ZcRxDynamicLinker* linker = zcrxDynamicLinker())
    for (const ZcLoadedModule& m : linker->loadedModules()) paths.push_back(m.path);
  return paths;
}

// ---------------------------------------------------------------- modules

// Carrying the drawing through the binary format changes how it is written
// (proxies become entities and back), not what it holds: a drawing that had
// no unsaved changes has none after.
class KeptSavedState {
 public:
  KeptSavedState() : saved_(!drawingHasUnsavedChanges()) {}
  ~KeptSavedState() {
    if (saved_) markDrawingSaved();
  }
  KeptSavedState(const KeptSavedState&) = delete;
  KeptSavedState& operator=(const KeptSavedState&) = delete;

 private:
  bool saved_;
};

void loadCommand() {
  std::wstring path;
  if (!askText(L"Module file: ", path)) return;
  path = modulePath(path);
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (zcrxAppIsLoaded(path.c_str())) {
    zcutPrintf(L"%s is loaded already.\n", path.c_str());
    return;
  }
  if (linker && linker->loadModule(path.c_str(), true, true)) zcutPrintf(L"Loaded %s.\n", path.c_str());
}

// The loaded module that `name` names, as the linker finds it: by its file
// name, letter case ignored.
std::optional<ZcLoadedModule> loadedModuleNamed(const std::wstring& name) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (!linker) return std::nullopt;
  const std::wstring wanted = std::filesystem::path(name).filename().wstring();
  for (const ZcLoadedModule& m : linker->loadedModules())
    if (zcNamesEqualNoCase(std::filesystem::path(m.path).filename().wstring(), wanted)) return m;
  return std::nullopt;
}

void printKeptAsProxies(const OpenSummary& summary) {
  if (summary.proxies == 0) return;
  std::wstring names;
  for (const std::wstring& name : summary.proxyClasses) names += (names.empty() ? L"" : L", ") + name;
  zcutPrintf(summary.proxies == 1 ? L"%s is kept as a proxy now (%s).\n" : L"%s are kept as proxies now (%s).\n",
             counted(summary.proxies, L"entity", L"entities").c_str(), names.c_str());
}

// Proxies whose class is registered again become its entities again; a
// drawing that cannot be so carried over stays as it is.
void reviveProxies() {
  if (!drawingHoldsRevivableProxies(currentDrawing())) return;
  const KeptSavedState kept;
  OpenSummary summary;
  std::wstring error;
  if (carryDrawingOver(L"", summary, error)) {
    zcutPrintf(L"Proxies whose class is registered again are its entities again.\n");
    printOpenNotes(summary);
  } else
    zcutPrintf(L"Proxies whose class is registered again stay proxies (%s).\n", error.c_str());
}

void unloadCommand() {
  std::wstring name;
  if (!askText(L"Module to unload (file name or path): ", name)) return;
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  const std::optional<ZcLoadedModule> module = loadedModuleNamed(name);
  if (!linker || !module || !zcrxAppIsLoaded(name.c_str())) {
    zcutPrintf(L"%s is not loaded.\n", name.c_str());
    return;
  }
  // The module's objects must be gone before its code is: a drawing holding
  // them is carried over without them (as proxies of its classes) while the
  // module stands, and only then is the module unloaded. A drawing that
  // cannot be carried over keeps the module.
  bool carried = false;
  OpenSummary summary;
  if (drawingHoldsObjectsOf(currentDrawing(), module->path)) {
    if (module->locked) {
      zcutPrintf(L"%s is locked; it stays loaded.\n", name.c_str());
      return;
    }
    const KeptSavedState kept;
    std::wstring error;
    if (!carryDrawingOver(module->path, summary, error)) {
      zcutPrintf(L"Cannot unload %s: the drawing cannot be carried over without it (%s). It stays loaded; the "
                 L"drawing is unchanged.\n",
                 name.c_str(), error.c_str());
      return;
    }
    carried = true;
  }
  if (linker->unloadModule(name.c_str(), true, true)) {
    zcutPrintf(L"Unloaded %s.\n", name.c_str());
    printKeptAsProxies(summary);
    printOpenNotes(summary);
  } else if (carried) {
    // It stayed (it refused, or locked itself meanwhile): its classes read
    // their proxies again.
    reviveProxies();
  }
}

void modulesCommand() {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  const std::vector<ZcLoadedModule> modules = linker ? linker->loadedModules() : std::vector<ZcLoadedModule>();
  zcutPrintf(L"%s loaded.\n", counted(modules.size(), L"module", L"modules").c_str());
  for (const ZcLoadedModule& m : modules) {
    std::wstring flags;
    if (!m.isApplication) flags += L" library";
    if (m.locked) flags += L" locked";
    zcutPrintf(L"  %s%s\n", m.path.c_str(), flags.c_str());
  }
}

// ---------------------------------------------------------------- files

void openCommand() {
  std::wstring path;
  if (!askText(L"Drawing to open (.sdwg or .dxf): ", path) || !mayDiscardChanges()) return;
  // A script's OPEN lets the changes go as its author wrote it, and says so
  // as QUIT does; the terminal asked first. A failed OPEN keeps them.
  const bool lettingGo = !gInteractive && currentDrawing() && drawingHasUnsavedChanges();
  if (openDrawing(path) && lettingGo)
    zcutPrintf(L"OPEN replaced the drawing with its changes unsaved; they are not kept.\n");
}

// A file that is there and is not the session's own (for SAVE: the
// drawing's) is another's: it is replaced only when the user says so.
bool mayReplace(const std::wstring& path) {
  return answeredYes((path + L" exists. Replace it? [Yes/No] <No>: ").c_str());
}

// What became of a file a SAVE or a VIEW was given: it stands for the
// file's earlier outcomes under any spelling.
void noteFileOutcome(const std::wstring& path, bool view, WriteOutcome outcome) {
  std::erase_if(gFilesNotWritten,
                [&](const FileNotWritten& file) { return file.view == view && namesSameFile(file.path, path); });
  if (outcome != WriteOutcome::kWritten)
    gFilesNotWritten.push_back({path, view, outcome == WriteOutcome::kWrittenUnsynced});
}

void saveCommand() {
  std::wstring path;
  if (!askText(L"Save the drawing as (.sdwg or .dxf): ", path)) return;
  noteFileOutcome(path, false, saveDrawing(path, &mayReplace));
}

void viewCommand() {
  std::wstring path;
  ViewTheme theme = ViewTheme::kByFile;
  // A theme's name before the file chooses it.
  while (askText(L"View file (.svg, .png or .pdf) or theme [Screen/Paper]: ", path)) {
    if (const std::optional<ViewTheme> named = viewThemeNamed(path)) {
      theme = *named;
      continue;
    }
    noteFileOutcome(path, true, writeView(path, theme, &mayReplace));
    return;
  }
}

// ---------------------------------------------------------------- listing

// A command that only reads the drawing (a listing, a redraw) stops once
// an ending signal comes, wherever it is: it loses nothing, and the session
// ends without waiting for it.
void untilEnding(const wchar_t* command, const std::function<void()>& work) {
  try {
    const StoppableWork stoppable;
    work();
  } catch (const WorkStopped& stopped) {
    if (!zcCommandLineAtLineStart()) zcutPrintf(L"\n");
    zcutPrintf(L"%s %s.\n", command, wide(stopped.what()).c_str());
  }
}

void listEntities() {
  for (const BlockInfo& block : blocksOf(currentDrawing())) {
    const std::vector<ZcDbObjectId> ids = entitiesOf(block.id);
    if (!block.isModelSpace && ids.empty()) continue;
    const std::wstring space = block.isModelSpace   ? L"Model space"
                               : block.isPaperSpace ? L"Paper space"
                                                    : L"Block " + block.name;
    zcutPrintf(L"%s: %s.\n", space.c_str(), counted(ids.size(), L"entity", L"entities").c_str());
    for (ZcDbObjectId id : ids) {
      stopIfEnding();
      Opened<ZcDbEntity> entity;
      if (entity.open(id, ZcDb::kForRead) != Zcad::eOk) continue;
      std::wstring cls = entity->isA() ? entity->isA()->name() : L"?";
      if (const HostProxyEntity* proxy = HostProxyEntity::cast(entity.get())) {
        const ClassRecord& original = proxy->originalClass();
        cls = (original.name.empty() ? original.dxfName : original.name) + L" (proxy)";
      }
      zcutPrintf(L"  %-8s %-28s layer %s\n", hexTextW(id.handle().value()).c_str(), cls.c_str(),
                 entity->layer().GetString());
    }
  }
}

void entitiesCommand() { untilEnding(L"ENTITIES", &listEntities); }

void listCommand() {
  Opened<ZcDbEntity> entity;
  if (askEntity(entity, ZcDb::kForRead)) entity->list();
}

// ---------------------------------------------------------------- grips and snaps

void gripsCommand() {
  Opened<ZcDbEntity> entity;
  if (!askEntity(entity, ZcDb::kForRead)) return;
  ZcGePoint3dArray grips;
  ZcDbIntArray modes, ids;
  const Zcad::ErrorStatus es = entity->getGripPoints(grips, modes, ids);
  if (es != Zcad::eOk) {
    zcutPrintf(L"Entity %s offers no grips: %s.\n", handleOf(entity).c_str(), zcadErrorStatusText(es));
    return;
  }
  zcutPrintf(L"Entity %s has %s.\n", handleOf(entity).c_str(),
             counted(static_cast<std::size_t>(grips.length()), L"grip", L"grips").c_str());
  for (int i = 0; i < grips.length(); ++i) zcutPrintf(L"  %d: %s\n", i, pointText(grips[i]).c_str());
}

void gripMoveCommand() {
  Opened<ZcDbEntity> entity;
  if (!askEntity(entity, ZcDb::kForWrite)) return;
  ZcGePoint3dArray grips;
  ZcDbIntArray modes, ids;
  if (entity->getGripPoints(grips, modes, ids) != Zcad::eOk || grips.isEmpty()) {
    zcutPrintf(L"Entity %s offers no grips.\n", handleOf(entity).c_str());
    abandonCommand();
    return;
  }
  int index = 0;
  const auto askIndex = [&] {
    zcedInitGet(RSG_NONULL, nullptr);
    return zcedGetInt(L"Grip number: ", &index) == RTNORM;
  };
  const auto inRange = [&] {
    if (index >= 0 && index < grips.length()) return true;
    zcutPrintf(L"Entity %s has grips 0 to %d.\n", handleOf(entity).c_str(), grips.length() - 1);
    return false;
  };
  if (!askUntilAccepted(askIndex, inRange)) return;
  ZcGePoint3d offset;
  if (!askPoint(L"Drag the grip by (dx,dy[,dz]): ", offset)) return;
  ZcDbIntArray indices;
  indices.append(index);
  const ZcGePoint3d before = grips[index];
  const Zcad::ErrorStatus es = entity->moveGripPointsAt(indices, offset.asVector());
  if (es != Zcad::eOk) {
    zcutPrintf(L"Grip %d of entity %s does not move: %s.\n", index, handleOf(entity).c_str(), zcadErrorStatusText(es));
    return;
  }
  // Success is what the entity shows afterwards, not what it answered.
  grips.removeAll();
  entity->getGripPoints(grips, modes, ids);
  if (!offset.asVector().isZeroLength() && (index >= grips.length() || grips[index].isEqualTo(before))) {
    zcutPrintf(L"Grip %d of entity %s did not move.\n", index, handleOf(entity).c_str());
    return;
  }
  zcutPrintf(L"Moved grip %d of entity %s by %s.\n", index, handleOf(entity).c_str(), pointText(offset).c_str());
}

struct SnapMode {
  const wchar_t* keyword;
  ZcDb::OsnapMode mode;
};
constexpr SnapMode kSnapModes[] = {
    {L"Endpoint", ZcDb::kOsModeEnd},     {L"Midpoint", ZcDb::kOsModeMid},
    {L"Center", ZcDb::kOsModeCen},       {L"Node", ZcDb::kOsModeNode},
    {L"Quadrant", ZcDb::kOsModeQuad},    {L"Insertion", ZcDb::kOsModeIns},
    {L"Perpendicular", ZcDb::kOsModePerp}, {L"Tangent", ZcDb::kOsModeTan},
    {L"Nearest", ZcDb::kOsModeNear},
};

void snapCommand() {
  Opened<ZcDbEntity> entity;
  if (!askEntity(entity, ZcDb::kForRead)) return;
  zcedInitGet(0, L"Endpoint Midpoint Center Node Quadrant Insertion Perpendicular Tangent Nearest");
  wchar_t keyword[32] = {};
  const int answered = zcedGetKword(
      L"Snap mode [Endpoint/Midpoint/Center/Node/Quadrant/Insertion/Perpendicular/Tangent/Nearest] <Nearest>: ",
      keyword, std::size(keyword));
  if (answered != RTNORM && answered != RTNONE) return;
  ZcDb::OsnapMode mode = ZcDb::kOsModeNear;
  for (const SnapMode& m : kSnapModes)
    if (answered == RTNORM && std::wstring_view(keyword) == m.keyword) mode = m.mode;
  ZcGePoint3d pick;
  if (!askPoint(L"Pick point: ", pick)) return;
  ZcGePoint3dArray snaps;
  ZcDbIntArray geomIds;
  const Zcad::ErrorStatus es =
      entity->getOsnapPoints(mode, -1, pick, pick, ZcGeMatrix3d::kIdentity, snaps, geomIds);
  if (es != Zcad::eOk) {
    zcutPrintf(L"Entity %s offers no snap points: %s.\n", handleOf(entity).c_str(), zcadErrorStatusText(es));
    return;
  }
  if (snaps.isEmpty()) {
    zcutPrintf(L"No snap point.\n");
    return;
  }
  const ZcGePoint3d* nearest = &snaps[0];
  for (const ZcGePoint3d& p : snaps)
    if (p.distanceTo(pick) < nearest->distanceTo(pick)) nearest = &p;
  zcutPrintf(L"Snap point: %s\n", pointText(*nearest).c_str());
}

// ---------------------------------------------------------------- transformations

// The point DXF gives an entity first (group 10 of its own data): its
// insertion or base point.
std::optional<ZcGePoint3d> positionOf(const ZcDbEntity& entity) {
  constexpr int kFirstPointGroup = 10;
  ZcDbMemoryDxfFiler filer;
  if (entity.dxfOutFields(&filer) != Zcad::eOk) return std::nullopt;
  for (const ZcDbMemoryDxfFiler::Item& item : filer.items())
    if (item.value.restype == kFirstPointGroup)
      return ZcGePoint3d(item.value.resval.rpoint[0], item.value.resval.rpoint[1], item.value.resval.rpoint[2]);
  return std::nullopt;
}

bool keepsShape(const ZcGeMatrix3d& matrix) {
  const ZcGePoint3d origin = matrix * ZcGePoint3d::kOrigin;
  for (const ZcGeVector3d& axis : {ZcGeVector3d::kXAxis, ZcGeVector3d::kYAxis, ZcGeVector3d::kZAxis})
    if (!((matrix * (ZcGePoint3d::kOrigin + axis)) - origin).isEqualTo(axis)) return false;
  return true;
}

// Every grip moved by one vector: the entity went along without turning or
// changing size.
bool movedAsAWhole(const ZcGePoint3dArray& before, const ZcGePoint3dArray& after) {
  if (before.isEmpty() || before.length() != after.length()) return false;
  const ZcGeVector3d shift = after[0] - before[0];
  for (int i = 1; i < before.length(); ++i) {
    // Each grip is computed afresh from the base point: allow its rounding.
    const double tolerance = 1e-9 * (1.0 + before[i].asVector().length() + shift.length());
    if (((after[i] - before[i]) - shift).length() > tolerance) return false;
  }
  return true;
}

void transform(const wchar_t* verb, const std::function<bool(ZcGeMatrix3d&)>& askMatrix) {
  Opened<ZcDbEntity> entity;
  if (!askEntity(entity, ZcDb::kForWrite)) return;
  ZcGeMatrix3d matrix;
  if (!askMatrix(matrix)) return;
  ZcGePoint3dArray before, after;
  ZcDbIntArray modes, ids;
  entity->getGripPoints(before, modes, ids);
  const Zcad::ErrorStatus es = entity->transformBy(matrix);
  if (es != Zcad::eOk) {
    zcutPrintf(L"Entity %s cannot be %s: %s.\n", handleOf(entity).c_str(), verb, zcadErrorStatusText(es));
    return;
  }
  entity->getGripPoints(after, modes, ids);
  // A grid follows a transformation with its base point only: say what
  // happened rather than what was asked.
  if (!keepsShape(matrix) && movedAsAWhole(before, after)) {
    if (const std::optional<ZcGePoint3d> base = positionOf(*entity.get()))
      zcutPrintf(L"Entity %s: base point moved to %s; the grid keeps its orientation and size.\n",
                 handleOf(entity).c_str(), pointText(*base).c_str());
    else
      zcutPrintf(L"Entity %s moved by %s; it keeps its orientation and size.\n", handleOf(entity).c_str(),
                 pointText(ZcGePoint3d::kOrigin + (after[0] - before[0])).c_str());
    return;
  }
  zcutPrintf(L"Entity %s %s.\n", handleOf(entity).c_str(), verb);
}

void moveCommand() {
  transform(L"moved", [](ZcGeMatrix3d& m) {
    ZcGePoint3d base, to;
    if (!askPoint(L"Base point: ", base) || !askPoint(L"Second point: ", to, &base)) return false;
    m = ZcGeMatrix3d::translation(to - base);
    return true;
  });
}

void rotateCommand() {
  transform(L"rotated", [](ZcGeMatrix3d& m) {
    ZcGePoint3d base;
    double degrees = 0.0;
    if (!askPoint(L"Base point: ", base) || !askReal(L"Rotation angle (degrees): ", degrees)) return false;
    m = ZcGeMatrix3d::rotation(degrees * std::numbers::pi / 180.0, ZcGeVector3d::kZAxis, base);
    return true;
  });
}

void scaleCommand() {
  transform(L"scaled", [](ZcGeMatrix3d& m) {
    ZcGePoint3d base;
    double factor = 0.0;
    if (!askPoint(L"Base point: ", base)) return false;
    const auto aboveZero = [&] {
      if (factor > 0.0) return true;
      zcutPrintf(L"The scale factor must be above 0.\n");
      return false;
    };
    if (!askUntilAccepted([&] { return askReal(L"Scale factor: ", factor); }, aboveZero)) return false;
    m = ZcGeMatrix3d::scaling(factor, base);
    return true;
  });
}

void mirrorCommand() {
  transform(L"mirrored", [](ZcGeMatrix3d& m) {
    ZcGePoint3d a, b;
    if (!askPoint(L"First point of the mirror line: ", a)) return false;
    const auto apart = [&] {
      if (!a.convert2d().isEqualTo(b.convert2d())) return true;
      zcutPrintf(L"The mirror line needs two points apart.\n");
      return false;
    };
    if (!askUntilAccepted([&] { return askPoint(L"Second point of the mirror line: ", b, &a); }, apart)) return false;
    m = ZcGeMatrix3d::mirroringLine(a, b);
    return true;
  });
}

// ---------------------------------------------------------------- erase, explode, regenerate

void eraseCommand() {
  Opened<ZcDbEntity> entity;
  if (!askEntity(entity, ZcDb::kForWrite)) return;
  const Zcad::ErrorStatus es = entity->erase();
  if (es != Zcad::eOk) {
    zcutPrintf(L"Entity %s cannot be erased: %s.\n", handleOf(entity).c_str(), zcadErrorStatusText(es));
    return;
  }
  zcutPrintf(L"Erased entity %s.\n", handleOf(entity).c_str());
}

void explodeCommand() {
  Opened<ZcDbEntity> entity;
  if (!askEntity(entity, ZcDb::kForWrite)) return;
  ZcDbVoidPtrArray parts;
  Zcad::ErrorStatus es = entity->explode(parts);
  if (es != Zcad::eOk) {
    for (void* part : parts) delete static_cast<ZcDbEntity*>(part);
    zcutPrintf(L"Entity %s does not explode: %s.\n", handleOf(entity).c_str(), zcadErrorStatusText(es));
    return;
  }
  Opened<ZcDbBlockTableRecord> block;
  es = block.open(entity->ownerId(), ZcDb::kForWrite);
  int added = 0;
  for (void* part : parts) {
    auto* partEntity = static_cast<ZcDbEntity*>(part);
    if (es == Zcad::eOk && partEntity && block->appendZcDbEntity(partEntity) == Zcad::eOk) {
      partEntity->close();
      ++added;
    } else {
      delete partEntity;
    }
  }
  if (added != parts.length()) {
    zcutPrintf(L"Entity %s exploded, but its parts cannot be added to its block.\n", handleOf(entity).c_str());
    return;
  }
  entity->erase();
  zcutPrintf(L"Exploded entity %s into %s.\n", handleOf(entity).c_str(),
             counted(static_cast<std::size_t>(added), L"entity", L"entities").c_str());
}

void regenerate() {
  const std::vector<EntityDrawing> drawings = drawModelSpace(currentDrawing());
  static const wchar_t* const kKinds[][2] = {{L"polyline", L"polylines"}, {L"arc", L"arcs"},
                                              {L"circle", L"circles"},     {L"text", L"texts"},
                                              {L"elliptical arc", L"elliptical arcs"}, {L"spline", L"splines"}};
  std::size_t total = 0, rejected = 0;
  for (const EntityDrawing& d : drawings) {
    stopIfEnding();
    std::size_t counts[6] = {};
    for (const ZcGiPrimitive& p : d.primitives) ++counts[p.kind];
    std::wstring detail;
    for (int k = 0; k < 6; ++k)
      if (counts[k]) detail += (detail.empty() ? L"" : L", ") + counted(counts[k], kKinds[k][0], kKinds[k][1]);
    zcutPrintf(L"  %-8s %-28s %s%s%s%s\n", hexTextW(d.handle).c_str(), d.className.c_str(),
               counted(d.primitives.size(), L"primitive", L"primitives").c_str(), detail.empty() ? L"" : L" (",
               detail.c_str(), detail.empty() ? L"" : L")");
    if (d.rejected)
      zcutPrintf(L"           %s rejected (not drawable)\n",
                 counted(d.rejected, L"primitive", L"primitives").c_str());
    total += d.primitives.size();
    rejected += d.rejected;
  }
  zcutPrintf(L"Regenerated %s: %s", counted(drawings.size(), L"entity", L"entities").c_str(),
             counted(total, L"primitive", L"primitives").c_str());
  if (rejected) zcutPrintf(L", %d rejected", static_cast<int>(rejected));
  zcutPrintf(L".\n");
}

void regenCommand() { untilEnding(L"REGEN", &regenerate); }

// ---------------------------------------------------------------- help and quit

// What the commands of the modules this host ships with do, in the
// session's language (the host's language setting, as the modules' texts).
struct ModuleCommandHelp {
  const wchar_t* group;
  const wchar_t* name;  // global
  const wchar_t* english;
  const wchar_t* polish;
};

constexpr ModuleCommandHelp kModuleCommandHelp[] = {
    {L"SELVAR_GRIDS", L"SKIRT", L"places a base skirt grid: a drafting method, then its base point",
     L"wstawia siatkę spódnicy podstawowej: metoda konstrukcji, potem punkt bazowy"},
    {L"SELVAR_GRIDS", L"CircleSkirt", L"places a full, half or quarter circle skirt grid at a base point",
     L"wstawia siatkę spódnicy z koła, półkola lub ćwierci koła w punkcie bazowym"},
    {L"SELVAR_GRIDS", L"SelvarTrousers", L"places a base trousers grid: a drafting method, then its base point",
     L"wstawia siatkę spodni podstawowych: metoda konstrukcji, potem punkt bazowy"},
    {L"SELVAR_GRIDS", L"SelvarGrids", L"the grid dialog: every garment, its measurements, placement",
     L"okno siatek: każdy model, jego wymiary i wstawianie"},
    {L"SELVAR_GRIDS", L"Norvalith:KT:Help",
     L"opens the user guide Norvalith_Selvar_Grids.pdf: every garment and its measurements",
     L"otwiera podręcznik Norvalith_Selvar_Grids.pdf: każdy model i jego wymiary"},
    {L"SELVAR", L"TKos", L"runs the self-test of every grid's construction",
     L"uruchamia test konstrukcji wszystkich siatek"},
};


const wchar_t* moduleCommandHelp(const ZcEdCommand& command, bool polish) {
  for (const ModuleCommandHelp& row : kModuleCommandHelp)
    if (zcNamesEqualNoCase(command.groupName(), row.group) && zcNamesEqualNoCase(command.globalName(), row.name))
      return polish ? row.polish : row.english;
  return nullptr;
}

void helpCommand() {
  zcutPrintf(L"Host commands (each asks for what it needs, one answer per line; *Cancel* cancels):\n");
  for (const HostCommandInfo& c : hostCommands()) zcutPrintf(L"  %-10s %s\n", c.name, c.summary);
  std::vector<const ZcEdCommand*> others;
  if (ZcEdCommandStack* stack = zcedRegCmds())
    for (const ZcEdCommand* c : stack->commands())
      if (!zcNamesEqualNoCase(c->groupName(), kHostCommandGroup)) others.push_back(c);
  const bool polish = polishSession();
  if (others.empty()) {
    zcutPrintf(polish ? L"Moduły nie mają zarejestrowanych poleceń.\n" : L"No module commands are registered.\n");
    return;
  }
  zcutPrintf(polish ? L"Polecenia modułów:\n" : L"Module commands:\n");
  for (const ZcEdCommand* c : others) {
    std::wstring names = c->globalName();
    if (names != c->localName()) names += L" / " + std::wstring(c->localName());
    zcutPrintf(polish ? L"  %s (grupa %s)\n" : L"  %s (group %s)\n", names.c_str(), c->groupName());
    if (const wchar_t* help = moduleCommandHelp(*c, polish)) zcutPrintf(L"      %s\n", help);
  }
}

void quitCommand() {
  if (mayDiscardChanges()) gQuit = true;
}

void propertiesCommand() {
  ZcDbObjectId id;
  {
    Opened<ZcDbEntity> entity;
    if (!askEntity(entity, ZcDb::kForRead)) return;
    id = entity->objectId();
  }
  showPalette(id);
}

struct CommandEntry {
  HostCommandInfo info;
  ZcRxFunctionPtr function;
};

const std::vector<CommandEntry>& commandTable() {
  static const std::vector<CommandEntry> table = {
      {{L"LOAD", L"loads a module from its file (a bare name: from the program's folder)"}, &loadCommand},
      {{L"UNLOAD", L"unloads a module (its entities stay, as proxies)"}, &unloadCommand},
      {{L"MODULES", L"lists the loaded modules"}, &modulesCommand},
      {{L"OPEN", L"opens a drawing (.sdwg or .dxf) in place of the current one"}, &openCommand},
      {{L"SAVE", L"saves the drawing (.sdwg: this host's binary format, or .dxf)"}, &saveCommand},
      {{L"ENTITIES", L"lists the drawing's entities with their handles"}, &entitiesCommand},
      {{L"LIST", L"lists an entity (picked by handle or Last)"}, &listCommand},
      {{L"GRIPS", L"lists an entity's grip points"}, &gripsCommand},
      {{L"GRIPMOVE", L"drags one grip of an entity by an offset"}, &gripMoveCommand},
      {{L"SNAP", L"snaps to an entity's point nearest to a picked point"}, &snapCommand},
      {{L"MOVE", L"moves an entity from a base point to a second point"}, &moveCommand},
      {{L"ROTATE", L"rotates an entity about a base point"}, &rotateCommand},
      {{L"SCALE", L"scales an entity about a base point"}, &scaleCommand},
      {{L"MIRROR", L"mirrors an entity in a line"}, &mirrorCommand},
      {{L"ERASE", L"erases an entity"}, &eraseCommand},
      {{L"PROPERTIES", L"shows an entity's property palette and edits its rows by name"}, &propertiesCommand},
      {{L"EXPLODE", L"explodes an entity into its parts, where it can"}, &explodeCommand},
      {{L"REGEN", L"regenerates the drawing and counts what each entity draws"}, &regenCommand},
      {{L"VIEW", L"writes a view of the drawing as .svg, .png or .pdf"}, &viewCommand},
      {{L"HELP", L"lists the commands"}, &helpCommand},
      {{L"QUIT", L"ends the program"}, &quitCommand},
  };
  return table;
}

}  // namespace

const std::vector<HostCommandInfo>& hostCommands() {
  static const std::vector<HostCommandInfo> infos = [] {
    std::vector<HostCommandInfo> v;
    for (const CommandEntry& c : commandTable()) v.push_back(c.info);
    return v;
  }();
  return infos;
}

void registerHostCommands() {
  ZcEdCommandStack* stack = zcedRegCmds();
  if (!stack) return;
  for (const CommandEntry& c : commandTable())
    stack->addCommand(kHostCommandGroup, c.info.name, c.info.name, ZCRX_CMD_MODAL, c.function);
}

bool quitRequested() { return gQuit; }

void afterCommand() {
  std::vector<std::wstring> now = loadedModulePaths();
  if (now == gModulesSeen) return;
  gModulesSeen = std::move(now);
  reviveProxies();
}

void loadModulesFrom(const std::wstring& folder, const std::vector<std::wstring>& fileNames) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  DIR* dir = ::opendir(utf8(folder).c_str());
  if (!dir || !linker) {
    if (dir) ::closedir(dir);
    return;
  }
  std::vector<std::wstring> present;
  while (const dirent* entry = ::readdir(dir)) present.push_back(wide(entry->d_name));
  ::closedir(dir);
  for (const std::wstring& wanted : fileNames) {
    const auto found = std::find_if(present.begin(), present.end(),
                                    [&](const std::wstring& name) { return equalNoCase(name, wanted); });
    if (found == present.end()) continue;
    const std::wstring path = folder + L"/" + *found;
    if (zcrxAppIsLoaded(path.c_str()) || linker->loadModule(path.c_str(), true)) zcutPrintf(L"Loaded %s.\n", found->c_str());
  }
}

void setInteractiveSession(bool interactive) { gInteractive = interactive; }
bool scriptStopped() { return gScriptStopped; }

namespace {

// In a script, the lines after one that did not run its command were
// written to come after it: they would run as commands, or against a
// drawing the script did not mean. The script stops there, named, with the
// status of a script that stopped. Typed input goes on.
bool scriptStopsAt(const std::wstring& why) {
  if (gInteractive) return false;
  gScriptStoppedAt = zcedInputLinesRead();
  zcutPrintf(L"Script stopped at line %d: %s.\n", static_cast<int>(gScriptStoppedAt), why.c_str());
  gScriptStopped = true;
  return true;
}

// One line of input at the command prompt. False when the session ends.
bool runOneCommand() {
  zcCommandLineTake();  // printed already; the capture must not grow for a whole session
  std::wstring line;
  if (const int read = zcedGetLine(L"Command: ", line); read != RTNORM) {
    // A refused line (unreadable, holding a NUL, too long) said why.
    if (read == RTREJ) return !scriptStopsAt(L"the line is refused");
    return !zcedInputEnded();
  }
  const std::wstring_view name = trimmed(std::wstring_view(line));
  if (name.empty() || name.front() == L';') return true;
  const auto ranNone = [&] { return !scriptStopsAt(L"\"" + std::wstring(name) + L"\" runs no command"); };
  const std::size_t blank = name.find_first_of(L" \t");
  if (blank != std::wstring_view::npos) {
    const std::wstring first(name.substr(0, blank));
    zcutPrintf(L"One command per line: type %s alone, then answer what it asks.\n", first.c_str());
    return ranNone();
  }
  zcedInputTakeCancel();
  gCommandAbandoned = false;
  // Refused (unknown, ambiguous): said by the dispatcher.
  const int invoked = zcedInvokeCommand(std::wstring(name).c_str());
  afterCommand();
  if (invoked == RTREJ) return ranNone();
  // In a script, the answers of a command that gave up would run as
  // commands: the script stops there. A cancel the script gives itself
  // is the script's own doing and it goes on.
  const bool gaveUp = zcedInputTakeCancel() == ZcedCancel::kGaveUp || std::exchange(gCommandAbandoned, false);
  if (gaveUp) return !scriptStopsAt(std::wstring(name) + L" was cancelled");
  return true;
}

}  // namespace

void runCommandLoop() {
  gModulesSeen = loadedModulePaths();
  markDrawingSaved();
  while (!gQuit && !endingSignal()) {
    // Whatever is thrown between commands (memory, most likely) ends no
    // session: it is said, the drawing stays, and the next command runs.
    try {
      if (!runOneCommand()) break;
    } catch (...) {
      try {
        if (!zcCommandLineAtLineStart()) zcutPrintf(L"\n");
        zcutPrintf(L"The command line failed: %s.\n", zcedExceptionText().c_str());
      } catch (...) {
      }
    }
  }
  zcCommandLineTake();
}

bool polishSession() { return zcHostLanguageIs(L"pl"); }

}  // namespace host
