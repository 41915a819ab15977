/*
 * Implements the drawing helpers and assertions the self-test cases share. The two queries find
 * different drawings: isModelSpaceEmpty goes through the current document, while hasGroups goes
 * through the host's working database. eraseEntity opens an object by id, erases it and closes it.
 * The three check functions return true on success and otherwise print their text through a fresh
 * ZWPrinter. No state is shared between calls.
 */
#include "DrawingChecks.h"

#include <cmath>

#include "DrawingUtilities.h"
#include "Printer.h"
#include "zc/doc.h"

namespace {

const wchar_t* const kIdInvalid = L"Id invalid";
// These pieces are joined in checkDistance in this order: head, first point, between, second
// point, is, distance, expected, tolerance.
const wchar_t* const kDistanceHead = L" distance between points: ";
const wchar_t* const kDistanceBetween = L" | ";
const wchar_t* const kDistanceIs = L" is :";
const wchar_t* const kDistanceExpected = L" while expected is less than : ";
const wchar_t* const kNotEqualFormat = L"%lf /= %lf";

// The model space of the current document's drawing; null when there is
// none to look into.
ZcDbObjectId currentModelSpaceId() {
  // The chain stops at the first null link and hands a null database on to modelSpaceId.
  ZcApDocManager* documents = zcDocManager;
  ZcApDocument* document = documents ? documents->curDocument() : nullptr;
  ZcDbDatabase* db = document ? document->database() : nullptr;
  return modelSpaceId(db);
}

}  // namespace

bool isModelSpaceEmpty() {
  const ZcDbObjectId id = currentModelSpaceId();
  ZcDbObjectIdArray ids;
  // With a null id the array stays empty, so the function answers true.
  if (!id.isNull()) UI_Block(id).entityIds(ids);
  return ids.isEmpty();
}

bool hasGroups() {
  ZcDbHostApplicationServices* services = zcdbHostApplicationServices();
  ZcDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return false;
  ZcDbDictionary* groups = nullptr;
  // The dictionary is read before it is closed, because the pointer must not be used after
  // close().
  if (db->getGroupDictionary(groups, ZcDb::kForRead) != Zcad::eOk) return false;
  const std::uint32_t count = groups->numEntries();
  groups->close();
  return count > 0;
}

Zcad::ErrorStatus eraseEntity(ZcDbObjectId id) {
  // An id that is not valid returns eNullPtr without trying to open anything.
  if (!id.isValid()) return Zcad::eNullPtr;
  ZcDbObject* object = nullptr;
  const Zcad::ErrorStatus es = zcdbOpenObject(object, id, ZcDb::kForWrite);
  if (es != Zcad::eOk) return es;
  const Zcad::ErrorStatus erased = object->erase(true);
  // The object is closed whatever erase returned, so it is never left open for write.
  object->close();
  return erased;
}

bool checkIdValid(ZcDbObjectId id) {
  if (id.isValid()) return true;
  ZWPrinter().print(CString(kIdInvalid));
  return false;
}

bool checkDistance(const ZcGePoint3d& first, const ZcGePoint3d& second, double tolerance) {
  const double d = first.distanceTo(second);
  // The comparison is strict, and a NaN distance makes it false. Example: for (0,0,0) and (3,4,0)
  // the distance is 5, so a tolerance of 5 fails and 5.01 passes.
  if (tolerance > d) return true;
  ZWPrinter().print(CString(kDistanceHead) + formatPoint(first) + kDistanceBetween + formatPoint(second) +
                    kDistanceIs + formatNumber(d) + kDistanceExpected + formatNumber(tolerance));
  return false;
}

bool checkNearlyEqual(double a, double b, double tolerance) {
  // Example: a=1.0, b=1.005 and tolerance 0.01 give a difference of 0.005, which passes.
  if (tolerance > std::fabs(a - b)) return true;
  CString text;
  text.Format(kNotEqualFormat, a, b);
  ZWPrinter().print(text);
  return false;
}
