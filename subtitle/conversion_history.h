// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversions of the open subtitle, to undo and redo. Each step keeps one copy of the lines:
// the lines as they were before the conversion while it can be undone, and the lines as the
// conversion left them once it has been undone. At most kMaxSteps conversions are kept.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cuemender {

class ConversionHistory {
public:
    using Lines = std::vector<std::string>;
    // Exchanges the given lines with the current ones; when it throws, neither may have changed.
    using Swap = std::function<void(Lines&)>;
    static constexpr size_t kMaxSteps = 20;

    // A conversion replaced `before`; what could be redone is gone.
    void Converted(Lines before);
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Each does nothing and returns false when there is no step; when `swap` throws, the history
    // stays as it was.
    bool Undo(const Swap& swap);
    bool Redo(const Swap& swap);

    // Which lines are in effect: each conversion gives its result a number of its own, and an
    // undo or a redo comes back to the number the lines it brings back had. What follows the
    // lines (the sync points set on them) keeps itself by it.
    uint64_t State() const { return state_; }

private:
    struct Step {
        Lines lines;
        uint64_t state;  // the number of these lines
    };
    bool Move(std::deque<Step>& from, std::deque<Step>& to, const Swap& swap);

    std::deque<Step> undo_;
    std::deque<Step> redo_;
    uint64_t state_ = 0;
    uint64_t lastState_ = 0;  // the highest number given
};

}  // namespace cuemender
