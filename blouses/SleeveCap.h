// A set-in sleeve's cap against the armhole it is sewn into.
#pragma once

// The cap is eased into its armhole: no shorter than the armhole, and
// longer by no more than this share of it.
inline constexpr double kCapEase = 0.15;

// Whether a cap of this length fits an armhole of this length; not where
// either is not a number.
inline bool capFitsArmhole(double cap, double armhole) { return cap >= armhole && cap <= armhole * (1.0 + kCapEase); }
