// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/step_means.h"

#include <algorithm>
#include <cmath>

namespace cuemender {

// Answers the mean of evenly spaced values over any stretch of time from running sums, so the cost
// does not grow with the stretch. Columns asks Over for each pixel column, and Over subtracts two
// SumUpTo results.
StepMeans::StepMeans(std::span<const float> values, double origin, double step)
    : sums_(values.size() + 1, 0.0), origin_(origin), step_(step)
{
    for (size_t i = 0; i < values.size(); ++i)
        sums_[i + 1] = sums_[i] + values[i];
}

double StepMeans::SumUpTo(double at) const
{
    const double steps = static_cast<double>(Steps());
    // Written this way round so that NaN also ends here, before the cast to an index.
    if (!(at > 0))
        return 0;
    if (at >= steps)
        return sums_.back();
    const auto whole = static_cast<size_t>(at);
    return sums_[whole] + (at - static_cast<double>(whole)) * (sums_[whole + 1] - sums_[whole]);
}

double StepMeans::Over(double from, double to) const
{
    if (Empty())
        return 0;
    const double a = (from - origin_) / step_;
    const double b = (to - origin_) / step_;
    // A stretch with next to no width would divide by almost zero, so it takes the value of the
    // step it falls in.
    if (b - a < 1e-9) {
        const double at = std::floor(a);
        if (at < 0 || at >= static_cast<double>(Steps()))
            return 0;
        const auto i = static_cast<size_t>(at);
        return sums_[i + 1] - sums_[i];
    }
    // Divides by the full width, so parts outside the values count as zero.
    return (SumUpTo(b) - SumUpTo(a)) / (b - a);
}

void StepMeans::Columns(double from, double to, int columns, std::vector<float>& out) const
{
    out.assign(static_cast<size_t>(std::max(columns, 0)), 0.0f);
    if (Empty() || columns <= 0)
        return;
    const double width = (to - from) / columns;
    for (int x = 0; x < columns; ++x)
        out[static_cast<size_t>(x)] = static_cast<float>(Over(from + x * width, from + (x + 1) * width));
}

}  // namespace cuemender
