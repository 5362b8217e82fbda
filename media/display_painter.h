// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the shown picture into the display panel, scaled into the display rectangle. It watches
// the panel's paint events, so the panel itself stays an ordinary widget owned by the window.

#include "media/picture.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace cuemender::media {

class DisplayPainter : public QObject {
public:
    DisplayPainter() = default;
    ~DisplayPainter() override;

    QWidget* Panel() const { return panel_; }
    void SetPanel(QWidget* panel);
    QRect Rect() const { return rect_; }
    void SetRect(const QRect& rect);
    PicturePtr Shown() const { return picture_; }
    void SetPicture(const PicturePtr& picture);

    // Drawn after the picture, into the picture's rectangle.
    void SetOverlay(std::function<void(QPainter&, const QRect&)> overlay) { overlay_ = std::move(overlay); }

    void Repaint();  // now, when the panel is on screen
    void Update();   // when the event loop next paints

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint();

    QPointer<QWidget> panel_;
    QRect rect_;
    PicturePtr picture_;
    PictureConverter converter_;
    QImage scaled_;  // picture_ converted to rect_'s size
    std::function<void(QPainter&, const QRect&)> overlay_;
};

}  // namespace cuemender::media
