// A host module for the end-to-end tests of demand loading: once loaded it
// writes its demand-load entry (load on command invocation and on proxy
// detection), as an installation would, registers its command and its
// entity class; unloaded, it removes them again. The command appends one of
// its entities, which files a point and draws a circle there.
#include "zc/db.h"
#include "zc/ed.h"
#include "zc/modules.h"
#include "zc/output.h"

namespace {

// Group name shared by both commands, the registry entry written at load and the removal at
// unload.
const wchar_t* const kGroup = L"HOST_DEMAND_TEST";
const wchar_t* const kApp = L"HostDemandTest";
const wchar_t* const kAppName = L"HostDemandTest|Product: host tests";
// Set only on DLL_PROCESS_ATTACH; used to find this module's path and passed as the resource
// instance to both commands.
HINSTANCE g_instance = nullptr;
// Null until kInitAppMsg and again after kUnloadAppMsg, so desc() and isA() return null outside
// that span.
ZcRxClass* g_class = nullptr;

class HostDemandEntity : public ZcDbEntity {
 public:
  static ZcRxClass* desc() { return g_class; }
  ZcRxClass* isA() const override { return g_class; }
  static ZcRxObject* create() { return new HostDemandEntity; }

  // Draws a circle of radius 5 around the stored point in the plane whose normal is +Z.
  bool worldDraw(ZcGiWorldDraw* draw) override {
    assertReadEnabled();
    draw->geometry().circle(point_, 5.0, ZcGeVector3d(0, 0, 1));
    return true;
  }
  void list() const override {
    ZcDbEntity::list();
    zcutPrintf(L"%18sat %g, %g, %g\n", L"", point_.x, point_.y, point_.z);
  }
  Zcad::ErrorStatus dwgOutFields(ZcDbDwgFiler* filer) const override {
    ZcDbEntity::dwgOutFields(filer);
    filer->writePoint3d(point_);
    return filer->filerStatus();
  }
  // The base class's status is not checked; the result is whatever the filer reports after reading
  // the point.
  Zcad::ErrorStatus dwgInFields(ZcDbDwgFiler* filer) override {
    ZcDbEntity::dwgInFields(filer);
    filer->readPoint3d(&point_);
    return filer->filerStatus();
  }
  Zcad::ErrorStatus dxfOutFields(ZcDbDxfFiler* filer) const override {
    ZcDbEntity::dxfOutFields(filer);
    // The subclass marker precedes the point, and dxfInFields requires this same marker before
    // reading group 10.
    filer->writeString(100, L"HostDemandEntity");
    filer->writePoint3d(10, point_);
    return filer->filerStatus();
  }
  Zcad::ErrorStatus dxfInFields(ZcDbDxfFiler* filer) override {
    // A failing base read and a missing marker both return eWrongSubclassMarker.
    if (ZcDbEntity::dxfInFields(filer) != Zcad::eOk || !filer->atSubclassData(L"HostDemandEntity"))
      return Zcad::eWrongSubclassMarker;
    resbuf item;
    // The item right after the marker must be group 10; any other code, or a failed read, returns
    // eBadDxfSequence.
    if (filer->readItem(&item) != Zcad::eOk || item.restype != 10) return Zcad::eBadDxfSequence;
    point_ = ZcGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]);
    return filer->filerStatus();
  }
  void setPoint(const ZcGePoint3d& p) { point_ = p; }

 private:
  ZcGePoint3d point_;
};

void run() { zcutPrintf(L"HostDemo ran.\n"); }

void appendEntity() {
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  ZcDbBlockTableRecord* model = nullptr;
  // Appends to the current space, which need not be model space; if it cannot be opened for write,
  // nothing is created.
  if (zcdbOpenObject(model, db->currentSpaceId(), ZcDb::kForWrite) != Zcad::eOk) return;
  auto* entity = new HostDemandEntity;
  entity->setPoint(ZcGePoint3d(1, 2, 3));
  // Once appended, the database owns the entity, so it is only closed; otherwise it is not in the
  // database and must be deleted.
  if (model->appendZcDbEntity(entity) == Zcad::eOk) entity->close();
  else delete entity;
  model->close();
}

void writeDemandLoadEntry() {
  wchar_t path[4096] = {};
  // A return of 0 means no path was found, and then no registry entry is written.
  if (GetModuleFileName(g_instance, path, 4096) == 0) return;
  ZcadAppInfo info;
  info.setAppName(kApp);
  info.setModuleName(path);
  info.setAppDesc(L"host demand-load test");
  info.setLoadReason(static_cast<ZcadApp::LoadReasons>(ZcadApp::kOnCommandInvocation | ZcadApp::kOnProxyDetection |
                                                       ZcadApp::kOnLoadRequest));
  info.writeToRegistry();
  info.writeGroupNameToRegistry(kGroup);
  // Each command's registry entry is written under the same global and local names that
  // zcrxEntryPoint registers.
  info.writeCommandNameToRegistry(L"HOSTDEMO", L"HOSTDEMOLOKAL");
  info.writeCommandNameToRegistry(L"HOSTDEMOENTITY", L"HOSTDEMOENTITY");
}

}  // namespace

ZC_MODULE_EXPORT int zcrxGetApiVersion() { return kZcrxApiVersion; }

ZC_MODULE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}

ZC_MODULE_EXPORT int zcrxEntryPoint(int msg, void* appId) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker();
  if (msg == ZcRx::kInitAppMsg) {
    linker->unlockApplication(appId);
    linker->registerAppMDIAware(appId);
    // The class is created before the commands are added, so HOSTDEMOENTITY can append entities as
    // soon as it is registered.
    g_class = newZcRxClass(L"HostDemandEntity", L"AcDbEntity", 33, 4, 0, &HostDemandEntity::create,
                           L"HOSTDEMANDENTITY", kAppName);
    ZcEdCommandStack* stack = zcedRegCmds();
    stack->addCommand(kGroup, L"HOSTDEMO", L"HOSTDEMOLOKAL", ZCRX_CMD_MODAL, run, nullptr, -1, g_instance);
    stack->addCommand(kGroup, L"HOSTDEMOENTITY", L"HOSTDEMOENTITY", ZCRX_CMD_MODAL, appendEntity, nullptr, -1,
                      g_instance);
    // The registry entry is written again on every load.
    writeDemandLoadEntry();
  } else if (msg == ZcRx::kUnloadAppMsg) {
    zcedRegCmds()->removeGroup(kGroup);
    // The command group is removed before the class is deleted, so no command that appends these
    // entities stays registered.
    deleteZcRxClass(g_class);
    g_class = nullptr;
  }
  return ZcRx::kRetOK;
}
