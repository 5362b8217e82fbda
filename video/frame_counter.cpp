// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/frame_counter.h"

#include "video/overlay_layout.h"

#include <QFontMetrics>
#include <QPainter>

namespace cuemender {

namespace {

// Paints a counter box at the bottom left of a picture, with sizes derived from the picture's
// height, and returns the height used, including the gap below the box.
const QColor kBoxColour(0, 0, 0, 170);
const QColor kTextColour(255, 255, 255);

}  // namespace

int FrameCounter::Draw(QPainter& painter, const QRect& picture, int32_t position, int32_t length, double seconds)
{
    // Shown() keeps the previous text when nothing is drawn.
    if (!visible_ || picture.isEmpty())
        return 0;
    shown_ = QString::fromStdString(CounterText(position, length, seconds));
    const OverlayMetrics m = MetricsFor(picture.height());
    if (fontPixels_ != m.counterPixels) {
        font_ = QFont(QStringLiteral("DejaVu Sans Mono"));  // digits of one width: the box keeps still
        font_.setStyleHint(QFont::Monospace);
        font_.setPixelSize(m.counterPixels);
        fontPixels_ = m.counterPixels;
    }
    const QFontMetrics metrics(font_);
    const int inset = m.margin / 2;
    const QSize box(metrics.horizontalAdvance(shown_) + 2 * m.counterPadding, metrics.height() + 2 * m.counterPadding);
    // QRect::bottom() is the last row inside, hence the 1. For rows 0 to 99, an inset of 5 and a
    // box 20 high, the top is 75 and the return value 25.
    const QRect where(picture.left() + inset, picture.bottom() + 1 - inset - box.height(), box.width(), box.height());
    // The clip, font and pen remain set on the painter afterwards.
    painter.setClipRect(picture);
    painter.fillRect(where, kBoxColour);
    painter.setFont(font_);
    painter.setPen(kTextColour);
    painter.drawText(where.adjusted(m.counterPadding, m.counterPadding, 0, 0), Qt::AlignLeft | Qt::AlignTop, shown_);
    return inset + box.height();
}

}  // namespace cuemender
