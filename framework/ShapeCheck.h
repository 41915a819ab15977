// The shapes a finished block has wherever its method draws a sound
// pattern: a dart ends above the hip line, a hem lies below it, a waist runs
// from the centre to the side without folding back. Each is where one named
// point lies from another; a family lists its own beside its construction.
// The grid's report names the first one a block breaks, in words, and the
// garment tests hold every size its method serves to all of them.
#pragma once

#include <span>

#include "NamedPoints.h"
#include "OrdinalLess.h"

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
};

// The first check of `checks` the points break, or null. A check whose
// points the block lacks does not apply (a block that lacks a point does
// not build at all).
const ShapeCheck* brokenShape(std::span<const ShapeCheck> checks, const NamedPoints& points);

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
}  // namespace shape_words
