// How a grid files, as drawings already written have it. DWG: after the host
// entity's own data, the base version 1.0 and the base point, the family
// version 1.0 where the family files one, then one double per filed key.
// DXF: after the subclass marker (group 100), the version as a real (40),
// the base point (10), then one real per filed key.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DynamicGridEnt.h"
#include "tests/support/GridTesting.h"
#include "zc/filer.h"

namespace grid_testing {

// Skirts file a family version in DWG; trousers do not.
enum class FamilyVersion { NotFiled, Filed };

// Reads back, value by value, what `written` filed into `filer`; `blank`, a
// grid of the same class, takes the host entity's data.
inline void expectDwgLayout(const ZcDbMemoryDwgFiler& filer, DynamicGridEnt& blank, DynamicGridEnt& written,
                            std::span<const wchar_t* const> keys, FamilyVersion familyVersion,
                            const std::string& what = {}) {
  ZcDbMemoryDwgFiler stream;
  ASSERT_EQ(stream.fromBytes(filer.toBytes()), Zcad::eOk) << what;
  static_cast<ZcDbEntity&>(blank).ZcDbEntity::dwgInFields(&stream);
  double version = 0.0;
  ASSERT_EQ(stream.readDouble(&version), Zcad::eOk) << what;
  EXPECT_EQ(version, 1.0) << what << " base version";
  ZcGePoint3d base;
  ASSERT_EQ(stream.readPoint3d(&base), Zcad::eOk) << what;
  const ZcGePoint3d placed = written.getBasePoint();
  EXPECT_EQ(base.x, placed.x) << what;
  EXPECT_EQ(base.y, placed.y) << what;
  EXPECT_EQ(base.z, placed.z) << what;
  if (familyVersion == FamilyVersion::Filed) {
    version = 0.0;
    ASSERT_EQ(stream.readDouble(&version), Zcad::eOk) << what;
    EXPECT_EQ(version, 1.0) << what << " family version";
  }
  for (const wchar_t* key : keys) {
    double value = 0.0;
    ASSERT_EQ(stream.readDouble(&value), Zcad::eOk) << what << " " << narrow(key);
    EXPECT_EQ(value, written.getMeasurement(key)) << what << " " << narrow(key);
  }
  EXPECT_TRUE(stream.atEnd()) << what;
}

// A DWG filer whose medium fails at one write of a double (counted from 0;
// a negative number never fails) and that counts the doubles written.
class FailingDwgFiler : public ZcDbMemoryDwgFiler {
 public:
  explicit FailingDwgFiler(int failingDouble) : failing(failingDouble) {}
  Zcad::ErrorStatus writeDouble(double value) override {
    if (written++ == failing) setFilerStatus(Zcad::eFileAccessError);
    return ZcDbMemoryDwgFiler::writeDouble(value);
  }
  int doublesWritten() const { return written; }

 private:
  int failing;
  int written = 0;
};

// A failed write of the first or the last of the `keyCount` measurements
// the grid files last is what its DWG writing returns.
inline void expectDwgOutReportsAFailedMeasurementWrite(DynamicGridEnt& grid, std::size_t keyCount) {
  FailingDwgFiler counting(-1);
  ASSERT_EQ(grid.dwgOutFields(&counting), Zcad::eOk);
  const int total = counting.doublesWritten();
  const int firstMeasurement = total - static_cast<int>(keyCount);
  for (int failing : {firstMeasurement, total - 1}) {
    FailingDwgFiler failingFiler(failing);
    EXPECT_EQ(grid.dwgOutFields(&failingFiler), Zcad::eFileAccessError) << "failing at double " << failing;
  }
}

// A DWG record of `grid`'s class by hand: the host entity's data, the
// base version and base point, then `count` doubles of `value`.
inline void writeDwgRecord(ZcDbMemoryDwgFiler& filer, DynamicGridEnt& grid, double version, std::size_t count,
                           double value = -1.0, const ZcGePoint3d& base = ZcGePoint3d(9, 9, 9)) {
  static_cast<ZcDbEntity&>(grid).ZcDbEntity::dwgOutFields(&filer);
  filer.writeDouble(version);
  filer.writePoint3d(base);
  for (std::size_t i = 0; i < count; ++i) filer.writeDouble(value);
  filer.rewind();
}

// Where the family's own data starts: its subclass marker, or past the end.
inline std::size_t subclassMarker(const std::vector<ZcDbMemoryDxfFiler::Item>& items, const wchar_t* typeName) {
  std::size_t marker = 0;
  while (marker < items.size() &&
         !(items[marker].value.restype == 100 && items[marker].value.resval.rstring == CString(typeName)))
    ++marker;
  return marker;
}

inline void expectDxfLayout(const ZcDbMemoryDxfFiler& filer, DynamicGridEnt& written, const wchar_t* typeName,
                            std::span<const wchar_t* const> keys, const std::string& what = {}) {
  const auto& items = filer.items();
  const std::size_t marker = subclassMarker(items, typeName);
  ASSERT_LT(marker, items.size()) << what << ": no subclass marker";
  ASSERT_EQ(items.size(), marker + 3 + keys.size()) << what << ": no family version in DXF";
  EXPECT_EQ(items[marker + 1].value.restype, 40) << what;
  EXPECT_EQ(items[marker + 1].value.resval.rreal, 1.0) << what;
  EXPECT_EQ(items[marker + 2].value.restype, 10) << what;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const resbuf& item = items[marker + 3 + i].value;
    EXPECT_EQ(item.restype, 40) << what << " " << narrow(keys[i]);
    EXPECT_EQ(item.resval.rreal, written.getMeasurement(keys[i])) << what << " " << narrow(keys[i]);
  }
}

// `read` holds what `written` filed, exactly, and has computed its points
// again from it.
inline void expectSameGrid(DynamicGridEnt& read, DynamicGridEnt& written, std::span<const wchar_t* const> keys,
                           const std::string& what = {}) {
  for (const wchar_t* key : keys)
    EXPECT_EQ(read.getMeasurement(key), written.getMeasurement(key)) << what << " " << narrow(key);
  const ZcGePoint3d a = read.getBasePoint(), b = written.getBasePoint();
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
  const NamedPoints& readPoints = pointsOf(read);
  ASSERT_EQ(readPoints.size(), pointsOf(written).size()) << what;
  for (const auto& [name, point] : pointsOf(written).points())
    EXPECT_TRUE(readPoints.getPoint(name).isEqualTo(point)) << what << " " << narrow(name);
}

// Sound measurements with every filed value made awkward for a text form
// (a third added), and the last filed key left out: it is written as 0.0
// and must come back as 0.0, not as a default.
inline Measurements awkwardMeasurements(std::span<const wchar_t* const> keys, const Measurements& sound) {
  Measurements table;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) table.setValue(keys[i], sound.getValue(keys[i]) + 1.0 / 3.0);
  return table;
}

// A base point awkward for a text form and far from the origin.
inline const ZcGePoint3d kAwkwardBasePoint(1.0 / 3.0, -2e7, 5);

// As written from awkwardMeasurements: the key left out comes back as 0.0.
inline void expectSameFiledGrid(DynamicGridEnt& read, DynamicGridEnt& written, std::span<const wchar_t* const> keys) {
  EXPECT_EQ(read.getMeasurement(keys.back()), 0.0);
  expectSameGrid(read, written, keys);
}

// `written` filed in DWG (checked against the layout) and read back into a
// new grid of its family, which the caller compares.
inline std::unique_ptr<DynamicGridEnt> dwgRoundTrip(const FamilyUnderTest& f, DynamicGridEnt& written,
                                                    FamilyVersion familyVersion) {
  ZcDbMemoryDwgFiler filer;
  EXPECT_EQ(written.dwgOutFields(&filer), Zcad::eOk);
  std::unique_ptr<DynamicGridEnt> blank(f.create());
  expectDwgLayout(filer, *blank, written, f.data.filerKeys, familyVersion);
  ZcDbMemoryDwgFiler reread;
  EXPECT_EQ(reread.fromBytes(filer.toBytes()), Zcad::eOk);
  std::unique_ptr<DynamicGridEnt> read(f.create());
  EXPECT_EQ(read->dwgInFields(&reread), Zcad::eOk);
  EXPECT_TRUE(reread.atEnd());
  return read;
}

// The same in DXF.
inline std::unique_ptr<DynamicGridEnt> dxfRoundTrip(const FamilyUnderTest& f, DynamicGridEnt& written) {
  ZcDbMemoryDxfFiler filer;
  EXPECT_EQ(written.dxfOutFields(&filer), Zcad::eOk);
  expectDxfLayout(filer, written, f.data.typeName, f.data.filerKeys);
  filer.rewind();
  std::unique_ptr<DynamicGridEnt> read(f.create());
  EXPECT_EQ(read->dxfInFields(&filer), Zcad::eOk);
  return read;
}

// What one family filed in DXF: every other family's grid refuses it at the
// subclass marker.
template <class Families>
void expectOtherFamiliesRefuse(ZcDbMemoryDxfFiler& filed, const FamilyData& own, const Families& families) {
  for (const auto& other : families) {
    if (&other.data == &own) continue;
    filed.rewind();
    std::unique_ptr<DynamicGridEnt> wrong(other.create());
    EXPECT_EQ(wrong->dxfInFields(&filed), Zcad::eWrongSubclassMarker) << other.name;
  }
}

}  // namespace grid_testing
