// Status values of the host platform. The numbers that the system compares
// against or prints are fixed here once; the names are this stand-in's own.
#pragma once

// Each status once, as X(name, number): the enumeration and the status texts
// are both generated from this list, so they cannot drift apart.
#define ZCAD_ERROR_STATUS_LIST(X)                                               \
  X(eOk, 0)                                                                     \
  X(eNotImplementedYet, 1)     /* e.g. no automation wrapper class id is known */ \
  X(eNotApplicable, 2)         /* operation does not apply (explode, plane query) */ \
  X(eInvalidInput, 3)          /* a construction cannot be made from its input */ \
  X(eInvalidOpenState, 8)      /* object not open in the mode the call needs */ \
  X(eNullEntityPointer, 20)    /* no entity given / no record found */           \
  X(eKeyNotFound, 22)          /* a named item is missing */                     \
  X(eDuplicateKey, 23)                                                          \
  X(eInvalidIndex, 24)                                                          \
  X(eAlreadyInDb, 26)                                                           \
  X(eWrongObjectType, 34)      /* the object is not of the class the call needs */ \
  X(eEndOfFile, 40)            /* a filer read past the end of its data */       \
  X(eWrongSubclassMarker, 52)  /* DXF data is not the expected subclass */       \
  X(eBadDxfSequence, 53)       /* DXF item of an unexpected group or type */     \
  X(eFileNotFound, 76)                                                          \
  X(eFileAccessError, 77)                                                       \
  X(eWasErased, 79)                                                             \
  X(eWasOpenForRead, 81)                                                        \
  X(eWasOpenForWrite, 82)                                                       \
  X(eNotOpenForWrite, 99)                                                       \
  X(eNoDatabase, 111)                                                           \
  X(eNotInDatabase, 124)                                                        \
  X(eWrongDataType, 150)       /* a filer item is not of the type asked for */   \
  X(eBlockNotFound, 171)                                                        \
  X(eIllegalReplacement, 172)                                                   \
  X(eCorruptData, 200)         /* a stored drawing is damaged */                 \
  X(eMakeMeProxy, 301)         /* filed data of a newer version */              \
  X(eNullPtr, 374)             /* nothing to work on */                          \
  X(eBlockIsReferenced, 392)

namespace Zcad {
#define ZCAD_ERROR_STATUS_ENUMERATOR(name, number) name = number,
enum ErrorStatus : int { ZCAD_ERROR_STATUS_LIST(ZCAD_ERROR_STATUS_ENUMERATOR) };
#undef ZCAD_ERROR_STATUS_ENUMERATOR
}  // namespace Zcad

// The host's text for a status, as messages print it ("eKeyNotFound");
// an unknown number gives "eUnknownStatus<n>". The text stays valid for the
// life of the process.
const wchar_t* zcadErrorStatusText(Zcad::ErrorStatus status);
