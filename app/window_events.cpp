// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_events.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace cuemender {

// Passes window events to the registered listeners in list order, walking a copy of the list.
// Announcements go through Tell; the two questions stop at the first answer that settles them. A
// listener's exception reaches the caller, except while drawing.
void WindowEvents::Remove(WindowListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

template <class Call>
void WindowEvents::Tell(Call call)
{
    // A copy: a listener may come or go while the others are told.
    const std::vector<WindowListener*> listeners = listeners_;
    // A listener removed during the round is still called from the copy, so it must outlive the
    // round.
    for (WindowListener* listener : listeners)
        call(*listener);
}

void WindowEvents::VideoOpened()
{
    Tell([](WindowListener& l) { l.VideoOpened(); });
}

void WindowEvents::VideoClosed()
{
    Tell([](WindowListener& l) { l.VideoClosed(); });
}

void WindowEvents::PictureShown(QPainter& painter, const QRect& picture, int32_t frame) noexcept
{
    // An exception leaving a noexcept function would end the program. One throw ends the round, so
    // later listeners miss this picture.
    try {
        Tell([&](WindowListener& l) { l.PictureShown(painter, picture, frame); });
    } catch (const std::exception& e) {
        qWarning("Drawing over the picture failed: %s", e.what());
    } catch (...) {
        qWarning("Drawing over the picture failed");
    }
}

void WindowEvents::LayingOut(QRect& videoBox, const QSize& client)
{
    // Listeners share one box, so each sees what earlier ones changed.
    Tell([&](WindowListener& l) { l.LayingOut(videoBox, client); });
}

void WindowEvents::SelectionChanged()
{
    Tell([](WindowListener& l) { l.SelectionChanged(); });
}

void WindowEvents::PointsChanged()
{
    Tell([](WindowListener& l) { l.PointsChanged(); });
}

bool WindowEvents::LeavingDocument()
{
    const std::vector<WindowListener*> listeners = listeners_;
    // The first false ends the asking; with no listeners the answer is true.
    return std::all_of(listeners.begin(), listeners.end(), [](WindowListener* l) { return l->LeavingDocument(); });
}

bool WindowEvents::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const std::vector<WindowListener*> listeners = listeners_;
    // The first true keeps the key from later listeners.
    for (WindowListener* listener : listeners) {
        if (listener->KeyPressed(key, modifiers))
            return true;
    }
    return false;
}

}  // namespace cuemender
