// World draw: the interface through which an entity draws itself, and the
// recording implementation behind the host's views, proxy graphics and
// tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "zc/cm.h"
#include "zc/ge.h"
#include "zc/ge_spline.h"
#include "zc/string.h"

// Identifies a part of an entity's graphics for selection; -1 for none.
using ZcGsMarker = std::intptr_t;

// Why an entity is being drawn.
enum ZcGiRegenType {
  eZcGiRegenTypeInvalid = 0,
  kZcGiStandardDisplay = 2,
  kZcGiHideOrShadeCommand = 3,
  kZcGiShadedDisplay = 4,
  kZcGiForExplode = 5,
  kZcGiSaveWorldDrawForProxy = 6,  // the graphics are kept as proxy graphics
};

enum ZcGiFillType {
  kZcGiFillAlways = 1,
  kZcGiFillNever = 2,
};

// How a three-point arc is closed.
enum ZcGiArcType {
  kZcGiArcSimple = 0,  // the arc alone
  kZcGiArcSector = 1,  // closed through the centre
  kZcGiArcChord = 2,   // closed by its chord
};

// Where a multi-line text's location lies on the text.
enum ZcGiAttachmentPoint {
  kZcGiTopLeft = 1,
  kZcGiTopCenter = 2,
  kZcGiTopRight = 3,
  kZcGiMiddleLeft = 4,
  kZcGiMiddleCenter = 5,
  kZcGiMiddleRight = 6,
  kZcGiBottomLeft = 7,
  kZcGiBottomCenter = 8,
  kZcGiBottomRight = 9,
};

// The traits of what is drawn next. The colour is one entity colour:
// setColor(index) makes it a colour by index, color() is its colour index.
class ZcGiSubEntityTraits {
 public:
  virtual ~ZcGiSubEntityTraits() = default;
  virtual void setColor(std::uint16_t colorIndex) = 0;
  virtual void setTrueColor(const ZcCmEntityColor& color) = 0;
  virtual void setFillType(ZcGiFillType type) = 0;
  virtual std::uint16_t color() const = 0;
  virtual ZcCmEntityColor trueColor() const = 0;
  virtual ZcGiFillType fillType() const = 0;
};

// Primitives in world coordinates. Each returns true when the caller should
// stop drawing (the regeneration was aborted), false to go on.
class ZcGiWorldGeometry {
 public:
  virtual ~ZcGiWorldGeometry() = default;
  // An open polyline through `count` vertices (at least two), in the plane
  // of `normal` when one is given.
  virtual bool polyline(std::uint32_t count, const ZcGePoint3d* vertices,
                        const ZcGeVector3d* normal = nullptr, ZcGsMarker marker = -1) const = 0;
  virtual bool circle(const ZcGePoint3d& center, double radius, const ZcGeVector3d& normal) const = 0;
  // The circular arc from `start` through `point` to `end`.
  virtual bool circularArc(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end,
                           ZcGiArcType arcType = kZcGiArcSimple) const = 0;
  // One line of text whose baseline starts at `position` (anchored as a
  // bottom-left multi-line text); `width` is the width factor, `oblique`
  // the slant angle.
  virtual bool text(const ZcGePoint3d& position, const ZcGeVector3d& normal,
                    const ZcGeVector3d& direction, double height, double width, double oblique,
                    const wchar_t* message) const = 0;
  // Multi-line text ("\P" separates lines) whose attachment point lies at
  // `location`.
  virtual bool mtext(const ZcGePoint3d& location, const ZcGeVector3d& normal,
                     const ZcGeVector3d& direction, double height, ZcGiAttachmentPoint attachment,
                     const wchar_t* contents) const = 0;
  // Elliptical arc about `center` in the plane of `normal`: `majorAxis`
  // points from the centre to the end of the major axis (its length is the
  // major radius), the minor radius is majorRadius * radiusRatio; the arc
  // runs anticlockwise about the normal from the ray at `startAngle` to the
  // ray at `endAngle` (angles from the major axis; equal angles modulo a
  // turn draw the whole ellipse).
  virtual bool ellipticalArc(const ZcGePoint3d& center, const ZcGeVector3d& normal,
                             const ZcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                             double endAngle) const = 0;
  // The curve of a fitted spline.
  virtual bool fitSpline(const ZcGeFitSpline& spline) const = 0;
};

class ZcGiWorldDraw {
 public:
  virtual ~ZcGiWorldDraw() = default;
  virtual ZcGiWorldGeometry& geometry() const = 0;
  virtual ZcGiSubEntityTraits& subEntityTraits() const = 0;
  virtual ZcGiRegenType regenType() const = 0;
};

// ---------------------------------------------------------------- recording

struct ZcGiRecordedTraits {
  std::uint16_t colorIndex = ZcCm::kColorIndexWhite;
  ZcCmEntityColor trueColor;  // the colour as set (method included)
  ZcGiFillType fillType = kZcGiFillNever;
};

// The points of a primitive value, kept in place up to three (a line, an
// arc: most of what a grid draws) and on the heap beyond: a view builds a
// hundred values or more per grid. Indexing out of range throws
// std::out_of_range, as the host's array does.
class ZcGiPoints {
 public:
  ZcGiPoints() = default;
  ZcGiPoints(std::initializer_list<ZcGePoint3d> points) { assign(points.begin(), points.size()); }
  ZcGiPoints(const ZcGePoint3dArray& points) { assign(points.asArrayPtr(), static_cast<std::size_t>(points.length())); }
  ZcGiPoints(const ZcGePoint3d* points, std::size_t count) { assign(points, count); }
  ZcGiPoints(const ZcGiPoints& other) { assign(other.begin(), other.count_); }
  ZcGiPoints(ZcGiPoints&& other) noexcept { *this = std::move(other); }
  ZcGiPoints& operator=(const ZcGiPoints& other) {
    if (this != &other) assign(other.begin(), other.count_);
    return *this;
  }
  ZcGiPoints& operator=(ZcGiPoints&& other) noexcept {
    if (this == &other) return *this;
    count_ = other.count_;
    for (std::size_t i = 0; i < kInPlace; ++i) inPlace_[i] = other.inPlace_[i];
    heap_ = std::move(other.heap_);
    other.count_ = 0;
    other.heap_.clear();
    return *this;
  }
  ~ZcGiPoints() = default;

  int length() const { return static_cast<int>(count_); }
  bool isEmpty() const { return count_ == 0; }
  const ZcGePoint3d& operator[](int i) const { return begin()[checked(i)]; }
  ZcGePoint3d& operator[](int i) { return data()[checked(i)]; }
  const ZcGePoint3d& first() const { return (*this)[0]; }
  const ZcGePoint3d& last() const { return (*this)[length() - 1]; }
  int append(const ZcGePoint3d& point) {
    if (count_ < kInPlace) {
      inPlace_[count_] = point;
    } else {
      if (count_ == kInPlace) heap_.assign(inPlace_, inPlace_ + kInPlace);
      heap_.push_back(point);
    }
    return static_cast<int>(count_++);
  }
  const ZcGePoint3d* begin() const { return count_ <= kInPlace ? inPlace_ : heap_.data(); }
  const ZcGePoint3d* end() const { return begin() + count_; }
  // Replaces the points with `count` points from `points`.
  void assign(const ZcGePoint3d* points, std::size_t count) {
    count_ = count;
    if (count <= kInPlace) {
      for (std::size_t i = 0; i < count; ++i) inPlace_[i] = points[i];
      if (!heap_.empty()) heap_.clear();
    } else {
      heap_.assign(points, points + count);
    }
  }

 private:
  static constexpr std::size_t kInPlace = 3;
  ZcGePoint3d* data() { return count_ <= kInPlace ? inPlace_ : heap_.data(); }
  std::size_t checked(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= count_) throw std::out_of_range("ZcGiPoints index");
    return static_cast<std::size_t>(i);
  }

  std::size_t count_ = 0;
  ZcGePoint3d inPlace_[kInPlace];
  std::vector<ZcGePoint3d> heap_;
};

// One recorded primitive. Which fields mean something depends on the kind:
//   kPolyline      points (vertices), normal (zero when none was given), marker
//   kCircularArc   points (start, point on the arc, end), arcType
//   kCircle        center, radius, normal
//   kText          text, position, normal, direction, height, attachment
//                  (kZcGiBottomLeft for a one-line text)
//   kEllipticalArc center, normal, majorAxis, radiusRatio, startAngle,
//                  endAngle, points (the arc sampled from start to end)
//   kSpline        fitPoints, startTangent, endTangent (as given), points
//                  (the curve sampled)
struct ZcGiPrimitive {
  enum Kind { kPolyline, kCircularArc, kCircle, kText, kEllipticalArc, kSpline };
  Kind kind = kPolyline;
  ZcGiRecordedTraits traits;
  ZcGiPoints points;
  ZcGeVector3d normal;
  ZcGsMarker marker = -1;
  ZcGiArcType arcType = kZcGiArcSimple;
  ZcGePoint3d center;
  double radius = 0.0;
  ZcGeVector3d majorAxis;
  double radiusRatio = 0.0;
  double startAngle = 0.0, endAngle = 0.0;
  ZcGePoint3dArray fitPoints;
  ZcGeVector3d startTangent, endTangent;
  CString text;
  ZcGePoint3d position;
  ZcGeVector3d direction;
  double height = 0.0;
  ZcGiAttachmentPoint attachment = kZcGiBottomLeft;
};

// A primitive read where it is kept, without building its value: what every
// kind has, and for a circle, a text, an elliptical arc or a spline the
// values of its kind in `detail` (whose kind, traits and points are not
// set). A recording's stay valid until it next records or is cleared.
struct ZcGiPrimitiveView {
  ZcGiPrimitive::Kind kind;
  const ZcGiRecordedTraits* traits;
  std::span<const ZcGePoint3d> points;
  const ZcGeVector3d* normal;
  ZcGsMarker marker;
  ZcGiArcType arcType;
  const ZcGiPrimitive* detail;

  // A view of a primitive value, which is its own detail.
  static ZcGiPrimitiveView of(const ZcGiPrimitive& p) {
    return {p.kind, &p.traits, {p.points.begin(), p.points.end()}, &p.normal, p.marker, p.arcType, &p};
  }
};

// A world draw that keeps every primitive with the traits in force when it
// was drawn. It is the last guard against bad geometry: a primitive with a
// coordinate or size that is not finite, or one that cannot be drawn (a
// polyline of fewer than two vertices, a radius or height not above zero, a
// zero normal, direction or major axis, an invalid spline), is not recorded
// but counted as rejected.
class ZcGiRecordingWorldDraw : public ZcGiWorldDraw {
 public:
  explicit ZcGiRecordingWorldDraw(ZcGiRegenType regenType = kZcGiStandardDisplay);
  ~ZcGiRecordingWorldDraw() override;
  ZcGiRecordingWorldDraw(const ZcGiRecordingWorldDraw&) = delete;
  ZcGiRecordingWorldDraw& operator=(const ZcGiRecordingWorldDraw&) = delete;

  ZcGiWorldGeometry& geometry() const override;
  ZcGiSubEntityTraits& subEntityTraits() const override;
  ZcGiRegenType regenType() const override { return regenType_; }
  void setRegenType(ZcGiRegenType type) { regenType_ = type; }

  std::size_t primitiveCount() const;
  // The primitive at `index` (below primitiveCount()) read in place.
  ZcGiPrimitiveView primitiveView(std::size_t index) const;
  // The primitives as values, built when asked for: recording keeps them
  // leaner, so a redraw pays for no more than it draws.
  const std::vector<ZcGiPrimitive>& primitives() const;
  std::size_t rejectedCount() const;
  // Forgets the primitives and the rejected count; the traits go back to
  // their defaults (colour index 7, never filled).
  void clear();

  // Chord tolerance (drawing units) of the sampled points of splines and
  // elliptical arcs: the display's, below a printed line's width at full
  // scale. Lengths never come from samples.
  static constexpr double kSampleChordTol = 0.05;

  class Recorder;

 private:
  Recorder* recorder_;
  ZcGiRegenType regenType_;
};
