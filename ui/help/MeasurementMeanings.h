// What each measurement of each garment measures, in English: the user
// guide prints it beside the property palette's Polish description, and
// what each construction allowance of the defaults file does.
#pragma once

#include <span>
#include <string_view>

struct MeasurementMeaning {
  const wchar_t* className;  // the garment's grid class
  const wchar_t* key;        // as the dialog, the palette and the defaults file name it
  const wchar_t* meaning;
};

std::span<const MeasurementMeaning> measurementMeanings();

// The meaning of a garment's key; null when the table has none.
const wchar_t* meaningOf(std::wstring_view className, std::wstring_view key);

// What a pattern maker must know of a garment that its name and its
// measurements do not tell; null for most.
const wchar_t* garmentNoteOf(std::wstring_view className);
