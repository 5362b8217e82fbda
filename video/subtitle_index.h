// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which subtitle lines are on screen at a frame: line i shows from its start frame to its end frame,
// both included. Built once when the lines change; a lookup goes through an interval index (see
// interval_index.h).

#include "video/interval_index.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace cuemender {

// Calls take(start, end, line) for every line a player would show, in file order: empty lines,
// the frame-rate line and lines whose frame fields cannot be read or end before they start are
// left out.
void ForEachShownLine(int32_t count, const std::function<std::string_view(int32_t)>& lineAt,
                      const std::function<void(int32_t start, int32_t end, int32_t line)>& take);

class SubtitleIndex {
public:
    SubtitleIndex() = default;

    // Indexes `count` lines read through `lineAt`. Lines that cannot be split into frame fields,
    // whose fields are no frame numbers or that end before they start are left out, and so is
    // the frame-rate line at the top.
    static SubtitleIndex Build(int32_t count, const std::function<std::string_view(int32_t)>& lineAt);

    // The lines shown at `frame`, in file order, into `lines` (cleared first).
    void LinesAt(int32_t frame, std::vector<int32_t>& lines) const;
    std::vector<int32_t> LinesAt(int32_t frame) const;

    size_t Size() const { return index_.Size(); }

private:
    IntervalIndex index_;  // a line's span, its index in the file as id
};

}  // namespace cuemender
