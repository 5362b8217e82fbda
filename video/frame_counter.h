// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame counter in the bottom-left corner of the picture: the position shown, the length and
// the time code of the picture ("1234 / 143998  0:00:51.468"), white on a dark box.

#include <QFont>
#include <QString>

#include <cstdint>

class QPainter;
class QRect;

namespace cuemender {

class FrameCounter {
public:
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }

    // Draws the counter for `position` of `length`, its picture `seconds` after the first one, and
    // returns the height it takes at the bottom of the picture (0 when not visible).
    int Draw(QPainter& painter, const QRect& picture, int32_t position, int32_t length, double seconds);

    // The text drawn last; empty before the first time.
    const QString& Shown() const { return shown_; }

private:
    bool visible_ = true;
    QString shown_;
    QFont font_;  // kept from one picture to the next: finding a font costs more than drawing
    int fontPixels_ = 0;
};

}  // namespace cuemender
