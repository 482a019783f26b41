// Random fractions, choices and chance events drawn from the process-wide 15-bit generator.
#pragma once

#include "platform/random.h"

// The single-precision value nearest to 1/32767 (2^-15 + 2^-30), used as a double so a
// fraction runs from 0 to 1 - 2^-30 and never reaches 1.
constexpr double randomFractionScale = 3.0518509447574615e-05;

// One draw of the generator as a fraction in [0, 1), formed in double precision.
inline double randomFraction() { return platform::nextRandom() * randomFractionScale; }

// One draw: a whole number from 0 to n - 1, the whole part of n times a random fraction.
inline int randomChoice(int n) { return static_cast<int>(n * randomFraction()); }

// One draw: true with probability p (the fraction is below p).
inline bool randomChance(double p) { return randomFraction() < p; }
