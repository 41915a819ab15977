// Filers: the streams through which objects write and read their data.
//
// The DWG filer is a typed binary stream. The stand-in's memory DWG filer
// keeps each value with its type tag and serialises to its own byte format
// (not DWG). The DXF filer carries group/value items as a DXF file does;
// the memory DXF filer holds a list of them.
//
// Both refuse to carry a value that is not finite (NaN, infinity): such a
// write sets eInvalidInput. A filer's error status is sticky: once set, every
// further read fails with it and every further write is dropped, so data can
// never be read or written out of step. resetFilerStatus() clears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zc/errors.h"
#include "zc/ge.h"
#include "zc/rx.h"
#include "zc/string.h"

// The database-unique number of an object; 0 is the null handle.
class ZcDbHandle {
 public:
  constexpr ZcDbHandle() = default;
  constexpr explicit ZcDbHandle(std::uint64_t value) : value_(value) {}
  constexpr bool isNull() const { return value_ == 0; }
  constexpr std::uint64_t value() const { return value_; }
  // Upper-case hexadecimal without leading zeros ("0" for null), as DXF
  // writes handles. False when the buffer (size counts the terminating
  // zero) is too small; the buffer then holds "".
  bool getIntoAsciiBuffer(wchar_t* buffer, std::size_t size) const;
  friend constexpr auto operator<=>(const ZcDbHandle&, const ZcDbHandle&) = default;

 private:
  std::uint64_t value_ = 0;
};

// ---------------------------------------------------------------- DWG

class ZcDbDwgFiler : public ZcRxObject {
 public:
  virtual Zcad::ErrorStatus filerStatus() const = 0;
  // Sets the status (the first error is the one kept while it is not reset).
  virtual void setFilerStatus(Zcad::ErrorStatus status) = 0;
  virtual void resetFilerStatus() = 0;

  // Each read gives eOk and the value, or an error status with the output
  // unchanged: eEndOfFile past the end, eWrongDataType when the next value is
  // of another type (it is not consumed), eNullPtr for a null output (the
  // filer status is then left as it was).
  virtual Zcad::ErrorStatus readBool(bool* value) = 0;
  virtual Zcad::ErrorStatus readInt16(std::int16_t* value) = 0;
  virtual Zcad::ErrorStatus readInt32(std::int32_t* value) = 0;
  virtual Zcad::ErrorStatus readUInt32(std::uint32_t* value) = 0;
  virtual Zcad::ErrorStatus readDouble(double* value) = 0;
  virtual Zcad::ErrorStatus readString(CString& value) = 0;
  virtual Zcad::ErrorStatus readPoint2d(ZcGePoint2d* value) = 0;
  virtual Zcad::ErrorStatus readPoint3d(ZcGePoint3d* value) = 0;
  virtual Zcad::ErrorStatus readVector3d(ZcGeVector3d* value) = 0;
  virtual Zcad::ErrorStatus readHandle(ZcDbHandle* value) = 0;

  virtual Zcad::ErrorStatus writeBool(bool value) = 0;
  virtual Zcad::ErrorStatus writeInt16(std::int16_t value) = 0;
  virtual Zcad::ErrorStatus writeInt32(std::int32_t value) = 0;
  virtual Zcad::ErrorStatus writeUInt32(std::uint32_t value) = 0;
  virtual Zcad::ErrorStatus writeDouble(double value) = 0;
  virtual Zcad::ErrorStatus writeString(const wchar_t* value) = 0;  // null writes ""
  virtual Zcad::ErrorStatus writePoint2d(const ZcGePoint2d& value) = 0;
  virtual Zcad::ErrorStatus writePoint3d(const ZcGePoint3d& value) = 0;
  virtual Zcad::ErrorStatus writeVector3d(const ZcGeVector3d& value) = 0;
  virtual Zcad::ErrorStatus writeHandle(const ZcDbHandle& value) = 0;
};

// The CRC-32 (IEEE) of `data`; given that of the bytes before it, that of
// them all.
std::uint32_t zcCrc32(const std::uint8_t* data, std::size_t size, std::uint32_t before = 0);

// A DWG filer in memory. Writes append at the end; reads run from a cursor
// that starts at the beginning. Doubles are kept bit for bit.
//
// Byte form (little-endian throughout):
//   "ZCTS", format version (uint16), value count (uint32),
//   the values, each a type tag (uint8) and its payload:
//     bool 1 byte (0 or 1), int16 2, int32 4, uint32 4, double 8 (IEEE 754
//     bits), string (uint32 byte count, then UTF-8), point2d 16, point3d 24,
//     vector3d 24, handle 8;
//   CRC-32 (IEEE) of all bytes before it.
class ZcDbMemoryDwgFiler : public ZcDbDwgFiler {
 public:
  Zcad::ErrorStatus filerStatus() const override { return status_; }
  void setFilerStatus(Zcad::ErrorStatus status) override;
  void resetFilerStatus() override { status_ = Zcad::eOk; }

  Zcad::ErrorStatus readBool(bool* value) override;
  Zcad::ErrorStatus readInt16(std::int16_t* value) override;
  Zcad::ErrorStatus readInt32(std::int32_t* value) override;
  Zcad::ErrorStatus readUInt32(std::uint32_t* value) override;
  Zcad::ErrorStatus readDouble(double* value) override;
  Zcad::ErrorStatus readString(CString& value) override;
  Zcad::ErrorStatus readPoint2d(ZcGePoint2d* value) override;
  Zcad::ErrorStatus readPoint3d(ZcGePoint3d* value) override;
  Zcad::ErrorStatus readVector3d(ZcGeVector3d* value) override;
  Zcad::ErrorStatus readHandle(ZcDbHandle* value) override;

  Zcad::ErrorStatus writeBool(bool value) override;
  Zcad::ErrorStatus writeInt16(std::int16_t value) override;
  Zcad::ErrorStatus writeInt32(std::int32_t value) override;
  Zcad::ErrorStatus writeUInt32(std::uint32_t value) override;
  Zcad::ErrorStatus writeDouble(double value) override;
  Zcad::ErrorStatus writeString(const wchar_t* value) override;
  Zcad::ErrorStatus writePoint2d(const ZcGePoint2d& value) override;
  Zcad::ErrorStatus writePoint3d(const ZcGePoint3d& value) override;
  Zcad::ErrorStatus writeVector3d(const ZcGeVector3d& value) override;
  Zcad::ErrorStatus writeHandle(const ZcDbHandle& value) override;

  std::size_t size() const { return values_.size(); }  // values held
  std::size_t position() const { return cursor_; }      // values read so far
  bool atEnd() const { return position() >= size(); }
  // Reads from the beginning again (the status is kept).
  void rewind();
  // Empty again, with the status cleared, keeping its room for the next
  // object's values: one filer serves a walk over many objects.
  void clear();

  std::vector<std::uint8_t> toBytes() const;
  // Appends the byte form to `out`.
  void toBytes(std::vector<std::uint8_t>& out) const;
  // Replaces the content with the values of a byte form and rewinds; a
  // damaged, truncated or foreign byte form gives eCorruptData and leaves
  // the filer as it was.
  Zcad::ErrorStatus fromBytes(const std::uint8_t* data, std::size_t size);
  Zcad::ErrorStatus fromBytes(const std::vector<std::uint8_t>& bytes) {
    return fromBytes(bytes.data(), bytes.size());
  }

  // Type tags of the byte form.
  enum class Type : std::uint8_t {
    kBool = 1, kInt16, kInt32, kUInt32, kDouble, kString, kPoint2d, kPoint3d, kVector3d, kHandle,
  };

 private:
  struct Value {
    explicit Value(Type t, std::int64_t i = 0) : type(t), integer(i) {}
    Value(Type t, double x, double y, double z) : type(t), real{x, y, z} {}
    Type type;
    double real[3] = {0.0, 0.0, 0.0};  // doubles, points, vectors
    std::int64_t integer = 0;          // bools, integers, handles
    CString text;
  };
  Zcad::ErrorStatus put(Value value);
  // The next value when it is of `type`, else null with the status set.
  const Value* next(Type type, Zcad::ErrorStatus& es);

  std::vector<Value> values_;
  std::size_t cursor_ = 0;
  Zcad::ErrorStatus status_ = Zcad::eOk;
};

// ---------------------------------------------------------------- DXF

// One DXF item: its group code in `restype` and its value in the member of
// `resval` that the group code's type selects (see zcdbGroupCodeToType).
struct resbuf {
  short restype = 0;
  struct Value {
    double rreal = 0.0;
    double rpoint[3] = {0.0, 0.0, 0.0};
    short rint = 0;            // 16-bit integers and flags (0 or 1)
    std::int32_t rlong = 0;    // 32-bit integers
    CString rstring;           // texts and handles
  } resval;
};

namespace ZcDb {
enum DxfValueType {
  kDxfInvalid = 0,  // no value type: not a group code this host files
  kDxfText,
  kDxfReal,
  kDxfPoint,
  kDxfInt16,
  kDxfInt32,
  kDxfBool,
};
}  // namespace ZcDb

// The value type of a group code as DXF assigns it, among others: 0-9 text,
// 10-37 point (an item of group 10 carries x, y and z; the file writes them
// as 10/20/30), 38-59 real, 60-79 int16, 90-99 int32, 100-109 text (100
// subclass marker, 102 control string, 105 handle), 110-139 point, 140-149
// real, 170-179 int16, 210-239 point, 270-289 int16, 290-299 bool, 300-369
// text (handles from 320), 370-389 int16, 390-399 text, 400-409 int16,
// 410-419 text, 420-429 int32, 430-439 text, 440-459 int32, 460-469 real,
// 470-481 text, 999 comment, 1000-1009 text, 1010-1039 point, 1040-1042
// real, 1060-1070 int16, 1071 int32. Anything else is kDxfInvalid.
ZcDb::DxfValueType zcdbGroupCodeToType(int groupCode);

class ZcDbDxfFiler : public ZcRxObject {
 public:
  enum { kDfltPrec = -1 };  // the writer's default precision

  virtual Zcad::ErrorStatus filerStatus() const = 0;
  virtual void setFilerStatus(Zcad::ErrorStatus status) = 0;
  virtual void resetFilerStatus() = 0;

  // The next item, or an error status with *item unchanged (eEndOfFile at
  // the end; eNullPtr for a null item, which leaves the status as it was).
  virtual Zcad::ErrorStatus readItem(resbuf* item) = 0;
  virtual Zcad::ErrorStatus readResBuf(resbuf* item) = 0;
  // The item read last is read again by the next read (once).
  virtual void pushBackItem() = 0;
  // True when the next item is group 100 with exactly this text; that item
  // is then consumed. Otherwise false and nothing is consumed.
  virtual bool atSubclassData(const wchar_t* subClassName) = 0;
  virtual bool atEOF() = 0;

  // Writes refuse (eBadDxfSequence) a group code whose type is not the one
  // written, and (eInvalidInput) a value that is not finite.
  virtual Zcad::ErrorStatus writeItem(const resbuf& item) = 0;
  virtual Zcad::ErrorStatus writeString(int groupCode, const wchar_t* value) = 0;
  virtual Zcad::ErrorStatus writeDouble(int groupCode, double value, int precision = kDfltPrec) = 0;
  virtual Zcad::ErrorStatus writePoint3d(int groupCode, const ZcGePoint3d& value,
                                         int precision = kDfltPrec) = 0;
  virtual Zcad::ErrorStatus writeInt16(int groupCode, std::int16_t value) = 0;
  virtual Zcad::ErrorStatus writeInt32(int groupCode, std::int32_t value) = 0;
  virtual Zcad::ErrorStatus writeBool(int groupCode, bool value) = 0;
};

// A DXF filer in memory: writes append items, reads run from a cursor that
// starts at the first item. Values are kept exactly; the precision asked for
// is kept with each item for a writer of text files.
class ZcDbMemoryDxfFiler : public ZcDbDxfFiler {
 public:
  struct Item {
    resbuf value;
    int precision = kDfltPrec;
  };

  Zcad::ErrorStatus filerStatus() const override { return status_; }
  void setFilerStatus(Zcad::ErrorStatus status) override;
  void resetFilerStatus() override { status_ = Zcad::eOk; }

  Zcad::ErrorStatus readItem(resbuf* item) override;
  Zcad::ErrorStatus readResBuf(resbuf* item) override { return readItem(item); }
  void pushBackItem() override;
  bool atSubclassData(const wchar_t* subClassName) override;
  bool atEOF() override { return cursor_ >= items_.size(); }

  Zcad::ErrorStatus writeItem(const resbuf& item) override;
  Zcad::ErrorStatus writeString(int groupCode, const wchar_t* value) override;
  Zcad::ErrorStatus writeDouble(int groupCode, double value, int precision = kDfltPrec) override;
  Zcad::ErrorStatus writePoint3d(int groupCode, const ZcGePoint3d& value,
                                 int precision = kDfltPrec) override;
  Zcad::ErrorStatus writeInt16(int groupCode, std::int16_t value) override;
  Zcad::ErrorStatus writeInt32(int groupCode, std::int32_t value) override;
  Zcad::ErrorStatus writeBool(int groupCode, bool value) override;

  const std::vector<Item>& items() const { return items_; }
  std::size_t position() const { return cursor_; }
  void rewind();  // reads from the first item again (the status is kept)

 private:
  Zcad::ErrorStatus append(const resbuf& item, ZcDb::DxfValueType type, int precision);

  std::vector<Item> items_;
  std::size_t cursor_ = 0;
  bool canPushBack_ = false;
  Zcad::ErrorStatus status_ = Zcad::eOk;
};
