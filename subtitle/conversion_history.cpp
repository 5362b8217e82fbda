// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/conversion_history.h"

#include <utility>

namespace cuemender {

namespace {

bool Step(std::deque<ConversionHistory::Lines>& from, std::deque<ConversionHistory::Lines>& to,
          const ConversionHistory::Swap& swap)
{
    if (from.empty())
        return false;
    swap(from.back());
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

}  // namespace

void ConversionHistory::Converted(Lines before)
{
    redo_.clear();
    undo_.push_back(std::move(before));
    while (undo_.size() > kMaxSteps)
        undo_.pop_front();
}

void ConversionHistory::Clear()
{
    undo_.clear();
    redo_.clear();
}

bool ConversionHistory::Undo(const Swap& swap)
{
    return Step(undo_, redo_, swap);
}

bool ConversionHistory::Redo(const Swap& swap)
{
    return Step(redo_, undo_, swap);
}

}  // namespace cuemender
