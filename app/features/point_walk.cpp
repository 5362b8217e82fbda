// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/point_walk.h"

#include "app/features/points_feature.h"
#include "common/translate.h"
#include "subtitle/microdvd.h"
#include "toolkit/edit.h"
#include "toolkit/error_display.h"

#include <QGroupBox>
#include <QStatusBar>
#include <QString>

#include <string>

namespace cuemender {

PointWalk::PointWalk(const WindowParts& window, PointsFeature& points, const SuggestFeature& suggest)
    : window_(window), points_(points), suggest_(suggest)
{
    suggestion_ = suggest.Connect(this);
    events_ = window.Events.Connect(this);
}

bool PointWalk::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    (void)modifiers;  // ENTER with a key held is ENTER to the window's key map too
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool firstActive = window_.FirstPoint->isEnabled();
    if (enter && firstActive)
        return Start();
    if (!walking_ || firstActive)
        return false;
    if (key == Qt::Key_Escape) {
        // The window stores the line and frame shown as the last point: the proposed one, not
        // a point between that was being checked.
        const int32_t line = window_.CurrentLine;
        if (Shown() != nullptr || (line != last_.line && points_.Added().On(line) != nullptr))
            Show(last_);
        Stop();
        return false;
    }
    if (!enter)
        return false;
    const int32_t line = window_.CurrentLine;
    if (Shown() != nullptr && line == Shown()->line) {
        if (Keep()) {
            ++next_;
            ShowNext();
        }
        return true;
    }
    if (line != last_.line && points_.Added().On(line) != nullptr) {
        // Another point between, gone to by its mark: its frame is kept, and the walk goes on
        // where it was (ENTER here must not make it the last point, leaving out the ones after).
        if (Keep())
            ShowNext();
        return true;
    }
    Stop();  // at the last point, or elsewhere: ENTER converts as always
    return false;
}

bool PointWalk::Start()
{
    Stop();
    const auto& suggestion = suggest_.Suggested();
    if (!suggestion || suggestion->found || suggestion->points.size() <= 2)
        return false;
    // The points it proposed between the first and the last, as they are now (moved or taken
    // away by hand since).
    const int32_t first = window_.CurrentLine;
    for (size_t i = 1; i + 1 < suggestion->points.size(); ++i) {
        const LinePoint* point = points_.Added().On(suggestion->points[i].line);
        if (point != nullptr && point->line > first && point->line < window_.LastPointLine)
            pending_.push_back(*point);
    }
    if (pending_.empty())
        return false;
    toolkit::Guard([this] { window_.Commands.AcceptFirstPoint(); });
    if (window_.FirstPoint->isEnabled()) {
        pending_.clear();  // not stored: the window said why
        return true;
    }
    last_ = {window_.LastPointLine, window_.LastPointFrame};
    walking_ = true;
    ShowNext();
    return true;
}

bool PointWalk::Keep()
{
    if (points_.Added().On(window_.CurrentLine) == nullptr)
        return true;  // taken away by hand meanwhile: nothing to keep
    bool kept = false;
    toolkit::Guard([&] {
        points_.AddPoint();  // the line's point at the frame in the wanted field
        kept = true;
    });
    return kept;  // not kept: the error was shown, and the point stays shown
}

void PointWalk::ShowNext()
{
    const size_t count = pending_.size() + 2;
    if (const LinePoint* point = Shown()) {
        Show(*point);
        window_.StatusBar1->showMessage(QString::fromStdString(
            Filled(translate("PointWalk",
                             "Suggested point %1 of %2, line %3: step the video to where the line "
                             "begins, then ENTER."),
                   {std::to_string(next_ + 2), std::to_string(count), std::to_string(point->line + 1)})));
        return;
    }
    Show(last_);
    window_.StatusBar1->showMessage(QString::fromStdString(
        Filled(translate("PointWalk", "Suggested point %1 of %1, line %2: ENTER converts through every point."),
               {std::to_string(count), std::to_string(last_.line + 1)})));
}

void PointWalk::Show(const LinePoint& point)
{
    // The line current, and its frame in the wanted field at once, as a proposed point is shown:
    // the video follows the field.
    window_.Commands.GoToLineAndFrame(point.line, -1);
    window_.LastWantFrame->SetText(QString::fromStdString(FormatFrameNumber(point.videoFrame)));
}

void PointWalk::Stop()
{
    if (walking_)
        window_.StatusBar1->clearMessage();
    walking_ = false;
    pending_.clear();
    next_ = 0;
}

}  // namespace cuemender
