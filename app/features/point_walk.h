// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// After a suggestion that repairs a cut, ENTER goes through every point it proposed, in line
// order, as it goes from the first point to the last with two: ENTER on the first point shows the
// first of the points between (its line current, the video on its frame, in the last point's
// panel); ENTER there keeps the frame shown for that line's point and shows the next one; after
// the last of them the proposed last point is shown, and ENTER converts as always. ENTER on
// another added point's line (gone to by its mark) keeps that one's frame and shows again the
// point the walk was at; on any other line it leaves the walk and converts as always. ESC puts
// the last point back and returns to the first, from where ENTER walks again. The status bar
// tells which point is shown.

#include "app/features/suggest_feature.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "resync/point_set.h"

#include <cstddef>
#include <vector>

namespace cuemender {

class PointsFeature;

class PointWalk : public WindowFeature, private SuggestFeature::Listener {
public:
    PointWalk(const WindowParts& window, PointsFeature& points, const SuggestFeature& suggest);

    // The point shown now for checking, while a walk goes on.
    const LinePoint* Shown() const { return walking_ && next_ < pending_.size() ? &pending_[next_] : nullptr; }

private:
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
    void SuggestionChanged() override { Stop(); }
    // ENTER on the first point: stores it as the window does, then shows the first point between.
    bool Start();
    // ENTER on a point between: keeps the current line's point at the frame shown; false when
    // it could not (the error was shown).
    bool Keep();
    void ShowNext();
    void Show(const LinePoint& point);
    void Stop();

    WindowParts window_;
    PointsFeature& points_;
    const SuggestFeature& suggest_;
    std::vector<LinePoint> pending_;  // the points between, in line order
    size_t next_ = 0;                 // the one shown
    LinePoint last_{};                // the last point, shown after them
    bool walking_ = false;
    Connection suggestion_;
    Connection events_;
};

}  // namespace cuemender
