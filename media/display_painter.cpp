// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/display_painter.h"

#include <QEvent>
#include <QPainter>

namespace cuemender::media {

DisplayPainter::~DisplayPainter()
{
    SetPanel(nullptr);
}

void DisplayPainter::SetPanel(QWidget* panel)
{
    if (panel_ == panel)
        return;
    if (panel_) {
        panel_->removeEventFilter(this);
        panel_->update();
    }
    panel_ = panel;
    if (panel_) {
        panel_->installEventFilter(this);
        panel_->update();
    }
}

void DisplayPainter::SetRect(const QRect& rect)
{
    if (rect == rect_)
        return;
    rect_ = rect;
    scaled_ = QImage();
    Update();
}

void DisplayPainter::SetPicture(const PicturePtr& picture)
{
    if (picture == picture_)
        return;
    picture_ = picture;
    scaled_ = QImage();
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
        return true;
    }
    return false;
}

void DisplayPainter::Paint()
{
    QPainter painter(panel_);
    painter.fillRect(panel_->rect(), panel_->palette().window());
    if (!picture_ || rect_.isEmpty())
        return;
    // Converted straight to the size it is drawn at; negative rectangles are drawn mirrored.
    const QRect target = rect_.normalized();
    if (scaled_.isNull() || scaled_.size() != target.size())
        scaled_ = converter_.Convert(*picture_, target.size());
    painter.drawImage(target.topLeft(), scaled_);
    if (overlay_) {
        painter.save();
        overlay_(painter, target);
        painter.restore();
    }
}

}  // namespace cuemender::media
