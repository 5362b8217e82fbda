// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window tells the features that live beside it. The window publishes each change
// once, as a plain call: a feature that throws stops the ones after it, and the error unwinds the
// handler that made the change, as any other error of that handler would.

#include "common/listeners.h"

#include <Qt>

#include <cstdint>
#include <vector>

class QPainter;
class QRect;
class QSize;

namespace cuemender {

class WindowListener {
public:
    virtual void VideoOpened() {}  // a video is open and its first picture shown
    virtual void VideoClosed() {}  // the video is gone (closed, or replaced by the one opening)
    // The picture of `frame` is being painted into `picture` of the video panel: what a feature
    // draws over it goes here. Must not throw.
    virtual void PictureShown(QPainter& painter, const QRect& picture, int32_t frame)
    {
        (void)painter, (void)picture, (void)frame;
    }
    // The controls are being placed in a client area of `client`: a feature may take room from
    // the video box, which is placed after it was told.
    virtual void LayingOut(QRect& videoBox, const QSize& client) { (void)videoBox, (void)client; }
    virtual void SelectionChanged() {}  // the current line or its selection moved
    virtual void PointsChanged() {}     // a stored sync point changed
    // The open subtitle is about to be left: another one is opened, or the program ends. False
    // keeps it (and the window) as it is; the listener has told the user why.
    virtual bool LeavingDocument() { return true; }
    // A key pressed anywhere in the window, before the key map sees it; true consumes it.
    virtual bool KeyPressed(int key, Qt::KeyboardModifiers modifiers)
    {
        (void)key, (void)modifiers;
        return false;
    }

protected:
    ~WindowListener() = default;
};

// A feature beside the window: built with the window, which owns it and tells it of changes.
class WindowFeature : public WindowListener {
public:
    virtual ~WindowFeature() = default;
};

class WindowEvents {
public:
    void Add(WindowListener* listener) { listeners_.Add(listener); }
    void Remove(WindowListener* listener) { listeners_.Remove(listener); }
    // Add, undone when the connection goes.
    [[nodiscard]] Connection Connect(WindowListener* listener) { return listeners_.Connect(listener); }

    void VideoOpened();
    void VideoClosed();
    void PictureShown(QPainter& painter, const QRect& picture, int32_t frame) noexcept;
    void LayingOut(QRect& videoBox, const QSize& client);
    void SelectionChanged();
    void PointsChanged();
    bool LeavingDocument();  // false as soon as one listener keeps the subtitle
    bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);

private:
    Listeners<WindowListener> listeners_;
};

}  // namespace cuemender
