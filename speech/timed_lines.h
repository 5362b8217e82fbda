// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timed lines of a subtitle document, as the speech fit reads them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

struct TimedLine {
    int32_t index;  // line of the document
    int32_t start;  // subtitle frames
    int32_t end;
};

// Lines whose frame fields both read as numbers with end >= start, in the document's order. The
// frame-rate line and lines that are no subtitle are left out.
std::vector<TimedLine> TimedLines(std::span<const std::string> lines);

}  // namespace cuemender
