// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle lines as spans of frames for the sound strip: line i covers its start frame to its
// end frame, both included. Built once when the lines change (a conversion, an undo, an edit);
// asking for the spans inside a window of frames is a binary search over the lines sorted by
// start and a walk back over those that started earlier while the latest end so far still
// reaches the window, skipping whole blocks of lines that all ended before it.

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

    size_t Size() const { return spans_.size(); }

private:
    std::vector<LineSpan> spans_;     // by start, then by line
    std::vector<int32_t> latestEnd_;  // latestEnd_[i]: the highest end among spans_[0..i]
    std::vector<int32_t> blockEnd_;   // blockEnd_[b]: the highest end in block b of kBlock spans
    static constexpr size_t kBlock = 64;
};

}  // namespace cuemender
