/*
 * Gives the proxy entity its own behaviour: the name it is written under, drawing from its kept
 * proxy graphics, and a listing line saying why it stays a proxy.
 */
#include "ProxyEntity.h"

#include "Drawing.h"
#include "ProxyGraphics.h"
#include "Text.h"
#include "zc/output.h"

namespace host {

ZC_RX_DEFINE_MEMBERS(HostProxyEntity, L"ZcHostProxyEntity", L"AcDbEntity")

HostProxyEntity::HostProxyEntity(ClassRecord original, std::vector<ClassRecord> ancestors, Payload data,
                                 std::vector<std::uint8_t> graphics)
    : original_(std::move(original)),
      ancestors_(std::move(ancestors)),
      data_(std::move(data)),
      graphics_(std::move(graphics)) {}

std::wstring HostProxyEntity::dxfName() const {
  // An empty spelling means none was set, so the class record's written name is used.
  return typeSpelling_.empty() ? writtenDxfName(original_) : typeSpelling_;
}

bool HostProxyEntity::worldDraw(ZcGiWorldDraw* worldDraw) {
  assertReadEnabled();
  if (!worldDraw) return false;
  // Graphics that do not decode draw nothing, yet the call still returns true, as after a replay.
  if (const auto primitives = decodeProxyGraphics(graphics_)) replayProxyGraphics(*primitives, *worldDraw);
  return true;
}

void HostProxyEntity::list() const {
  ZcDbEntity::list();
  const std::wstring& name = original_.name.empty() ? original_.dxfName : original_.name;
  // A registered class name means a module was loaded but did not read this entity's data.
  const wchar_t* why = registeredClass(original_.name) ? L"its loaded module does not read its data"
                                                       : L"no loaded module provides it";
  zcutPrintf(L"%18sProxy of class %s (%s): %s; its data is kept as read.\n", L"", name.c_str(), dxfName().c_str(),
             why);
}

}  // namespace host
