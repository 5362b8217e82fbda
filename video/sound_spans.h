// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle lines as spans of frames for the sound strip: line i covers its start frame to its
// end frame, both included. Built once when the lines change (a conversion, an undo, an edit);
// asking for the spans inside a window of frames goes through an interval index (see
// interval_index.h).

#include "video/interval_index.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace cuemender {

struct LineSpan {
    int32_t start;  // first frame
    int32_t end;    // last frame (included)
    int32_t line;   // index of the line in the file
    int32_t order;  // place among the spans by start: neighbours alternate lanes by it
    bool operator==(const LineSpan&) const = default;
};

class SoundSpans {
public:
    SoundSpans() = default;

    // Spans of `count` lines read through `lineAt`. Lines whose frame fields cannot be read or
    // that end before they start are left out, and so is the frame-rate line at the top.
    static SoundSpans Build(int32_t count, const std::function<std::string_view(int32_t)>& lineAt);

    // The spans reaching into frames `first`..`last` (both included), by start, into `out`
    // (cleared first).
    void Within(int32_t first, int32_t last, std::vector<LineSpan>& out) const;
    std::vector<LineSpan> Within(int32_t first, int32_t last) const;

    size_t Size() const { return index_.Size(); }

private:
    IntervalIndex index_;  // a line's span, its index in the file as id; a span's order is its place by start
};

}  // namespace cuemender
