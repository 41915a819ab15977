/*
 * Converts drawn primitives to and from the proxy-graphics record layout the header describes, and
 * draws decoded primitives again. Encoding passes each primitive to encodePrimitive. There
 * TraitState first writes any colour, fill or marker record that changed, then the shape's records
 * follow. RecordWriter appends all of them to a caller's buffer behind a header that finish
 * completes. Decoding checks the header and cuts each record into its own bounded reader for
 * RecordReader. RecordReader keeps the colour, fill and marker in force and stamps colour and fill
 * onto every shape it builds, and the marker onto polylines.
 */
#include "ProxyGraphics.h"

#include <cmath>
#include <new>
#include <span>
#include <string>

#include "Bytes.h"
#include "Text.h"

namespace host {

namespace {

// Only these types are written or read; a decoded record of any other type reaches the default
// case and is skipped.
enum RecordType : std::uint32_t {
  kCircleRecord = 2,
  kArcRecord = 4,
  kThreePointArcRecord = 5,
  kPolylineRecord = 6,
  kPolygonRecord = 7,
  kTextRecord = 10,
  kColorRecord = 14,
  kMarkerRecord = 19,
  kFillRecord = 20,
  kTrueColorRecord = 22,
  kPolylineWithNormalRecord = 32,
  kUnicodeTextRecord = 36,
};

// Colour methods of the raw colour in a true-colour record. These are the
// layout's own numbers, not the platform's.
constexpr std::uint32_t kRawByLayer = 0xC0;
constexpr std::uint32_t kRawByBlock = 0xC1;
constexpr std::uint32_t kRawRgb = 0xC2;
constexpr std::uint32_t kRawIndex = 0xC3;
constexpr std::uint32_t kRawNone = 0xC8;

constexpr std::size_t kHeaderSize = 8;        // total byte count, record count
constexpr std::size_t kRecordHeaderSize = 8;  // byte count, type
constexpr std::size_t kAlignment = 4;
// Three eight-byte doubles, one vertex; passed to count when a polyline's vertex count is read.
constexpr std::size_t kPointSize = 24;
// Multi-line text laid out as separate lines: the line pitch and a
// character's width, as shares of the text height (a reader measures the
// text with a font of its own).
constexpr double kLineSpacing = 5.0 / 3.0;
constexpr double kCharacterWidth = 0.8;

void point(ByteWriter& w, const ZcGePoint3d& p) {
  w.real(p.x);
  w.real(p.y);
  w.real(p.z);
}
void vector(ByteWriter& w, const ZcGeVector3d& v) {
  w.real(v.x);
  w.real(v.y);
  w.real(v.z);
}
ZcGePoint3d point(ByteReader& r) {
  const double x = r.real(), y = r.real(), z = r.real();
  return {x, y, z};
}
ZcGeVector3d vector(ByteReader& r) {
  const double x = r.real(), y = r.real(), z = r.real();
  return {x, y, z};
}

// A code above 0xFFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving 0xD800 +
// 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. A zero unit ends the text.
void utf16(ByteWriter& w, const std::wstring& text) {
  for (const wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    if (code > 0xFFFF) {
      w.u16(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
      w.u16(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      w.u16(static_cast<std::uint16_t>(code));
    }
  }
  w.u16(0);
}

// Up to the two zero bytes; false when they are missing.
bool utf16(ByteReader& r, std::wstring& text) {
  std::vector<std::uint32_t> units;
  // All units up to the terminator are gathered first, so a pair can be joined by looking one
  // ahead; running out before the terminator fails and leaves text untouched.
  for (std::uint32_t unit = r.u16(); r.ok() && unit != 0; unit = r.u16()) units.push_back(unit);
  if (!r.ok()) return false;
  text.clear();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    // A high surrogate followed by a low one joins back into one code point; an unpaired surrogate
    // is kept as it stands.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      text += static_cast<wchar_t>(unit);
    }
  }
  return true;
}

// The records with the header that counts them, appended to a buffer of
// the caller's (one buffer serves every grid of a drawing).
class RecordWriter {
 public:
  // The header's eight bytes are reserved as zeros at the current end of out; records follow them.
  explicit RecordWriter(std::vector<std::uint8_t>& out) : out_(out), start_(out.size()) {
    out_.resize(start_ + kHeaderSize);
  }
  // One record's data at a time, in one buffer kept for the next.
  ByteWriter& begin() {
    // Each begin discards what an unfinished record left, so a record must be ended before the
    // next begins.
    data_.bytes().clear();
    return data_;
  }
  // The byte count includes the eight-byte record header. A text record with 96 bytes of numbers
  // and "AB" plus terminator has 102 data bytes, padded to 104, so its count is 112.
  void end(RecordType type) {
    while (data_.bytes().size() % kAlignment != 0) data_.u8(0);
    put32(static_cast<std::uint32_t>(kRecordHeaderSize + data_.bytes().size()));
    put32(type);
    out_.insert(out_.end(), data_.bytes().begin(), data_.bytes().end());
    ++count_;
  }
  void value(RecordType type, std::uint32_t v) {
    begin().u32(v);
    end(type);
  }
  // Completes the header.
  void finish() {
    // The total is measured from start_, so it counts only this encoding's bytes even when out
    // held others before; until finish runs, the header stays zero.
    put32At(start_, static_cast<std::uint32_t>(out_.size() - start_));
    put32At(start_ + 4, count_);
  }

 private:
  void put32(std::uint32_t v) { appendLittleEndian(out_, v, 4); }
  void put32At(std::size_t at, std::uint32_t v) { putLittleEndian(out_.data() + at, v, 4); }

  std::vector<std::uint8_t>& out_;
  const std::size_t start_;
  ByteWriter data_;
  std::uint32_t count_ = 0;
};

// Writes the traits a primitive needs where they differ from those in
// force. Fill is set before every filled primitive: some readers drop it
// after each one.
class TraitState {
 public:
  // The state lasts for one encoding, so a colour shared by consecutive primitives is written
  // once.
  void apply(RecordWriter& w, const ZcGiPrimitiveView& p) {
    const ZcCmEntityColor& color = p.traits->trueColor;
    if (!colorSet_ || color != color_) {
      writeColor(w, color);
      color_ = color;
      colorSet_ = true;
    }
    const bool filled = p.traits->fillType == kZcGiFillAlways;
    // A fill record goes out for every filled primitive and for the first unfilled one after a
    // filled one, switching fill off; further unfilled ones write none.
    if (filled || filled_) w.value(kFillRecord, filled ? 1 : 0);
    filled_ = filled;
    if (p.kind == ZcGiPrimitive::kPolyline) {
      // A marker outside the signed 32-bit range becomes -1, the starting value; only polylines
      // change the marker in force.
      const ZcGsMarker marker = p.marker >= INT32_MIN && p.marker <= INT32_MAX ? p.marker : -1;
      if (marker != marker_) w.value(kMarkerRecord, static_cast<std::uint32_t>(static_cast<std::int32_t>(marker)));
      marker_ = marker;
    }
  }

 private:
  // True colour writes the index record and then the raw RGB record with its method in the top
  // byte; no colour writes only the raw record; other methods write the index alone.
  static void writeColor(RecordWriter& w, const ZcCmEntityColor& color) {
    switch (color.colorMethod()) {
      case ZcCm::kByTrueColor:
        // The nearest index first, for readers without true colour.
        w.value(kColorRecord, color.colorIndex());
        w.value(kTrueColorRecord, kRawRgb << 24 | std::uint32_t{color.red()} << 16 |
                                      std::uint32_t{color.green()} << 8 | color.blue());
        break;
      case ZcCm::kNone:
        w.value(kTrueColorRecord, kRawNone << 24);
        break;
      default:
        w.value(kColorRecord, color.colorIndex());
        break;
    }
  }

  ZcCmEntityColor color_;
  bool colorSet_ = false;
  bool filled_ = false;
  ZcGsMarker marker_ = -1;
};

// A non-null normal selects record type 32 and is written after the vertices.
void polylineRecord(RecordWriter& w, std::span<const ZcGePoint3d> points, const ZcGeVector3d* normal) {
  ByteWriter& d = w.begin();
  d.u32(static_cast<std::uint32_t>(points.size()));
  for (const ZcGePoint3d& p : points) point(d, p);
  if (normal) vector(d, *normal);
  w.end(normal ? kPolylineWithNormalRecord : kPolylineRecord);
}

void textRecord(RecordWriter& w, const ZcGePoint3d& position, const ZcGiPrimitive& p, const std::wstring& line) {
  ByteWriter& d = w.begin();
  point(d, position);
  vector(d, p.normal);
  vector(d, p.direction);
  d.real(p.height);
  d.real(1.0);  // width factor
  d.real(0.0);  // oblique angle
  utf16(d, line);
  w.end(kUnicodeTextRecord);
}

// A text as lines, each with the start of its baseline: a one-line text at
// its position, a multi-line one ("\P" between lines) laid out about its
// attachment point.
void textRecords(RecordWriter& w, const ZcGiPrimitive& p) {
  const std::vector<std::wstring> lines = textLines(p.text.str());
  // Only a one-line text attached at bottom left keeps its position as baseline start; every other
  // text is laid out below.
  if (lines.size() == 1 && p.attachment == kZcGiBottomLeft) {
    textRecord(w, p.position, p, lines.front());
    return;
  }
  ZcGeVector3d along = p.direction, normal = p.normal;
  along.normalize();
  normal.normalize();
  const ZcGeVector3d up = normal.crossProduct(along);
  // The arithmetic takes attachments as three rows of three from top left: rows top, middle,
  // bottom; columns left, centre, right.
  const int attachment = static_cast<int>(p.attachment) - kZcGiTopLeft;
  const int row = attachment / 3, column = attachment % 3;
  const double step = p.height * kLineSpacing;
  const double below = step * static_cast<double>(lines.size() - 1);
  // From the attachment point to the first line's baseline.
  const double first = row == 0 ? -p.height : row == 1 ? (p.height + below) / 2.0 - p.height : below;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double width = kCharacterWidth * p.height * static_cast<double>(lines[i].size());
    // A centred line of four characters at height 2.5 is estimated 8 wide, so it starts 4 before
    // the point.
    const double shift = column == 0 ? 0.0 : column == 1 ? -width / 2.0 : -width;
    const ZcGePoint3d start = p.position + up * (first - step * static_cast<double>(i)) + along * shift;
    textRecord(w, start, p, lines[i]);
  }
}

ZcCmEntityColor indexColor(std::uint32_t index) {
  ZcCmEntityColor color;
  if (index <= 255) color.setColorIndex(static_cast<std::uint16_t>(index));  // 0 is by block
  return color;                                                               // else by layer
}

// The method is the top byte; RGB takes the lower three bytes, an index the lowest, and index 0
// falls through to by layer.
ZcCmEntityColor rawColor(std::uint32_t raw) {
  const std::uint32_t method = raw >> 24;
  ZcCmEntityColor color;  // by layer
  if (method == kRawByLayer) return color;
  if (method == kRawRgb)
    color.setRGB(static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw));
  else if (method == kRawIndex && (raw & 0xFF) != 0)
    color = indexColor(raw & 0xFF);
  else if (method == kRawByBlock)
    color.setColorMethod(ZcCm::kByBlock);
  else if (method == kRawNone)
    color.setColorMethod(ZcCm::kNone);
  return color;  // anything unknown: by layer
}

// Reads the records; traits in force carry over to the primitives that
// follow them.
class RecordReader {
 public:
  // p takes the colour and fill in force before the type is known; trait records only change that
  // state and add no primitive.
  bool read(std::uint32_t type, ByteReader& d, std::vector<ZcGiPrimitive>& out) {
    ZcGiPrimitive p;
    p.traits.trueColor = color_;
    p.traits.colorIndex = color_.colorIndex();
    p.traits.fillType = filled_ ? kZcGiFillAlways : kZcGiFillNever;
    switch (type) {
      case kColorRecord:
        color_ = indexColor(d.u32());
        return d.ok();
      case kTrueColorRecord:
        color_ = rawColor(d.u32());
        return d.ok();
      case kFillRecord:
        filled_ = d.u32() != 0;
        return d.ok();
      case kMarkerRecord:
        marker_ = static_cast<std::int32_t>(d.u32());
        return d.ok();
      case kPolylineRecord:
      case kPolygonRecord:
      case kPolylineWithNormalRecord: {
        p.kind = ZcGiPrimitive::kPolyline;
        // The loop stops at the first failed read; the check after the switch then rejects the
        // record.
        const std::uint32_t n = d.count(kPointSize);
        for (std::uint32_t i = 0; i < n && d.ok(); ++i) p.points.append(point(d));
        if (type == kPolylineWithNormalRecord) p.normal = vector(d);
        // A polygon is closed by repeating its first vertex; an empty one stays empty.
        if (type == kPolygonRecord && n > 0) p.points.append(p.points.first());
        p.marker = marker_;
        break;
      }
      case kCircleRecord:
        p.kind = ZcGiPrimitive::kCircle;
        p.center = point(d);
        p.radius = d.real();
        p.normal = vector(d);
        break;
      case kThreePointArcRecord: {
        p.kind = ZcGiPrimitive::kCircularArc;
        const ZcGePoint3d a = point(d), b = point(d), c = point(d);
        p.points = {a, b, c};
        // A record of just three points keeps the default arc type; values past kZcGiArcChord are
        // ignored.
        if (d.left() >= 4) {
          const std::uint32_t arcType = d.u32();
          if (arcType <= kZcGiArcChord) p.arcType = static_cast<ZcGiArcType>(arcType);
        }
        break;
      }
      case kArcRecord: {
        p.kind = ZcGiPrimitive::kCircularArc;
        const ZcGePoint3d center = point(d);
        const double radius = d.real();
        ZcGeVector3d normal = vector(d), u = vector(d);
        const double sweep = d.real();
        normal.normalize();
        u.normalize();
        // v completes u to an axis pair in the arc's plane, so the arc becomes points at 0, half
        // the sweep and the sweep; a sweep of pi gives the start, the point along v, and the
        // opposite end.
        const ZcGeVector3d v = normal.crossProduct(u);
        const auto at = [&](double angle) { return center + (u * std::cos(angle) + v * std::sin(angle)) * radius; };
        p.points = {at(0.0), at(sweep / 2.0), at(sweep)};
        break;
      }
      case kTextRecord:
      case kUnicodeTextRecord: {
        p.kind = ZcGiPrimitive::kText;
        p.position = point(d);
        p.normal = vector(d);
        p.direction = vector(d);
        p.height = d.real();
        d.real();  // width factor
        d.real();  // oblique angle
        std::wstring text;
        if (type == kUnicodeTextRecord) {
          if (!utf16(d, text)) return false;
        } else {
          std::string bytes;
          // One-byte text runs to a zero byte and is widened by wide.
          for (std::uint8_t c = d.u8(); d.ok() && c != 0; c = d.u8()) bytes += static_cast<char>(c);
          text = wide(bytes);
        }
        p.text = CString(text);
        break;
      }
      default:
        return true;  // a record this host does not draw
    }
    // A shape whose data ran short fails the whole decode rather than adding a partial primitive.
    if (!d.ok()) return false;
    out.push_back(std::move(p));
    return true;
  }

 private:
  ZcCmEntityColor color_;
  bool filled_ = false;
  ZcGsMarker marker_ = -1;
};

// One primitive's records, after the traits it needs.
void encodePrimitive(RecordWriter& w, TraitState& traits, const ZcGiPrimitiveView& p) {
  traits.apply(w, p);
  // A zero-length normal counts as none, so such polylines go out as type 6.
  const ZcGeVector3d* normal = p.normal->isZeroLength() ? nullptr : p.normal;
  switch (p.kind) {
    case ZcGiPrimitive::kPolyline:
    case ZcGiPrimitive::kEllipticalArc:
    case ZcGiPrimitive::kSpline:
      polylineRecord(w, p.points, normal);
      break;
    case ZcGiPrimitive::kCircularArc: {
      ByteWriter& d = w.begin();
      // Fewer than three points are padded with origins, keeping the record's fixed layout.
      for (std::size_t i = 0; i < 3; ++i) point(d, i < p.points.size() ? p.points[i] : ZcGePoint3d());
      d.u32(static_cast<std::uint32_t>(p.arcType));
      w.end(kThreePointArcRecord);
      break;
    }
    case ZcGiPrimitive::kCircle: {
      ByteWriter& d = w.begin();
      point(d, p.detail->center);
      d.real(p.detail->radius);
      vector(d, *p.normal);
      w.end(kCircleRecord);
      break;
    }
    case ZcGiPrimitive::kText:
      textRecords(w, *p.detail);
      break;
  }
}

}  // namespace

// A fresh TraitState per encoding means the first primitive always writes its colour.
std::vector<std::uint8_t> encodeProxyGraphics(const std::vector<ZcGiPrimitive>& primitives) {
  std::vector<std::uint8_t> out;
  RecordWriter w(out);
  TraitState traits;
  for (const ZcGiPrimitive& p : primitives) encodePrimitive(w, traits, ZcGiPrimitiveView::of(p));
  w.finish();
  return out;
}

std::vector<std::uint8_t> encodeProxyGraphics(const ZcGiRecordingWorldDraw& recording) {
  std::vector<std::uint8_t> out;
  encodeProxyGraphics(recording, out);
  return out;
}

// Appends to out without clearing it; the header's total covers only the bytes added here.
void encodeProxyGraphics(const ZcGiRecordingWorldDraw& recording, std::vector<std::uint8_t>& out) {
  RecordWriter w(out);
  TraitState traits;
  for (std::size_t i = 0; i < recording.primitiveCount(); ++i) encodePrimitive(w, traits, recording.primitiveView(i));
  w.finish();
}

std::optional<std::vector<ZcGiPrimitive>> decodeProxyGraphics(const std::vector<std::uint8_t>& bytes) {
  ByteReader r(bytes.data(), bytes.size());
  const std::uint32_t total = r.u32();
  const std::uint32_t count = r.u32();
  // The total must equal the whole buffer, so two encodings back to back are refused.
  if (!r.ok() || total != bytes.size()) return std::nullopt;
  std::vector<ZcGiPrimitive> out;
  RecordReader records;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t size = r.u32();
    const std::uint32_t type = r.u32();
    // size is compared with the header size before subtracting, so the unsigned difference cannot
    // wrap; a record longer than what remains fails.
    if (!r.ok() || size < kRecordHeaderSize || size - kRecordHeaderSize > r.left()) return std::nullopt;
    // Each record gets a reader bounded to its own bytes, so a shape cannot read into the next
    // record; padding it leaves unread is stepped over by skip.
    ByteReader data(bytes.data() + r.position(), size - kRecordHeaderSize);
    r.skip(size - kRecordHeaderSize);
    if (!records.read(type, data, out)) return std::nullopt;
  }
  // Bytes after the counted records make the encoding invalid.
  if (!r.atEnd()) return std::nullopt;
  return out;
}

void replayProxyGraphics(const std::vector<ZcGiPrimitive>& primitives, ZcGiWorldDraw& worldDraw) {
  ZcGiWorldGeometry& g = worldDraw.geometry();
  ZcGiSubEntityTraits& traits = worldDraw.subEntityTraits();
  for (const ZcGiPrimitive& p : primitives) {
    traits.setTrueColor(p.traits.trueColor);
    traits.setFillType(p.traits.fillType);
    bool stop = false;
    switch (p.kind) {
      case ZcGiPrimitive::kPolyline: {
        const bool hasNormal = !p.normal.isZeroLength();
        stop = g.polyline(static_cast<std::uint32_t>(p.points.length()), p.points.begin(),
                          hasNormal ? &p.normal : nullptr, p.marker);
        break;
      }
      case ZcGiPrimitive::kCircularArc:
        // Arcs without exactly three points are not drawn.
        if (p.points.length() == 3) stop = g.circularArc(p.points[0], p.points[1], p.points[2], p.arcType);
        break;
      case ZcGiPrimitive::kCircle:
        stop = g.circle(p.center, p.radius, p.normal);
        break;
      case ZcGiPrimitive::kText:
        // Bottom-left text is drawn as plain text with width factor 1 and no oblique angle; any
        // other attachment goes through mtext.
        stop = p.attachment == kZcGiBottomLeft
                   ? g.text(p.position, p.normal, p.direction, p.height, 1.0, 0.0, p.text)
                   : g.mtext(p.position, p.normal, p.direction, p.height, p.attachment, p.text);
        break;
      case ZcGiPrimitive::kEllipticalArc:
        stop = g.ellipticalArc(p.center, p.normal, p.majorAxis, p.radiusRatio, p.startAngle, p.endAngle);
        break;
      case ZcGiPrimitive::kSpline:
        stop = g.fitSpline(ZcGeFitSpline(p.fitPoints, p.startTangent, p.endTangent));
        break;
    }
    // A true return from a geometry call ends the replay; the remaining primitives are not drawn.
    if (stop) return;
  }
}

void captureProxyGraphics(ZcDbEntity& entity, std::vector<std::uint8_t>& out) {
  ZcGiRecordingWorldDraw recording(kZcGiSaveWorldDrawForProxy);
  try {
    entity.worldDraw(&recording);
  } catch (const std::bad_alloc&) {
    throw;  // a picture cut short by memory is no picture of the entity
  } catch (...) {
    // What was drawn before the failure is still the entity's picture.
  }
  if (recording.primitiveCount() > 0) encodeProxyGraphics(recording, out);
}

}  // namespace host
