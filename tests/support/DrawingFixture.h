// A fresh drawing per test, an empty command line, a check that no object
// was touched outside its open, and helpers that add to the drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "DrawingUtilities.h"
#include "zc/db.h"
#include "zc/dbentities.h"
#include "zc/doc.h"
#include "zc/output.h"

class DrawingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    db = zcdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    zcCommandLineTake();
    violations = zcdbAccessViolations();
  }
  void TearDown() override { EXPECT_EQ(zcdbAccessViolations(), violations); }

 public:  // for the row tables of the tests
  ZcDbObjectId addLayer(const wchar_t* name) {
    ZcDbLayerTable* table = nullptr;
    EXPECT_EQ(db->getLayerTable(table, ZcDb::kForWrite), Zcad::eOk);
    return addRecord(table, new ZcDbLayerTableRecord(), name);
  }

  ZcDbObjectId addBlock(const wchar_t* name) {
    ZcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, ZcDb::kForWrite), Zcad::eOk);
    return addRecord(table, new ZcDbBlockTableRecord(), name);
  }

  ZcDbObjectId addGroup(const wchar_t* key, const std::vector<ZcDbObjectId>& members = {}) {
    ZcDbDictionary* groups = nullptr;
    EXPECT_EQ(db->getGroupDictionary(groups, ZcDb::kForWrite), Zcad::eOk);
    auto* group = new ZcDbGroup(key);
    ZcDbObjectId id;
    EXPECT_EQ(groups->setAt(key, group, id), Zcad::eOk);
    for (const ZcDbObjectId& member : members) EXPECT_EQ(group->append(member), Zcad::eOk);
    group->close();
    groups->close();
    return id;
  }

  // A new entity in model space (or `owner`), closed.
  static ZcDbObjectId addEntity(ZcDbEntity* entity, ZcDbObjectId owner = ZcDbObjectId::kNull) {
    EXPECT_EQ(appendToBlock(entity, owner), Zcad::eOk);
    const ZcDbObjectId id = entity->objectId();
    entity->close();
    return id;
  }

  ZcDbDatabase* db = nullptr;
  std::size_t violations = 0;

 private:
  template <class Table, class Record>
  static ZcDbObjectId addRecord(Table* table, Record* record, const wchar_t* name) {
    record->setName(name);
    ZcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Zcad::eOk);
    record->close();
    table->close();
    return id;
  }
};
