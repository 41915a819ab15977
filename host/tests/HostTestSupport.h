// What the host's tests share: the test family's registration for one test,
// and a sample drawing of test grids whose values a file must bring back
// bit for bit.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Drawing.h"
#include "DrawingFiles.h"
#include "HostTestGrid.h"
#include "Text.h"
#include "zc/db.h"

namespace hosttest {

// The drawing as SAVE writes it in `format`; what does not encode fails the
// test that asked.
inline std::string encoded(const ZcDbDatabase& db, host::DrawingFormat format) {
  std::string bytes;
  host::SaveSummary summary;
  std::wstring error;
  EXPECT_TRUE(host::encodeDrawing(&db, format, bytes, summary, error)) << host::utf8(error);
  return bytes;
}

// What a recovery file is to hold, handed over a chunk at a time.
inline host::RecoveryContent recoveryContent(const std::string& bytes) {
  return [bytes](host::ByteSink& sink, std::wstring& error) {
    for (std::size_t at = 0; at < bytes.size(); at += host::kSinkChunk)
      if (!sink.take(bytes.data() + at, std::min(host::kSinkChunk, bytes.size() - at), error)) return false;
    return true;
  };
}

// An environment variable set (or unset) while it lives.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvironmentSetting() {
    if (before_) ::setenv(name_, before_->c_str(), 1);
    else ::unsetenv(name_);
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// The framework's base class and the test family, registered while alive.
class TestClasses {
 public:
  TestClasses() {
    DynamicGridEnt::rxInit();
    HostTestGrid::rxInit();
    zcrxBuildClassHierarchy();
  }
  ~TestClasses() {
    HostTestGrid::registration().unload();
    DynamicGridEnt::registration().unload();
  }
  TestClasses(const TestClasses&) = delete;
  TestClasses& operator=(const TestClasses&) = delete;
};

struct SampleGrid {
  ZcGePoint3d base;
  double w, h;
  const wchar_t* layer;
  int visBack;
  std::uint16_t frontColor;
};

// Values chosen so that only an exact round trip brings them back: a third,
// a subnormal-range tiny number, a sum that is not 0.3.
inline const SampleGrid kSampleGrids[] = {
    {ZcGePoint3d(1.0 / 3.0, 2e-300, -5.0), 0.1 + 0.2, -7.25, L"Konstrukcja", 1, 41},
    {ZcGePoint3d(100.0, 200.0, 0.0), 80.0, 120.0, L"0", 0, 1},
};

inline ZcDbObjectId modelSpaceOf(const ZcDbDatabase& db) {
  for (const host::BlockInfo& b : host::blocksOf(&db))
    if (b.isModelSpace) return b.id;
  return ZcDbObjectId::kNull;
}

inline void addLayer(ZcDbDatabase& db, const wchar_t* name, std::uint16_t colorIndex) {
  ZcDbLayerTable* table = nullptr;
  if (db.getLayerTable(table, ZcDb::kForWrite) != Zcad::eOk) return;
  if (!table->has(name)) {
    auto* layer = new ZcDbLayerTableRecord;
    layer->setName(name);
    ZcCmColor color;
    color.setColorIndex(colorIndex);
    layer->setColor(color);
    table->add(layer);
    layer->close();
  }
  table->close();
}

inline ZcDbObjectId appendGrid(ZcDbDatabase& db, const SampleGrid& g) {
  auto* grid = new HostTestGrid;
  Measurements m;
  m.setValue(L"w", g.w);
  m.setValue(L"h", g.h);
  grid->setMeasurements(m);
  grid->setBasePoint(g.base);
  grid->setVisBack(g.visBack);
  ZcCmColor front;
  front.setColorIndex(g.frontColor);
  grid->setFrontColor(front);
  ZcDbBlockTableRecord* model = nullptr;
  ZcDbObjectId id;
  if (zcdbOpenObject(model, modelSpaceOf(db), ZcDb::kForWrite) != Zcad::eOk) {
    delete grid;
    return id;
  }
  model->appendZcDbEntity(id, grid);
  grid->setLayer(g.layer);
  grid->close();
  model->close();
  return id;
}

// The base point of the bare framework grid of the sample drawing.
inline const ZcGePoint3d kSampleBaseGridPoint(10.0, 20.0, 0.0);

// Two grids with an erased one between them (a gap in the handles), a
// layer of their own and a group of both; then a bare grid of the
// framework's base class, which the database module provides too.
inline std::vector<ZcDbObjectId> buildSampleDrawing(ZcDbDatabase& db) {
  addLayer(db, L"Konstrukcja", 3);
  std::vector<ZcDbObjectId> ids;
  ids.push_back(appendGrid(db, kSampleGrids[0]));
  const ZcDbObjectId erased = appendGrid(db, kSampleGrids[1]);
  ids.push_back(appendGrid(db, kSampleGrids[1]));
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenObject(entity, erased, ZcDb::kForWrite) == Zcad::eOk) {
    entity->erase();
    entity->close();
  }
  ZcDbDictionary* groups = nullptr;
  if (db.getGroupDictionary(groups, ZcDb::kForWrite) == Zcad::eOk) {
    auto* group = new ZcDbGroup(L"both grids");
    ZcDbObjectId groupId;
    if (groups->setAt(L"GRIDS", group, groupId) == Zcad::eOk) {
      for (ZcDbObjectId id : ids) group->append(id);
      group->close();
    } else {
      delete group;
    }
    groups->close();
  }
  auto* bare = new DynamicGridEnt;
  bare->setBasePoint(kSampleBaseGridPoint);
  ZcDbBlockTableRecord* model = nullptr;
  if (zcdbOpenObject(model, modelSpaceOf(db), ZcDb::kForWrite) == Zcad::eOk) {
    ZcDbObjectId id;
    if (model->appendZcDbEntity(id, bare) == Zcad::eOk) {
      bare->close();
      ids.push_back(id);
    } else {
      delete bare;
    }
    model->close();
  } else {
    delete bare;
  }
  return ids;
}

}  // namespace hosttest
