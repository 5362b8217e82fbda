// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the shown picture into the display panel, into the display rectangle. It watches the
// panel's paint events, so the panel itself stays an ordinary widget owned by the window.
//
// The picture comes with its image converted to the rectangle's size in device pixels (see
// FrameCache::MakeReady): painting only copies it. When the image has another size (the panel
// has just been resized), it is drawn scaled while `prepare` has it converted in the background,
// and painted again when that is done; a picture without any image is converted at once.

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
    // The size pictures are drawn at, in device pixels; empty without a panel.
    QSize DeviceSize() const;
    PicturePtr Shown() const { return picture_; }
    void SetPicture(const PicturePtr& picture);

    // Asked for the picture's image at DeviceSize(): with `now`, made before it returns; else
    // perhaps in the background.
    void SetPrepare(std::function<void(const PicturePtr&, bool now)> prepare) { prepare_ = std::move(prepare); }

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
    bool panelWasOpaque_ = false;
    std::function<void(const PicturePtr&, bool now)> prepare_;
    std::function<void(QPainter&, const QRect&)> overlay_;
};

}  // namespace cuemender::media
