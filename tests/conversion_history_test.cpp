// SPDX-License-Identifier: GPL-3.0-or-later
// The history of conversions: steps, their limit, and a swap that fails.
#include "subtitle/conversion_history.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace cuemender {
namespace {

using Lines = ConversionHistory::Lines;

// The document as the window holds it: lines that conversions replace.
struct Document {
    // One line at the start, so that an undo back to the very beginning can be told from any later
    // state.
    Lines lines{"{0}{1}a"};
    ConversionHistory history;

    void Convert(const std::string& line)
    {
        // After the swap `next` holds the lines from before the conversion, and those are what the
        // history takes over. Passing the new lines would leave undo nothing to go back to.
        Lines next{line};
        lines.swap(next);
        history.Converted(std::move(next));
    }
    bool Undo()
    {
        // Swapping leaves the current lines in the step, so the same step can serve the way back.
        return history.Undo([this](Lines& l) { lines.swap(l); });
    }
    bool Redo()
    {
        return history.Redo([this](Lines& l) { lines.swap(l); });
    }
};

TEST(ConversionHistory, UndoAndRedoWalkTheStepsAndANewConversionEndsRedo)
{
    Document d;
    EXPECT_FALSE(d.history.CanUndo());
    EXPECT_FALSE(d.Undo());
    EXPECT_FALSE(d.Redo());
    d.Convert("b");
    d.Convert("c");
    EXPECT_TRUE(d.Undo());
    EXPECT_EQ(d.lines, Lines{"b"});
    EXPECT_TRUE(d.Undo());
    EXPECT_EQ(d.lines, Lines{"{0}{1}a"});
    EXPECT_FALSE(d.Undo());
    EXPECT_TRUE(d.Redo());
    EXPECT_EQ(d.lines, Lines{"b"});
    EXPECT_TRUE(d.history.CanRedo());
    // Converting from "b" drops the undone step to "c"; the undo after it leads to "b" again.
    d.Convert("x");
    EXPECT_FALSE(d.history.CanRedo());
    EXPECT_TRUE(d.Undo());
    EXPECT_EQ(d.lines, Lines{"b"});
    d.history.Clear();
    EXPECT_FALSE(d.history.CanUndo());
    EXPECT_FALSE(d.history.CanRedo());
}

TEST(ConversionHistory, KeepsTheLastTwentyConversions)
{
    Document d;
    for (int i = 1; i <= 25; ++i)
        d.Convert(std::to_string(i));
    int undone = 0;
    while (d.Undo())
        ++undone;
    // Of the 26 states, the start and 1 to 25, twenty steps back from 25 reach 5. The start and 1
    // to 4 are out of reach.
    EXPECT_EQ(undone, 20);
    EXPECT_EQ(d.lines, Lines{"5"});
    int redone = 0;
    while (d.Redo())
        ++redone;
    EXPECT_EQ(redone, 20);
    EXPECT_EQ(d.lines, Lines{"25"});
}

TEST(ConversionHistory, ASwapThatThrowsLeavesTheStepInPlace)
{
    Document d;
    d.Convert("b");
    // The step may be used up only after the swap has succeeded; otherwise a failed undo would
    // lose it.
    EXPECT_THROW(d.history.Undo([](Lines&) { throw std::runtime_error("count"); }), std::runtime_error);
    EXPECT_TRUE(d.history.CanUndo());
    EXPECT_FALSE(d.history.CanRedo());
    EXPECT_TRUE(d.Undo());
    EXPECT_EQ(d.lines, Lines{"{0}{1}a"});
}

TEST(ConversionHistory, EachStateOfTheLinesKeepsItsNumber)
{
    Document d;
    std::map<uint64_t, Lines> seen{{d.history.State(), d.lines}};
    // Every step leads to lines seen under their number before, or to new lines under a new one.
    const char* steps[] = {"convert", "convert", "undo", "undo", "redo", "convert", "undo", "redo", "undo", "undo"};
    int converted = 0;
    for (const std::string step : steps) {
        if (step == "convert")
            d.Convert(std::to_string(++converted));
        else if (step == "undo")
            d.Undo();
        else
            d.Redo();
        // try_emplace adds an entry only for a number not met before and otherwise returns the
        // earlier one, whose lines must equal the present ones. The third convert follows an undo
        // and must still get a fresh number, not that of the state it replaces.
        const auto [at, isNew] = seen.try_emplace(d.history.State(), d.lines);
        EXPECT_EQ(isNew, step == "convert") << step;
        EXPECT_EQ(at->second, d.lines) << step;
    }
    d.history.Clear();
    // Clear moves on to an unused number, so one remembered from before it matches nothing later.
    EXPECT_FALSE(seen.contains(d.history.State()));
}

}  // namespace
}  // namespace cuemender
