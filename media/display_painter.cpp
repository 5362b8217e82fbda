// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/display_painter.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace cuemender::media {

// A panel that outlives the painter gets its own opaque setting back here and handles its paint
// events itself again.
DisplayPainter::~DisplayPainter()
{
    SetPanel(nullptr);
}

void DisplayPainter::SetPanel(QWidget* panel)
{
    // The QPointer turns null when the window deletes the panel first, so detaching then ends here
    // and touches no dead widget.
    if (panel_ == panel)
        return;
    if (panel_) {
        panel_->removeEventFilter(this);
        panel_->setAttribute(Qt::WA_OpaquePaintEvent, panelWasOpaque_);
        panel_->update();
    }
    panel_ = panel;
    if (panel_) {
        // Every pixel is painted here: nothing under the panel needs painting first.
        panelWasOpaque_ = panel_->testAttribute(Qt::WA_OpaquePaintEvent);
        panel_->setAttribute(Qt::WA_OpaquePaintEvent);
        panel_->installEventFilter(this);
        panel_->update();
    }
}

void DisplayPainter::SetRect(const QRect& rect)
{
    if (rect == rect_)
        return;
    rect_ = rect;
    Update();
}

QSize DisplayPainter::DeviceSize() const
{
    if (!panel_ || rect_.isEmpty())
        return {};
    const qreal ratio = panel_->devicePixelRatioF();
    const QSize size = rect_.normalized().size();
    // Each side is rounded on its own: 640x360 at a ratio of 1.5 gives 960x540. Paint compares
    // image sizes with this result exactly.
    return {qRound(size.width() * ratio), qRound(size.height() * ratio)};
}

void DisplayPainter::SetPicture(const PicturePtr& picture)
{
    if (picture == picture_)
        return;
    // Nothing is painted yet: the new picture appears with the next Repaint, Update or paint event
    // of the panel.
    picture_ = picture;
}

void DisplayPainter::Repaint()
{
    if (panel_ && panel_->isVisible())
        panel_->repaint();
}

void DisplayPainter::Update()
{
    if (panel_)
        panel_->update();
}

bool DisplayPainter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::Paint) {
        Paint();
        // Returning true keeps the event from the panel's own paintEvent, which would otherwise
        // run after this drawing.
        return true;
    }
    return false;
}

void DisplayPainter::Paint()
{
    QPainter painter(panel_);
    const QRect target = rect_.normalized();
    const bool drawn = picture_ && !rect_.isEmpty();
    // Around the picture only: the picture covers the rest.
    const QRegion around = drawn ? QRegion(panel_->rect()).subtracted(target) : QRegion(panel_->rect());
    for (const QRect& r : around)
        painter.fillRect(r, panel_->palette().window());
    if (!drawn)
        return;
    const QSize device = DeviceSize();
    QImage image = picture_->Image();
    if (image.size() != device && prepare_) {
        prepare_(picture_, image.isNull());
        // Fetched again because the call may have given the picture a new image; the local copy
        // still holds the old one.
        image = picture_->Image();
    }
    if (image.size() == device) {
        // With the ratio set, a 960x540 image at 1.5 covers 640x360 logical units, so its pixels
        // are copied one to one.
        image.setDevicePixelRatio(panel_->devicePixelRatioF());
        painter.drawImage(target.topLeft(), image);
    } else if (!image.isNull()) {
        painter.drawImage(target, image);  // the old size, until the new one is there
    }
    if (overlay_) {
        painter.save();
        overlay_(painter, target);
        painter.restore();
    }
}

}  // namespace cuemender::media
