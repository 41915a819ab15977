// An entity of a class that no loaded module provides: the host keeps its
// class record, its filed data exactly as read and its proxy graphics, shows
// the graphics, and writes the data back unchanged when the drawing is
// saved. Only what the host does to every entity (layer, colour, erase)
// applies to it; anything that needs the class is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DrawingImage.h"
#include "zc/db.h"

namespace host {

class HostProxyEntity : public ZcDbEntity {
  ZC_RX_DECLARE_MEMBERS(HostProxyEntity)
 public:
  // `ancestors`: the file's records of the class's custom parents, the
  // farthest first.
  HostProxyEntity(ClassRecord original, std::vector<ClassRecord> ancestors, Payload data,
                  std::vector<std::uint8_t> graphics);

  const ClassRecord& originalClass() const { return original_; }
  const std::vector<ClassRecord>& ancestors() const { return ancestors_; }
  const Payload& data() const { return data_; }
  // Its kept DXF groups, open for write: the handles they name follow a
  // renumbering.
  std::vector<DxfItem>& dxfItems() {
    assertWriteEnabled();
    return data_.dxf;
  }
  const std::vector<std::uint8_t>& graphics() const { return graphics_; }
  // The DXF name the entity is written under: its class record's, or the
  // spelling the entity had where that differs in letter case only.
  std::wstring dxfName() const;
  void setTypeSpelling(std::wstring spelling) { typeSpelling_ = std::move(spelling); }
  // Kept although a loaded module provided its class, which did not read
  // its data (of a newer version): loading a module does not revive it.
  bool refusedByItsModule() const { return refusedByItsModule_; }
  void setRefusedByItsModule() { refusedByItsModule_ = true; }

  // Draws the kept proxy graphics.
  bool worldDraw(ZcGiWorldDraw* worldDraw) override;
  void list() const override;

 private:
  ClassRecord original_;
  std::vector<ClassRecord> ancestors_;
  Payload data_;
  std::vector<std::uint8_t> graphics_;
  std::wstring typeSpelling_;
  bool refusedByItsModule_ = false;
};

}  // namespace host
