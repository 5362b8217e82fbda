// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values given for steps of equal length (the speech's strength, one per 10 ms), averaged over any
// stretch of time: the sound strip asks for one mean a pixel column on every paint, and each costs
// two lookups in the running sums whatever the span shown. A step cut by the stretch's edge counts
// for the part inside it.

#include <cstddef>
#include <span>
#include <vector>

namespace cuemender {

class StepMeans {
public:
    StepMeans() = default;
    // values[i] covers origin + [i, i + 1) * step seconds; step > 0.
    StepMeans(std::span<const float> values, double origin, double step);

    bool Empty() const { return sums_.size() <= 1; }
    size_t Steps() const { return sums_.empty() ? 0 : sums_.size() - 1; }

    // The mean over [from, to) seconds, time outside the steps counting as 0; the value of the
    // step at `from` when the stretch is empty.
    double Over(double from, double to) const;

    // The mean over each of `columns` equal parts of [from, to), into `out` (resized).
    void Columns(double from, double to, int columns, std::vector<float>& out) const;

private:
    double SumUpTo(double at) const;  // the sum of the values before `at` steps from the origin

    std::vector<double> sums_;  // sums_[i]: values before step i
    double origin_ = 0;
    double step_ = 1;
};

}  // namespace cuemender
