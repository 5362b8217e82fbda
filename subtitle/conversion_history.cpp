// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/conversion_history.h"

#include <utility>

namespace cuemender {

// Undo and redo are one exchange between two stacks, newest step at the back, run in opposite
// directions; lines and their number change places together.
bool ConversionHistory::Move(std::deque<Step>& from, std::deque<Step>& to, const Swap& swap)
{
    if (from.empty())
        return false;
    swap(from.back().lines);
    std::swap(from.back().state, state_);
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

void ConversionHistory::Converted(Lines before)
{
    redo_.clear();
    undo_.push_back({std::move(before), state_});
    // Counts on from the highest number given: after undoing 2 back to 1, a conversion gets 3, not
    // 2 again.
    state_ = ++lastState_;
    while (undo_.size() > kMaxSteps)
        undo_.pop_front();
}

void ConversionHistory::Clear()
{
    undo_.clear();
    redo_.clear();
    state_ = ++lastState_;
}

bool ConversionHistory::Undo(const Swap& swap)
{
    return Move(undo_, redo_, swap);
}

bool ConversionHistory::Redo(const Swap& swap)
{
    return Move(redo_, undo_, swap);
}

}  // namespace cuemender
