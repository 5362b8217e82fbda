// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/video_fit.h"

#include "app/window/main.h"
#include "media/media_player.h"

#include <QGroupBox>

namespace cuemender {

// Fits the video panel into its group box: the box less its margins gives the usable area, the
// picture's natural size is scaled into it, and the result places the panel and sizes the player's
// display.
QRect AvailableArea(const QSize& groupBox)
{
    return QRect(8, 16, groupBox.width() - 16, groupBox.height() - 24);
}

std::optional<QRect> FitPicture(const QSize& picture, const QSize& groupBox)
{
    // Also keeps a zero height out of the division below.
    if (picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    const QRect area = AvailableArea(groupBox);
    const long double ratio = static_cast<long double>(picture.width()) / picture.height();
    int width = static_cast<int>(ratio * area.height());
    int height = area.height();
    // An 800x400 picture in a 416x324 box has a 400x300 area: a width of 600 is too much, so the
    // panel becomes 400x200 at (8, 66).
    if (width > area.width()) {
        width = area.width();
        height = static_cast<int>(width / ratio);
    }
    // Half of a difference, cut toward zero.
    const int left = (area.width() - width) / 2 + 8;
    const int top = (area.height() - height) / 2 + 16;
    return QRect(left, top, width, height);
}

}  // namespace cuemender

void TForm1::FormResize()
{
    const std::optional<QRect> panel = cuemender::FitPicture(VideoNaturalSize, VideoFile->size());
    if (!panel)
        return;
    FlatPanel->setGeometry(*panel);
    VideoPlayer->SetDisplayRect(QRect(0, 0, panel->width(), panel->height()));
}
