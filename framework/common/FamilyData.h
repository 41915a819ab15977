// What distinguishes one garment family's grid from another besides its
// construction: its names, its defaults and how it files and lists its
// measurements. Compiled into both modules: the interface module builds a
// family's measurements from the same data.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Measurements.h"

struct MeasurementDefault {
  const wchar_t* key;
  double value;
};

// What DXF reading sets the filed values over: a key the record lacks keeps
// the value it had there.
enum class DxfReadingStart {
  Defaults,       // the family's built-in values and defaults-file section
  CurrentValues,  // the grid's measurements before reading
};

struct FamilyData {
  // The DXF subclass marker of the grid's data.
  const wchar_t* typeName;
  // The defaults-file section the measurements start from.
  const wchar_t* section;
  // Values entered before the section is merged over them, in this order.
  std::span<const MeasurementDefault> builtins;
  // The measurements filed, in their order: the position is the key, so
  // this order is part of the file format and never changes.
  std::span<const wchar_t* const> filerKeys;
  // Whether the DWG data carries a family version after the base part.
  bool filesFamilyVersion;
  // Keys the listing prints with their values; none: the listing prints the
  // base point instead.
  std::span<const wchar_t* const> listedKeys;
  // The labels the listing prints, one per listed key; none: the key itself.
  std::span<const wchar_t* const> listedLabels = {};
  DxfReadingStart dxfReadingStart = DxfReadingStart::Defaults;
};

// The family's built-in defaults with its defaults-file section merged over
// them, each key of the section read as the family spells it, whatever its
// letter case (as the palette reads a row's name), and a key given twice
// taking its last value. Made once per reading of the defaults file.
// `fromSection`, when given, tells whether the section gave any
// measurement: false when the file, or the section, is missing or holds no
// key (true for a family without a section).
Measurements familyMeasurements(const FamilyData& family, bool* fromSection = nullptr);
// The same table as the defaults file was last read for the family (by any
// of the calls here), the file read only where it was not yet: a grid's
// report, at every edit, names its values against what grids start from,
// and a new grid, the dialog or a drawing read reads the file again.
Measurements familyMeasurementsAsRead(const FamilyData& family);
// The table a grid would start from with the defaults file this module was
// built with (which a user may since have edited): what the values a user
// gave differ from. Made once per family.
const Measurements& familyShippedMeasurements(const FamilyData& family);

// What is wrong with what the defaults file gives a grid: said as the grid
// is placed, as a value a user types is refused when typed, each fault of
// a line once.
struct DefaultsFault {
  enum Kind {
    kMissing,          // a key of the family the section does not give
    kUnknown,          // a key of the section the family does not have
    kNotANumber,       // a value that is not a number alone ("6 cm")
    kRefused,          // a number the key's rule refuses
    kRepeated,         // a key the section gives more than once: the last is taken
    kUnreadable,       // a line that gives no key and value
    kSectionRepeated,  // the file gives the section more than once: the first is read
  };
  // Why a line is unreadable.
  enum Form {
    kNoSeparator,    // no "=" ("TD: 640")
    kNoKey,          // nothing before its "="
    kControlInKey,   // its key holds a control character (a NUL)
  };
  Kind kind;
  CString key{};
  CString text{};     // the value as the file gives it (given twice: its last)
  double value = 0;   // kRefused: the number given
  double taken = 0;   // what the grid takes for the key
  std::wstring why{}; // kRefused: the rule's sentence
  CString line{};     // the line as written (given twice: its last; a section: its first header)
  // The other lines giving the same key before `line`, or the later headers
  // of the same section: a kNotANumber or kRefused value with any was given
  // more than once too, and its last read.
  std::vector<CString> others{};
  Form form = kNoSeparator;  // kUnreadable

  // Whether the fault is that of the value the grid takes for `key`: an
  // unreadable line that names its key ("TD: 640") is why the key takes 0.
  bool aboutValue() const {
    return kind == kUnreadable ? !key.IsEmpty() : kind != kUnknown && kind != kSectionRepeated;
  }
};

struct StartingMeasurements {
  Measurements table;
  // Whether the section gave any measurement (`familyMeasurements`).
  bool fromSection = true;
  // Whether the defaults file has the section at all (false: it is missing,
  // or its name misspelt).
  bool sectionFound = true;
  // Whether the defaults file itself was there (false: every section is
  // missing with it).
  bool fileFound = true;
  // In the order the section gives the keys, then the missing ones in the
  // family's order.
  std::vector<DefaultsFault> faults;
};

// `familyMeasurements` held to the rules of the grid class `className` (its
// family's `filerKeys` are the keys it has), each value read as the dialog
// reads the same text typed (`typedMeasurementNumber`) and held to its
// bounds, then, once the section is read, to the pair rules among the
// values taken (`boundedMeasurementRefusal`: the value a broken pair bounds
// is refused, whichever line comes first). A key the section lacks, a key
// the family does not have, a key given twice, a value that is not a
// number, one its rule refuses, a line that gives no key and value and a
// section given twice are each a fault. A value's own fault refuses that
// value alone: no refused value reaches the table, nor is any other value
// held to it. A key the family does not have is left out, and any other key
// of a fault holds the family's built-in value, else 0. Where the section
// is missing or gives no measurement (said as such) every key of the family
// holds its built-in value, else 0. Made once per reading of the defaults
// file (and session language, which the rules' sentences are in).
StartingMeasurements startingMeasurements(std::wstring_view className, const FamilyData& family);
