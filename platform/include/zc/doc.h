// Documents: the host has one current document, whose drawing is the
// working database. Document locks are counted; resource pushes forward to
// the module resource chain.
#pragma once

#include "zc/db.h"
#include "zc/win.h"

namespace ZcAp {
enum DocLockMode {
  kNotLocked = 0,
  kRead = 1,
  kWrite = 2,  // the normal lock of a command or an automation call
};
}  // namespace ZcAp

class ZcApDocument {
 public:
  ZcApDocument(const ZcApDocument&) = delete;
  ZcApDocument& operator=(const ZcApDocument&) = delete;

  ZcDbDatabase* database() const { return database_; }
  // Locks held (each lockDocument until its unlockDocument).
  int lockCount() const { return lockCount_; }
  // The mode of the first lock still held; kNotLocked when none is.
  ZcAp::DocLockMode myLockMode() const { return lockCount_ ? lockMode_ : ZcAp::kNotLocked; }

 private:
  friend class ZcApDocManager;
  ZcApDocument() = default;
  ~ZcApDocument();
  ZcDbDatabase* database_ = nullptr;
  int lockCount_ = 0;
  ZcAp::DocLockMode lockMode_ = ZcAp::kNotLocked;
};

class ZcApDocManager {
 public:
  ZcApDocManager(const ZcApDocManager&) = delete;
  ZcApDocManager& operator=(const ZcApDocManager&) = delete;

  ZcApDocument* curDocument() const;
  // The document whose drawing `database` is; null for any other database.
  ZcApDocument* document(const ZcDbDatabase* database) const;

  // eNullPtr for no document, eInvalidInput for a document that is not the
  // host's or a mode that is no lock.
  Zcad::ErrorStatus lockDocument(ZcApDocument* document, ZcAp::DocLockMode mode = ZcAp::kWrite,
                                 const wchar_t* globalCmdName = nullptr,
                                 const wchar_t* localCmdName = nullptr, bool prompt = true);
  // eNotApplicable when the document holds no lock.
  Zcad::ErrorStatus unlockDocument(ZcApDocument* document);

  // The module resource chain (zc/modules.h).
  void pushResourceHandle(HINSTANCE module);
  bool popResourceHandle();

  // Starts the current document afresh on `drawing` (taken over; a new
  // default drawing when null) and deletes its old drawing: every id of the
  // old drawing stops being valid. eNotApplicable, with nothing changed
  // (`drawing` is not taken), while the document is locked.
  Zcad::ErrorStatus newDrawing(ZcDbDatabase* drawing = nullptr);

 private:
  friend ZcApDocManager* zcDocManagerPtr();
  ZcApDocManager();
  ~ZcApDocManager() = default;
  ZcApDocument* current_;
};

// The host's document manager.
ZcApDocManager* zcDocManagerPtr();
#define zcDocManager zcDocManagerPtr()
