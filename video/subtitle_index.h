// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which subtitle lines are on screen at a frame: line i shows from its start frame to its end frame,
// both included. Built once when the lines change; a lookup is a binary search over the lines
// sorted by start, then a walk back over those that started earlier while the latest end so far
// still reaches the frame. The walk skips whole blocks of lines that all ended before the frame,
// so that one line lasting the whole film does not make every lookup visit every line.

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

    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        int32_t start;
        int32_t end;
        int32_t line;
    };
    std::vector<Entry> entries_;     // by start, then by line
    std::vector<int32_t> latestEnd_; // latestEnd_[i]: the highest end among entries_[0..i]
    std::vector<int32_t> blockEnd_;  // blockEnd_[b]: the highest end in block b of kBlock entries
    static constexpr size_t kBlock = 64;
};

}  // namespace cuemender
