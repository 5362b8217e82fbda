// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two sides of a cut in the subtitle's lines. When the single map fits only part of them,
// the turn is where its lines stop following it (or start to), and the lines on the other side
// get a map of their own at the same scale, even when they are a handful.

#include "speech/onset_fit.h"

#include <optional>
#include <span>

namespace cuemender {

inline constexpr size_t kCutFewestFollowing = 8;  // lines on the side of a cut the single map follows
inline constexpr size_t kCutFewestOther = 5;      // lines on the other side
inline constexpr double kCutSideStrength = 5;     // agreement of a side with its map, above chance

struct Turn {
    size_t at = 0;              // first line of the suffix
    bool followsBefore = true;  // the prefix follows the map, not the suffix

    std::span<const TimedLine> Following(std::span<const TimedLine> lines) const
    {
        return followsBefore ? lines.first(at) : lines.subspan(at);
    }
    std::span<const TimedLine> Other(std::span<const TimedLine> lines) const
    {
        return followsBefore ? lines.subspan(at) : lines.first(at);
    }
};

// The split of `lines` (sorted by start) into a prefix and a suffix whose shares agreeing with
// `map` differ the most, when one side follows it clearly and the other does not.
std::optional<Turn> FindTurn(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map);

// The map, at `map`'s scale, of the lines on the other side of `turn`. `frameEvidence` is the
// speech per video frame `map` was fitted on.
TimeMap MapOfTheOtherSide(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                          const OnsetSearch& search, const TimeMap& map, const Turn& turn);

}  // namespace cuemender
