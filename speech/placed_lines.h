// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a suggestion places the subtitle's lines in the video: each line through the map of the
// points proposed for it, as a conversion through those points would re-time it. The sound strip
// shows them beside the lines as they are, so that a person sees where the fit puts every line
// against the speech before taking the points.

#include "speech/sync_suggestion.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

struct PlacedLine {
    int32_t line = 0;   // index in the document
    int32_t start = 0;  // video frames, both included
    int32_t end = 0;

    bool operator==(const PlacedLine&) const = default;
};

// `lines`: the document the suggestion was made for. A fit of the whole subtitle (`found`) places
// every timed line through the map of its two points; a film with cuts places each side's lines
// (its first to its last) through the map of that side's two points, and the lines of a side
// without points, or of no side, nowhere. In line order; none when the suggestion proposes no
// points.
std::vector<PlacedLine> PlacedLines(std::span<const std::string> lines, const SyncSuggestion& suggestion);

}  // namespace cuemender
