// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/rate_pairs.h"

#include <array>
#include <cmath>

namespace cuemender {

namespace {

// Holds a fixed table of frame-rate changes and finds the one that explains a measured speed.
constexpr std::array kPairs{
    RatePair{1, 1},          RatePair{23.976, 25}, RatePair{25, 23.976}, RatePair{24, 25},     RatePair{25, 24},
    RatePair{25, 30},        RatePair{30, 25},     RatePair{25, 29.97},  RatePair{29.97, 25},  RatePair{23.976, 29.97},
    RatePair{29.97, 23.976}, RatePair{29.97, 30},  RatePair{30, 29.97},  RatePair{23.976, 24}, RatePair{24, 23.976},
};

}  // namespace

std::span<const RatePair> CommonRatePairs()
{
    return kPairs;
}

std::optional<RatePair> MatchRatePair(double scale, double tolerance)
{
    // The first match wins, so table order matters: a scale of 1.001 fits both 29.97 to 30 and
    // 23.976 to 24, and the former is returned.
    for (const RatePair& pair : kPairs)
        if (std::abs(scale / pair.Scale() - 1) <= tolerance)
            return pair;
    return std::nullopt;
}

}  // namespace cuemender
