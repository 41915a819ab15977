// What the dress's and the shirt's sleeve heads are eased into their
// armholes by: both methods give the head about a ninth more than the
// armhole it is set into (11 to 12 per cent at their reference bodies); a
// head with much less or much more ease would not set.
#pragma once

inline constexpr double kSleeveHeadEaseLow = 0.08;
inline constexpr double kSleeveHeadEaseHigh = 0.15;

// Whether a head of this length sets into an armhole of that one.
inline bool sleeveHeadFits(double head, double armhole) {
  return head >= armhole * (1.0 + kSleeveHeadEaseLow) && head <= armhole * (1.0 + kSleeveHeadEaseHigh);
}
