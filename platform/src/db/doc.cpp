// The host's one document and its document manager.
#include "zc/doc.h"
#include "zc/com.h"
#include "zc/modules.h"

// The document owns its database and deletes it with itself, so newDrawing hands a passed-in
// database to the document for good.
ZcApDocument::~ZcApDocument() { delete database_; }

ZcApDocManager::ZcApDocManager() : current_(new ZcApDocument) {
  current_->database_ = new ZcDbDatabase(true, false);
}

ZcApDocManager* zcDocManagerPtr() {
  // Never destroyed: the drawing may hold objects of modules whose code is
  // gone by the time the process ends.
  static ZcApDocManager* manager = new ZcApDocManager;
  return manager;
}

ZcApDocument* ZcApDocManager::curDocument() const { return current_; }

// Only the one current document exists, so this matches only its database; a null or any other
// database gives null.
ZcApDocument* ZcApDocManager::document(const ZcDbDatabase* database) const {
  return database && current_->database_ == database ? current_ : nullptr;
}

Zcad::ErrorStatus ZcApDocManager::lockDocument(ZcApDocument* document, ZcAp::DocLockMode mode,
                                               const wchar_t*, const wchar_t*, bool) {
  if (!document) return Zcad::eNullPtr;
  if (zcFaultKnobs().documentLock) return Zcad::eNotApplicable;
  if (document != current_ || (mode != ZcAp::kRead && mode != ZcAp::kWrite)) {
    return Zcad::eInvalidInput;
  }
  // Locks nest by count; only the first lock sets the mode, so a kWrite lock taken while a kRead
  // lock is held leaves the mode at kRead.
  if (document->lockCount_++ == 0) document->lockMode_ = mode;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcApDocManager::unlockDocument(ZcApDocument* document) {
  if (!document) return Zcad::eNullPtr;
  if (document != current_) return Zcad::eInvalidInput;
  // An unlock with no lock held is refused rather than letting the count go below zero.
  if (document->lockCount_ == 0) return Zcad::eNotApplicable;
  --document->lockCount_;
  return Zcad::eOk;
}

void ZcApDocManager::pushResourceHandle(HINSTANCE module) { zcPushResourceHandle(module); }

bool ZcApDocManager::popResourceHandle() { return zcPopResourceHandle(); }

Zcad::ErrorStatus ZcApDocManager::newDrawing(ZcDbDatabase* drawing) {
  // The database cannot be swapped while any lock is held.
  if (current_->lockCount_ > 0) return Zcad::eNotApplicable;
  // Passing the current database again changes nothing, so it is not deleted from under the
  // caller.
  if (drawing && drawing == current_->database_) return Zcad::eOk;
  ZcDbDatabase* old = current_->database_;
  // A null drawing gets a fresh database; the old one is deleted only after the new one is in
  // place.
  current_->database_ = drawing ? drawing : new ZcDbDatabase(true, false);
  delete old;
  return Zcad::eOk;
}
