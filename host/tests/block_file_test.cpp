// A drawing file of the host's formats inserted as a block of the working
// drawing, through the reader the host program gives the stand-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "DrawingFiles.h"
#include "DrawingUtilities.h"
#include "HostTestSupport.h"
#include "Text.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace {

using host::DrawingFormat;

// Each test runs once for the binary format and once for DXF (see the instantiation at the end).
// Members are built before SetUp and destroyed after TearDown, so `classes_` keeps the test
// classes registered for the whole test.
class BlockFileTest : public ::testing::TestWithParam<DrawingFormat> {
 protected:
  void SetUp() override {
    // The file reader is registered before the new drawing starts so that `UI_Block::loadFromFile`
    // can read the host's formats; TearDown removes it again with nullptr.
    host::registerDrawingFileReader();
    ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
    // Drains what starting the drawing printed, so the last check of a test sees only what the
    // insertion printed.
    zcCommandLineTake();
  }
  void TearDown() override {
    zcdbSetDrawingFileReader(nullptr);
    // Every file `write` made is removed, then the current drawing is replaced by a new empty one.
    for (const std::wstring& path : written_) std::remove(host::utf8(path).c_str());
    zcDocManager->newDrawing(nullptr);
  }

  // Test processes run side by side: files of this process.
  std::wstring write(const std::string& name, const std::string& bytes) {
    // The process id in the name keeps two test processes from writing the same file.
    const std::wstring path =
        host::wide(::testing::TempDir()) + L"zchost-" + std::to_wstring(::getpid()) + L"-" + host::wide(name);
    std::wstring ignored;
    EXPECT_TRUE(host::writeWholeFile(path, bytes, ignored));
    written_.push_back(path);
    return path;
  }

  hosttest::TestClasses classes_;
  std::vector<std::wstring> written_;
};

TEST_P(BlockFileTest, ASavedDrawingIsInsertedWithItsGridsAndLayers) {
  ZcDbDatabase sample;
  hosttest::buildSampleDrawing(sample);
  std::string bytes;
  host::SaveSummary summary;
  std::wstring error;
  ASSERT_TRUE(host::encodeDrawing(&sample, GetParam(), bytes, summary, error)) << host::utf8(error);
  const std::wstring path = write(GetParam() == DrawingFormat::kDxf ? "sample.dxf" : "sample.sdwg", bytes);
  zcCommandLineTake();  // the placeholder's missing texts, when the proxy graphics were drawn

  UI_Block block(L"Próbka", false);
  ASSERT_EQ(block.loadFromFile(path.c_str()), Zcad::eOk);
  ZcDbObjectIdArray ids;
  ASSERT_EQ(block.entityIds(ids), Zcad::eOk);
  // The sample drawing yields two test grids and the bare grid; the erased grid is not among the
  // block's entities.
  ASSERT_EQ(ids.length(), 3);  // the erased grid stays behind
  // The expected base points are in the order `buildSampleDrawing` appended the entities.
  const ZcGePoint3d bases[] = {hosttest::kSampleGrids[0].base, hosttest::kSampleGrids[1].base,
                               hosttest::kSampleBaseGridPoint};
  for (int i = 0; i < 3; ++i) {
    host::Opened<ZcDbEntity> entity;
    ASSERT_EQ(entity.open(ids[i], ZcDb::kForRead), Zcad::eOk);
    DynamicGridEnt* grid = asDynamicGridEnt(entity.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->getBasePoint() == bases[i]) << i;
  }
  host::Opened<ZcDbEntity> first;
  ASSERT_EQ(first.open(ids[0], ZcDb::kForRead), Zcad::eOk);
  // The first grid keeps the layer `buildSampleDrawing` created for it.
  EXPECT_EQ(first->layer(), CString(L"Konstrukcja"));
  EXPECT_EQ(zcCommandLineTake(), L"");
}

TEST_P(BlockFileTest, WhatIsNoDrawingIsRefused) {
  const std::wstring path = write("notes.txt", "these are not the drawing's bytes\n");
  UI_Block block(L"Notatki", false);
  // Bytes that are no drawing give eCorruptData, and the refusal leaves neither a block record nor
  // a block name behind.
  EXPECT_EQ(block.loadFromFile(path.c_str()), Zcad::eCorruptData);
  EXPECT_TRUE(block.record.isNull());
  CStringArray names;
  listBlockNames(names);
  EXPECT_TRUE(names.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, BlockFileTest, ::testing::Values(DrawingFormat::kBinary, DrawingFormat::kDxf),
                         [](const auto& format) { return format.param == DrawingFormat::kDxf ? "Dxf" : "Binary"; });

}  // namespace
