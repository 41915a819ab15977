// Status values of the host platform. The numbers that the system compares
// against or prints are fixed here once; the names are this stand-in's own.
#pragma once

namespace Zcad {
enum ErrorStatus : int {
  eOk = 0,
  eNotImplementedYet = 1,     // e.g. no automation wrapper class id is known
  eNotApplicable = 2,         // operation does not apply (explode, plane query)
  eInvalidInput = 3,          // a construction cannot be made from its input
  eInvalidOpenState = 8,      // object not open in the mode the call needs
  eNullEntityPointer = 20,    // no entity given / no record found
  eKeyNotFound = 22,          // a named item is missing
  eDuplicateKey = 23,
  eInvalidIndex = 24,
  eAlreadyInDb = 26,
  eWrongObjectType = 34,      // the object is not of the class the call needs
  eEndOfFile = 40,            // a filer read past the end of its data
  eWrongSubclassMarker = 52,  // DXF data is not the expected subclass
  eBadDxfSequence = 53,       // DXF item of an unexpected group or type
  eFileNotFound = 76,
  eFileAccessError = 77,
  eWasErased = 79,
  eWasOpenForRead = 81,
  eWasOpenForWrite = 82,
  eNotOpenForWrite = 99,
  eNoDatabase = 111,
  eNotInDatabase = 124,
  eWrongDataType = 150,       // a filer item is not of the type asked for
  eBlockNotFound = 171,
  eIllegalReplacement = 172,
  eCorruptData = 200,         // a stored drawing is damaged
  eMakeMeProxy = 301,         // filed data of a newer version
  eNullPtr = 374,             // nothing to work on
  eBlockIsReferenced = 392,
};
}  // namespace Zcad

// The host's text for a status, as messages print it ("eKeyNotFound");
// an unknown number gives "eUnknownStatus<n>".
const wchar_t* zcadErrorStatusText(Zcad::ErrorStatus status);
