// The drag loop of jigs.
#include "zc/jig.h"

#include <cstdarg>

#include "ed_internal.h"
#include "zc/doc.h"
#include "zc/input.h"

ZcEdJig::ZcEdJig() = default;
ZcEdJig::~ZcEdJig() = default;

void ZcEdJig::setDispPrompt(const wchar_t* format, ...) {
  if (!format) {
    prompt_.Empty();
    return;
  }
  va_list args;
  va_start(args, format);
  prompt_.FormatV(format, args);
  va_end(args);
}

namespace {
// A jig that sets no prompt would leave the terminal silent while it waits.
constexpr const wchar_t* kDefaultPrompt = L"\nPoint: ";
}  // namespace

ZcEdJig::DragStatus ZcEdJig::acquire(ZcGePoint3d& point, const ZcGePoint3d* basePoint) {
  const bool accept3d = (controls_ & kAccept3dCoordinates) != 0;
  const wchar_t* prompt = prompt_.IsEmpty() ? kDefaultPrompt : prompt_.GetString();
  ZcGePoint3d typed;
  bool hover = false;
  if (zced_detail::readPoint(prompt, basePoint, accept3d, typed, &hover) != RTNORM)
    return kCancel;
  point = typed;
  // A point passed over is a sample; a typed one is also the pick.
  pointTyped_ = !hover;
  return kNormal;
}

ZcEdJig::DragStatus ZcEdJig::acquirePoint(ZcGePoint3d& point) { return acquire(point, nullptr); }

ZcEdJig::DragStatus ZcEdJig::acquirePoint(ZcGePoint3d& point, const ZcGePoint3d& basePoint) {
  return acquire(point, &basePoint);
}

ZcEdJig::DragStatus ZcEdJig::sampler() {
  ZcGePoint3d point;
  return acquirePoint(point);
}

bool ZcEdJig::update() { return true; }

void ZcEdJig::redraw() {
  graphics_.clear();
  if (ZcDbEntity* e = entity()) e->worldDraw(&graphics_);
  ++redraws_;
}

ZcEdJig::DragStatus ZcEdJig::drag() {
  graphics_.clear();
  redraws_ = 0;
  for (int idle = 0; idle < kMaxSamplesWithoutInput;) {
    if (!entity()) return kOther;
    pointTyped_ = false;
    const DragStatus status = sampler();
    if (status != kNormal && status != kNoChange) return status;
    if (status == kNormal && update()) redraw();
    // The point typed is the pick, also when it left the entity unchanged.
    if (pointTyped_) return kNormal;
    ++idle;
  }
  return kOther;
}

ZcDbObjectId ZcEdJig::append() {
  ZcDbEntity* e = entity();
  ZcApDocument* doc = zcDocManager->curDocument();
  ZcDbDatabase* drawing = doc ? doc->database() : nullptr;
  if (!e || !drawing) return ZcDbObjectId::kNull;
  ZcDbBlockTableRecord* space = nullptr;
  if (zcdbOpenObject(space, drawing->currentSpaceId(), ZcDb::kForWrite) != Zcad::eOk)
    return ZcDbObjectId::kNull;
  ZcDbObjectId id;
  const Zcad::ErrorStatus es = space->appendZcDbEntity(id, e);
  space->close();
  if (es != Zcad::eOk) return ZcDbObjectId::kNull;
  e->close();
  return id;
}
