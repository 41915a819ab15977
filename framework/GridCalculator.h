// The base of every garment calculator: the measurements, the named points
// computed from them and the base point the grid stands on, with the
// construction toolkit. A family overrides only `calculate`.
//
// When points are computed: eagerly after setMeasurement and setBasePoint,
// lazily on the first read of a point from an empty table, never by the bulk
// setMeasurements.
#pragma once

#include "ConstructionToolkit.h"
#include "Measurements.h"
#include "NamedPoints.h"
#include "Printer.h"
#include "ShapeCheck.h"
#include <cstdint>
#include <exception>
#include <memory>
#include <span>

#include "zc/errors.h"
#include "zc/ge.h"
#include "zc/string.h"

class GridCalculator : public ConstructionToolkit {
 public:
  GridCalculator() = default;
  GridCalculator(const GridCalculator&) = default;
  GridCalculator& operator=(const GridCalculator&) = default;

  // Empties the point table; a family's override then fills it in its fixed
  // order from the measurements and the base point.
  virtual void calculate();
  ~GridCalculator() override = default;
  virtual bool hasMeasurements() const { return !measurements.isEmpty(); }
  // Stores the value, then computes.
  virtual void setMeasurement(CString key, double value);
  // Computes first when the table is empty; then a copy of the points
  // (nothing when `out` is this calculator's own table).
  virtual void getNamedPoints(NamedPoints& out);
  // Computes first when the table is empty; then appends every point in
  // name order.
  virtual void getPoints(ZcGePoint3dArray& out);
  // Stores the point, then computes (unless the points are already the
  // clean computation for this point and these measurements).
  virtual void setBasePoint(ZcGePoint3d point);

  // Every pair set into the measurements; nothing is computed.
  void setMeasurements(Measurements table);
  double getMeasurement(KeyView key) const override { return measurements.getValue(key); }
  const Measurements& getMeasurements() const { return measurements; }
  ZcGePoint3d getBasePoint() const { return basePoint; }
  const NamedPoints& namedPoints() const { return points; }
  // Replaces the point table (a sketcher handing over computed points).
  void replaceNamedPoints(const NamedPoints& table);

  // True when the points were computed from this very measurement table and
  // `point` as the base point, and the computation ran to its end printing
  // nothing: a copy of this calculator then draws exactly as a fresh one
  // computing afresh would.
  bool isComputedFor(const ZcGePoint3d& point) const {
    return computedClean_ && computedAt_.x == point.x && computedAt_.y == point.y && computedAt_.z == point.z &&
           computedWith_.sharesTableWith(measurements);
  }

  // The grid's construction lies in the plane of its base point: a point
  // found in the XY plane, or taken there, stands at the base point's height.
  ZcGePoint3d inPlane(const ZcGePoint2d& p) const { return {p.x, p.y, basePoint.z}; }
  ZcGePoint3d inPlane(const ZcGePoint3d& p) const { return {p.x, p.y, basePoint.z}; }

  // Within one computation the first point set under a name wins.
  void setPoint(KeyView name, const ZcGePoint3d& point) {
    computedClean_ = false;
    if (points.hasLayout()) [[likely]]
      points.addPoint(name, point);
    else
      setFirstPoint(name, point);
  }
  // Computes first when the table is empty; a missing name is printed and
  // Zcad::eKeyNotFound thrown.
  ZcGePoint3d getPoint(KeyView name) {
    if (points.isEmpty()) compute();
    return points.getPoint(name);
  }
  double distance(KeyView a, KeyView b);

  ZcGePoint3d lookupDirect(KeyView name) override { return points.getPoint(name); }
  ZcGePoint3d lookupLazy(KeyView name) override { return getPoint(name); }

  // The point names every calculator of this very class shares.
  std::shared_ptr<NamedPointLayout> familyLayout() const;

  // A point the last computation went on without, as its family does where
  // the measurements leave no place for it; empty when it built them all.
  const CString& unbuiltPoint() const { return unbuilt_; }
  // What ended the last computation before its end (a family's sketch may
  // catch it and draw nothing); eOk when it ran to its end.
  Zcad::ErrorStatus computationFailure() const { return failure_; }
  // The shapes the family's block has wherever its method is sound (none
  // for a family that lists none).
  virtual std::span<const ShapeCheck> shapeChecks() const { return {}; }
  // What its pieces sew together to, measured along the drawn edges.
  virtual std::span<const SeamCheck> seamChecks() const { return {}; }
  // The measurements `key` is made of, an edit of any of which spreads it
  // anew, as the method keeps a value made of others (an intake of the
  // waist, of the waist, the hip and its ease); none for a key the method
  // takes as it is given.
  virtual std::span<const KeyView> spreadFrom(KeyView /*key*/) const { return {}; }
  // `table` with each value made of others (`spreadFrom`) made anew from
  // them, as an edit of one of those spreads it.
  virtual Measurements spreadAnew(Measurements table) const { return table; }
  // The measurements whose largest gives the reach of the body the block
  // is drawn for (`withinBodyReach`).
  virtual std::span<const KeyView> bodyReach() const { return {}; }
  // Its body (`judgeBody`) as a grid of `className` judges it. Noted with
  // the computation it was judged for, which a copy keeps: a redraw or a
  // report of a computation judged already judges nothing. (Judged afresh
  // where the table is not the last computation's, as after a failed one.)
  // (`className` null: a class of no rules.)
  BodyJudged body(const wchar_t* className) const {
    const bool current = computedWith_.sharesTableWith(measurements);
    if (current && judgedAs_ == className && bodyJudged_) return judged_;
    const BodyJudged judged =
        judgeBody(bodyReach(), measurements, className ? std::wstring_view(className) : std::wstring_view());
    if (current) {
      judged_ = judged;
      judgedAs_ = className;
      bodyJudged_ = true;
    }
    return judged;
  }
  // Takes the body `copy` (a copy of this computation) judged, where it did.
  void keepBodyOf(const GridCalculator& copy) const {
    if (!copy.bodyJudged_ || bodyJudged_ || !computedWith_.sharesTableWith(measurements) ||
        !copy.computedWith_.sharesTableWith(measurements))
      return;
    judged_ = copy.judged_;
    judgedAs_ = copy.judgedAs_;
    bodyJudged_ = true;
  }

 protected:
  // The computation goes on without this point (the first one noted counts).
  void noteUnbuilt(KeyView point) {
    if (unbuilt_.IsEmpty()) unbuilt_ = point.str();
  }

  // A construction built from points already set, kept for the rest of the
  // computation: a point once set keeps its place until the next
  // computation, so what the calculator builds from set points the sketch
  // takes as built. A copy of the calculator keeps it too.
  template <class T>
  struct Kept {
    std::uint64_t computation = 0;  // none kept
    T value{};
  };
  template <class T, class Build>
  const T& kept(Kept<T>& slot, Build&& build) {
    if (slot.computation != computation_) {
      slot.value = build();
      slot.computation = computation_;  // after building: a build may compute first
    }
    return slot.value;
  }

  Measurements measurements;
  NamedPoints points;
  ZcGePoint3d basePoint;

 private:
  // `calculate`, noting what it computed from and whether it was clean.
  void compute();
  // The first point of a table without names: it takes the family's.
  [[gnu::noinline]] void setFirstPoint(KeyView name, const ZcGePoint3d& point) {
    points.shareLayout(familyLayout());
    points.addPoint(name, point);
  }

  CString unbuilt_;
  Zcad::ErrorStatus failure_ = Zcad::eOk;
  Measurements computedWith_;
  ZcGePoint3d computedAt_;
  bool computedClean_ = false;
  // The body judged of the last computation's table (each computation
  // judges it anew when asked).
  mutable bool bodyJudged_ = false;
  mutable const wchar_t* judgedAs_ = nullptr;
  mutable BodyJudged judged_;
  // Counts the changes that may move a point already set (a new
  // computation, other points, other measurements): what is kept from
  // before is built again.
  std::uint64_t computation_ = 1;
};

// Runs `work`, ending it quietly when a computation inside fails (a missing
// named point, an impossible construction); true when it ran to its end.
// The host's operations on a grid go through this so that no such failure
// reaches the host.
template <typename Work>
bool computeQuietly(Work&& work) {
  try {
    work();
    return true;
  } catch (Zcad::ErrorStatus) {
  } catch (const std::exception&) {
  }
  return false;
}

// Runs `step`, a drawing or computing step that answers every failure
// inside it itself: the failure prints `failureText` on the command line
// as it stands, ending its line, and the step ends; what it made so far
// stays. True when it ran to its end.
template <typename Step>
bool runOrReport(const wchar_t* failureText, Step&& step) {
  try {
    step();
    return true;
  } catch (...) {
    printFailureLine(failureText);
  }
  return false;
}
