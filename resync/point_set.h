// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sync points beyond the first and the last: each says "this subtitle line begins at that video
// frame". One point a line; the points are kept in line order.

#include <cstdint>
#include <span>
#include <vector>

namespace cuemender {

struct LinePoint {
    int32_t line = 0;        // index into SubtitleDocument::Text().lines
    int32_t videoFrame = 0;  // the video frame the line should begin at

    bool operator==(const LinePoint&) const = default;
};

class PointSet {
public:
    // Adds the point, replacing the one on its line.
    void Set(LinePoint point);
    // Whether there was a point on `line` to remove.
    bool Remove(int32_t line);
    void Clear() { points_.clear(); }
    const LinePoint* On(int32_t line) const;
    std::span<const LinePoint> Points() const { return points_; }
    size_t Size() const { return points_.size(); }
    bool operator==(const PointSet&) const = default;

private:
    std::vector<LinePoint> points_;  // in line order
};

}  // namespace cuemender
