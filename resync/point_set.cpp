// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/point_set.h"

#include <algorithm>

namespace cuemender {

namespace {

// Keeps sync points in a vector sorted by line, so that each lookup is a binary search. Place
// finds where a line's point is or would go, and Set and Remove change the vector there.
auto Place(std::vector<LinePoint>& points, int32_t line)
{
    return std::lower_bound(points.begin(), points.end(), line,
                            [](const LinePoint& p, int32_t l) { return p.line < l; });
}

}  // namespace

void PointSet::Set(LinePoint point)
{
    const auto at = Place(points_, point.line);
    // Replacing on an equal line keeps lines unique; otherwise inserting at this place keeps the
    // order.
    if (at != points_.end() && at->line == point.line)
        *at = point;
    else
        points_.insert(at, point);
}

bool PointSet::Remove(int32_t line)
{
    const auto at = Place(points_, line);
    if (at == points_.end() || at->line != line)
        return false;
    points_.erase(at);
    return true;
}

const LinePoint* PointSet::On(int32_t line) const
{
    const auto at = std::lower_bound(points_.begin(), points_.end(), line,
                                     [](const LinePoint& p, int32_t l) { return p.line < l; });
    // The pointer is into the vector, so a later Set or Remove may invalidate it.
    return at != points_.end() && at->line == line ? &*at : nullptr;
}

}  // namespace cuemender
