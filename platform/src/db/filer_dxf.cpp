// Group-code types and the memory DXF filer.
#include <cmath>

#include "zc/filer.h"

namespace {

// An inclusive range of group codes that share one value type.
struct GroupRange {
  int first, last;
  ZcDb::DxfValueType type;
};

// Item-level types: a point item carries all three coordinates, so the
// codes of its y and z lines (20-37 for 10-17 and so on) are points too.
constexpr GroupRange kGroupRanges[] = {
    {0, 9, ZcDb::kDxfText},        {10, 37, ZcDb::kDxfPoint},     {38, 59, ZcDb::kDxfReal},
    {60, 79, ZcDb::kDxfInt16},     {90, 99, ZcDb::kDxfInt32},     {100, 109, ZcDb::kDxfText},
    {110, 139, ZcDb::kDxfPoint},   {140, 149, ZcDb::kDxfReal},    {170, 179, ZcDb::kDxfInt16},
    {210, 239, ZcDb::kDxfPoint},   {270, 289, ZcDb::kDxfInt16},   {290, 299, ZcDb::kDxfBool},
    {300, 369, ZcDb::kDxfText},    {370, 389, ZcDb::kDxfInt16},   {390, 399, ZcDb::kDxfText},
    {400, 409, ZcDb::kDxfInt16},   {410, 419, ZcDb::kDxfText},    {420, 429, ZcDb::kDxfInt32},
    {430, 439, ZcDb::kDxfText},    {440, 459, ZcDb::kDxfInt32},   {460, 469, ZcDb::kDxfReal},
    {470, 481, ZcDb::kDxfText},    {999, 999, ZcDb::kDxfText},    {1000, 1009, ZcDb::kDxfText},
    {1010, 1039, ZcDb::kDxfPoint}, {1040, 1042, ZcDb::kDxfReal},  {1060, 1070, ZcDb::kDxfInt16},
    {1071, 1071, ZcDb::kDxfInt32},
};

constexpr int kSubclassMarker = 100;

// Reals and all three point coordinates must be finite; every other type passes.
bool finiteValue(const resbuf& item, ZcDb::DxfValueType type) {
  if (type == ZcDb::kDxfReal) return std::isfinite(item.resval.rreal);
  if (type == ZcDb::kDxfPoint) {
    return std::isfinite(item.resval.rpoint[0]) && std::isfinite(item.resval.rpoint[1]) &&
           std::isfinite(item.resval.rpoint[2]);
  }
  return true;
}

constexpr short kNoGroupCode = 32767;  // of no type: refused by every write

// Codes that do not fit a short become kNoGroupCode instead of wrapping. Without this, 65546 would
// wrap to 10, a point code, and be accepted.
resbuf itemOf(int groupCode) {
  resbuf item;
  const bool fits = groupCode >= -32768 && groupCode < kNoGroupCode;
  item.restype = fits ? static_cast<short>(groupCode) : kNoGroupCode;
  return item;
}

}  // namespace

// A linear scan of the ranges. Codes in the gaps, such as 80-89 or 1043-1059, give kDxfInvalid.
ZcDb::DxfValueType zcdbGroupCodeToType(int groupCode) {
  for (const GroupRange& r : kGroupRanges) {
    if (groupCode >= r.first && groupCode <= r.last) return r.type;
  }
  return ZcDb::kDxfInvalid;
}

// The first error sticks until eOk is set again.
void ZcDbMemoryDxfFiler::setFilerStatus(Zcad::ErrorStatus status) {
  if (status_ == Zcad::eOk || status == Zcad::eOk) status_ = status;
}

// The status is not reset, so a sticky end-of-file still blocks reads after rewinding.
void ZcDbMemoryDxfFiler::rewind() {
  cursor_ = 0;
  canPushBack_ = false;
}

// Reaching the end sets a sticky eEndOfFile, so every later read returns it too.
Zcad::ErrorStatus ZcDbMemoryDxfFiler::readItem(resbuf* item) {
  if (!item) return Zcad::eNullPtr;
  if (status_ != Zcad::eOk) return status_;
  if (cursor_ >= items_.size()) {
    canPushBack_ = false;
    setFilerStatus(Zcad::eEndOfFile);
    return status_;
  }
  *item = items_[cursor_++].value;
  canPushBack_ = true;
  return Zcad::eOk;
}

// Steps back only one item, and only straight after a successful readItem or atSubclassData. A
// second call does nothing.
void ZcDbMemoryDxfFiler::pushBackItem() {
  if (!canPushBack_) return;
  --cursor_;
  canPushBack_ = false;
}

// Consumes the subclass marker only when it is next and names this subclass. Otherwise it returns
// false without moving and without setting a status.
bool ZcDbMemoryDxfFiler::atSubclassData(const wchar_t* subClassName) {
  if (status_ != Zcad::eOk || cursor_ >= items_.size() || !subClassName) return false;
  const resbuf& next = items_[cursor_].value;
  if (next.restype != kSubclassMarker || next.resval.rstring != subClassName) return false;
  ++cursor_;
  canPushBack_ = true;
  return true;
}

// The item's group code must have exactly the type the writer implies. writeDouble(10, ...) fails
// with eBadDxfSequence, because 10 is a point code. A non-finite value sets eInvalidInput, and
// either error sticks.
Zcad::ErrorStatus ZcDbMemoryDxfFiler::append(const resbuf& item, ZcDb::DxfValueType type,
                                             int precision) {
  if (status_ != Zcad::eOk) return status_;
  if (type == ZcDb::kDxfInvalid || zcdbGroupCodeToType(item.restype) != type) {
    setFilerStatus(Zcad::eBadDxfSequence);
  } else if (!finiteValue(item, type)) {
    setFilerStatus(Zcad::eInvalidInput);
  } else {
    items_.push_back({item, precision});
    // A bool item is normalised to 0 or 1, whatever nonzero value came in.
    if (type == ZcDb::kDxfBool) {
      short& flag = items_.back().value.resval.rint;
      flag = flag != 0 ? 1 : 0;
    }
  }
  return status_;
}

Zcad::ErrorStatus ZcDbMemoryDxfFiler::writeItem(const resbuf& item) {
  // The type comes from the code itself, so only gap codes and non-finite values are refused here.
  return append(item, zcdbGroupCodeToType(item.restype), kDfltPrec);
}

Zcad::ErrorStatus ZcDbMemoryDxfFiler::writeString(int groupCode, const wchar_t* value) {
  resbuf item = itemOf(groupCode);
  item.resval.rstring = value;
  return append(item, ZcDb::kDxfText, kDfltPrec);
}

Zcad::ErrorStatus ZcDbMemoryDxfFiler::writeDouble(int groupCode, double value, int precision) {
  resbuf item = itemOf(groupCode);
  item.resval.rreal = value;
  return append(item, ZcDb::kDxfReal, precision);
}

Zcad::ErrorStatus ZcDbMemoryDxfFiler::writePoint3d(int groupCode, const ZcGePoint3d& value,
                                                   int precision) {
  resbuf item = itemOf(groupCode);
  item.resval.rpoint[0] = value.x;
  item.resval.rpoint[1] = value.y;
  item.resval.rpoint[2] = value.z;
  return append(item, ZcDb::kDxfPoint, precision);
}

Zcad::ErrorStatus ZcDbMemoryDxfFiler::writeInt16(int groupCode, std::int16_t value) {
  resbuf item = itemOf(groupCode);
  item.resval.rint = value;
  return append(item, ZcDb::kDxfInt16, kDfltPrec);
}

Zcad::ErrorStatus ZcDbMemoryDxfFiler::writeInt32(int groupCode, std::int32_t value) {
  resbuf item = itemOf(groupCode);
  item.resval.rlong = value;
  return append(item, ZcDb::kDxfInt32, kDfltPrec);
}

Zcad::ErrorStatus ZcDbMemoryDxfFiler::writeBool(int groupCode, bool value) {
  resbuf item = itemOf(groupCode);
  item.resval.rint = value ? 1 : 0;
  return append(item, ZcDb::kDxfBool, kDfltPrec);
}
