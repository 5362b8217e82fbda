// SPDX-License-Identifier: GPL-3.0-or-later
// The speech's strength averaged over the strip's columns: a step cut by a column's edge counts for
// the part inside it, time outside the steps for nothing.
#include "video/step_means.h"

#include <gtest/gtest.h>

#include <vector>

namespace cuemender {
namespace {

TEST(StepMeans, AveragesWhatLiesInsideEachStretch)
{
    const std::vector<float> values{1, 0, 1, 1};  // steps of 0.5 s from 10 s
    const StepMeans means(values, 10, 0.5);
    struct Case {
        double from;
        double to;
        double mean;
    };
    const Case cases[] = {
        {10, 12, 0.75},       // every step
        {10.25, 10.75, 0.5},  // half of the first and half of the second
        {9, 10, 0},           // before the steps
        {11, 13, 0.5},        // the last two steps, then nothing
        {10.6, 10.6, 0},      // empty: the step it lies in
        {11.2, 11.2, 1},     {12.5, 12.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(means.Over(c.from, c.to), c.mean, 1e-9) << c.from << " .. " << c.to;

    std::vector<float> columns;
    means.Columns(10, 12, 8, columns);  // two columns a step
    EXPECT_EQ(columns, (std::vector<float>{1, 1, 0, 0, 1, 1, 1, 1}));
    means.Columns(10, 12, 2, columns);  // two steps a column
    EXPECT_EQ(columns, (std::vector<float>{0.5f, 1}));
    StepMeans().Columns(10, 12, 3, columns);
    EXPECT_EQ(columns, (std::vector<float>{0, 0, 0}));
}

}  // namespace
}  // namespace cuemender
