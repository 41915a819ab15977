#include "DxfText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <variant>

#include <iconv.h>

#include "DxfFormat.h"
#include "EndingSignals.h"
#include "HostCommands.h"
#include "Text.h"
#include "zc/shell.h"
#include "zc/string.h"

namespace host {

namespace {

constexpr std::size_t kBinaryChunk = 127;
constexpr int kPaperSpaceFlag = 67;
constexpr int kProxyGraphicsLength = 92;
constexpr int kProxyGraphicsData = 310;
constexpr const char* kEntitySubclass = "AcDbEntity";

// Right-aligned in three columns, its line in one append: a group code is
// written for every value of a save.
void appendGroupCode(std::string& out, int code) {
  constexpr std::ptrdiff_t kWidth = 3;
  char buffer[kWidth + 16];
  char* const digits = buffer + kWidth;
  const auto r = std::to_chars(digits, buffer + sizeof buffer - 1, code);
  char* const begin = std::min(digits, r.ptr - kWidth);
  std::fill(begin, digits, ' ');
  *r.ptr = '\n';
  out.append(begin, static_cast<std::size_t>(r.ptr + 1 - begin));
}

// Records of the file's structure: an entity of one of these names would
// end its section or block.
constexpr const wchar_t* kStructureRecords[] = {L"SECTION", L"ENDSEC", L"TABLE", L"ENDTAB", L"BLOCK",
                                                L"ENDBLK",  L"CLASS",  L"EOF"};

}  // namespace

bool isEntityTypeName(std::wstring_view name) {
  if (name.empty() || trimmed(name).size() != name.size()) return false;
  for (wchar_t c : name)
    if ((c >= 0 && c < 0x20) || c == 0x7F) return false;
  for (const wchar_t* reserved : kStructureRecords)
    if (equalNoCase(name, reserved)) return false;
  return true;
}

std::string encodeDxfText(std::wstring_view text) {
  // Nearly every name is printable ASCII without a caret: byte for byte.
  if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F && c != L'^'; })) {
    std::string ascii(text.size(), '\0');
    std::transform(text.begin(), text.end(), ascii.begin(), [](wchar_t c) { return static_cast<char>(c); });
    return ascii;
  }
  std::wstring escaped;
  escaped.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'^') {
      escaped += L"^ ";
    } else if (c >= 0 && c < 0x20) {
      escaped += L'^';
      escaped += static_cast<wchar_t>(c + 0x40);
    } else {
      escaped += c;
    }
  }
  return utf8(escaped);
}

std::wstring decodeDxfText(std::string_view text) {
  if (text.find('^') == std::string_view::npos) return wide(text);
  const std::wstring raw = wide(text);
  std::wstring out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const wchar_t c = raw[i];
    if (c == L'^' && i + 1 < raw.size()) {
      const wchar_t next = raw[i + 1];
      if (next == L' ') {
        out += L'^';
        ++i;
        continue;
      }
      if (next >= 0x40 && next <= 0x5F) {
        out += static_cast<wchar_t>(next - 0x40);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string dxfRealText(double value, int precision) {
  if (precision >= 0) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 std::min(precision, 17));
    if (r.ec == std::errc()) return std::string(buffer, r.ptr);
  }
  std::string text = realText(value);
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

bool isDxfPointCode(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
         (code >= 1010 && code <= 1013);
}

bool isHandleReference(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 ||
         code == 1005;
}

std::string_view keptValue(const ZcDbKeptRecord& record, int code) {
  for (const ZcDbKeptGroup& group : record)
    if (group.code == code) return group.value;
  return {};
}

bool DxfEntityRun::next(std::string_view type, std::string_view attributesFollow) {
  if (!member_.empty()) {
    if (type == "SEQEND") owner_ = member_ = {};
    return type == "SEQEND" || type == member_;
  }
  if (type == "POLYLINE") {
    owner_ = "POLYLINE";
    member_ = "VERTEX";
  } else if (type == "INSERT" && parseInteger(trimmed(attributesFollow), -32768, 32767).value_or(0) != 0) {
    owner_ = "INSERT";
    member_ = "ATTRIB";
  }
  return true;
}

std::wstring DxfEntityRun::expected() const {
  return (member_ == "ATTRIB" ? L"an " : L"a ") + wide(member_) + L" or the SEQEND of the " + wide(owner_) +
         L" before it";
}

std::optional<int> layerColorIndexOf(std::string_view value) {
  constexpr long long kLargestIndex = 255;
  const auto index = parseInteger(value, -kLargestIndex, kLargestIndex);
  if (!index || *index == 0) return std::nullopt;
  return static_cast<int>(*index);
}

std::wstring dxfDataFault(std::span<const DxfItem> items) {
  constexpr int kEntityType = 0, kHandle = 5;
  bool entityPart = false;
  // Paired application groups at the start go back before the owner, where
  // DXF reads them as the entity's own; the data proper starts after them
  // (a 102 group there that pairs with none is the builder's to refuse).
  const std::size_t start = leadingApplicationGroups(items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DxfItem& item = items[i];
    const auto group = [&item] { return L"group " + std::to_wstring(item.code); };
    if (item.code == kEntityType) return L"a group 0 inside its data, which would end it in DXF";
    if (item.value.find('\n') != std::string::npos)
      return group() + L" of its data holds a line break, which a DXF value cannot";
    if (i == start && item.code == kHandle)
      return L"its data starts with " + group() + L", which DXF would read as the entity's own";
    if (item.code == kSubclassMarker) {
      entityPart = item.value == kEntitySubclass;
      if (wide(item.value) == kDwgDataSubclass)
        return std::wstring(L"its data holds the subclass ") + kDwgDataSubclass + L" of the binary format's data";
    } else if (entityPart && (item.code == kPaperSpaceFlag || item.code == kProxyGraphicsLength ||
                              item.code == kProxyGraphicsData)) {
      return L"its common data holds " + group() + L", which DXF would read as what the host places there";
    }
  }
  return {};
}

std::wstring groupDataFault(std::span<const DxfItem> items) {
  constexpr int kRecordType = 0;
  // Paired application groups at the start go back before the owner, where
  // DXF reads them as they are.
  const std::size_t start = leadingApplicationGroups(items);
  bool extendedData = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DxfItem& item = items[i];
    const auto group = [&item] { return L"group " + std::to_wstring(item.code); };
    if (item.code == kRecordType) return L"a group 0 inside its data, which would end it in DXF";
    if (item.value.find('\n') != std::string::npos)
      return group() + L" of its data holds a line break, which a DXF value cannot";
    if (i < start) continue;
    if (item.code == kGroupMember) return L"its data holds " + group() + L", which DXF would read as a member";
    if (extendedData && item.code < kExtendedDataStart)
      return group() + L" of its data follows its extended data, which DXF would read as extended data";
    extendedData = item.code >= kExtendedDataStart;
  }
  return {};
}

// ---------------------------------------------------------------- DxfWriter

void DxfWriter::group(int code, std::string_view value) {
  appendGroupCode(text_, code);
  text_.append(value);
  // A reader takes one carriage return before the line feed as the line's
  // end (of a file written with CR LF): a value that ends in one keeps it.
  if (!value.empty() && value.back() == '\r') text_ += '\r';
  text_ += '\n';
}

void DxfWriter::integer(int code, long long value) { group(code, std::to_string(value)); }

void DxfWriter::real(int code, double value, int precision) { group(code, dxfRealText(value, precision)); }

void DxfWriter::point(int code, const ZcGePoint3d& p, int precision) {
  real(code, p.x, precision);
  real(code + 10, p.y, precision);
  real(code + 20, p.z, precision);
}

void DxfWriter::handle(int code, std::uint64_t value) { group(code, hexText(value)); }

void DxfWriter::binary(int lengthCode, int dataCode, const std::vector<std::uint8_t>& bytes) {
  // The two hex digits of every byte value, side by side.
  static constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t b = 0; b < 256; ++b) {
      pairs[2 * b] = kHex[b >> 4];
      pairs[2 * b + 1] = kHex[b & 0xF];
    }
    return pairs;
  }();
  integer(lengthCode, static_cast<long long>(bytes.size()));
  for (std::size_t start = 0; start < bytes.size(); start += kBinaryChunk) {
    const std::size_t end = std::min(bytes.size(), start + kBinaryChunk);
    appendGroupCode(text_, dataCode);
    const std::size_t at = text_.size();
    text_.resize(at + 2 * (end - start) + 1);
    char* out = text_.data() + at;
    for (std::size_t i = start; i < end; ++i, out += 2) std::memcpy(out, &kHexPairs[2 * std::size_t{bytes[i]}], 2);
    *out = '\n';
  }
}

// ---------------------------------------------------------------- DxfTextFiler

void DxfTextFiler::beginEntity(bool paperSpace, const std::vector<std::uint8_t>* proxyGraphics) {
  paperSpace_ = paperSpace;
  graphics_ = proxyGraphics && !proxyGraphics->empty() ? proxyGraphics : nullptr;
  inEntityPart_ = false;
}

void DxfTextFiler::endEntity() {
  flushGraphics();
  paperSpace_ = false;
  inEntityPart_ = false;
}

void DxfTextFiler::flushGraphics() {
  if (!graphics_) return;
  writer_.binary(kProxyGraphicsLength, kProxyGraphicsData, *graphics_);
  graphics_ = nullptr;
}

void DxfTextFiler::beforeGroup(int groupCode, std::string_view value) {
  if (groupCode != kSubclassMarker) return;
  if (inEntityPart_) flushGraphics();
  inEntityPart_ = value == kEntitySubclass;
}

void DxfTextFiler::writeRaw(const DxfItem& item) {
  if (status_ != Zcad::eOk) return;
  beforeGroup(item.code, item.value);
  writer_.group(item.code, item.value);
  if (item.code == kSubclassMarker && inEntityPart_ && paperSpace_) writer_.integer(kPaperSpaceFlag, 1);
}

void DxfTextFiler::setFilerStatus(Zcad::ErrorStatus status) {
  if (status_ == Zcad::eOk || status == Zcad::eOk) status_ = status;
}

Zcad::ErrorStatus DxfTextFiler::readItem(resbuf* item) {
  if (!item) return Zcad::eNullPtr;
  setFilerStatus(Zcad::eEndOfFile);
  return status_;
}

bool DxfTextFiler::accepts(int groupCode, ZcDb::DxfValueType type) {
  if (status_ != Zcad::eOk) return false;
  if (type == ZcDb::kDxfInvalid || zcdbGroupCodeToType(groupCode) != type ||
      (type == ZcDb::kDxfPoint && !isDxfPointCode(groupCode))) {
    setFilerStatus(Zcad::eBadDxfSequence);
    return false;
  }
  return true;
}

Zcad::ErrorStatus DxfTextFiler::writeItem(const resbuf& item) {
  switch (zcdbGroupCodeToType(item.restype)) {
    case ZcDb::kDxfText:
      return writeString(item.restype, item.resval.rstring);
    case ZcDb::kDxfReal:
      return writeDouble(item.restype, item.resval.rreal);
    case ZcDb::kDxfPoint:
      return writePoint3d(item.restype,
                          ZcGePoint3d(item.resval.rpoint[0], item.resval.rpoint[1], item.resval.rpoint[2]));
    case ZcDb::kDxfInt16:
      return writeInt16(item.restype, item.resval.rint);
    case ZcDb::kDxfInt32:
      return writeInt32(item.restype, item.resval.rlong);
    case ZcDb::kDxfBool:
      return writeBool(item.restype, item.resval.rint != 0);
    case ZcDb::kDxfInvalid:
      break;
  }
  setFilerStatus(Zcad::eBadDxfSequence);
  return status_;
}

Zcad::ErrorStatus DxfTextFiler::writeString(int groupCode, const wchar_t* value) {
  if (!accepts(groupCode, ZcDb::kDxfText)) return status_;
  writeRaw({groupCode, encodeDxfText(value ? value : L"")});
  return status_;
}

Zcad::ErrorStatus DxfTextFiler::writeDouble(int groupCode, double value, int precision) {
  if (!accepts(groupCode, ZcDb::kDxfReal)) return status_;
  if (!std::isfinite(value)) {
    setFilerStatus(Zcad::eInvalidInput);
    return status_;
  }
  writeRaw({groupCode, dxfRealText(value, precision)});
  return status_;
}

Zcad::ErrorStatus DxfTextFiler::writePoint3d(int groupCode, const ZcGePoint3d& value, int precision) {
  if (!accepts(groupCode, ZcDb::kDxfPoint)) return status_;
  if (!value.isFinite()) {
    setFilerStatus(Zcad::eInvalidInput);
    return status_;
  }
  writer_.point(groupCode, value, precision);
  return status_;
}

Zcad::ErrorStatus DxfTextFiler::writeInt16(int groupCode, std::int16_t value) {
  if (accepts(groupCode, ZcDb::kDxfInt16)) writeRaw({groupCode, std::to_string(value)});
  return status_;
}

Zcad::ErrorStatus DxfTextFiler::writeInt32(int groupCode, std::int32_t value) {
  if (accepts(groupCode, ZcDb::kDxfInt32)) writeRaw({groupCode, std::to_string(value)});
  return status_;
}

Zcad::ErrorStatus DxfTextFiler::writeBool(int groupCode, bool value) {
  if (accepts(groupCode, ZcDb::kDxfBool)) writeRaw({groupCode, value ? "1" : "0"});
  return status_;
}

// ---------------------------------------------------------------- reading

namespace {

// Eight bytes at a time, as every byte of every file passes here.
constexpr std::uint64_t kEachByte = 0x0101010101010101, kHighBits = 0x8080808080808080,
                        kLowBits = 0x7F7F7F7F7F7F7F7F;

// 0x80 in each byte of `word` that is zero, 0 in the others (no carry
// crosses a byte).
constexpr std::uint64_t zeroBytes(std::uint64_t word) { return ~(((word & kLowBits) + kLowBits) | word) & kHighBits; }

std::uint64_t wordAt(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Whether a byte is outside ASCII or a backslash: text that may need
// decoding.
bool needsDecoding(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0 || c == '\\'; }

// A text's line feeds counted, and whether any byte needs decoding, in one
// pass.
struct TextScan {
  std::size_t lineFeeds = 0;
  bool plain = true;
};

TextScan scanText(std::string_view text) {
  TextScan scan;
  const char* p = text.data();
  std::size_t left = text.size();
  std::uint64_t marks = 0;  // high bits where a byte needs decoding
  while (left >= sizeof(std::uint64_t)) {
    // A byte of `feeds` counts up to 255.
    constexpr std::size_t kMostWords = 255;
    const std::size_t words = std::min(left / sizeof(std::uint64_t), kMostWords);
    std::uint64_t feeds = 0;
    for (std::size_t i = 0; i < words; ++i, p += sizeof(std::uint64_t)) {
      const std::uint64_t word = wordAt(p);
      feeds += zeroBytes(word ^ ('\n' * kEachByte)) >> 7;
      marks |= word | zeroBytes(word ^ ('\\' * kEachByte));
    }
    left -= words * sizeof(std::uint64_t);
    // The bytes' counts added in pairs, then the four sums (at most 2040).
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FF, kEachPair = 0x0001000100010001;
    const std::uint64_t pairs = (feeds & kEvenBytes) + ((feeds >> 8) & kEvenBytes);
    scan.lineFeeds += static_cast<std::size_t>((pairs * kEachPair) >> 48);
  }
  scan.plain = (marks & kHighBits) == 0;
  for (; left > 0; ++p, --left) {
    if (*p == '\n') ++scan.lineFeeds;
    if (needsDecoding(*p)) scan.plain = false;
  }
  return scan;
}

}  // namespace

namespace {

// A group code's line: as files write it (spaces, then at most four digits)
// read here, else as any integer is read.
std::optional<long long> groupCode(std::string_view line) {
  constexpr std::size_t kMostDigits = 4;
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const std::size_t first = i;
  long long value = 0;
  for (; i < line.size() && i - first < kMostDigits && line[i] >= '0' && line[i] <= '9'; ++i)
    value = value * 10 + (line[i] - '0');
  if (i > first && i == line.size()) return value;
  constexpr long long kLeast = std::numeric_limits<std::int16_t>::min(), kMost = std::numeric_limits<std::int16_t>::max();
  return parseInteger(line, kLeast, kMost);
}

}  // namespace

bool readDxfGroups(std::string_view text, std::vector<DxfGroup>& groups, std::wstring& error, bool* plainText) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t pos = 0, line = 0;
  auto nextLine = [&](std::string_view& out) {
    if (pos >= text.size()) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    out = text.substr(pos, end - pos);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    pos = end + 1;
    ++line;
    return true;
  };
  // A group is two lines: one allocation for them all.
  const TextScan scan = scanText(text);
  if (plainText) *plainText = scan.plain;
  groups.reserve(groups.size() + scan.lineFeeds / 2 + 1);
  std::string_view codeLine, valueLine;
  // Now and then: a signal that ends the session may stop a long read.
  constexpr std::size_t kGroupsBetweenLooks = std::size_t{1} << 16;
  while (nextLine(codeLine)) {
    if (groups.size() % kGroupsBetweenLooks == 0) stopIfEnding();
    if (pos >= text.size() && trimmed(codeLine).empty()) break;  // a final blank line
    const auto code = groupCode(codeLine);
    if (!code) {
      error = L"line " + std::to_wstring(line) + L" is not a group code";
      return false;
    }
    const std::size_t codeLineNumber = line;
    if (!nextLine(valueLine)) {
      error = L"the file ends after the group code on line " + std::to_wstring(codeLineNumber);
      return false;
    }
    groups.push_back({static_cast<int>(*code), valueLine, codeLineNumber});
  }
  return true;
}

namespace {

// ---------------------------------------------------------------- a file's text

// The first DXF version whose text is UTF-8 whatever its code page.
constexpr int kFirstUtf8Version = 1021;

// Whether `value` is ASCII without a backslash, as nearly every value is:
// inline in the loops over every value.
[[gnu::always_inline]] inline bool plainAscii(std::string_view value) {
  const char* p = value.data();
  std::size_t n = value.size();
  for (; n >= sizeof(std::uint64_t); p += sizeof(std::uint64_t), n -= sizeof(std::uint64_t)) {
    const std::uint64_t word = wordAt(p);
    if (((word | zeroBytes(word ^ ('\\' * kEachByte))) & kHighBits) != 0) return false;
  }
  for (; n > 0; ++p, --n)
    if (needsDecoding(*p)) return false;
  return true;
}

// The length of the UTF-8 character at `p`, 0 where none begins there.
[[gnu::always_inline]] inline std::size_t utf8Length(const unsigned char* p, const unsigned char* end) {
  const auto [length, low, high] = zcUtf8Lead(*p);
  if (length == 0) return 0;
  if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return length;
}

// The first byte from `p` on that plainAscii finds: outside ASCII, or a
// backslash; `end` for none.
const char* nextToDecode(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= static_cast<std::ptrdiff_t>(sizeof(std::uint64_t)); p += sizeof(std::uint64_t)) {
      const std::uint64_t word = wordAt(p);
      // Exact for each byte, so the lowest mark is the first such byte.
      if (const std::uint64_t marks = (word | zeroBytes(word ^ ('\\' * kEachByte))) & kHighBits; marks != 0)
        return p + std::countr_zero(marks) / 8;
    }
  }
  for (; p < end; ++p)
    if (needsDecoding(*p)) return p;
  return end;
}

bool validUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const std::size_t length = utf8Length(p, end);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

// A character the file names by its number, in UTF-8 (a wide character
// holds any of them here).
void appendUtf8(std::string& out, char32_t c) { out += utf8(std::wstring(1, static_cast<wchar_t>(c))); }

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// "\U+XXXX" read as the character it names, in UTF-8 text; an escape of an
// ASCII character or of a surrogate is left as written.
std::string withEscapesDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  constexpr std::size_t kEscapeLength = 7;  // \U+XXXX
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && text.size() - i >= kEscapeLength && text[i + 1] == 'U' && text[i + 2] == '+') {
      char32_t c = 0;
      bool hex = true;
      for (std::size_t k = 3; k < kEscapeLength && hex; ++k) {
        const int digit = hexDigitValue(text[i + k]);
        hex = digit >= 0;
        c = c << 4 | static_cast<char32_t>(digit < 0 ? 0 : digit);
      }
      if (hex && c >= 0x80 && (c < 0xD800 || c > 0xDFFF)) {
        appendUtf8(out, c);
        i += kEscapeLength - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A code page as glibc's iconv reads it into UTF-8.
class CodePage {
 public:
  explicit CodePage(const std::string& name) : cd_(::iconv_open("UTF-8", name.c_str())) {}
  ~CodePage() {
    if (known()) ::iconv_close(cd_);
  }
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  bool known() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // A character of three UTF-8 bytes at most for each byte read.
  static constexpr std::size_t kMostPerByte = 3;

  // `text` in UTF-8, each byte that begins no character of the code page as
  // U+FFFD; false where there was one.
  bool toUtf8(std::string_view text, std::string& out) {
    if (single_) return bytesToUtf8(text, out);
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.assign(text.size() * kMostPerByte + kMostPerByte, '\0');
    char* in = const_cast<char*>(text.data());  // iconv's signature; it only reads
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t room = out.size();
    bool read = true;
    while (inLeft > 0 && ::iconv(cd_, &in, &inLeft, &to, &room) == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) {
        const std::size_t used = static_cast<std::size_t>(to - out.data());
        out.resize(out.size() * 2);
        to = out.data() + used;
        room = out.size() - used;
        continue;
      }
      // EILSEQ, or EINVAL for a character the text ends inside.
      read = false;
      ++in;
      --inLeft;
      ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      std::string replacement;
      appendUtf8(replacement, kReplacement);
      if (room < replacement.size()) {
        const std::size_t used = static_cast<std::size_t>(to - out.data());
        out.resize(out.size() * 2 + replacement.size());
        to = out.data() + used;
        room = out.size() - used;
      }
      std::memcpy(to, replacement.data(), replacement.size());
      to += replacement.size();
      room -= replacement.size();
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return read;
  }

  // `text` in wide characters; false where a byte begins no character of
  // the code page (`out` then holds no text).
  bool toWide(std::string_view text, std::wstring& out) {
    if (!single_) {
      std::string read;
      if (!toUtf8(text, read)) return false;
      out = wide(read);
      return true;
    }
    out.resize(text.size());
    wchar_t* to = out.data();
    for (const char c : text) {
      const wchar_t character = (c & 0x80) == 0 ? c : wide_[static_cast<unsigned char>(c) - kHighBytes];
      if (character == 0) return false;
      *to++ = character;
    }
    return true;
  }

  // Whether every ASCII character reads as itself, so that the file's
  // structure (group codes, numbers, handles, line ends) reads the same.
  bool keepsAscii() {
    std::string out;
    for (char c = 1; c > 0 && c < 0x7F; ++c)
      if (!toUtf8(std::string_view(&c, 1), out) || out != std::string_view(&c, 1)) return false;
    readByByte();
    return true;
  }

 private:
  // A page of one byte a character, each read alone, is read from a table
  // of its characters, as iconv reads it at a fraction of the cost; not one
  // whose byte may begin a longer character, or that holds a character back
  // to join it with the next (as CP1255 and CP1258 do).
  static constexpr std::size_t kHighBytes = 128;
  struct Character {
    std::array<char, kMostPerByte + 1> utf8{};
    std::uint8_t length = 0;  // 0: the byte reads as nothing
  };
  void readByByte() {
    std::array<Character, kHighBytes> table;
    std::array<wchar_t, kHighBytes> wideTable{};
    std::string out;
    for (std::size_t i = 0; i < kHighBytes; ++i) {
      const char byte = static_cast<char>(kHighBytes + i);
      ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      char* in = const_cast<char*>(&byte);
      std::size_t inLeft = 1;
      std::array<char, 16> buffer{};
      char* to = buffer.data();
      std::size_t room = buffer.size();
      if (::iconv(cd_, &in, &inLeft, &to, &room) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ) return;
        continue;
      }
      const auto length = static_cast<std::size_t>(to - buffer.data());
      if (length == 0 || length > kMostPerByte) return;
      std::memcpy(table[i].utf8.data(), buffer.data(), length);
      table[i].length = static_cast<std::uint8_t>(length);
      const std::wstring character = wide(std::string_view(buffer.data(), length));
      wideTable[i] = character.size() == 1 ? character.front() : L'\0';
    }
    table_ = table;
    wide_ = wideTable;
    single_ = true;
  }
  bool bytesToUtf8(std::string_view text, std::string& out) const {
    out.resize(text.size() * kMostPerByte + 1);  // a character's copy may write one byte past it
    char* to = out.data();
    bool read = true;
    for (const char c : text) {
      if ((c & 0x80) == 0) {
        *to++ = c;
        continue;
      }
      const Character& ch = table_[static_cast<unsigned char>(c) - kHighBytes];
      if (ch.length == 0) {
        read = false;
        std::memcpy(to, kReplacementUtf8.data(), kReplacementUtf8.size());
        to += kReplacementUtf8.size();
        continue;
      }
      std::memcpy(to, ch.utf8.data(), ch.utf8.size());  // the whole, of which `length` counts
      to += ch.length;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return read;
  }

  iconv_t cd_;
  bool single_ = false;
  std::array<Character, kHighBytes> table_{};
  std::array<wchar_t, kHighBytes> wide_{};  // 0: the byte reads as nothing
};

// The iconv name of a code page as DXF names it ("ANSI_1250", "DOS850",
// "ISO8859-2", ...), empty for one it names no such way.
std::string iconvName(std::string_view dxfName) {
  std::string name(trimmed(dxfName));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto number = [&](std::string_view prefix) -> std::optional<long long> {
    if (!name.starts_with(prefix)) return std::nullopt;
    constexpr long long kLargestCodePage = 65535;
    return parseInteger(std::string_view(name).substr(prefix.size()), 1, kLargestCodePage);
  };
  if (const auto page = number("ANSI_")) return "CP" + std::to_string(*page);
  if (const auto page = number("DOS")) return "CP" + std::to_string(*page);
  if (const auto part = number("ISO8859-")) return "ISO-8859-" + std::to_string(*part);
  if (name == "MACINTOSH" || name == "BIG5" || name == "GB2312" || name == "JOHAB" || name == "ASCII") return name;
  if (name == "KSC5601") return "EUC-KR";
  return {};
}

// What the file's header states of its text: its version ("AC1015") and
// code page, empty where it states none.
struct TextDeclaration {
  std::string_view version, codePage;
};

// The header's variables (9 groups, each followed by its value) up to its
// ENDSEC, as the reader takes it: a record within is kept there, and the
// host's variables may follow it.
template <class Group>
TextDeclaration declarationIn(std::span<const Group> variables) {
  TextDeclaration found;
  for (std::size_t k = 0; k + 1 < variables.size() && !(variables[k].code == 0 && variables[k].value == "ENDSEC");
       ++k) {
    if (variables[k].code != 9) continue;
    const Group& value = variables[k + 1];
    if (variables[k].value == "$ACADVER" && value.code == 1 && found.version.empty()) found.version = value.value;
    if (variables[k].value == "$DWGCODEPAGE" && value.code == 3 && found.codePage.empty())
      found.codePage = value.value;
  }
  return found;
}

TextDeclaration declarationOf(std::span<const DxfGroup> groups) {
  for (std::size_t i = 0; i + 1 < groups.size(); ++i)
    if (groups[i].code == 0 && groups[i].value == "SECTION" && groups[i + 1].code == 2 &&
        groups[i + 1].value == "HEADER")
      return declarationIn(groups.subspan(i + 2));  // the first header is the file's
  return {};
}

// Whether text of that version is in its code page: before AC1021, and in
// a file too old to state its version.
bool inCodePage(std::string_view version) {
  version = trimmed(version);
  if (version.empty()) return true;
  if (version.size() < 3 || (version[0] != 'A' && version[0] != 'a') || (version[1] != 'C' && version[1] != 'c'))
    return false;
  const auto number = parseInteger(version.substr(2), 0, std::numeric_limits<int>::max());
  return number && *number < kFirstUtf8Version;
}


// What one pass over a value finds: whether it is UTF-8, holds a character
// outside ASCII, U+FFFD, or an escape ("\U+").
struct ValueScan {
  bool utf8 = true, ascii = true, replacement = false, escape = false;
};

ValueScan scanned(std::string_view text) {
  ValueScan scan;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      if (lead == '\\' && end - p >= 3 && p[1] == 'U' && p[2] == '+') scan.escape = true;
      ++p;
      continue;
    }
    scan.ascii = false;
    const std::size_t length = utf8Length(p, end);
    if (length == 0) {
      // The rest is read from the code page, in which ASCII stays.
      scan.utf8 = false;
      scan.escape = scan.escape || std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p))
                                           .find("\\U+") != std::string_view::npos;
      return scan;
    }
    if (lead == 0xEF && p[1] == 0xBF && p[2] == 0xBD) scan.replacement = true;
    p += length;
  }
  return scan;
}

// A file's text values into UTF-8, by what its header declares, with a tally
// of what OPEN says. A file before AC1021 that names its code page holds all
// its text in it (`wholeInCodePage`), and so does one that names none where
// any of its values is no UTF-8 (readWhole); any other value that is no
// UTF-8 is read in the code page the file names, in any version, or in the
// default one before AC1021: a program may have written its code page's
// bytes where UTF-8 belongs. U+FFFD stands only for a byte that no code page
// reads.
class FileText {
 public:
  FileText(const TextDeclaration& declared, bool wholeInCodePage)
      : oldVersion_(inCodePage(declared.version)), wholeInCodePage_(wholeInCodePage) {
    pageName_ = trimmed(declared.codePage);
    defaultPage_ = pageName_.empty() && oldVersion_;
    // A file before AC1021 that names no code page is in the session's, as the
    // platform reads such a file in the system's own code page.
    if (defaultPage_) pageName_ = utf8(zcHostCodePage());
  }

  // Whether a value that is no UTF-8 makes all of the file's text its code
  // page's (readWhole).
  bool wholeIfAnyNotUtf8() const { return defaultPage_ && wholeInCodePage_; }
  void readWhole() { defaultWhole_ = true; }

  // `value`, not plain ASCII, as UTF-8 with its escapes decoded: `text` is
  // itself, or `converted`. `line` names it in the note (0 for none).
  struct Read {
    std::string_view text;
    bool recoded = false;  // read from the code page where UTF-8 belongs
    bool lost = false;     // UTF-8 holding U+FFFD
  };
  Read toUtf8(std::string_view value, std::string& converted, std::size_t line) {
    if (!opened_) open();  // where text needs it: an ASCII file's is never looked at
    const ValueScan scan = scanned(value);
    outsideAscii_ = outsideAscii_ || !scan.ascii;
    Read result{value};
    bool read = true;
    if (scan.utf8 && !whole_) {
      result.lost = scan.replacement;
      if (!scan.escape) return result;
      converted = withEscapesDecoded(value);
      result.lost = converted.find(kReplacementUtf8) != std::string::npos;
      result.text = converted;
      return result;
    }
    if (codePage_) {
      if (whole_ && defaultPage_ && scan.utf8 && !scan.ascii && alike_.count++ == 0) alike_.firstLine = line;
      if ((!whole_ || defaultPage_) && !scan.utf8 && recoded_.count++ == 0) recoded_.firstLine = line;
      read = codePage_->toUtf8(value, converted);
      result.recoded = !whole_ && read;
    } else {
      read = false;
      converted = utf8(wide(value));
    }
    if (scan.escape) converted = withEscapesDecoded(converted);
    if (!read && unread_.count++ == 0) unread_.firstLine = line;
    result.text = converted;
    return result;
  }

  // What OPEN says, empty where all of it read as it should; `where` names
  // the values (or is empty, where they have lines).
  std::wstring note(const std::wstring& where) const {
    const std::wstring page = wide(pageName_);
    std::wstring note;
    // A later file's code page matters only for what is no UTF-8.
    if (unknownPage_ && outsideAscii_ && (oldVersion_ || unread_.count > 0))
      note = L"the code page " + page + L" ($DWGCODEPAGE) is not one this host reads: its text is read as UTF-8";
    const auto values = [&where](const Tally& tally) {
      std::wstring text = counted(tally.count, L"value", L"values");
      if (tally.firstLine > 0) text += L" (the first on line " + std::to_wstring(tally.firstLine) + L")";
      return text + where + (tally.count == 1 ? L" is" : L" are");
    };
    const auto add = [&note](const std::wstring& sentence) { note += (note.empty() ? L"" : L"; ") + sentence; };
    if (recoded_.count > 0)
      add(values(recoded_) + L" no UTF-8: read in the code page " + page +
          (defaultPage_ ? L", this session's, which a file before AC1021 that names none is read in"
                        : L" that $DWGCODEPAGE names"));
    if (alike_.count > 0)
      add(values(alike_) + L" UTF-8 as well, and read in that code page too: a file before AC1021 holds its text "
          L"in one");
    if (unread_.count > 0)
      add(values(unread_) + L" no " + (codePage_ ? L"text of the code page " + page : std::wstring(L"UTF-8")) +
          L": each byte that does not read is kept as the character U+FFFD");
    return note;
  }

  const std::string& pageName() const { return pageName_; }

 private:
  struct Tally {
    std::size_t count = 0, firstLine = 0;
  };

  const bool oldVersion_, wholeInCodePage_;
  std::string pageName_;
  bool defaultPage_ = false, defaultWhole_ = false, opened_ = false, unknownPage_ = false, whole_ = false,
       outsideAscii_ = false;
  void open() {
    opened_ = true;
    if (pageName_.empty()) return;
    const std::string name = iconvName(pageName_);
    if (!name.empty()) codePage_.emplace(name);
    if (!codePage_ || !codePage_->known() || !codePage_->keepsAscii()) {
      codePage_.reset();
      unknownPage_ = true;
    }
    whole_ = codePage_ && wholeInCodePage_ && oldVersion_ && (!defaultPage_ || defaultWhole_);
  }

  std::optional<CodePage> codePage_;
  Tally recoded_, alike_, unread_;
};

// ---------------------------------------------------------------- names saved with U+FFFD

// The tables whose records an earlier release named with U+FFFD for each
// character of the code page it did not read.
enum class NameTable : std::uint8_t { kLayer, kBlock, kStyle, kLineType, kApplication, kGroup, kDimStyle };
constexpr std::array<const wchar_t*, 7> kNameTableWords = {
    L"layer", L"block", L"text style", L"line type", L"application", L"group", L"dimension style"};

// A group that names a table's record, or refers to one by its name.
struct NameRole {
  NameTable table;
  bool record = false;
};

// The part of a file a record stands in, for what its groups name.
enum class FilePart : std::uint8_t { kHeader, kTables, kBlocks, kEntities, kObjects, kOther };

FilePart filePart(std::string_view section) {
  if (section == "HEADER") return FilePart::kHeader;
  if (section == "TABLES") return FilePart::kTables;
  if (section == "BLOCKS") return FilePart::kBlocks;
  if (section == "ENTITIES") return FilePart::kEntities;
  if (section == "OBJECTS") return FilePart::kObjects;
  return FilePart::kOther;
}

// What group `code` of a header variable names.
std::optional<NameRole> headerNameRole(std::string_view variable, int code) {
  if (variable == "$CLAYER" && code == 8) return NameRole{NameTable::kLayer};
  if (variable == "$CELTYPE" && code == 6) return NameRole{NameTable::kLineType};
  if (variable == "$TEXTSTYLE" && code == 7) return NameRole{NameTable::kStyle};
  if (variable == "$DIMSTYLE" && code == 2) return NameRole{NameTable::kDimStyle};
  return std::nullopt;
}

// What group `code` of a record of `type` names in that part of a file; a
// text, a tag, a dictionary's entry or a subclass marker names nothing.
std::optional<NameRole> nameRole(FilePart part, std::string_view type, int code) {
  if (code == kExtendedDataStart + 1) return NameRole{NameTable::kApplication};  // its application
  const auto isOneOf = [type](std::initializer_list<std::string_view> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
  };
  switch (part) {
    case FilePart::kTables:
      if (code == 6 && type == "LAYER") return NameRole{NameTable::kLineType};
      if (code != 2) return std::nullopt;
      if (type == "LAYER") return NameRole{NameTable::kLayer, true};
      if (type == "BLOCK_RECORD") return NameRole{NameTable::kBlock, true};
      if (type == "STYLE") return NameRole{NameTable::kStyle, true};
      if (type == "LTYPE") return NameRole{NameTable::kLineType, true};
      if (type == "APPID") return NameRole{NameTable::kApplication, true};
      if (type == "DIMSTYLE") return NameRole{NameTable::kDimStyle, true};
      return std::nullopt;
    case FilePart::kBlocks:
      if (type == "BLOCK" && (code == 2 || code == 3)) return NameRole{NameTable::kBlock, true};
      if (type == "BLOCK" || type == "ENDBLK") return code == 8 ? std::optional(NameRole{NameTable::kLayer}) : std::nullopt;
      [[fallthrough]];
    case FilePart::kEntities:
      if (code == 8) return NameRole{NameTable::kLayer};
      if (code == 6) return NameRole{NameTable::kLineType};
      if (code == 7 && isOneOf({"TEXT", "MTEXT", "ATTRIB", "ATTDEF"})) return NameRole{NameTable::kStyle};
      if (code == 2 && isOneOf({"INSERT", "DIMENSION"})) return NameRole{NameTable::kBlock};
      if (code == 3 && isOneOf({"DIMENSION", "LEADER", "TOLERANCE"})) return NameRole{NameTable::kDimStyle};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Whether group `code` of a record of `type` names no record, whatever it
// holds: a subclass marker, an application group, a comment, a text, a tag,
// a dictionary's entry (but the group dictionary's, the groups' names).
bool namesNothing(FilePart part, std::string_view type, int code) {
  if (code == kSubclassMarker || code == kApplicationGroup || code == kDxfComment) return true;
  if (part == FilePart::kObjects) return type == "DICTIONARY" && code == 3;
  if (part != FilePart::kEntities && part != FilePart::kBlocks) return false;
  if (type == "TEXT" || type == "MTEXT") return code == 1 || code == 3;
  if (type == "ATTRIB" || type == "ATTDEF") return code == 1 || code == 2 || code == 3;
  return false;
}

// Each group of a file's groups that names a record or refers to one, with
// its role and the part it stands in: `visit(role, group, part)`; each
// other group that may name one, where no rule says what it names:
// `other(group)`. A group's name is its entry in the group dictionary (the
// root dictionary's "ACAD_GROUP").
template <class Visit, class Other>
void forEachName(std::span<DxfGroup> groups, Visit&& visit, Other&& other) {
  std::uint64_t groupDictionary = 0;
  FilePart part = FilePart::kOther;
  for (std::size_t i = 0; i + 1 < groups.size() && !groupDictionary; ++i) {
    if (groups[i].code == 0 && groups[i].value == "SECTION" && groups[i + 1].code == 2)
      part = filePart(groups[i + 1].value);
    if (part != FilePart::kObjects || groups[i].code != 0 || groups[i].value != "DICTIONARY") continue;
    std::string_view key;
    bool root = true;
    for (std::size_t k = i + 1; k < groups.size() && groups[k].code != 0; ++k) {
      if (groups[k].code == 330) root = root && parseHex(trimmed(groups[k].value)).value_or(0) == 0;
      if (groups[k].code == 3) key = groups[k].value;
      if ((groups[k].code == 350 || groups[k].code == 360) && key == "ACAD_GROUP")
        groupDictionary = parseHex(trimmed(groups[k].value)).value_or(0);
    }
    if (!root) groupDictionary = 0;
    break;  // the first dictionary without an owner is the root
  }
  part = FilePart::kOther;
  std::string_view type, variable;
  bool inGroupDictionary = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    DxfGroup& group = groups[i];
    if (group.code == 0) {
      type = group.value;
      inGroupDictionary = false;
      if (type == "ENDSEC") part = FilePart::kOther;
      if (type == "SECTION" && i + 1 < groups.size() && groups[i + 1].code == 2) part = filePart(groups[++i].value);
      continue;
    }
    if (part == FilePart::kHeader) {
      if (group.code == 9) variable = group.value;
      else if (const auto role = headerNameRole(variable, group.code)) visit(*role, group, part);
      else other(group);
      continue;
    }
    if (part == FilePart::kObjects && type == "DICTIONARY") {
      if (group.code == 5) inGroupDictionary = groupDictionary != 0 && parseHex(trimmed(group.value)) == groupDictionary;
      if (group.code == 3 && inGroupDictionary) {
        visit(NameRole{NameTable::kGroup, true}, group, part);
        continue;
      }
    }
    if (const auto role = nameRole(part, type, group.code)) visit(*role, group, part);
    else if (!namesNothing(part, type, group.code)) other(group);
  }
}

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A value read from the code page with U+FFFD for each character outside
// ASCII, ASCII in lower case: what an earlier release wrote of it, in the
// letter case names are compared in.
std::string lostForm(std::string_view text) {
  std::string lost;
  lost.reserve(text.size() + kReplacementUtf8.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t ascii = i;
    while (ascii < text.size() && (static_cast<unsigned char>(text[ascii]) & 0x80) == 0) ++ascii;
    lost.append(text, i, ascii - i);
    if (ascii == text.size()) break;
    lost += kReplacementUtf8;
    for (i = ascii + 1; i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++i) {
    }
  }
  return lowerAscii(std::move(lost));
}

// An earlier release wrote U+FFFD for each character of the code page it
// did not read where it named a record of its own (a layer, a block), and
// the bytes as they were where it kept the file's records (a reference, a
// text). Such a name is read back as the one text of the file, read from the
// code page, that it stands for: the record's name and every reference to
// it, in any letter case, alike. Where the file holds no such text, or more
// than one, where that text holds a control character, where a record of
// the table has that name already, or where a group no rule knows may be a
// reference to it (other), none of them changes.
class NameMend {
 public:
  using Value = std::variant<DxfGroup*, std::string*, std::wstring*>;

  void add(NameRole role, Value value) {
    std::string text = valueText(value);
    const auto table = static_cast<std::size_t>(role.table);
    if (role.record) records_[table].try_emplace(foldedCase(wide(text)), wide(text));
    if (text.find(kReplacementUtf8) == std::string::npos) return;
    std::string key = lostForm(text);
    if (key != lowerAscii(text)) return;  // another character besides: no such save
    Name& name = lost_[{table, std::move(key)}];
    // The record's own spelling names it where it has one.
    if (role.record && !name.record) {
      name.record = true;
      name.values.insert(name.values.begin(), value);
    } else {
      name.values.push_back(value);
    }
  }

  // A group that may name a record where no rule says what it names
  // (`line` 0 where it has none): a name it may be is not read back, as
  // this group would then name nothing.
  void other(std::string_view text, int code, std::size_t line) {
    if (text.find(kReplacementUtf8) == std::string_view::npos) return;
    std::string key = lostForm(text);
    if (key == lowerAscii(std::string(text))) others_.try_emplace(std::move(key), code, line);
  }

  bool needed() const { return !lost_.empty(); }

  // Reads the names back from `sources`, the values read from the code page;
  // a DXF group's new value is held in `store`.
  void mend(std::span<const std::string_view> sources, std::deque<std::string>* store) {
    std::unordered_map<std::string, std::vector<std::string_view>> texts;  // by lost form
    for (const auto& entry : lost_) texts.try_emplace(entry.first.second);
    for (const std::string_view source : sources) {
      const auto found = texts.find(lostForm(source));
      if (found == texts.end()) continue;
      std::vector<std::string_view>& matching = found->second;
      if (std::find(matching.begin(), matching.end(), source) == matching.end()) matching.push_back(source);
    }
    for (const auto& [name, spelled] : lost_) {
      const std::vector<Value>& values = spelled.values;
      const std::vector<std::string_view>& matching = texts[name.second];
      if (matching.empty()) continue;
      const std::wstring example = wide(valueText(values.front()));
      if (const auto other = others_.find(name.second); other != others_.end()) {
        const auto [code, line] = other->second;
        keep(example, L"group " + std::to_wstring(code) +
                          (line > 0 ? L" on line " + std::to_wstring(line) : std::wstring()) +
                          L" may name it too, which is not read back with it");
        continue;
      }
      if (matching.size() > 1) {
        keep(example, L"the file holds more than one text it may stand for (\"" + wide(matching[0]) + L"\", \"" +
                          wide(matching[1]) + L"\")");
        continue;
      }
      const std::wstring text = wide(matching.front());
      if (const auto control = std::find_if(text.begin(), text.end(), [](wchar_t c) {
            return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == static_cast<wchar_t>(kReplacement);
          });
          control != text.end()) {
        keep(example, L"the text it stands for holds " + characterName(*control) + L", which no name takes");
        continue;
      }
      const std::wstring name0 = readBack(example, text);
      const std::wstring word = kNameTableWords[name.first];
      if (const auto found = records_[name.first].find(foldedCase(name0)); found != records_[name.first].end()) {
        keep(example, L"the file has " + word + L" \"" + found->second + L"\" already");
        continue;
      }
      for (const Value& value : values) set(value, readBack(wide(valueText(value)), text), store);
      if (restored_++ == 0) restoredExample_ = {word + L" \"" + example + L"\"", name0};
    }
  }

  // What OPEN says of it, empty where nothing.
  std::wstring note() const {
    std::wstring note;
    if (restored_ > 0)
      note = counted(restored_, L"name", L"names") + L" holding U+FFFD where an earlier release did not read a "
             L"character of the code page (" + restoredExample_.first + L") " + (restored_ == 1 ? L"is" : L"are") +
             L" read as the text the file holds of it elsewhere (\"" + restoredExample_.second +
             L"\"), with every reference to it";
    if (kept_ > 0)
      note += (note.empty() ? L"" : L"; ") + counted(kept_, L"name", L"names") + L" holding U+FFFD (\"" +
              keptExample_.first + L"\") " + (kept_ == 1 ? L"stays" : L"stay") + L" as written: " +
              keptExample_.second;
    return note;
  }

 private:
  static std::string valueText(const Value& value) {
    if (const auto* group = std::get_if<DxfGroup*>(&value)) return std::string((*group)->value);
    if (const auto* kept = std::get_if<std::string*>(&value)) return **kept;
    return utf8(*std::get<std::wstring*>(value));
  }
  static void set(const Value& value, const std::wstring& name, std::deque<std::string>* store) {
    if (const auto* group = std::get_if<DxfGroup*>(&value)) {
      store->push_back(utf8(name));
      (*group)->value = store->back();
    } else if (const auto* kept = std::get_if<std::string*>(&value)) {
      **kept = utf8(name);
    } else {
      *std::get<std::wstring*>(value) = name;
    }
  }
  // `name` with the characters of `text` in place of its U+FFFD, its own
  // ASCII kept.
  static std::wstring readBack(std::wstring name, const std::wstring& text) {
    for (std::size_t i = 0; i < name.size() && i < text.size(); ++i)
      if (name[i] == static_cast<wchar_t>(kReplacement)) name[i] = text[i];
    return name;
  }
  static std::wstring characterName(wchar_t c) {
    constexpr int kDigits = 4;
    std::wstring hex;
    for (int shift = (kDigits - 1) * 4; shift >= 0; shift -= 4) hex += L"0123456789ABCDEF"[(c >> shift) & 0xF];
    return L"U+" + hex;
  }
  void keep(const std::wstring& example, std::wstring why) {
    if (kept_++ == 0) keptExample_ = {example, std::move(why)};
  }

  // Each table's records' names, by their folded case.
  std::array<std::map<std::wstring, std::wstring>, kNameTableWords.size()> records_;
  // The values holding U+FFFD of each name, by its table and lost form.
  struct Name {
    std::vector<Value> values;
    bool record = false;  // the first is its record's
  };
  std::map<std::pair<std::size_t, std::string>, Name> lost_;
  // The first group of each lost form that may name a record of any table
  // where no rule says so: its code and line.
  std::map<std::string, std::pair<int, std::size_t>> others_;
  std::size_t restored_ = 0, kept_ = 0;
  std::pair<std::wstring, std::wstring> restoredExample_, keptExample_;
};

// `text` held in `store`: in its last string where that has room for it
// (views of it stay), else in a new one with room for more.
std::string_view keptIn(std::deque<std::string>& store, std::string_view text) {
  constexpr std::size_t kRoom = std::size_t{1} << 16;
  if (store.empty() || store.back().capacity() - store.back().size() < text.size()) {
    store.emplace_back().reserve(std::max(kRoom, text.size()));
  }
  std::string& last = store.back();
  last.append(text);
  return std::string_view(last).substr(last.size() - text.size());
}

}  // namespace

std::wstring decodeDxfFileText(std::vector<DxfGroup>& groups, std::deque<std::string>& store, std::wstring* error) {
  FileText text(declarationOf(groups), true);
  if (text.wholeIfAnyNotUtf8())
    for (const DxfGroup& group : groups)
      if (!plainAscii(group.value) && !validUtf8(group.value)) {
        text.readWhole();
        break;
      }
  std::string converted;
  std::vector<std::string_view> sources;  // read from the code page
  std::vector<const DxfGroup*> recodedNames;
  bool lost = false;
  // The groups' values are views of one text, in order (readDxfGroups): the
  // values to decode are found by a scan of it, not of each value.
  const char* const end = groups.empty() ? nullptr : groups.back().value.data() + groups.back().value.size();
  std::size_t i = 0;
  for (const char* at = groups.empty() ? nullptr : groups.front().value.data();
       (at = nextToDecode(at, end)) != end;) {
    while (i < groups.size() && groups[i].value.data() + groups[i].value.size() <= at) ++i;
    if (i == groups.size()) break;
    DxfGroup& group = groups[i++];
    if (group.value.data() > at) {  // between values: none holds it
      at = group.value.data();
      --i;
      continue;
    }
    at = group.value.data() + group.value.size();
    const FileText::Read read = text.toUtf8(group.value, converted, group.line + 1);
    lost = lost || read.lost;
    if (read.text.data() == group.value.data()) continue;  // UTF-8 as it stands
    group.value = keptIn(store, read.text);
    if (!read.recoded) continue;
    sources.push_back(group.value);
    if (group.code == 2 || group.code == 3) recodedNames.push_back(&group);  // 3: a group's
  }
  NameMend names;
  if ((lost && !sources.empty()) || !recodedNames.empty()) {
    // Two records of one table under one name, one read from the code page,
    // the other UTF-8: the file names one record twice.
    std::sort(recodedNames.begin(), recodedNames.end());
    const auto recoded = [&recodedNames](const DxfGroup* group) {
      return std::binary_search(recodedNames.begin(), recodedNames.end(), group);
    };
    std::map<std::tuple<NameTable, FilePart, std::wstring>, const DxfGroup*> records;
    bool blockRecords = false;
    forEachName(groups, [&](NameRole role, DxfGroup& group, FilePart part) {
      // A block's BLOCK is its record where the file has no BLOCK_RECORD.
      if (role.table == NameTable::kBlock && role.record) {
        if (part == FilePart::kTables) blockRecords = true;
        else if (blockRecords) role.record = false;
      }
      if (lost && !sources.empty()) names.add(role, &group);
      if (!error || !error->empty() || !role.record || (group.code != 2 && role.table != NameTable::kGroup)) return;
      const auto [at, added] = records.try_emplace({role.table, part, foldedCase(wide(group.value))}, &group);
      if (added || recoded(at->second) == recoded(&group)) return;
      const DxfGroup* inPage = recoded(&group) ? &group : at->second;
      const DxfGroup* inUtf8 = inPage == &group ? at->second : &group;
      *error = std::wstring(kNameTableWords[static_cast<std::size_t>(role.table)]) + L" \"" + wide(group.value) +
               L"\" is twice: on line " + std::to_wstring(inUtf8->line + 1) + L" in UTF-8, on line " +
               std::to_wstring(inPage->line + 1) + L" in the code page " + wide(text.pageName());
    }, [&](const DxfGroup& group) {
      if (lost && !sources.empty()) names.other(group.value, group.code, group.line + 1);
    });
    if (names.needed()) names.mend(sources, &store);
  }
  std::wstring note = text.note(L"");
  if (const std::wstring mended = names.note(); !mended.empty()) note += (note.empty() ? L"" : L"; ") + mended;
  return note;
}

void decodeAsDxfFileText(const std::vector<ZcDbKeptGroup*>& groups) {
  if (std::all_of(groups.begin(), groups.end(), [](const ZcDbKeptGroup* group) { return plainAscii(group->value); }))
    return;
  // One text of the values in order, as readDxfGroups leaves them.
  std::size_t size = 0;
  for (const ZcDbKeptGroup* group : groups) size += group->value.size() + 1;
  std::string text;
  text.reserve(size);
  std::vector<DxfGroup> file;
  file.reserve(groups.size());
  for (const ZcDbKeptGroup* group : groups) {
    const std::size_t at = text.size();
    text += group->value;
    text += '\n';
    file.push_back({group->code, std::string_view(text).substr(at, group->value.size()), 2 * file.size() + 1});
  }
  std::deque<std::string> store;
  decodeDxfFileText(file, store);
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (file[i].value.data() < text.data() || file[i].value.data() >= text.data() + text.size())
      groups[i]->value = std::string(file[i].value);
}

std::wstring keptTextToUtf8(DrawingImage& image) {
  ZcDbKeptData& kept = image.kept;
  // What it keeps was read, before the DXF reader decoded text, as the
  // file had it; since, as UTF-8 whatever the header says.
  FileText text(declarationIn(std::span<const ZcDbKeptGroup>(kept.header)), false);
  std::string converted;
  std::vector<std::string_view> sources;  // read from the code page
  const auto decode = [&](ZcDbKeptRecord& record) {
    for (ZcDbKeptGroup& group : record) {
      if (plainAscii(group.value)) continue;
      const FileText::Read read = text.toUtf8(group.value, converted, 0);
      if (read.text.data() != group.value.data()) group.value = read.text;
      if (read.recoded) sources.push_back(group.value);
    }
  };
  forEachKeptRecord(kept, decode);
  for (ObjectRecord& o : image.objects)
    if (!o.data.dxf.empty()) decode(o.data.dxf);  // a grid's data is the DWG filer's
  NameMend names;
  if (!sources.empty()) {
    // The names of the file's own records, and what the file kept of it.
    for (ObjectRecord& o : image.objects) {
      if (o.kind == ObjectRecord::Kind::kLayer) names.add({NameTable::kLayer, true}, &o.name);
      if (o.kind == ObjectRecord::Kind::kBlock) names.add({NameTable::kBlock, true}, &o.name);
      if (o.kind == ObjectRecord::Kind::kGroup) names.add({NameTable::kGroup, true}, &o.name);
      if (o.kind != ObjectRecord::Kind::kEntity) continue;
      names.add({NameTable::kLayer}, &o.layer);
      const std::string type = utf8(o.dxfName);
      for (ZcDbKeptGroup& group : o.data.dxf) {
        if (const auto role = nameRole(FilePart::kEntities, type, group.code)) names.add(*role, &group.value);
        else if (!namesNothing(FilePart::kEntities, type, group.code)) names.other(group.value, group.code, 0);
      }
    }
    names.add({NameTable::kLayer}, &image.currentLayer);
    std::string_view variable;
    for (ZcDbKeptGroup& group : kept.header) {
      if (group.code == 9) variable = group.value;
      else if (const auto role = headerNameRole(variable, group.code)) names.add(*role, &group.value);
      else names.other(group.value, group.code, 0);
    }
    // What it keeps of a layer or block is of the host's record.
    const auto record = [&names](FilePart part, ZcDbKeptRecord& groups) {
      const std::string type = groups.empty() || groups[0].code != 0 ? std::string() : groups[0].value;
      for (ZcDbKeptGroup& group : groups) {
        auto role = nameRole(part, type, group.code);
        if (!role) {
          if (group.code != 0 && !namesNothing(part, type, group.code)) names.other(group.value, group.code, 0);
          continue;
        }
        if (role->table == NameTable::kLayer || role->table == NameTable::kBlock) role->record = false;
        names.add(*role, &group.value);
      }
    };
    for (ZcDbKeptRecord& r : kept.classes) record(FilePart::kOther, r);
    for (auto& [handle, data] : kept.groups) record(FilePart::kObjects, data);
    for (ZcDbKeptData::Section& section : kept.sections) record(FilePart::kOther, section.groups);
    for (ZcDbKeptData::Table& table : kept.tables)
      for (ZcDbKeptRecord& r : table.records) record(FilePart::kTables, r);
    for (ZcDbKeptData::Block& block : kept.blocks) {
      record(FilePart::kBlocks, block.begin);
      record(FilePart::kBlocks, block.end);
    }
    for (ZcDbKeptRecord& r : kept.objects) record(FilePart::kObjects, r);
    for (auto& [handle, xdata] : kept.extendedData) record(FilePart::kObjects, xdata);
    if (names.needed()) names.mend(sources, nullptr);
  }
  std::wstring note = text.note(L" of the data it keeps for other programs");
  if (const std::wstring mended = names.note(); !mended.empty()) note += (note.empty() ? L"" : L"; ") + mended;
  return note;
}

namespace {

template <class Item>
bool itemsToFiler(std::span<const Item> items, ZcDbMemoryDxfFiler& filer, std::wstring& error) {
  auto fail = [&](const Item& item, const wchar_t* what) {
    error = L"group " + std::to_wstring(item.code) + L" \"" + wide(item.value) + L"\": " + what;
    return false;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    switch (zcdbGroupCodeToType(item.code)) {
      case ZcDb::kDxfText:
        filer.writeString(item.code, decodeDxfText(item.value).c_str());
        break;
      case ZcDb::kDxfReal: {
        const auto v = parseReal(item.value);
        if (!v) return fail(item, L"not a real number");
        filer.writeDouble(item.code, *v);
        break;
      }
      case ZcDb::kDxfInt16: {
        const auto v = parseInteger(item.value, -32768, 32767);
        if (!v) return fail(item, L"not a 16-bit integer");
        filer.writeInt16(item.code, static_cast<std::int16_t>(*v));
        break;
      }
      case ZcDb::kDxfInt32: {
        const auto v = parseInteger(item.value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::uint32_t>::max());
        if (!v) return fail(item, L"not a 32-bit integer");
        filer.writeInt32(item.code, static_cast<std::int32_t>(static_cast<std::uint32_t>(*v)));
        break;
      }
      case ZcDb::kDxfBool: {
        const auto v = parseInteger(item.value, -32768, 32767);
        if (!v) return fail(item, L"not a flag");
        filer.writeBool(item.code, *v != 0);
        break;
      }
      case ZcDb::kDxfPoint: {
        if (!isDxfPointCode(item.code)) return fail(item, L"a coordinate without its x group");
        double c[3] = {0.0, 0.0, 0.0};
        for (int k = 0; k < 3; ++k) {
          if (k > 0) {
            if (i + 1 >= items.size() || items[i + 1].code != item.code + 10 * k) break;
            ++i;
          }
          const auto v = parseReal(items[i].value);
          if (!v) return fail(items[i], L"not a coordinate");
          c[k] = *v;
        }
        filer.writePoint3d(item.code, ZcGePoint3d(c[0], c[1], c[2]));
        break;
      }
      case ZcDb::kDxfInvalid:
        return fail(item, L"a group code this host does not file");
    }
    if (filer.filerStatus() != Zcad::eOk) return fail(item, zcadErrorStatusText(filer.filerStatus()));
  }
  filer.rewind();
  return true;
}

// Hex digits, trimmed, two to a byte, into `out`; false at a character
// that is no digit or an odd count.
bool hexInto(std::string_view hex, std::span<std::uint8_t> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = hexDigitValue(hex[2 * i]), lo = hexDigitValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

}  // namespace

bool dxfItemsToFiler(std::span<const DxfItem> items, ZcDbMemoryDxfFiler& filer, std::wstring& error) {
  return itemsToFiler(items, filer, error);
}

bool dxfItemsToFiler(std::span<const DxfGroup> items, ZcDbMemoryDxfFiler& filer, std::wstring& error) {
  return itemsToFiler(items, filer, error);
}

namespace {

template <class Group>
std::size_t applicationGroupsAtStart(std::span<const Group> items) {
  std::size_t depth = 0, closed = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].code == kApplicationGroup) {
      if (!items[i].value.empty() && items[i].value.front() == '{') ++depth;
      else if (depth == 0) break;  // closes none
      else --depth;
    } else if (depth == 0) {
      break;
    }
    if (depth == 0) closed = i + 1;
  }
  return closed;
}

}  // namespace

std::size_t leadingApplicationGroups(std::span<const DxfItem> items) { return applicationGroupsAtStart(items); }
std::size_t leadingApplicationGroups(std::span<const DxfGroup> items) { return applicationGroupsAtStart(items); }

bool checkDxfValues(const std::vector<DxfItem>& items, std::wstring& error) {
  for (const DxfItem& item : items) {
    bool valid = true;
    switch (zcdbGroupCodeToType(item.code)) {
      case ZcDb::kDxfReal:
      case ZcDb::kDxfPoint:
        valid = parseReal(item.value).has_value();
        break;
      case ZcDb::kDxfInt16:
      case ZcDb::kDxfBool:
        valid = parseInteger(item.value, -32768, 32767).has_value();
        break;
      case ZcDb::kDxfInt32:
        valid = parseInteger(item.value, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::uint32_t>::max()).has_value();
        break;
      default:
        break;
    }
    if (!valid) {
      error = L"group " + std::to_wstring(item.code) + L" \"" + wide(item.value) + L"\": not a value of its type";
      return false;
    }
  }
  return true;
}

std::vector<std::uint8_t> hexToBytes(std::string_view hex, bool& ok) {
  hex = trimmed(hex);
  std::vector<std::uint8_t> out(hex.size() / 2);
  if (hex.size() % 2 != 0 || !hexInto(hex, out)) {
    ok = false;
    return {};
  }
  return out;
}

std::span<const std::uint8_t> hexToBytes(std::string_view hex, ImagePages& pages, bool& ok) {
  hex = trimmed(hex);
  const std::span<std::uint8_t> out = pages.take<std::uint8_t>(hex.size() / 2);
  if (hex.size() % 2 != 0 || !hexInto(hex, out)) {
    ok = false;
    return {};
  }
  return out;
}

namespace {

// `text` in wide characters where it is UTF-8 throughout, read in one pass.
bool utf8ToWide(std::string_view text, std::wstring& out) {
  out.resize(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  wchar_t* to = out.data();
  while (p < end) {
    if (*p < 0x80) {
      *to++ = static_cast<wchar_t>(*p++);
      continue;
    }
    const std::size_t length = utf8Length(p, end);
    if (length == 0) return false;
    char32_t c = *p & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = c << 6 | (p[i] & 0x3F);
    *to++ = static_cast<wchar_t>(c);
    p += length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return true;
}

}  // namespace

std::optional<std::wstring> userText(std::string_view text) {
  std::wstring read;
  if (utf8ToWide(text, read)) return read;
  // The session's code page, opened once (and again where the language
  // setting changed), read from its table of characters.
  static std::wstring pageName;
  static std::unique_ptr<CodePage> page;
  if (std::wstring name = zcHostCodePage(); !page || name != pageName) {
    page = std::make_unique<CodePage>(iconvName(utf8(name)));
    if (page->known()) page->keepsAscii();
    pageName = std::move(name);
  }
  if (!page->known() || !page->toWide(text, read)) return std::nullopt;
  return read;
}

}  // namespace host
