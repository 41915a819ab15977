#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LiteralPositions.h"
#include "Measurements.h"
#include "NamedPoints.h"
#include "OrdinalLess.h"
#include "zc/errors.h"
#include "zc/output.h"

namespace {

std::vector<std::wstring> keysOf(const Measurements& m) {
  std::vector<std::wstring> keys;
  for (const auto& [key, value] : m.values()) keys.push_back(key.str());
  return keys;
}

TEST(OrdinalOrder, CodeUnitsOfUtf16) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
  };
  // Each a sorts strictly before its b.
  const std::vector<Case> cases = {
      {L"B", L"a"},          {L"ZWo", L"_dt1"},   {L"_dt1", L"dk1"},   {L"ob", L"ob."},
      {L"30", L"30'"},       {L"30'", L"30l"},    {L"P10", L"P10pp"},  {L"_dt10", L"_dt2"},
      {L"Z\u0105", L"\u0104"},
      // Beyond the basic plane: a surrogate pair sorts below U+E000..U+FFFF.
      {L"\U0001F600", L"\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.a).toUtf8() + " < " + CString(c.b).toUtf8());
    EXPECT_TRUE(OrdinalLess()(c.a, c.b));
    EXPECT_FALSE(OrdinalLess()(c.b, c.a));
  }
  EXPECT_EQ(OrdinalLess::compare(L"ot", L"ot"), 0);
}

TEST(Measurements, ReadsAndWrites) {
  Measurements m;
  EXPECT_TRUE(m.isEmpty());
  m.setValue(L"ot", 70.5);
  EXPECT_EQ(m.getValue(L"ot"), 70.5);
  EXPECT_EQ(m.getValue(L"OT"), 0.0);
  EXPECT_EQ(m.getValue(L"missing"), 0.0);
  EXPECT_EQ(m.size(), 1);  // reading inserts nothing

  m.addValue(L"ot", 99);
  EXPECT_EQ(m.getValue(L"ot"), 70.5);
  m.setValue(L"ot", 99);
  EXPECT_EQ(m.getValue(L"ot"), 99.0);
  m.addValue(L"ob.", 94);
  EXPECT_EQ(m.getValue(L"ob."), 94.0);
  EXPECT_EQ(m.getValue(L"ob"), 0.0);
}

TEST(Measurements, SetValuesAndMergeOverwriteAndKeep) {
  Measurements other;
  other.setValue(L"a", 1);
  other.setValue(L"b", 2);
  Measurements m;
  m.setValue(L"b", 5);
  m.setValue(L"d", 7);
  Measurements merged = m;
  m.setValues(other);
  EXPECT_EQ(keysOf(m), (std::vector<std::wstring>{L"a", L"b", L"d"}));
  EXPECT_EQ(m.getValue(L"a"), 1.0);
  EXPECT_EQ(m.getValue(L"b"), 2.0);
  EXPECT_EQ(m.getValue(L"d"), 7.0);
  merged.merge(other);
  EXPECT_EQ(merged.values(), m.values());
  // A copy holds its own table, whichever side changes first, and by any
  // of the writes.
  Measurements copy = m;
  copy.setValue(L"a", 100);
  EXPECT_EQ(m.getValue(L"a"), 1.0);
  Measurements second = m;
  m.addValue(L"c", 3);
  m.setValues(copy);
  EXPECT_FALSE(second.hasValue(L"c"));
  EXPECT_EQ(second.getValue(L"a"), 1.0);
  EXPECT_EQ(copy.getValue(L"a"), 100.0);
  EXPECT_EQ(m.getValue(L"a"), 100.0);
}

// merge goes through the virtual setValues, so a derived table sees it.
TEST(Measurements, MergeCallsTheVirtualSetValues) {
  struct Counting : Measurements {
    void setValue(const CString& key, double value) override {
      ++calls;
      Measurements::setValue(key, value);
    }
    int calls = 0;
  };
  Counting m;
  Measurements other;
  other.setValue(L"x", 1);
  other.setValue(L"y", 2);
  m.merge(other);
  EXPECT_EQ(m.calls, 2);
}

TEST(Measurements, KeyOrder) {
  Measurements m;
  for (const wchar_t* k : {L"_dt1", L"ot", L"ZWo", L"DS.", L"B", L"a"}) m.setValue(k, 1);
  EXPECT_EQ(keysOf(m), (std::vector<std::wstring>{L"B", L"DS.", L"ZWo", L"_dt1", L"a", L"ot"}));
}

// Tables made apart with the same keys share one set of keys once read
// (a drawing's grids of one family); each still changes only itself, by
// value and by key, before and after it is read.
TEST(Measurements, TablesOfTheSameKeysStayApart) {
  Measurements a, b;
  for (const wchar_t* k : {L"ot", L"dt1", L"ob"}) {
    a.setValue(k, 1);
    b.setValue(k, 2);
  }
  EXPECT_EQ(a.getValue(L"ot"), 1.0);
  EXPECT_EQ(b.getValue(L"ot"), 2.0);
  b.setValue(L"ot", 5);
  b.setValue(L"zz", 7);
  a.addValue(L"aa", 3);
  Measurements copy = a;
  copy.setValue(L"dt1", 9);
  EXPECT_EQ(keysOf(a), (std::vector<std::wstring>{L"aa", L"dt1", L"ob", L"ot"}));
  EXPECT_EQ(keysOf(b), (std::vector<std::wstring>{L"dt1", L"ob", L"ot", L"zz"}));
  EXPECT_EQ(a.values(), (Measurements::Map{{L"aa", 3}, {L"dt1", 1}, {L"ob", 1}, {L"ot", 1}}));
  EXPECT_EQ(b.values(), (Measurements::Map{{L"dt1", 2}, {L"ob", 2}, {L"ot", 5}, {L"zz", 7}}));
  EXPECT_EQ(copy.getValue(L"dt1"), 9.0);
  EXPECT_EQ(copy.getValue(L"aa"), 3.0);
  EXPECT_FALSE(b.hasValue(L"aa"));
  EXPECT_FALSE(a.hasValue(L"zz"));
}

// A key is known by its text wherever it lies: a buffer whose text changes
// under the same address, a view of part of a text and a key held in a
// string each find their own value, and a key that is missing stays missing
// however often it is asked for.
TEST(Measurements, AKeyIsItsTextNotItsAddress) {
  Measurements m;
  for (const wchar_t* k : {L"o", L"ot", L"t", L"_dt12"}) m.setValue(k, k[0] + (k[1] ? k[1] : 0));
  wchar_t buffer[8] = L"ot";
  for (int pass = 0; pass < 2; ++pass) {
    buffer[0] = L'o';
    buffer[1] = L't';
    EXPECT_EQ(m.getValue(buffer), L'o' + L't');
    buffer[1] = L'\0';
    EXPECT_EQ(m.getValue(buffer), L'o');  // now "o"
    buffer[0] = L't';
    EXPECT_EQ(m.getValue(buffer), L't');
    buffer[1] = L'x';
    EXPECT_FALSE(m.hasValue(buffer));  // "tx"
    EXPECT_EQ(m.getValue(buffer), 0.0);
  }
  EXPECT_EQ(m.getValue(std::wstring_view(L"_dt12", 4)), 0.0);
  EXPECT_EQ(m.getValue(CString(L"_dt12")), L'_' + L'd');
  EXPECT_EQ(m.size(), 4);
}

class NamedPointsTest : public ::testing::Test {
 protected:
  void SetUp() override { zcCommandLineTake(); }
};

TEST_F(NamedPointsTest, AddGetAndOrder) {
  NamedPoints p;
  p.addPoint(L"T", {1, 0, 0});
  p.addPoint(L"B1", {2, 0, 0});
  p.addPoint(L"a1", {3, 0, 0});
  p.addPoint(L"T", {9, 9, 9});  // the first point stays
  EXPECT_EQ(p.getPoint(L"T").x, 1.0);

  ZcGePoint3dArray array;
  array.append(ZcGePoint3d(-1, -1, -1));
  p.getPoints(array);
  ASSERT_EQ(array.length(), 4);
  EXPECT_EQ(array[0].x, -1.0);  // existing elements stay
  EXPECT_EQ(array[1].x, 2.0);   // B1
  EXPECT_EQ(array[2].x, 1.0);   // T
  EXPECT_EQ(array[3].x, 3.0);   // a1

  NamedPoints copy = p;
  copy.addPoint(L"new", {});
  EXPECT_FALSE(p.hasPoint(L"new"));
}

TEST_F(NamedPointsTest, EveryNameIsFoundAcrossGrowthAndAfterClear) {
  NamedPoints p;
  const auto nameOf = [](int i) { return CString(L"P" + std::to_wstring(i) + (i % 2 ? L"pp" : L"")); };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1000; ++i) p.addPoint(nameOf(i), {double(i), double(round), 0});
    ASSERT_EQ(p.size(), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(p.getPoint(nameOf(i)), ZcGePoint3d(double(i), double(round), 0)) << i;
    EXPECT_FALSE(p.hasPoint(L"P1"));  // "P1pp" is there, "P1" is not
    const std::vector<NamedPoints::Entry> listed = p.points();
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                               [](const auto& a, const auto& b) { return OrdinalLess()(a.first, b.first); }));
    p.clear();
    EXPECT_TRUE(p.isEmpty());
    EXPECT_FALSE(p.hasPoint(nameOf(0)));
  }
}

TEST_F(NamedPointsTest, MissingNameIsPrintedAndThrows22) {
  NamedPoints p;
  p.addPoint(L"P10", {});
  for (const wchar_t* name : {L"p10", L"30'%s"}) {
    try {
      p.getPoint(name);
      ADD_FAILURE() << "no status thrown";
    } catch (Zcad::ErrorStatus es) {
      EXPECT_EQ(es, Zcad::eKeyNotFound);
    }
    EXPECT_EQ(zcCommandLineTake(), std::wstring(name) + L"\n");
  }
}

// The box a report holds the body's reach against: every point set counts,
// past the first 64 positions too, and none cleared or never set does.
TEST_F(NamedPointsTest, ExtentTakesEveryPointSetAndOnlyThose) {
  NamedPoints p;
  EXPECT_TRUE(p.extent().finite);
  EXPECT_TRUE(p.extent().within({0, 0, 0}, {0, 0, 0}));  // nothing set lies anywhere
  for (int i = 0; i < 150; ++i) p.addPoint(CString(L"Q" + std::to_wstring(i)), {1000.0 + i, 0, 0});
  p.clear();
  p.addPoint(L"Q3", {-5, 2, 0});
  p.addPoint(L"Q70", {4, -7, 0});
  p.addPoint(L"Q140", {1, 9, 0});
  const NamedPoints::Extent e = p.extent();
  EXPECT_TRUE(e.finite);
  EXPECT_EQ((std::array{e.lowX, e.lowY, e.highX, e.highY}), (std::array{-5.0, -7.0, 4.0, 9.0}));
  struct Case {
    ZcGePoint3d low, high;
    bool within;
  };
  for (const Case& c : {Case{{-5, -7, 0}, {4, 9, 0}, true}, Case{{-4, -7, 0}, {4, 9, 0}, false},
                        Case{{-5, -7, 0}, {4, 8, 0}, false}, Case{{-9, -9, 0}, {9, 9, 0}, true}})
    EXPECT_EQ(e.within(c.low, c.high), c.within) << c.low.x << " " << c.high.y;
  // A point not finite, in any coordinate, lies nowhere.
  for (const ZcGePoint3d& bad :
       {ZcGePoint3d(std::nan(""), 0, 0), ZcGePoint3d(0, -INFINITY, 0), ZcGePoint3d(0, 0, INFINITY)}) {
    NamedPoints q = p;
    q.addPoint(L"Q149", bad);
    EXPECT_FALSE(q.extent().finite);
    EXPECT_FALSE(q.allFinite());
    EXPECT_FALSE(q.extent().within({-1e9, -1e9, 0}, {1e9, 1e9, 0}));
  }
}

TEST_F(NamedPointsTest, NearestPoint) {
  NamedPoints p;
  ZcGePoint3d out{7, 7, 7};
  EXPECT_EQ(p.nearestPoint({0, 0, 0}, out), Zcad::eKeyNotFound);
  EXPECT_EQ(out.x, 7.0);  // untouched

  p.addPoint(L"b", {-1, 0, 0});
  p.addPoint(L"a", {1, 0, 0});
  p.addPoint(L"C", {0, 5, 0});
  // Equally near: the first by name ("a" before "b").
  EXPECT_EQ(p.nearestPoint({0, 0, 0}, out), Zcad::eOk);
  EXPECT_EQ(out.x, 1.0);
  EXPECT_EQ(p.nearestPoint({-0.9, 0, 0}, out), Zcad::eOk);
  EXPECT_EQ(out.x, -1.0);
  EXPECT_EQ(p.nearestPoint({0, 4, 0}, out), Zcad::eOk);
  EXPECT_EQ(out.y, 5.0);
}

// The tables of a family share one layout of names: each keeps its own
// points, its own first-set rule and its own listing.
TEST_F(NamedPointsTest, TablesSharingTheirNamesKeepTheirOwnPoints) {
  const auto layout = std::make_shared<NamedPointLayout>();
  NamedPoints a, b;
  a.shareLayout(layout);
  b.shareLayout(layout);
  a.addPoint(L"S", {1, 0, 0});
  a.addPoint(L"P2", {2, 0, 0});
  b.addPoint(L"Z", {3, 0, 0});
  b.addPoint(L"S", {4, 0, 0});
  b.addPoint(L"S", {5, 0, 0});  // b's first stays
  EXPECT_EQ(a.getPoint(L"S").x, 1.0);
  EXPECT_EQ(b.getPoint(L"S").x, 4.0);
  EXPECT_FALSE(a.hasPoint(L"Z"));
  EXPECT_THROW(b.getPoint(L"P2"), Zcad::ErrorStatus);
  EXPECT_EQ(zcCommandLineTake(), L"P2\n");
  EXPECT_EQ(a.size(), 2);
  const std::vector<NamedPoints::Entry> listed = b.points();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].first, CString(L"S"));
  EXPECT_EQ(listed[1].first, CString(L"Z"));
  ZcGePoint3d out;
  EXPECT_EQ(b.nearestPoint({2, 0, 0}, out), Zcad::eOk);
  EXPECT_EQ(out.x, 3.0);  // not a's P2
  // A table that holds points keeps its names; an empty one takes others.
  a.shareLayout(std::make_shared<NamedPointLayout>());
  EXPECT_EQ(a.getPoint(L"P2").x, 2.0);
  // A table moved from is empty and fills again.
  NamedPoints moved = std::move(a);
  EXPECT_EQ(moved.getPoint(L"P2").x, 2.0);
  EXPECT_TRUE(a.isEmpty());  // NOLINT(bugprone-use-after-move)
  EXPECT_FALSE(a.hasPoint(L"P2"));
  a.addPoint(L"P2", {6, 0, 0});
  EXPECT_EQ(a.size(), 1);
  EXPECT_EQ(a.getPoint(L"P2").x, 6.0);
}

// A name is known by its text wherever it lies: a buffer whose text changes
// under the same address, one longer than its text, a literal chosen at run
// time and a name held in a string all find their own point.
TEST_F(NamedPointsTest, ANameIsItsTextNotItsAddress) {
  NamedPoints p;
  for (const wchar_t* name : {L"A", L"AB", L"B", L"P10"}) p.addPoint(name, {double(name[0]), double(name[1]), 0});
  wchar_t buffer[8] = L"AB";
  EXPECT_EQ(p.getPoint(buffer).y, double(L'B'));
  buffer[1] = L'\0';
  EXPECT_EQ(p.getPoint(buffer).y, 0.0);  // now "A"
  buffer[0] = L'B';
  EXPECT_EQ(p.getPoint(buffer).x, double(L'B'));
  buffer[1] = L'X';
  EXPECT_FALSE(p.hasPoint(buffer));  // "BX"
  const wchar_t* chosen = p.size() > 0 ? L"P10" : L"A";
  EXPECT_EQ(p.getPoint(chosen).x, double(L'P'));
  EXPECT_EQ(p.getPoint(CString(L"P10")).x, double(L'P'));
  EXPECT_FALSE(p.hasPoint(CString(L"P1")));
  EXPECT_FALSE(p.hasPoint(std::wstring_view(L"P10", 2)));
}

TEST(KeyView, OnlyAConstantTextMarksALiteral) {
  struct Pair {
    KeyView from, to;
  };
  static constexpr Pair kTable[] = {{L"A", L"B\0C"}};
  EXPECT_TRUE(kTable[0].from.isLiteral());
  EXPECT_EQ(kTable[0].to.view(), std::wstring_view(L"B"));  // a C string's text ends at its NUL
  EXPECT_TRUE(KeyView(L"A").isLiteral());
  EXPECT_EQ(KeyView(L"A").literalLength(), 1u);
  static constexpr wchar_t kKey[] = L"key";
  EXPECT_TRUE(KeyView(kKey).isLiteral());
  wchar_t buffer[6] = L"AB";
  const KeyView ofBuffer(buffer);
  EXPECT_FALSE(ofBuffer.isLiteral());
  EXPECT_EQ(ofBuffer.view(), std::wstring_view(L"AB"));
  const wchar_t* constBuffer = buffer;
  EXPECT_FALSE(KeyView(constBuffer).isLiteral());
  EXPECT_EQ(KeyView(constBuffer).view(), std::wstring_view(L"AB"));
  const wchar_t* literalText = L"AB";  // known by its type only: a C string
  EXPECT_FALSE(KeyView(literalText).isLiteral());
  EXPECT_EQ(KeyView(nullptr).view(), std::wstring_view());
  EXPECT_EQ(KeyView(L"AB").hash(), KeyView(CString(L"AB")).hash());
}

// Texts 2 KiB apart: arrays of key constants lie at strides of a power of
// two, and a table of 512 slots that took its slot from the low bits of the
// address would put all of these in one.
struct StridedTexts {
  wchar_t text[40][512];
};
constexpr StridedTexts kStrided = [] {
  StridedTexts t{};
  for (int i = 0; i < 40; ++i) t.text[i][0] = static_cast<wchar_t>(L'A' + i);
  return t;
}();
constexpr auto kStridedNames = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<KeyView, sizeof...(I)>{KeyView(kStrided.text[I])...};
}(std::make_index_sequence<40>{});

TEST(LiteralPositions, EveryLiteralIsFoundAgainAndNothingElseIsKept) {
  auto table = std::make_unique<LiteralPositions<512>>();
  for (int i = 0; i < 40; ++i) table->remember(kStridedNames[static_cast<std::size_t>(i)], i);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(table->find(kStridedNames[static_cast<std::size_t>(i)]), i) << i;
  // A later position for the same literal replaces the first.
  table->remember(kStridedNames[3], 7);
  EXPECT_EQ(table->find(kStridedNames[3]), 7);

  // A buffer's text may change: never kept, never found by its address.
  wchar_t buffer[4] = L"A";
  table->remember(KeyView(buffer), 1);
  EXPECT_EQ(table->find(KeyView(buffer)), -1);
  const wchar_t* pointer = kStrided.text[0];
  EXPECT_EQ(table->find(KeyView(pointer)), -1);
}

TEST(LiteralPositions, AFullTableStopsRememberingAndKeepsWhatItHas) {
  auto table = std::make_unique<LiteralPositions<8>>();
  for (int i = 0; i < 40; ++i) table->remember(kStridedNames[static_cast<std::size_t>(i)], i);
  int found = 0;
  for (int i = 0; i < 40; ++i) {
    const int at = table->find(kStridedNames[static_cast<std::size_t>(i)]);
    if (at < 0) continue;
    EXPECT_EQ(at, i);
    ++found;
  }
  EXPECT_EQ(found, 8);
}

TEST(Measurements, AKeyConstantIsFoundByItsTextInEveryTable) {
  // Two sets of keys, the constant at a different position in each: the
  // position one table remembered never answers for the other.
  static constexpr wchar_t kOt[] = L"ot";
  Measurements a, b;
  a.setValue(L"ot", 1.0);
  b.setValue(L"a", 2.0);
  b.setValue(L"ot", 3.0);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(a.getValue(kOt), 1.0);
    EXPECT_EQ(b.getValue(kOt), 3.0);
    EXPECT_EQ(b.getValue(L"a"), 2.0);
  }
}

}  // namespace
