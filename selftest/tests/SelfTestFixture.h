// A fresh drawing per test, an empty command line, and checks that nothing
// leaked on the host heap and no object was touched outside its open.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "DrawingUtilities.h"
#include "zc/dbentities.h"
#include "zc/db.h"
#include "zc/doc.h"
#include "zc/output.h"
#include "zc/rx.h"

class SelfTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    db = zcdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    zcCommandLineTake();
    violations = zcdbAccessViolations();
    allocations = zcrxLiveAllocations();
  }
  void TearDown() override {
    EXPECT_EQ(zcdbAccessViolations(), violations);
    // Objects a test added to the drawing belong to the drawing.
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    EXPECT_EQ(zcrxLiveAllocations(), allocations);
  }

  static std::wstring output() { return zcCommandLineTake(); }

 public:  // for the row tables of the tests

  ZcDbObjectId addLayer(const wchar_t* name) {
    ZcDbLayerTable* table = nullptr;
    EXPECT_EQ(db->getLayerTable(table, ZcDb::kForWrite), Zcad::eOk);
    auto* record = new ZcDbLayerTableRecord();
    record->setName(name);
    ZcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Zcad::eOk);
    record->close();
    table->close();
    return id;
  }

  ZcDbObjectId addBlock(const wchar_t* name) {
    ZcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, ZcDb::kForWrite), Zcad::eOk);
    auto* record = new ZcDbBlockTableRecord();
    record->setName(name);
    ZcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Zcad::eOk);
    record->close();
    table->close();
    return id;
  }

  ZcDbObjectId addGroup(const wchar_t* key) {
    ZcDbDictionary* groups = nullptr;
    EXPECT_EQ(db->getGroupDictionary(groups, ZcDb::kForWrite), Zcad::eOk);
    auto* group = new ZcDbGroup(key);
    ZcDbObjectId id;
    EXPECT_EQ(groups->setAt(key, group, id), Zcad::eOk);
    group->close();
    groups->close();
    return id;
  }

  // A new entity in model space, closed.
  static ZcDbObjectId addEntity(ZcDbEntity* entity) {
    EXPECT_EQ(appendToBlock(entity), Zcad::eOk);
    const ZcDbObjectId id = entity->objectId();
    entity->close();
    return id;
  }

  static int modelSpaceCount() {
    ZcDbObjectIdArray ids;
    UI_Block(modelSpaceId()).entityIds(ids);
    return ids.length();
  }

  ZcDbDatabase* db = nullptr;
  std::size_t violations = 0;
  std::size_t allocations = 0;
};
