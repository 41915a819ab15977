// Colours and the stand-in's colour palette.
#include <array>
#include <cmath>
#include <cwchar>
#include <string>

#include "zc/cm.h"

namespace {

// A colour value packs the method in its top byte and the payload (an index or 0xRRGGBB) in the
// low 24 bits. Example: true colour (255,128,0) is (kByTrueColor << 24) | 0xFF8000.
constexpr std::uint32_t kMethodShift = 24;
constexpr std::uint32_t kRgbMask = 0xFFFFFFu;
constexpr std::uint32_t kIndexMask = 0xFFFFu;
// Returned by colorIndex for a method that names no index, such as kNone.
constexpr std::uint16_t kColorIndexNone = 257;
constexpr int kPaletteSize = 256;

// setColor applies this to the top byte of an arbitrary 32-bit value, so unknown methods are
// refused there.
bool isKnownMethod(std::uint32_t method) {
  switch (method) {
    case ZcCm::kByLayer:
    case ZcCm::kByBlock:
    case ZcCm::kByColorIndex:
    case ZcCm::kByTrueColor:
    case ZcCm::kNone:
      return true;
    default:
      return false;
  }
}

std::uint32_t compose(ZcCm::ColorMethod method, std::uint32_t payload) {
  return (std::uint32_t{method} << kMethodShift) | payload;
}

std::uint32_t rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

// Indices 10..249: 24 hues 15 degrees apart; within a hue five shades
// (brightness 255, 204, 153, 127, 76), each fully saturated then halfway to
// grey of the same brightness.
std::array<std::uint32_t, kPaletteSize> buildPalette() {
  std::array<std::uint32_t, kPaletteSize> p{};
  // Indices 0 to 9 are fixed colours.
  const std::uint32_t named[] = {rgb(0, 0, 0),     rgb(255, 0, 0),     rgb(255, 255, 0),
                                 rgb(0, 255, 0),   rgb(0, 255, 255),   rgb(0, 0, 255),
                                 rgb(255, 0, 255), rgb(255, 255, 255), rgb(128, 128, 128),
                                 rgb(192, 192, 192)};
  for (int i = 0; i < 10; ++i) p[static_cast<std::size_t>(i)] = named[i];
  const int brightness[] = {255, 204, 153, 127, 76};
  for (int i = 10; i < 250; ++i) {
    const int k = i - 10;
    // Integer division gives each group of ten indices one hue. Example: i=30 gives k=20, group 2,
    // 30 degrees, 0.5 sextants, so sextant 0, f=0.5, c=(1,0.5,0).
    const double hue = (k / 10) * 15.0 / 60.0;  // in sextants
    const int sextant = static_cast<int>(hue);
    const double f = hue - sextant;
    double c[3];
    switch (sextant) {
      case 0: c[0] = 1; c[1] = f; c[2] = 0; break;
      case 1: c[0] = 1 - f; c[1] = 1; c[2] = 0; break;
      case 2: c[0] = 0; c[1] = 1; c[2] = f; break;
      case 3: c[0] = 0; c[1] = 1 - f; c[2] = 1; break;
      case 4: c[0] = f; c[1] = 0; c[2] = 1; break;
      default: c[0] = 1; c[1] = 0; c[2] = 1 - f; break;
    }
    // Each pair of indices shares a brightness; the odd one is pale. Continuing the example: i=30
    // is (255,127,0), and i=31 is (255,191,127), since (255+127)/2=191 and (255+0)/2=127.
    const int b = brightness[(k % 10) / 2];
    const bool pastel = k % 2 == 1;
    int v[3];
    for (int j = 0; j < 3; ++j) {
      const int full = static_cast<int>(std::floor(c[j] * b));
      v[j] = pastel ? (b + full) / 2 : full;
    }
    p[static_cast<std::size_t>(i)] = rgb(v[0], v[1], v[2]);
  }
  for (int i = 250; i < kPaletteSize; ++i) {
    // Indices 250 to 255 step from grey 51 to 255 in steps of 40.8, rounded: 250 gives 51, 251
    // gives 92, 255 gives 255.
    const int grey = static_cast<int>(std::lround(51 + (i - 250) * 40.8));
    p[static_cast<std::size_t>(i)] = rgb(grey, grey, grey);
  }
  return p;
}

const std::array<std::uint32_t, kPaletteSize>& palette() {
  // Built once, on first use; a function-local static is initialised thread-safely.
  static const std::array<std::uint32_t, kPaletteSize> table = buildPalette();
  return table;
}

}  // namespace

// ---------------------------------------------------------------- ZcCmEntityColor

ZcCmEntityColor::ZcCmEntityColor(ZcCm::ColorMethod method) { setColorMethod(method); }

ZcCmEntityColor::ZcCmEntityColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  setRGB(red, green, blue);
}

Zcad::ErrorStatus ZcCmEntityColor::setColorMethod(ZcCm::ColorMethod method) {
  if (!isKnownMethod(method)) return Zcad::eInvalidInput;
  // A by-layer value carries the by-layer index as its payload; every other method carries 0.
  value_ = compose(method, method == ZcCm::kByLayer ? ZcCm::kColorIndexByLayer : 0);
  return Zcad::eOk;
}

std::uint16_t ZcCmEntityColor::colorIndex() const {
  switch (colorMethod()) {
    case ZcCm::kByLayer: return ZcCm::kColorIndexByLayer;
    case ZcCm::kByBlock: return ZcCm::kColorIndexByBlock;
    case ZcCm::kByColorIndex: return static_cast<std::uint16_t>(value_ & kIndexMask);
    // A true colour reports the nearest palette index.
    case ZcCm::kByTrueColor: return lookUpACI(red(), green(), blue());
    default: return kColorIndexNone;
  }
}

Zcad::ErrorStatus ZcCmEntityColor::setColorIndex(std::uint16_t index) {
  // Indices above the by-layer index are refused.
  if (index > ZcCm::kColorIndexByLayer) return Zcad::eInvalidInput;
  // The two indices that name a method, as DXF group 62 writes them.
  const ZcCm::ColorMethod method = index == ZcCm::kColorIndexByLayer   ? ZcCm::kByLayer
                                   : index == ZcCm::kColorIndexByBlock ? ZcCm::kByBlock
                                                                       : ZcCm::kByColorIndex;
  value_ = compose(method, index);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcCmEntityColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  value_ = compose(ZcCm::kByTrueColor, rgb(red, green, blue));
  return Zcad::eOk;
}

namespace {
std::uint32_t rgbOf(const ZcCmEntityColor& c) {
  // By-layer, by-block and no-colour values have no RGB of their own and read as black.
  if (c.isByTrueColor()) return c.color() & kRgbMask;
  if (c.isByColorIndex()) return ZcCmEntityColor::lookUpRGB(c.colorIndex());
  return 0;
}
}  // namespace

std::uint8_t ZcCmEntityColor::red() const { return static_cast<std::uint8_t>(rgbOf(*this) >> 16); }
std::uint8_t ZcCmEntityColor::green() const { return static_cast<std::uint8_t>(rgbOf(*this) >> 8); }
std::uint8_t ZcCmEntityColor::blue() const { return static_cast<std::uint8_t>(rgbOf(*this)); }

Zcad::ErrorStatus ZcCmEntityColor::setColor(std::uint32_t value) {
  const std::uint32_t method = value >> kMethodShift;
  if (!isKnownMethod(method)) return Zcad::eInvalidInput;
  // The payload is the low 24 bits. A by-index payload must not exceed the by-layer index.
  const std::uint32_t payload = value & kRgbMask;
  if (method == ZcCm::kByColorIndex && payload > ZcCm::kColorIndexByLayer) return Zcad::eInvalidInput;
  if (method == ZcCm::kByColorIndex || method == ZcCm::kByTrueColor) {
    value_ = value;
  } else {
    // Other methods drop any payload through setColorMethod; a by-block value with payload 5 is
    // stored with payload 0.
    setColorMethod(static_cast<ZcCm::ColorMethod>(method));
  }
  return Zcad::eOk;
}

std::uint32_t ZcCmEntityColor::lookUpRGB(std::uint16_t colorIndex) {
  // An index of 256 or more gives 0.
  return colorIndex < kPaletteSize ? palette()[colorIndex] : 0;
}

// Searches indices 1 to 255 by squared RGB distance. The strict `<` keeps the lowest index on a
// tie, so (255,0,0) gives 1, not 10, which has the same colour.
std::uint16_t ZcCmEntityColor::lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::uint16_t best = 1;
  long bestDistance = -1;
  for (int i = 1; i < kPaletteSize; ++i) {
    const std::uint32_t c = palette()[static_cast<std::size_t>(i)];
    const long dr = static_cast<long>((c >> 16) & 0xFF) - red;
    const long dg = static_cast<long>((c >> 8) & 0xFF) - green;
    const long db = static_cast<long>(c & 0xFF) - blue;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<std::uint16_t>(i);
    }
  }
  return best;
}

// ---------------------------------------------------------------- ZcCmColor

namespace {
// Applies a change of the colour value; the names belong to the old value.
template <typename Change>
Zcad::ErrorStatus changeValue(ZcCmEntityColor& color, CString& colorName, CString& bookName,
                              Change change) {
  const Zcad::ErrorStatus es = change(color);
  // The names are cleared only when the change succeeded; a refused value keeps both the value and
  // its names.
  if (es == Zcad::eOk) {
    colorName.Empty();
    bookName.Empty();
  }
  return es;
}
}  // namespace

Zcad::ErrorStatus ZcCmColor::setColorMethod(ZcCm::ColorMethod method) {
  return changeValue(entity_, colorName_, bookName_,
                     [method](ZcCmEntityColor& c) { return c.setColorMethod(method); });
}

Zcad::ErrorStatus ZcCmColor::setColorIndex(std::uint16_t index) {
  return changeValue(entity_, colorName_, bookName_,
                     [index](ZcCmEntityColor& c) { return c.setColorIndex(index); });
}

Zcad::ErrorStatus ZcCmColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return changeValue(entity_, colorName_, bookName_,
                     [=](ZcCmEntityColor& c) { return c.setRGB(red, green, blue); });
}

Zcad::ErrorStatus ZcCmColor::setColor(std::uint32_t value) {
  return changeValue(entity_, colorName_, bookName_,
                     [value](ZcCmEntityColor& c) { return c.setColor(value); });
}

Zcad::ErrorStatus ZcCmColor::setNames(const wchar_t* colorName, const wchar_t* bookName) {
  // '$' separates the book from the colour name in DXF text, so a book name cannot contain it. A
  // null name is stored as empty.
  if (bookName && std::wcschr(bookName, L'$')) return Zcad::eInvalidInput;
  colorName_ = colorName;
  bookName_ = bookName;
  return Zcad::eOk;
}

CString ZcCmColor::dxfNamesText() const {
  if (!hasNames()) return CString();
  // A name alone stands alone where it cannot be taken for a book's.
  if (bookName_.IsEmpty() && colorName_.str().find(L'$') == std::wstring::npos) return colorName_;
  // Example: book "B" and name "N" give "B$N"; name "A$B" with no book gives "$A$B", which reads
  // back as an empty book and the name "A$B".
  return CString((bookName_.str() + L'$' + colorName_.str()).c_str());
}

Zcad::ErrorStatus ZcCmColor::setNamesFromDxfText(const wchar_t* text) {
  const std::wstring all = text ? text : L"";
  const std::size_t dollar = all.find(L'$');
  // The text is split at the first '$': the part before it is the book and the rest is the name.
  // Text with no '$' is all name, with an empty book.
  if (dollar == std::wstring::npos) return setNames(all.c_str(), nullptr);
  return setNames(all.substr(dollar + 1).c_str(), all.substr(0, dollar).c_str());
}
