// SPDX-License-Identifier: GPL-3.0-or-later
// Where a suggestion places the lines: each through the map of its points, as the conversion
// through them re-times it; the lines of a side without points nowhere.
#include "speech/placed_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cuemender {
namespace {

// Checks which of seven text lines get a place, and at which frames, for suggestions built by
// hand. Found makes one with a single pair of points for all the lines, Sides one whose points
// belong to separate sides, and the test compares PlacedLines with exact frames. Indices count
// every text line, so the rate line is 0 and the line without frames is 3; neither is expected in
// a result.
const std::vector<std::string> kLines{"{1}{1}25.000",    "{100}{150}One",  "{200}{250}Two", "no frames here",
                                      "{300}{350}Three", "{400}{450}Four", "{500}{520}Five"};

SyncSuggestion Found(SuggestedPoint first, SuggestedPoint last)
{
    SyncSuggestion s;
    s.found = true;
    s.first = first;
    s.last = last;
    return s;
}

SuggestedSide Side(int32_t firstLine, int32_t lastLine, std::vector<SuggestedPoint> points)
{
    SuggestedSide side;
    side.firstLine = firstLine;
    side.lastLine = lastLine;
    // Both ends count, so Side(4, 6) has 3 lines.
    side.lines = static_cast<size_t>(lastLine - firstLine + 1);
    side.points = std::move(points);
    return side;
}

SyncSuggestion Sides(std::vector<SuggestedSide> sides)
{
    SyncSuggestion s;
    // Must run before `sides` is moved from below.
    for (const SuggestedSide& side : sides)
        s.points.insert(s.points.end(), side.points.begin(), side.points.end());
    s.sides = std::move(sides);
    return s;
}

TEST(PlacedLines, EachLineThroughTheMapOfItsPoints)
{
    struct Case {
        const char* what;
        SyncSuggestion suggestion;
        std::vector<PlacedLine> placed;
    };
    const Case cases[] = {
        {"a whole fit: every line, 1000 frames later",
         Found({1, 1100}, {5, 1400}),
         {{1, 1100, 1150}, {2, 1200, 1250}, {4, 1300, 1350}, {5, 1400, 1450}, {6, 1500, 1520}}},
        {"a whole fit at twice the speed, points inside the lines",
         Found({2, 400}, {5, 800}),
         {{1, 200, 300}, {2, 400, 500}, {4, 600, 700}, {5, 800, 900}, {6, 1000, 1040}}},
        {"a cut: each side through its own points",
         Sides({Side(1, 2, {{1, 1100}, {2, 1200}}), Side(4, 6, {{4, 250}, {6, 450}})}),
         {{1, 1100, 1150}, {2, 1200, 1250}, {4, 250, 300}, {5, 350, 400}, {6, 450, 470}}},
        {"a side without points is placed nowhere",
         Sides({Side(1, 2, {}), Side(4, 6, {{4, 250}, {6, 450}})}),
         {{4, 250, 300}, {5, 350, 400}, {6, 450, 470}}},
        {"nothing found", SyncSuggestion{}, {}},
        {"points on lines without frames", Found({0, 10}, {3, 20}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacedLines(kLines, c.suggestion), c.placed) << c.what;
}

}  // namespace
}  // namespace cuemender
