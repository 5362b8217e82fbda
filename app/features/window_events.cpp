// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/window_events.h"

#include <QDebug>

#include <exception>

namespace cuemender {

// Passes each change in the window on to the connected listeners through one shared list. Most
// calls simply tell the listeners, but leaving the document and key presses ask them and turn
// their answers into one bool.
void WindowEvents::VideoOpened()
{
    listeners_.Tell([](WindowListener& l) { l.VideoOpened(); });
}

void WindowEvents::VideoClosed()
{
    listeners_.Tell([](WindowListener& l) { l.VideoClosed(); });
}

void WindowEvents::PictureShown(QPainter& painter, const QRect& picture, int32_t frame) noexcept
{
    // The function is noexcept, so an exception escaping a listener's drawing would end the
    // program; it is logged here instead.
    try {
        listeners_.Tell([&](WindowListener& l) { l.PictureShown(painter, picture, frame); });
    } catch (const std::exception& e) {
        qWarning("Drawing over the picture failed: %s", e.what());
    } catch (...) {
        qWarning("Drawing over the picture failed");
    }
}

void WindowEvents::LayingOut(QRect& videoBox, const QSize& client)
{
    listeners_.Tell([&](WindowListener& l) { l.LayingOut(videoBox, client); });
}

void WindowEvents::SelectionChanged()
{
    listeners_.Tell([](WindowListener& l) { l.SelectionChanged(); });
}

void WindowEvents::PointsChanged()
{
    listeners_.Tell([](WindowListener& l) { l.PointsChanged(); });
}

bool WindowEvents::LeavingDocument()
{
    // Negated twice: a listener answering false makes the predicate true, so a single refusal
    // yields false.
    return !listeners_.Any([](WindowListener& l) { return !l.LeavingDocument(); });
}

bool WindowEvents::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    return listeners_.Any([&](WindowListener& l) { return l.KeyPressed(key, modifiers); });
}

}  // namespace cuemender
