// The shapes a finished block has wherever its method draws a sound
// pattern: a dart ends above the hip line, a hem lies below it, a waist runs
// from the centre to the side without folding back. Each is where one named
// point lies from another; a family lists its own beside its construction.
// The grid's report names the first one a block breaks, in words, and the
// garment tests hold every size its method serves to all of them.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "Measurements.h"
#include "NamedPoints.h"
#include "OrdinalLess.h"
#include "zc/ge_spline.h"

// What is wrong with a block that breaks a shape, as the report says it
// after "drawn, but" ("its back dart ends below the hip line") and in
// Polish after "rysowana, ale" ("zaszewka tyłu kończy się poniżej linii
// bioder").
struct ShapeWords {
  const wchar_t* english;
  const wchar_t* polish;
};

struct ShapeCheck {
  enum class Way { kUp, kDown, kRight, kAlong };
  // `point` lies `way` of `from` (up: higher in the drawing), or level
  // with it; along: in the direction from `lineStart` to `lineEnd`.
  KeyView point;
  Way way;
  KeyView from;
  ShapeWords broken;
  KeyView lineStart = L"";
  KeyView lineEnd = L"";
  // Where named, `point` may lie as far the other way as this share of
  // this measurement gives: a hem no farther below the waist than the
  // floor, a share of the body's height.
  KeyView slack = L"";
  double slackShare = 1.0;
};

// How far the floor lies below the waist and below the neck, at most, as
// shares of the body's height: the largest over the adult size chart
// (tests/data) of its waist-to-floor (0.653) and its neck-to-floor height
// (waist-to-floor and back waist length, 0.900) over the body's height,
// taken as the neck's height and the head's breadth (its girth over pi)
// above it, which the body's height is at least. A hem lower than that is
// below the floor for every body.
inline constexpr double kWaistHeightShare = 0.66;
inline constexpr double kNeckHeightShare = 0.9;

// The first check of `checks` the points of a block built from
// `measurements` break, or null. A check whose points the block lacks does
// not apply (a block that lacks a point does not build at all; the garment
// tests hold every table to points its block has).
const ShapeCheck* brokenShape(std::span<const ShapeCheck> checks, const NamedPoints& points,
                              const Measurements& measurements);
// The words of every check of `checks` the block breaks, in their order,
// added to `broken` where it lacks them: a report names each, once.
void addBrokenShapes(std::span<const ShapeCheck> checks, const NamedPoints& points, const Measurements& measurements,
                     std::vector<const ShapeWords*>& broken);

// The body a block is drawn for spans no more than its height and its
// girths: a family names the measurements that give its reach (its height
// or longest lengths, its largest girths), and every point of a sound block,
// named or drawn, lies within this many times the largest of them from its
// base point, across and up or down. Generous: a circle skirt's hem lies its length
// and its waist's radius out, a sleeve beside the bodice; a point of a
// method that fails unseen lies metres away.
inline constexpr double kBodyReachFactor = 2.0;
// The box about `basePoint` the body spans whose reach's largest value is
// `largest`, from `low` to `high`; false where that is none: it is not held
// to one.
bool bodyReachBox(double largest, const ZcGePoint3d& basePoint, ZcGePoint3d& low, ZcGePoint3d& high);
// The body `reach` names, as a grid of `className` (whose rules tell its
// girths) judges it, in one pass over its values: whether it is of no body
// (`DynamicGridEnt::ofNoBody`) and the largest of the values, which spans its box.
struct BodyJudged {
  bool noBody = false;
  double largest = 0.0;
};
BodyJudged judgeBody(std::span<const KeyView> reach, const Measurements& measurements, std::wstring_view className);

// A seam is compared to a millimetre: a curve measured to a thousandth of
// one, not to the 1e-12 of itself the construction's lengths take.
inline constexpr double kSeamLengthTolerance = 1e-3;

// Seams sewn together match within what easing takes up: a centimetre and
// a half over a metre of seam (a knit's, stretched as it is sewn, more).
inline constexpr double kEasedSeamShare = 0.015;
inline constexpr double kKnitEasedSeamShare = 0.03;

// An edge a block's draw made between two of its points (a line, a run of
// lines, an arc or a fitted curve), kept as a few values: the draw's curve
// itself is gone when a check asks for its length.
struct DrawnEdge {
  ZcGePoint3d start;
  ZcGePoint3d end;
  // An arc's middle point; its length is worked out only when asked.
  ZcGePoint3d through;
  // Measured once asked for, where it was not as drawn.
  mutable double known = 0.0;
  // A line's length, as an arc's or a kept curve's, is worked out only
  // when asked: a draw keeps every edge, a check reads a few.
  enum class Shape : unsigned char { kMeasured, kLine, kArc, kKeptCurve };
  mutable Shape shape = Shape::kMeasured;
  // A kept curve: the one at this place in `KeptEdges`'s.
  std::uint32_t curve = 0;
  const std::vector<ZcGeFitSpline>* curves = nullptr;

  static DrawnEdge lines(std::span<const ZcGePoint3d> vertices);
  static DrawnEdge circularArc(const ZcGePoint3d& start, const ZcGePoint3d& point, const ZcGePoint3d& end);
  // Measured now: the curve is gone when a check asks.
  static DrawnEdge fitSpline(const ZcGeFitSpline& spline);
  // Not a number for an arc through three points in a line.
  double length() const;
  // Bounds `length` lies within: the length itself where it costs little,
  // and for a kept curve not yet measured what its spans give at a small
  // share of measuring it (its fit points' chords and ZcGeFitSpline's
  // lengthAbove), widened by what measuring may miss. Without `above`,
  // such a curve's `high` is left as it is.
  void bounds(double& low, double& high, bool above = true) const;
};

// The edges a draw keeps. A fitted curve's length costs more than its
// fitting: one fitted for the draw alone is kept (moved, not copied, once
// the draw has it) and measured only should a check ask, as few do of some
// blocks' curves; one measured before it was drawn (a calculator's) gives
// its length at no cost. The room passes from one draw to the next on a
// thread, as a report draws a block at every trial.
class KeptEdges {
 public:
  KeptEdges() = default;
  // A draw that kept nothing took no room.
  ~KeptEdges() {
    if (edges_.capacity() != 0) giveBack();
  }
  KeptEdges(const KeptEdges&) = delete;
  KeptEdges& operator=(const KeptEdges&) = delete;
  // Takes over the room a draw before left.
  void reserve();
  void push_back(const DrawnEdge& edge) { edges_.push_back(edge); }
  void addCurve(const ZcGeFitSpline& spline);
  std::span<const DrawnEdge> edges() const { return edges_; }

 private:
  std::vector<DrawnEdge> edges_;
  std::vector<ZcGeFitSpline> curves_;
  // Leaves the room to the next draw on the thread.
  void giveBack();
};

// A block's edges by where their ends lie, filed at the second edge asked
// for: a check names a few edges among scores, each by its ends.
class DrawnEdgeIndex {
 public:
  DrawnEdgeIndex() = default;
  ~DrawnEdgeIndex() {
    if (links_.capacity() != 0) giveBack();
  }
  DrawnEdgeIndex(const DrawnEdgeIndex&) = delete;
  DrawnEdgeIndex& operator=(const DrawnEdgeIndex&) = delete;
  // The first of `edges` drawn from `a` to `b`, either way round; null
  // where none is. Asked of the same `edges` always.
  const DrawnEdge* find(std::span<const DrawnEdge> edges, const ZcGePoint3d& a, const ZcGePoint3d& b);

 private:
  void build(std::span<const DrawnEdge> edges);
  // Leaves the room to the next index on the thread.
  void giveBack();
  // Each cell's first edge, then each edge's next in its cell, in the
  // order drawn.
  std::vector<std::uint32_t> links_;
  unsigned bits_ = 0;
  unsigned asked_ = 0;
};

// A block as it was drawn: its points, the values it was built from and
// its edges, for the checks of what its pieces sew together to.
class DrawnBlock {
 public:
  DrawnBlock(const NamedPoints& points, const Measurements& values, std::span<const DrawnEdge> edges)
      : points_(points), values_(values), edges_(edges) {}
  // The named point; one the block lacks is not a number, so that no
  // length through it holds.
  ZcGePoint3d point(KeyView name) const;
  double distance(KeyView a, KeyView b) const { return point(a).distanceTo(point(b)); }
  // How far right of `a` the point `b` lies: a width as a method takes it
  // across a curved or raised line.
  double across(KeyView a, KeyView b) const { return point(b).x - point(a).x; }
  // How wide a piece from `a` to `b` lies across, whichever way its ends
  // have passed each other: a piece drawn is never narrower than nothing.
  double wide(KeyView a, KeyView b) const { return std::fabs(across(a, b)); }
  double value(KeyView key) const {
    if (read_) read_->emplace_back(key.view());
    return values_.getValue(key);
  }
  // Keys `value` is asked for from now on are added to `into`.
  void noteValuesRead(std::vector<CString>* into) { read_ = into; }
  bool hasValue(KeyView key) const { return values_.hasValue(key); }
  // The length of the edge drawn from one named point to another, either
  // way round; not a number where none is drawn.
  double drawn(KeyView from, KeyView to) const { return drawnBetween(point(from), point(to)); }
  // A seam drawn through named points in order, one edge between each two.
  double seam(std::initializer_list<KeyView> names) const;
  // The straight lines through named points in order.
  double along(std::initializer_list<KeyView> names) const;
  // seamsMatch(seam(back) + added, seam(front), share), its curves
  // measured only where their bounds leave the verdict open: a check
  // compares seams far more often than it finds them near its limit.
  bool seamsMatch(std::initializer_list<KeyView> back, std::initializer_list<KeyView> front,
                  double share = kEasedSeamShare, double added = 0.0) const;
  // seam(longer) >= seam(shorter), decided alike.
  bool noShorter(std::initializer_list<KeyView> longer, std::initializer_list<KeyView> shorter) const;

 private:
  const NamedPoints& points_;
  const Measurements& values_;
  std::span<const DrawnEdge> edges_;
  std::vector<CString>* read_ = nullptr;
  mutable DrawnEdgeIndex index_;

  double drawnBetween(const ZcGePoint3d& a, const ZcGePoint3d& b) const;
  // The bounds of `seam` through the names; not numbers where an edge is
  // not drawn, nor `high` without `above` where a curve is not measured.
  struct Bounds {
    double low;
    double high;
  };
  Bounds seamBounds(std::initializer_list<KeyView> names, bool above = true) const;
  // The sum of `length` between the points of each two names in order,
  // each looked up once.
  template <class Length>
  double through(std::initializer_list<KeyView> names, Length length) const;
};

// What the pieces of a block sew together to: seams sewn together match,
// the waist adds up. Unlike a shape, it is measured along the drawn edges
// or across several points.
struct SeamCheck {
  // What a check reads of the block: its drawn edges, or its points and
  // values alone (a girth taken across), for which no edge is kept.
  enum class Reads { kEdges, kPoints };
  ShapeWords broken;
  // Whether the block holds it.
  bool (*holds)(const DrawnBlock& block);
  Reads reads = Reads::kEdges;
};

// The first check of `checks` the drawn block breaks, or null.
const SeamCheck* brokenSeam(std::span<const SeamCheck> checks, const DrawnBlock& block);
// Whether any of `checks` reads the drawn edges.
bool readsEdges(std::span<const SeamCheck> checks);
// The words of every check of `checks` the drawn block breaks, added to
// `broken` where it lacks them.
void addBrokenSeams(std::span<const SeamCheck> checks, const DrawnBlock& block,
                    std::vector<const ShapeWords*>& broken);

// Whether a back seam matches its front within that share of the front.
bool seamsMatch(double back, double front, double share = kEasedSeamShare);

// The ease a sleeve's cap takes as it is set into its armhole: the cap is
// longer than the armhole by at least `least` and at most `most` of the
// armhole's length.
struct CapEase {
  double least;
  double most;
};
// Whether a cap of this length sets into an armhole of that one with that
// ease; not where either is not a number.
inline bool capSetsInto(double cap, double armhole, CapEase ease) {
  return cap >= armhole * (1.0 + ease.least) && cap <= armhole * (1.0 + ease.most);
}

// Lengths the method builds to be equal (a girth summed from its pieces)
// stand no more than this apart.
inline constexpr double kGirthRounding = 1e-6;
// Whether a girth as the block closes it, `drawn`, is the girth its method
// takes, within what easing takes up, as seams sewn together are: a
// difference below that is none a pattern maker measures or sews.
bool girthCloses(double drawn, double girth);

// Whether a waist less its darts, `net`, is the body's (half) waist with
// its ease: exactly that where the darts take something in, else no less
// than the body's nor more than the ease above it.
bool waistAddsUp(double net, double darts, double halfWaist, double ease);

// The words of the shapes more than one garment promises.
namespace shape_words {
inline constexpr ShapeWords kHemAboveHipLine{L"its hem lies above the hip line", L"dół leży powyżej linii bioder"};
inline constexpr ShapeWords kHemAboveWaistLine{L"its hem lies above the waist line", L"dół leży powyżej linii talii"};
inline constexpr ShapeWords kHemAboveChestLine{L"its hem lies above the chest line",
                                               L"dół leży powyżej linii klatki piersiowej"};
inline constexpr ShapeWords kFrontDartBelowHipLine{L"its front dart ends below the hip line",
                                                   L"zaszewka przodu kończy się poniżej linii bioder"};
inline constexpr ShapeWords kBackDartBelowHipLine{L"its back dart ends below the hip line",
                                                  L"zaszewka tyłu kończy się poniżej linii bioder"};
inline constexpr ShapeWords kFrontDartAboveWaistLine{L"its front dart ends above the waist line",
                                                     L"zaszewka przodu kończy się powyżej linii talii"};
inline constexpr ShapeWords kBackDartAboveWaistLine{L"its back dart ends above the waist line",
                                                    L"zaszewka tyłu kończy się powyżej linii talii"};
inline constexpr ShapeWords kFrontDartPastCentre{L"its front dart passes the centre front",
                                                 L"zaszewka przodu wychodzi poza środek przodu"};
inline constexpr ShapeWords kBackDartPastCentre{L"its back dart passes the centre back",
                                                L"zaszewka tyłu wychodzi poza środek tyłu"};
inline constexpr ShapeWords kFrontDartPastSide{L"its front dart passes the side seam",
                                               L"zaszewka przodu wychodzi poza szew boczny"};
inline constexpr ShapeWords kBackDartPastSide{L"its back dart passes the side seam",
                                              L"zaszewka tyłu wychodzi poza szew boczny"};
inline constexpr ShapeWords kFrontDartCrossed{L"the legs of its front dart cross",
                                              L"ramiona zaszewki przodu krzyżują się"};
inline constexpr ShapeWords kBackDartCrossed{L"the legs of its back dart cross",
                                             L"ramiona zaszewki tyłu krzyżują się"};
// The levels of a leg, from the waist down.
inline constexpr ShapeWords kHipLineAboveWaistLine{L"its hip line lies above the waist line",
                                                   L"linia bioder leży powyżej linii talii"};
inline constexpr ShapeWords kCrotchLineAboveHipLine{L"its crotch line lies above the hip line",
                                                    L"linia kroku leży powyżej linii bioder"};
inline constexpr ShapeWords kKneeLineAboveCrotchLine{L"its knee line lies above the crotch line",
                                                     L"linia kolana leży powyżej linii kroku"};
inline constexpr ShapeWords kCalfLineAboveKneeLine{L"its calf line lies above the knee line",
                                                   L"linia łydki leży powyżej linii kolana"};
inline constexpr ShapeWords kHemAboveKneeLine{L"its hem lies above the knee line", L"dół leży powyżej linii kolana"};
inline constexpr ShapeWords kHemAboveCalfLine{L"its hem lies above the calf line", L"dół leży powyżej linii łydki"};
inline constexpr ShapeWords kHemBelowFloor{L"its hem lies below the floor", L"dół leży poniżej podłogi"};
inline constexpr ShapeWords kInsideLegSeamsDiffer{L"its inside leg seams differ in length",
                                                  L"szwy wewnętrzne nogawki tyłu i przodu różnią się długością"};
inline constexpr ShapeWords kSideSeamsDiffer{L"its side seams differ in length",
                                             L"szwy boczne tyłu i przodu różnią się długością"};
inline constexpr ShapeWords kHipNotGirth{L"its hip does not add up to half the hip girth with its ease",
                                         L"biodra nie dają połowy obwodu bioder z luzem"};
inline constexpr ShapeWords kWaistNotGirth{L"its waist does not add up to half the waist girth with its ease",
                                           L"talia nie daje połowy obwodu talii z luzem"};
inline constexpr ShapeWords kBackCrotchShorter{L"its back crotch is shorter than the front",
                                               L"krok tyłu jest krótszy niż krok przodu"};
inline constexpr ShapeWords kPiecesOverlap{L"its back and front overlap", L"tył i przód nachodzą na siebie"};
// Edges of a bodice sewn together.
inline constexpr ShapeWords kShoulderSeamsDiffer{L"its shoulder seams differ in length",
                                                 L"szwy ramieniowe tyłu i przodu różnią się długością"};
inline constexpr ShapeWords kSleeveCapMisfit{L"its sleeve cap does not fit its armhole",
                                             L"główka rękawa nie pasuje do podkroju pachy"};
// Held by every garment's drawing besides its own rows.
inline constexpr ShapeWords kOutlineCrossesItself{L"its outline crosses itself", L"kontur przecina sam siebie"};
inline constexpr ShapeWords kCurveSwingsPast{L"a curve swings far past the points it joins",
                                             L"krzywa wychodzi daleko poza punkty, które łączy"};
inline constexpr ShapeWords kFarFromBody{L"its points reach far beyond the body",
                                         L"punkty sięgają daleko poza ciało"};
}  // namespace shape_words
