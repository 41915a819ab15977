// Colours of the host: the colour of an entity as the graphics see it
// (ZcCmEntityColor) and the full colour with its colour-book names
// (ZcCmColor).
//
// A colour is one 32-bit value: the colour method in the top byte and, below
// it, a colour index (0..256) or a 24-bit RGB value.
#pragma once

#include <cstdint>

#include "zc/errors.h"
#include "zc/string.h"

namespace ZcCm {
enum ColorMethod : std::uint8_t {
  kByLayer = 0xC0,
  kByBlock = 0xC1,
  kByColorIndex = 0xC2,  // a colour index of the palette
  kByTrueColor = 0xC3,   // an RGB value
  kNone = 0xC8,
};
inline constexpr std::uint16_t kColorIndexByBlock = 0;
inline constexpr std::uint16_t kColorIndexByLayer = 256;
inline constexpr std::uint16_t kColorIndexWhite = 7;  // the default layer colour
}  // namespace ZcCm

class ZcCmEntityColor {
 public:
  ZcCmEntityColor() = default;  // by layer
  explicit ZcCmEntityColor(ZcCm::ColorMethod method);
  ZcCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  ZcCm::ColorMethod colorMethod() const { return static_cast<ZcCm::ColorMethod>(value_ >> 24); }
  // Changes the method only; the index or RGB value below it is reset.
  Zcad::ErrorStatus setColorMethod(ZcCm::ColorMethod method);

  // The colour index: as set for a colour by index, 256 by layer, 0 by
  // block, the nearest palette entry (1..255) for an RGB colour, 257 for none.
  std::uint16_t colorIndex() const;
  // Makes the colour one by colour index (1..255), by layer (256) or by
  // block (0); eInvalidInput otherwise, and the colour stays.
  Zcad::ErrorStatus setColorIndex(std::uint16_t index);
  Zcad::ErrorStatus setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // The RGB value: as set for a true colour, the palette entry for a colour
  // index (black for by layer, by block and none).
  std::uint8_t red() const;
  std::uint8_t green() const;
  std::uint8_t blue() const;

  // The raw 32-bit value; setColor refuses (eInvalidInput) a value whose
  // method is unknown or whose index is out of range.
  std::uint32_t color() const { return value_; }
  Zcad::ErrorStatus setColor(std::uint32_t value);

  bool isByLayer() const { return colorMethod() == ZcCm::kByLayer; }
  bool isByBlock() const { return colorMethod() == ZcCm::kByBlock; }
  bool isByColorIndex() const { return colorMethod() == ZcCm::kByColorIndex; }
  bool isByTrueColor() const { return colorMethod() == ZcCm::kByTrueColor; }

  friend bool operator==(const ZcCmEntityColor&, const ZcCmEntityColor&) = default;

  // The stand-in's 256-entry palette: 1..9 the named colours, 10..249 24
  // hues in five shades, each full and half saturated, 250..255 greys.
  // Index 0 (and anything out of range) gives black. As 0xRRGGBB.
  static std::uint32_t lookUpRGB(std::uint16_t colorIndex);
  // The palette entry (1..255) nearest to an RGB value.
  static std::uint16_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

 private:
  std::uint32_t value_ = std::uint32_t{ZcCm::kByLayer} << 24 | ZcCm::kColorIndexByLayer;
};

// An entity's colour: the graphics colour and, for a colour-book colour,
// its colour and book names. Setting the colour value drops the names.
class ZcCmColor {
 public:
  ZcCmColor() = default;  // by layer

  ZcCm::ColorMethod colorMethod() const { return entity_.colorMethod(); }
  Zcad::ErrorStatus setColorMethod(ZcCm::ColorMethod method);
  std::uint16_t colorIndex() const { return entity_.colorIndex(); }
  Zcad::ErrorStatus setColorIndex(std::uint16_t index);
  Zcad::ErrorStatus setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  std::uint8_t red() const { return entity_.red(); }
  std::uint8_t green() const { return entity_.green(); }
  std::uint8_t blue() const { return entity_.blue(); }
  std::uint32_t color() const { return entity_.color(); }
  Zcad::ErrorStatus setColor(std::uint32_t value);
  bool isByLayer() const { return entity_.isByLayer(); }
  bool isByBlock() const { return entity_.isByBlock(); }

  const wchar_t* colorName() const { return colorName_.GetString(); }
  const wchar_t* bookName() const { return bookName_.GetString(); }
  // Null names count as empty. eInvalidInput for a book name with a '$',
  // which would not read back from its DXF text.
  Zcad::ErrorStatus setNames(const wchar_t* colorName, const wchar_t* bookName = nullptr);
  // The names as DXF group 430 holds them, "<book>$<colour>" (a colour
  // name without a book and without a '$' alone), empty for a colour
  // without names; and set from that text (the book name up to its first
  // '$', none without one).
  bool hasNames() const { return !colorName_.IsEmpty() || !bookName_.IsEmpty(); }
  CString dxfNamesText() const;
  Zcad::ErrorStatus setNamesFromDxfText(const wchar_t* text);

  ZcCmEntityColor entityColor() const { return entity_; }

  friend bool operator==(const ZcCmColor& a, const ZcCmColor& b) {
    return a.entity_ == b.entity_ && a.colorName_ == b.colorName_ && a.bookName_ == b.bookName_;
  }

 private:
  ZcCmEntityColor entity_;
  CString colorName_, bookName_;
};
