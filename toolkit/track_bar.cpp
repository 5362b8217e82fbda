// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/track_bar.h"

#include "toolkit/error_display.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace toolkit {

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(QSlider::TicksAbove);
    setTickInterval(1);
    connect(this, &QSlider::valueChanged, this, [this] { UserMoved(); });
    connect(this, &QSlider::sliderReleased, this, [this] { UserMoved(); });
}

void TrackBar::UserMoved()
{
    if (OnChange)
        Guard(OnChange);
}

void TrackBar::SetPosition(int position)
{
    position = std::clamp(position, minimum(), maximum());
    if (position == value())
        return;
    {
        const QSignalBlocker blocker(this);
        setValue(position);
    }
    if (OnChange)
        OnChange();
}

void TrackBar::SetMax(int max)
{
    if (max < minimum())
        return;
    const int before = value();
    {
        const QSignalBlocker blocker(this);
        setMaximum(max);
    }
    UpdateTickInterval();
    if (value() != before && OnChange)
        OnChange();
}

void TrackBar::keyPressEvent(QKeyEvent* event)
{
    // As on the classic track bar: Up and Page Up go back, Down and Page Down go forward.
    switch (event->key()) {
    case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
    case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
    default: QSlider::keyPressEvent(event); return;
    }
    event->accept();
}

void TrackBar::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    UpdateTickInterval();
}

void TrackBar::UpdateTickInterval()
{
    // One tick per frame, thinned so that ticks stay at least 3 pixels apart: a long video
    // then paints a few hundred ticks, not one per frame.
    const int range = std::max(1, maximum() - minimum());
    const int room = std::max(1, width() / 3);
    setTickInterval(std::max(1, (range + room - 1) / room));
}

}  // namespace toolkit
