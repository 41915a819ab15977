// Handles and the memory DWG filer with its byte form.
#include <array>
#include <cmath>
#include <cstring>

#include "zc/filer.h"

// Writes the value as upper-case hex, most significant digit first and with no leading zeros, so
// 0x1A3 becomes "1A3" and 0 becomes "0" (the do-while always emits one digit). The digits are
// collected lowest first and reversed as they are copied out. The buffer must hold the digits plus
// the terminator: "1A3" needs a size of 4. With less room it gets an empty string and false is
// returned. A null buffer or a size of 0 returns false and leaves the buffer untouched.
bool ZcDbHandle::getIntoAsciiBuffer(wchar_t* buffer, std::size_t size) const {
  if (!buffer || size == 0) return false;
  // At most 16 hex digits for a 64-bit value, plus one spare.
  wchar_t digits[17];
  std::size_t n = 0;
  std::uint64_t v = value_;
  do {
    digits[n++] = L"0123456789ABCDEF"[v & 0xF];
    v >>= 4;
  } while (v != 0);
  if (n + 1 > size) {
    buffer[0] = L'\0';
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
  buffer[n] = L'\0';
  return true;
}

// ---------------------------------------------------------------- values

using Type = ZcDbMemoryDwgFiler::Type;

// The first error sticks: a later error does not replace it, and only eOk clears it. For example,
// after eEndOfFile, a write of eWrongDataType keeps eEndOfFile.
void ZcDbMemoryDwgFiler::setFilerStatus(Zcad::ErrorStatus status) {
  if (status_ == Zcad::eOk || status == Zcad::eOk) status_ = status;
}

// Only the read position moves; a sticky error stays until clear() or a successful fromBytes().
void ZcDbMemoryDwgFiler::rewind() { cursor_ = 0; }

void ZcDbMemoryDwgFiler::clear() {
  values_.clear();
  cursor_ = 0;
  status_ = Zcad::eOk;
}

// Nothing is stored once an error is set. Every real slot is checked, so callers fill the unused
// ones with 0.0. A NaN or infinity sets a sticky eInvalidInput, which blocks every later read and
// write.
Zcad::ErrorStatus ZcDbMemoryDwgFiler::put(Value value) {
  if (status_ != Zcad::eOk) return status_;
  for (double d : value.real) {
    if (!std::isfinite(d)) {
      setFilerStatus(Zcad::eInvalidInput);
      return status_;
    }
  }
  values_.push_back(std::move(value));
  return Zcad::eOk;
}

// Hands out the value at the cursor and advances only when its type matches. On a mismatch the
// cursor stays put and eWrongDataType sticks, so every later read fails too, until clear() or
// fromBytes().
const ZcDbMemoryDwgFiler::Value* ZcDbMemoryDwgFiler::next(Type type, Zcad::ErrorStatus& es) {
  if (status_ != Zcad::eOk) {
    es = status_;
    return nullptr;
  }
  if (cursor_ >= values_.size()) {
    setFilerStatus(Zcad::eEndOfFile);
  } else if (values_[cursor_].type != type) {
    setFilerStatus(Zcad::eWrongDataType);
  } else {
    es = Zcad::eOk;
    return &values_[cursor_++];
  }
  es = status_;
  return nullptr;
}

// A null output returns eNullPtr without touching the cursor or the status. On any failure *out is
// left as it was.
#define ZC_DWG_READ(NAME, OUT_TYPE, TYPE, EXPR)              \
  Zcad::ErrorStatus ZcDbMemoryDwgFiler::NAME(OUT_TYPE* out) { \
    if (!out) return Zcad::eNullPtr;                          \
    Zcad::ErrorStatus es;                                     \
    const Value* v = next(TYPE, es);                          \
    if (v) *out = EXPR;                                       \
    return es;                                                \
  }

// The narrowing casts are exact for values stored by the matching write, since each writer stores
// a value of that same width.
ZC_DWG_READ(readBool, bool, Type::kBool, v->integer != 0)
ZC_DWG_READ(readInt16, std::int16_t, Type::kInt16, static_cast<std::int16_t>(v->integer))
ZC_DWG_READ(readInt32, std::int32_t, Type::kInt32, static_cast<std::int32_t>(v->integer))
ZC_DWG_READ(readUInt32, std::uint32_t, Type::kUInt32, static_cast<std::uint32_t>(v->integer))
ZC_DWG_READ(readDouble, double, Type::kDouble, v->real[0])
ZC_DWG_READ(readPoint2d, ZcGePoint2d, Type::kPoint2d, ZcGePoint2d(v->real[0], v->real[1]))
ZC_DWG_READ(readPoint3d, ZcGePoint3d, Type::kPoint3d, ZcGePoint3d(v->real[0], v->real[1], v->real[2]))
ZC_DWG_READ(readVector3d, ZcGeVector3d, Type::kVector3d,
            ZcGeVector3d(v->real[0], v->real[1], v->real[2]))
ZC_DWG_READ(readHandle, ZcDbHandle, Type::kHandle, ZcDbHandle(static_cast<std::uint64_t>(v->integer)))
#undef ZC_DWG_READ

Zcad::ErrorStatus ZcDbMemoryDwgFiler::readString(CString& out) {
  Zcad::ErrorStatus es;
  const Value* v = next(Type::kString, es);
  if (v) out = v->text;
  return es;
}

// Stored as 0 or 1, the only bool bytes that fromBytes accepts.
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeBool(bool value) {
  return put(Value(Type::kBool, value ? 1 : 0));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeInt16(std::int16_t value) {
  return put(Value(Type::kInt16, value));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeInt32(std::int32_t value) {
  return put(Value(Type::kInt32, value));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeUInt32(std::uint32_t value) {
  return put(Value(Type::kUInt32, value));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeDouble(double value) {
  // The two unused real slots are zero so that put's finiteness check passes.
  return put(Value(Type::kDouble, value, 0.0, 0.0));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeString(const wchar_t* value) {
  Value v(Type::kString);
  v.text = value;
  return put(std::move(v));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writePoint2d(const ZcGePoint2d& value) {
  return put(Value(Type::kPoint2d, value.x, value.y, 0.0));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writePoint3d(const ZcGePoint3d& value) {
  return put(Value(Type::kPoint3d, value.x, value.y, value.z));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeVector3d(const ZcGeVector3d& value) {
  return put(Value(Type::kVector3d, value.x, value.y, value.z));
}
Zcad::ErrorStatus ZcDbMemoryDwgFiler::writeHandle(const ZcDbHandle& value) {
  // The handle's 64 bits are kept as a signed integer, so values of 2^63 and above are stored as
  // negatives. readHandle casts them back unchanged.
  return put(Value(Type::kHandle, static_cast<std::int64_t>(value.value())));
}

// ---------------------------------------------------------------- checksum

namespace {

// Eight tables: the first the CRC of a byte, each next one that of a byte
// followed by one more zero byte, so that eight bytes take one step.
using Crc32Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// t[0] is the byte-at-a-time table of the reflected CRC-32, built by eight bitwise shift-and-xor
// steps per byte value.
constexpr Crc32Tables makeCrc32Tables() {
  Crc32Tables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  // Each further table feeds the previous table's entry through one more zero byte.
  for (std::size_t n = 1; n < t.size(); ++n)
    for (std::uint32_t i = 0; i < 256; ++i) t[n][i] = (t[n - 1][i] >> 8) ^ t[0][t[n - 1][i] & 0xFFu];
  return t;
}

// Built at compile time, so no start-up cost and no order-of-initialisation concerns.
constexpr Crc32Tables kCrc32 = makeCrc32Tables();

// Reads little-endian whatever the host byte order, matching the order the CRC consumes bytes.
std::uint32_t littleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

// The incoming value is inverted first, which undoes the final inversion of an earlier result. So
// zcCrc32(B, zcCrc32(A)) equals the CRC of A followed by B.
std::uint32_t zcCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t before) {
  std::uint32_t crc = before ^ 0xFFFFFFFFu;
  for (; size >= 8; data += 8, size -= 8) {
    // The running CRC folds into the first four bytes only. The first byte has seven bytes after
    // it, so it is looked up in table 7, and so on down to table 0 for the eighth.
    const std::uint32_t low = littleEndian32(data) ^ crc, high = littleEndian32(data + 4);
    crc = kCrc32[7][low & 0xFFu] ^ kCrc32[6][(low >> 8) & 0xFFu] ^ kCrc32[5][(low >> 16) & 0xFFu] ^
          kCrc32[4][low >> 24] ^ kCrc32[3][high & 0xFFu] ^ kCrc32[2][(high >> 8) & 0xFFu] ^
          kCrc32[1][(high >> 16) & 0xFFu] ^ kCrc32[0][high >> 24];
  }
  // Any remainder of fewer than eight bytes goes one byte at a time.
  for (; size > 0; ++data, --size) crc = kCrc32[0][(crc ^ *data) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- byte form

namespace {

constexpr std::uint8_t kMagic[4] = {'Z', 'C', 'T', 'S'};
constexpr std::uint16_t kFormatVersion = 1;
// Magic, a 2-byte version and a 4-byte value count.
constexpr std::size_t kHeaderSize = 4 + 2 + 4;
// A trailing CRC over every byte before it.
constexpr std::size_t kChecksumSize = 4;
// A bool is the shortest encoding: a tag byte plus one byte. A string takes at least 5 bytes.
constexpr std::size_t kSmallestValueSize = 2;  // a tag and a bool

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  // Writes the low n bytes of v in little-endian order; any higher bytes are dropped.
  void uint(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The double's bit pattern goes out as eight little-endian bytes.
  void real(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    uint(bits, 8);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  // Each read is bounds-checked first; a short read returns false without moving the position.
  bool uint(std::uint64_t& v, int n) {
    if (end_ - p_ < n) return false;
    v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t{p_[i]} << (8 * i);
    p_ += n;
    return true;
  }
  bool real(double& d) {
    std::uint64_t bits;
    if (!uint(bits, 8)) return false;
    std::memcpy(&d, &bits, sizeof d);
    // The bytes are consumed even when the value is not finite, and the caller treats that as
    // corrupt data.
    return std::isfinite(d);
  }
  bool bytes(std::string& s, std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) return false;
    s.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return true;
  }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// The number of doubles a type carries; 0 means an integer or string payload.
int realCount(Type t) {
  switch (t) {
    case Type::kDouble: return 1;
    case Type::kPoint2d: return 2;
    case Type::kPoint3d:
    case Type::kVector3d: return 3;
    default: return 0;
  }
}

// The payload width in bytes of the integer types; 0 for the others.
int integerSize(Type t) {
  switch (t) {
    case Type::kBool: return 1;
    case Type::kInt16: return 2;
    case Type::kInt32:
    case Type::kUInt32: return 4;
    case Type::kHandle: return 8;
    default: return 0;
  }
}

}  // namespace

std::vector<std::uint8_t> ZcDbMemoryDwgFiler::toBytes() const {
  std::vector<std::uint8_t> out;
  toBytes(out);
  return out;
}

// Appends to out rather than replacing it. The CRC covers only the bytes written here, from start
// on, so this form can follow other data in the same buffer.
void ZcDbMemoryDwgFiler::toBytes(std::vector<std::uint8_t>& out) const {
  const std::size_t start = out.size();
  ByteWriter w(out);
  w.bytes(kMagic, sizeof kMagic);
  w.uint(kFormatVersion, 2);
  w.uint(values_.size(), 4);
  for (const Value& v : values_) {
    // The tag byte is the type's numeric value.
    w.uint(static_cast<std::uint8_t>(v.type), 1);
    if (v.type == Type::kString) {
      // Strings go out as a 4-byte UTF-8 byte length followed by the bytes, with no terminator.
      const std::string utf8 = zcWideToUtf8(v.text.view());
      w.uint(utf8.size(), 4);
      w.bytes(utf8.data(), utf8.size());
    } else if (const int n = realCount(v.type)) {
      for (int i = 0; i < n; ++i) w.real(v.real[i]);
    } else {
      // Only the type's width is written. The sign comes back through fromBytes' casts, so an
      // Int16 of -1 is written as FF FF.
      w.uint(static_cast<std::uint64_t>(v.integer), integerSize(v.type));
    }
  }
  // Four little-endian bytes covering magic, header and all values.
  w.uint(zcCrc32(out.data() + start, out.size() - start), 4);
}

// Everything is decoded into a local vector and committed only at the end. Any eCorruptData
// therefore leaves the filer's values, cursor and status as they were.
Zcad::ErrorStatus ZcDbMemoryDwgFiler::fromBytes(const std::uint8_t* data, std::size_t size) {
  // Fewer than 14 bytes cannot hold a header and a checksum.
  if (!data || size < kHeaderSize + kChecksumSize) return Zcad::eCorruptData;
  const std::size_t body = size - kChecksumSize;
  ByteReader tail(data + body, kChecksumSize);
  std::uint64_t checksum = 0;
  tail.uint(checksum, 4);
  // The magic and the CRC are checked before any value is parsed.
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0 || checksum != zcCrc32(data, body)) {
    return Zcad::eCorruptData;
  }
  ByteReader r(data + sizeof kMagic, body - sizeof kMagic);
  std::uint64_t version = 0, count = 0;
  // These two reads cannot fail: the size check leaves at least 6 bytes after the magic.
  r.uint(version, 2);
  r.uint(count, 4);
  // The count is bounded by what the remaining bytes could hold before anything is reserved. For
  // example, 20 bytes left allow at most 10 values.
  if (version != kFormatVersion || count > r.left() / kSmallestValueSize) return Zcad::eCorruptData;

  std::vector<Value> values;
  values.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t tag = 0;
    // Tags outside the numeric range kBool..kHandle are refused.
    if (!r.uint(tag, 1) || tag < std::uint64_t(Type::kBool) || tag > std::uint64_t(Type::kHandle)) {
      return Zcad::eCorruptData;
    }
    Value v(static_cast<Type>(tag));
    if (v.type == Type::kString) {
      std::uint64_t length = 0;
      std::string utf8;
      // The length is checked against the bytes left, so a huge length fails instead of
      // over-reading.
      if (!r.uint(length, 4) || !r.bytes(utf8, length)) return Zcad::eCorruptData;
      v.text = CString(zcUtf8ToWide(utf8));
    } else if (const int n = realCount(v.type)) {
      for (int k = 0; k < n; ++k) {
        if (!r.real(v.real[k])) return Zcad::eCorruptData;
      }
    } else {
      std::uint64_t raw = 0;
      if (!r.uint(raw, integerSize(v.type))) return Zcad::eCorruptData;
      switch (v.type) {
        case Type::kBool:
          // Only 0 and 1 are valid, as writeBool emits.
          if (raw > 1) return Zcad::eCorruptData;
          v.integer = static_cast<std::int64_t>(raw);
          break;
        // The casts sign-extend, so raw 0xFFFF becomes -1 for an Int16.
        case Type::kInt16: v.integer = static_cast<std::int16_t>(raw); break;
        case Type::kInt32: v.integer = static_cast<std::int32_t>(raw); break;
        // UInt32 stays zero-extended; a handle's 64 bits are reinterpreted as they were written.
        default: v.integer = static_cast<std::int64_t>(raw); break;
      }
    }
    values.push_back(std::move(v));
  }
  // Bytes left over between the last value and the checksum make the data corrupt.
  if (r.left() != 0) return Zcad::eCorruptData;
  values_ = std::move(values);
  cursor_ = 0;
  status_ = Zcad::eOk;
  return Zcad::eOk;
}
