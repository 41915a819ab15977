// The memory DWG filer with its byte form, and the memory DXF filer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "zc/filer.h"

namespace {

// Copies the double's eight bytes into an integer so tests compare exact bit patterns: EXPECT_EQ
// on doubles treats -0.0 and 0.0 as equal and NaN as unequal to itself, while the bit patterns
// tell all of these apart.
std::uint64_t bitsOf(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// One value of every type, in a fixed order.
void writeOneOfEach(ZcDbDwgFiler& f) {
  // The ten writes give the filer ten values, which the round-trip test checks as size() == 10.
  // expectOneOfEach must read them back in this same order, because a read of another type than
  // the next stored one fails with eWrongDataType. The string includes characters outside ASCII,
  // so the round trip covers them too.
  f.writeBool(true);
  f.writeInt16(-12345);
  f.writeInt32(-2000000000);
  f.writeUInt32(0xC2000029u);
  f.writeDouble(-1.25);
  f.writeString(L"Spódnica \u2713");
  f.writePoint2d(ZcGePoint2d(1.5, -2.5));
  f.writePoint3d(ZcGePoint3d(1, 2, 3));
  f.writeVector3d(ZcGeVector3d(0, 0, -1));
  f.writeHandle(ZcDbHandle(0xFEDCBA9876543210ull));
}

// Does every read before any comparison, so a failed read shows first as a wrong status. The last
// filerStatus check catches any read that left the sticky error behind. Reading starts at the
// filer's read position, which writing does not move: the first test reads straight after writing,
// with no rewind.
void expectOneOfEach(ZcDbDwgFiler& f) {
  bool b = false;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  double d = 0;
  CString s;
  ZcGePoint2d p2;
  ZcGePoint3d p3;
  ZcGeVector3d v;
  ZcDbHandle h;
  EXPECT_EQ(f.readBool(&b), Zcad::eOk);
  EXPECT_EQ(f.readInt16(&i16), Zcad::eOk);
  EXPECT_EQ(f.readInt32(&i32), Zcad::eOk);
  EXPECT_EQ(f.readUInt32(&u32), Zcad::eOk);
  EXPECT_EQ(f.readDouble(&d), Zcad::eOk);
  EXPECT_EQ(f.readString(s), Zcad::eOk);
  EXPECT_EQ(f.readPoint2d(&p2), Zcad::eOk);
  EXPECT_EQ(f.readPoint3d(&p3), Zcad::eOk);
  EXPECT_EQ(f.readVector3d(&v), Zcad::eOk);
  EXPECT_EQ(f.readHandle(&h), Zcad::eOk);
  EXPECT_TRUE(b);
  EXPECT_EQ(i16, -12345);
  EXPECT_EQ(i32, -2000000000);
  EXPECT_EQ(u32, 0xC2000029u);
  EXPECT_EQ(d, -1.25);
  EXPECT_EQ(s, CString(L"Spódnica \u2713"));
  EXPECT_EQ(p2.x, 1.5);
  EXPECT_EQ(p2.y, -2.5);
  EXPECT_EQ(p3.x, 1);
  EXPECT_EQ(p3.y, 2);
  EXPECT_EQ(p3.z, 3);
  EXPECT_EQ(v.z, -1);
  EXPECT_EQ(h.value(), 0xFEDCBA9876543210ull);
  EXPECT_EQ(f.filerStatus(), Zcad::eOk);
}

// CRC-32 (IEEE), to build byte forms that pass the checksum but are wrong
// inside.
std::uint32_t crc32(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  // Bit-at-a-time reflected CRC-32 with the IEEE polynomial 0xEDB88320. The register starts all
  // ones, and each byte is XORed into its low bits. Eight shift steps follow, each XORing in the
  // polynomial when the dropped bit was 1, and the result is inverted. Only the first `size` bytes
  // count, so resign can leave out the checksum field itself.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    c ^= bytes[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

void resign(std::vector<std::uint8_t>& bytes) {
  // The last four bytes of a byte form hold the checksum of all bytes before them, least
  // significant byte first. Recomputing them lets a test change the body and still pass the
  // checksum, so any refusal it then expects must come from the checks on the content.
  const std::size_t body = bytes.size() - 4;
  const std::uint32_t c = crc32(bytes, body);
  for (int i = 0; i < 4; ++i) bytes[body + i] = static_cast<std::uint8_t>(c >> (8 * i));
}

// ---------------------------------------------------------------- DWG

TEST(DbDwgFiler, EveryTypeRoundTripsInMemoryAndThroughBytes) {
  // size() counts values, not bytes, so ten writes of any types give 10; reading all ten brings
  // atEnd. The copy built from the byte form must yield the same values, and its own byte form
  // must equal the original byte for byte, so encoding the same values always gives the same
  // bytes.
  ZcDbMemoryDwgFiler filer;
  writeOneOfEach(filer);
  EXPECT_EQ(filer.size(), 10u);
  expectOneOfEach(filer);
  EXPECT_TRUE(filer.atEnd());

  ZcDbMemoryDwgFiler copy;
  ASSERT_EQ(copy.fromBytes(filer.toBytes()), Zcad::eOk);
  expectOneOfEach(copy);
  EXPECT_EQ(copy.toBytes(), filer.toBytes());
}

// One filer serves a walk over many objects: cleared, it holds the next
// object's values alone, whatever the last one left (a failed status, a
// half-read stream), and a byte form appended to other bytes is the one it
// has on its own.
TEST(DbDwgFiler, AClearedFilerServesTheNextObjectAsANewOne) {
  // The reference byte form: a filer that never held anything but these ten values.
  ZcDbMemoryDwgFiler fresh;
  writeOneOfEach(fresh);

  ZcDbMemoryDwgFiler reused;
  // Leaves the filer with a stray value, a failed status (the NaN point is refused with
  // eInvalidInput) and a read attempt made in that failed state. clear must drop all of it: the
  // status goes back to eOk and no value remains.
  reused.writeString(L"a longer object before");
  reused.writePoint3d(ZcGePoint3d(0, std::nan(""), 0));  // fails the filer
  double ignored = 0;
  reused.readDouble(&ignored);
  reused.clear();
  EXPECT_EQ(reused.filerStatus(), Zcad::eOk);
  EXPECT_EQ(reused.size(), 0u);
  writeOneOfEach(reused);
  expectOneOfEach(reused);
  // Equal byte forms show that nothing of the earlier object, not even its failed status, reaches
  // the new one's bytes.
  EXPECT_EQ(reused.toBytes(), fresh.toBytes());

  const std::vector<std::uint8_t> prefix = {1, 2, 3};
  std::vector<std::uint8_t> appended = prefix;
  // This overload appends to the vector it is given rather than replacing it. The three prefix
  // bytes stay in front and the rest equals the standalone byte form, so the checksum covers only
  // the filer's own bytes and not what was already in the vector.
  reused.toBytes(appended);
  ASSERT_EQ(appended.size(), prefix.size() + fresh.toBytes().size());
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), appended.begin()));
  EXPECT_TRUE(std::equal(appended.begin() + 3, appended.end(), fresh.toBytes().begin()));
}

// The checksum of the byte forms and the host's files, against the
// bit-at-a-time definition: every length around the eight-byte steps, and
// a checksum carried on from the bytes before.
TEST(DbDwgFiler, TheChecksumIsTheStandardCrc32) {
  // The nine ASCII digits give the standard check value for this CRC. The loop then compares
  // zcCrc32 with the local definition for every length from 0 to 40, which crosses several
  // eight-byte boundaries.
  const std::vector<std::uint8_t> check = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(zcCrc32(check.data(), check.size()), 0xCBF43926u);
  std::vector<std::uint8_t> bytes;
  for (std::size_t size = 0; size <= 40; ++size) {
    EXPECT_EQ(zcCrc32(bytes.data(), bytes.size()), crc32(bytes, bytes.size())) << size;
    // For each split, the CRC of the first part is passed as the starting value for the rest, and
    // the result must equal the CRC of the whole. For example, at size 9 and split 4, bytes 0–3
    // are hashed first and bytes 4–8 carry on from that result. So the third argument takes a
    // finished CRC as returned.
    for (std::size_t split = 0; split <= size; ++split)
      EXPECT_EQ(zcCrc32(bytes.data() + split, size - split, zcCrc32(bytes.data(), split)), crc32(bytes, size));
    // Each new byte is size*37+11 cut to eight bits, so neighbouring bytes differ; for example,
    // size 7 gives 270, stored as 14.
    bytes.push_back(static_cast<std::uint8_t>(size * 37 + 11));
  }
}

TEST(DbDwgFiler, DoublesAreKeptBitForBit) {
  // Covers signed zeros, subnormals, the smallest normal, the largest finite value and values with
  // no exact decimal form. Comparing bits means any rounding, text step or folding of -0.0 into
  // 0.0 in the byte form would fail.
  const double values[] = {-0.0,
                           0.0,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min() * 3,
                           std::numeric_limits<double>::min(),
                           1e308,
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::lowest(),
                           0.1,
                           1.0 / 3.0,
                           3.141592653589793};
  ZcDbMemoryDwgFiler filer;
  for (double v : values) filer.writeDouble(v);
  // A point's components go through the same encoding: a subnormal and a value near the top of the
  // range survive inside a point as well.
  filer.writePoint3d(ZcGePoint3d(-0.0, 1e-310, 1e308));
  ZcDbMemoryDwgFiler copy;
  ASSERT_EQ(copy.fromBytes(filer.toBytes()), Zcad::eOk);
  for (double v : values) {
    // Starts at 42.0, a value not in the list, so a read that reported eOk without storing its
    // output would fail the bit check.
    double read = 42.0;
    ASSERT_EQ(copy.readDouble(&read), Zcad::eOk);
    EXPECT_EQ(bitsOf(read), bitsOf(v)) << v;
  }
  ZcGePoint3d p;
  ASSERT_EQ(copy.readPoint3d(&p), Zcad::eOk);
  EXPECT_EQ(bitsOf(p.x), bitsOf(-0.0));
  EXPECT_EQ(bitsOf(p.y), bitsOf(1e-310));
  EXPECT_EQ(bitsOf(p.z), bitsOf(1e308));
}

TEST(DbDwgFiler, AValueThatIsNotFiniteIsRefusedAndStopsTheWriting) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    ZcDbMemoryDwgFiler filer;
    filer.writeDouble(1.0);
    // The refused point is not partly written: size stays 1, holding the 1.0. The error is sticky,
    // so even a valid double is refused until resetFilerStatus, after which writing resumes and
    // size becomes 2.
    EXPECT_EQ(filer.writePoint3d(ZcGePoint3d(0, bad, 0)), Zcad::eInvalidInput);
    EXPECT_EQ(filer.writeDouble(2.0), Zcad::eInvalidInput);  // nothing more after it
    EXPECT_EQ(filer.size(), 1u);
    EXPECT_EQ(filer.filerStatus(), Zcad::eInvalidInput);
    filer.resetFilerStatus();
    EXPECT_EQ(filer.writeDouble(2.0), Zcad::eOk);
    EXPECT_EQ(filer.size(), 2u);
  }
}

TEST(DbDwgFiler, ReadingPastTheEndFailsAndLeavesTheOutput) {
  ZcDbMemoryDwgFiler filer;
  filer.writeDouble(7.0);
  double d = 0.0;
  ASSERT_EQ(filer.readDouble(&d), Zcad::eOk);
  d = 99.0;
  // The failed read leaves its output at 99.0 and sets the sticky eEndOfFile.
  EXPECT_EQ(filer.readDouble(&d), Zcad::eEndOfFile);
  EXPECT_EQ(d, 99.0);
  EXPECT_EQ(filer.filerStatus(), Zcad::eEndOfFile);
  // Sticky: even after a rewind nothing is read until the status is reset.
  filer.rewind();
  EXPECT_EQ(filer.readDouble(&d), Zcad::eEndOfFile);
  EXPECT_EQ(d, 99.0);
  // rewind did move the position back even while the status was failed: once the status is reset,
  // the next read gets the 7.0 from the start.
  filer.resetFilerStatus();
  EXPECT_EQ(filer.readDouble(&d), Zcad::eOk);
  EXPECT_EQ(d, 7.0);
}

TEST(DbDwgFiler, AMistypedReadFailsWithoutConsumingTheValue) {
  ZcDbMemoryDwgFiler filer;
  filer.writeInt32(5);
  filer.writeString(L"x");
  double d = 1.5;
  // The type of the next stored value is checked before anything is consumed. Reading a double
  // over an int32 fails, leaves d at 1.5 and sets eWrongDataType. Until a reset, even the matching
  // read fails, and the position stays 0.
  EXPECT_EQ(filer.readDouble(&d), Zcad::eWrongDataType);
  EXPECT_EQ(d, 1.5);
  std::int32_t i = 0;
  EXPECT_EQ(filer.readInt32(&i), Zcad::eWrongDataType);  // the status holds
  EXPECT_EQ(filer.position(), 0u);
  filer.resetFilerStatus();
  EXPECT_EQ(filer.readInt32(&i), Zcad::eOk);
  EXPECT_EQ(i, 5);
  std::int16_t shortValue = 0;
  // Stored types are not converted into one another: with the string next, an int16 read fails
  // just as the double read did.
  EXPECT_EQ(filer.readInt16(&shortValue), Zcad::eWrongDataType);  // a string is next

  // A null output is refused without touching the status.
  filer.resetFilerStatus();
  // Unlike the end-of-file and wrong-type failures, a null output returns eNullPtr and leaves the
  // status untouched.
  EXPECT_EQ(filer.readDouble(nullptr), Zcad::eNullPtr);
  EXPECT_EQ(filer.filerStatus(), Zcad::eOk);
}

TEST(DbDwgFiler, EveryDamagedOrTruncatedByteFormIsRefused) {
  ZcDbMemoryDwgFiler source;
  writeOneOfEach(source);
  const std::vector<std::uint8_t> good = source.toBytes();

  ZcDbMemoryDwgFiler target;
  target.writeInt32(77);
  // target's earlier content, a single int32 of 77, must survive every refused fromBytes below. A
  // refused byte form replaces nothing. The lambda rewinds first, so its check does not depend on
  // where reading stood.
  auto unchanged = [&target] {
    target.rewind();
    std::int32_t i = 0;
    return target.size() == 1 && target.readInt32(&i) == Zcad::eOk && i == 77;
  };

  // Every proper prefix, from zero bytes up to one byte short of the full form, is refused.
  for (std::size_t n = 0; n < good.size(); ++n) {
    ASSERT_EQ(target.fromBytes(good.data(), n), Zcad::eCorruptData) << "cut to " << n;
  }
  // Flips each bit of every byte in turn, the checksum bytes included. CRC-32 detects every
  // single-bit error, so each of these is caught at least by the checksum.
  for (std::size_t byte = 0; byte < good.size(); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<std::uint8_t> bad = good;
      bad[byte] ^= static_cast<std::uint8_t>(1 << bit);
      ASSERT_EQ(target.fromBytes(bad), Zcad::eCorruptData) << "byte " << byte << " bit " << bit;
    }
  }
  // A zero byte goes in just before the checksum, and the form is re-signed. The checksum is now
  // right, but the body holds a byte no value accounts for, so trailing bytes inside the body must
  // also be refused.
  std::vector<std::uint8_t> longer = good;
  longer.insert(longer.end() - 4, 0);
  resign(longer);
  EXPECT_EQ(target.fromBytes(longer), Zcad::eCorruptData);
  // A null pointer with a nonzero length is refused rather than read.
  EXPECT_EQ(target.fromBytes(nullptr, 100), Zcad::eCorruptData);
  EXPECT_TRUE(unchanged());
}

TEST(DbDwgFiler, AByteFormWithAValidChecksumIsStillCheckedInside) {
  // Returns the byte form of a filer holding only what the given lambda writes.
  auto formOf = [](auto write) {
    ZcDbMemoryDwgFiler f;
    write(f);
    return f.toBytes();
  };
  // The offsets used below give the layout of a byte form. Bytes 0–3 hold the magic and byte 4 the
  // version. The value count sits in bytes 6–9, least significant first. Each value is then a type
  // byte followed by its payload, so the first payload starts at kFirstValue + 1.
  constexpr std::size_t kFirstValue = 10;  // after magic, version and count
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  {
    auto b = formOf([](ZcDbMemoryDwgFiler& f) { f.writeBool(true); });
    b[kFirstValue + 1] = 2;  // a bool is 0 or 1
    cases.push_back({"bool 2", b});
  }
  {
    auto b = formOf([](ZcDbMemoryDwgFiler& f) { f.writeDouble(1.0); });
    const std::uint64_t nan = bitsOf(std::nan(""));
    // Writes a NaN's bit pattern over the double's eight payload bytes, low byte first, so the
    // value read back would not be finite.
    for (int i = 0; i < 8; ++i) b[kFirstValue + 1 + i] = static_cast<std::uint8_t>(nan >> (8 * i));
    cases.push_back({"NaN", b});
  }
  {
    auto b = formOf([](ZcDbMemoryDwgFiler& f) { f.writeInt16(1); });
    // Replaces the type byte itself with a value that no type uses.
    b[kFirstValue] = 0xEE;
    cases.push_back({"unknown type", b});
  }
  {
    auto b = formOf([](ZcDbMemoryDwgFiler& f) { f.writeInt16(1); });
    // With b[9] as the high byte, the count becomes 0x7FFFFFFF, while the form holds one value.
    // The count must be checked against the bytes present before anything is allocated or read for
    // it.
    b[6] = 0xFF;  // a count far beyond the bytes there are
    b[7] = 0xFF;
    b[8] = 0xFF;
    b[9] = 0x7F;
    cases.push_back({"count", b});
  }
  {
    auto b = formOf([](ZcDbMemoryDwgFiler& f) { f.writeString(L"abc"); });
    // The byte after the string's type byte holds its length. It must be checked against the bytes
    // left rather than trusted.
    b[kFirstValue + 1] = 200;  // a string longer than the bytes there are
    cases.push_back({"string length", b});
  }
  {
    auto b = formOf([](ZcDbMemoryDwgFiler& f) { f.writeInt16(1); });
    b[4] = 2;  // a format version this host does not read
    cases.push_back({"version", b});
  }
  for (Case& c : cases) {
    // Re-signing first means only the checks on the content can refuse the form; a fresh target
    // must stay empty after the refusal.
    resign(c.bytes);
    ZcDbMemoryDwgFiler target;
    EXPECT_EQ(target.fromBytes(c.bytes), Zcad::eCorruptData) << c.name;
    EXPECT_EQ(target.size(), 0u) << c.name;
  }
}

TEST(DbDwgFiler, HandlesPrintInHexadecimal) {
  wchar_t buffer[17];
  // Handles print as uppercase hexadecimal without leading zeros, and zero prints as "0". A full
  // 64-bit value takes 16 digits plus the terminator, hence 17. "123" needs 4 places, so a buffer
  // of 3 fails and is left as an empty string.
  EXPECT_TRUE(ZcDbHandle(0x2F).getIntoAsciiBuffer(buffer, 17));
  EXPECT_STREQ(buffer, L"2F");
  EXPECT_TRUE(ZcDbHandle().getIntoAsciiBuffer(buffer, 17));
  EXPECT_STREQ(buffer, L"0");
  EXPECT_TRUE(ZcDbHandle(~0ull).getIntoAsciiBuffer(buffer, 17));
  EXPECT_STREQ(buffer, L"FFFFFFFFFFFFFFFF");
  EXPECT_FALSE(ZcDbHandle(0x123).getIntoAsciiBuffer(buffer, 3));
  EXPECT_STREQ(buffer, L"");
}

// ---------------------------------------------------------------- DXF

TEST(DbDxfFiler, GroupCodesDecideTheValueType) {
  // The cases sit on the edges of the code ranges: 37 is a point and 38 a real, 59 a real and 62
  // an int16, 79 an int16 and 80 invalid. Codes in the thousands repeat the low ranges (1010
  // point, 1040 real). Negative codes and 5000 map to kDxfInvalid.
  const struct {
    int code;
    ZcDb::DxfValueType type;
  } cases[] = {
      {0, ZcDb::kDxfText},     {8, ZcDb::kDxfText},    {10, ZcDb::kDxfPoint},   {37, ZcDb::kDxfPoint},
      {38, ZcDb::kDxfReal},    {40, ZcDb::kDxfReal},   {59, ZcDb::kDxfReal},    {62, ZcDb::kDxfInt16},
      {79, ZcDb::kDxfInt16},   {80, ZcDb::kDxfInvalid}, {90, ZcDb::kDxfInt32},  {100, ZcDb::kDxfText},
      {105, ZcDb::kDxfText},   {210, ZcDb::kDxfPoint}, {290, ZcDb::kDxfBool},   {330, ZcDb::kDxfText},
      {420, ZcDb::kDxfInt32},  {999, ZcDb::kDxfText},  {1000, ZcDb::kDxfText},  {1010, ZcDb::kDxfPoint},
      {1040, ZcDb::kDxfReal},  {1071, ZcDb::kDxfInt32}, {-1, ZcDb::kDxfInvalid}, {5000, ZcDb::kDxfInvalid},
  };
  for (const auto& c : cases) EXPECT_EQ(zcdbGroupCodeToType(c.code), c.type) << c.code;
}

TEST(DbDxfFiler, ItemsAreReadBackAsWritten) {
  ZcDbMemoryDxfFiler filer;
  // The subclass marker goes first, and the read-back starts with atSubclassData, which consumes
  // that marker. The first readItem therefore returns the layer group 8.
  EXPECT_EQ(filer.writeString(100, L"AcDbEntity"), Zcad::eOk);
  EXPECT_EQ(filer.writeString(8, L"0"), Zcad::eOk);
  // The precision 6 is kept on the item, as items()[2] shows, but it does not round the stored
  // value: 1/3 reads back exactly.
  EXPECT_EQ(filer.writeDouble(40, 1.0 / 3.0, 6), Zcad::eOk);
  EXPECT_EQ(filer.writePoint3d(10, ZcGePoint3d(1, -0.0, 3)), Zcad::eOk);
  EXPECT_EQ(filer.writeInt16(70, -3), Zcad::eOk);
  EXPECT_EQ(filer.writeInt32(90, 123456789), Zcad::eOk);
  EXPECT_EQ(filer.writeBool(290, true), Zcad::eOk);
  // A raw resbuf written directly: group 62 is an int16 group, so its value travels in rint.
  resbuf raw;
  raw.restype = 62;
  raw.resval.rint = 41;
  EXPECT_EQ(filer.writeItem(raw), Zcad::eOk);
  EXPECT_EQ(filer.items()[2].precision, 6);

  resbuf item;
  ASSERT_TRUE(filer.atSubclassData(L"AcDbEntity"));
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  EXPECT_EQ(item.restype, 8);
  EXPECT_EQ(item.resval.rstring, CString(L"0"));
  // readResBuf returns the next item just as readItem does; the two are used in turn here.
  ASSERT_EQ(filer.readResBuf(&item), Zcad::eOk);
  EXPECT_EQ(item.resval.rreal, 1.0 / 3.0);  // kept exactly whatever the precision
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  EXPECT_EQ(item.restype, 10);
  EXPECT_EQ(item.resval.rpoint[0], 1);
  EXPECT_EQ(bitsOf(item.resval.rpoint[1]), bitsOf(-0.0));
  EXPECT_EQ(item.resval.rpoint[2], 3);
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  EXPECT_EQ(item.resval.rint, -3);
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  EXPECT_EQ(item.resval.rlong, 123456789);
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  EXPECT_EQ(item.restype, 290);
  // A bool group reads back as the integer 1 in rint.
  EXPECT_EQ(item.resval.rint, 1);
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  EXPECT_EQ(item.resval.rint, 41);
  EXPECT_TRUE(filer.atEOF());
}

TEST(DbDxfFiler, WritesOfTheWrongTypeOrNotFiniteAreRefused) {
  const struct {
    const char* name;
    Zcad::ErrorStatus (*write)(ZcDbDxfFiler&);
    Zcad::ErrorStatus expected;
  } cases[] = {
      {"int16 at a text group", [](ZcDbDxfFiler& f) { return f.writeInt16(8, 1); }, Zcad::eBadDxfSequence},
      {"text at a point group", [](ZcDbDxfFiler& f) { return f.writeString(10, L"x"); }, Zcad::eBadDxfSequence},
      {"real at an int group", [](ZcDbDxfFiler& f) { return f.writeDouble(70, 1.0); }, Zcad::eBadDxfSequence},
      {"no such group", [](ZcDbDxfFiler& f) { return f.writeString(80, L"x"); }, Zcad::eBadDxfSequence},
      {"group beyond short", [](ZcDbDxfFiler& f) { return f.writeString(65536 + 8, L"x"); },
       Zcad::eBadDxfSequence},
      {"NaN real", [](ZcDbDxfFiler& f) { return f.writeDouble(40, std::nan("")); }, Zcad::eInvalidInput},
      {"infinite point",
       [](ZcDbDxfFiler& f) {
         return f.writePoint3d(10, ZcGePoint3d(0, 0, std::numeric_limits<double>::infinity()));
       },
       Zcad::eInvalidInput},
  };
  // Each filer first gets one valid item. A refused write is sticky: the valid write after it
  // returns the same error, and only the first item remains. "group beyond short" is refused
  // rather than taken as group 8, which is what 65536 + 8 would become if cut to 16 bits.
  for (const auto& c : cases) {
    ZcDbMemoryDxfFiler filer;
    filer.writeString(8, L"0");
    EXPECT_EQ(c.write(filer), c.expected) << c.name;
    EXPECT_EQ(filer.writeString(8, L"1"), c.expected) << c.name;  // nothing after it
    EXPECT_EQ(filer.items().size(), 1u) << c.name;
  }
}

TEST(DbDxfFiler, SubclassMarkersPushBackAndTheEnd) {
  ZcDbMemoryDxfFiler filer;
  filer.writeString(100, L"AcDbEntity");
  filer.writeString(100, L"BaseSkirtVirura");
  filer.writeDouble(40, 1.0);

  // Markers match only with exact case. A check that does not match consumes nothing and leaves
  // the position at 0. Asking for the second marker first fails because the first marker is next.
  EXPECT_FALSE(filer.atSubclassData(L"acdbentity"));  // exact text only
  EXPECT_FALSE(filer.atSubclassData(L"BaseSkirtVirura"));
  EXPECT_EQ(filer.position(), 0u);
  EXPECT_TRUE(filer.atSubclassData(L"AcDbEntity"));
  EXPECT_TRUE(filer.atSubclassData(L"BaseSkirtVirura"));
  // Each matching call consumes one marker. After both, the 40 item is next, so the marker check
  // fails.
  EXPECT_FALSE(filer.atSubclassData(L"BaseSkirtVirura"));  // a 40 is next

  resbuf item;
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  // pushBackItem undoes only the last readItem, and a second call has no further effect. The
  // position goes back to 2, just after the two markers, and the same 40 item is read again.
  filer.pushBackItem();
  filer.pushBackItem();  // only the last item read goes back
  EXPECT_EQ(filer.position(), 2u);
  item.resval.rreal = 0.0;
  ASSERT_EQ(filer.readItem(&item), Zcad::eOk);
  EXPECT_EQ(item.resval.rreal, 1.0);
  EXPECT_TRUE(filer.atEOF());

  item.resval.rreal = 5.0;
  // Past the end, the read leaves its output at 5.0 and sets the sticky eEndOfFile. The following
  // pushBackItem has no item to return, so the filer stays at its end.
  EXPECT_EQ(filer.readItem(&item), Zcad::eEndOfFile);
  EXPECT_EQ(item.resval.rreal, 5.0);
  EXPECT_EQ(filer.filerStatus(), Zcad::eEndOfFile);
  filer.pushBackItem();  // nothing was read: nothing goes back
  EXPECT_TRUE(filer.atEOF());
  filer.rewind();
  // The error still holds after rewind, so even the first marker is not matched until the status
  // is reset. A null output afterwards returns eNullPtr without setting the status.
  EXPECT_FALSE(filer.atSubclassData(L"AcDbEntity"));  // the error holds
  EXPECT_EQ(filer.readItem(&item), Zcad::eEndOfFile);
  filer.resetFilerStatus();
  EXPECT_TRUE(filer.atSubclassData(L"AcDbEntity"));
  EXPECT_EQ(filer.readItem(nullptr), Zcad::eNullPtr);
  EXPECT_EQ(filer.filerStatus(), Zcad::eOk);
}

}  // namespace
