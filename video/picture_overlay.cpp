// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/picture_overlay.h"

#include "video/frame_counter.h"
#include "video/subtitle_overlay.h"

#include <QPainter>
#include <QtDebug>

namespace cuemender {

// Builds the hook that draws the counter first and hands the value it returns to the subtitles as
// their lift, 0 while the counter is hidden. The closure owns a share of both drawers but holds
// the player as a bare pointer.
MediaPlayer::Overlay MakePictureOverlay(std::shared_ptr<SubtitleOverlay> subtitles,
                                        std::shared_ptr<FrameCounter> counter, const MediaPlayer* player)
{
    return [subtitles = std::move(subtitles), counter = std::move(counter), player](
               QPainter& painter, const QRect& picture, int32_t position) {
        // Runs on every paint, during playback too: nothing may escape, and no box may open.
        try {
            int lift = 0;
            if (counter->Visible())
                lift = counter->Draw(painter, picture, position, player->Length(), player->FrameTime(position));
            // Drops a clip still set on the painter, which would otherwise cut the subtitles off
            // too.
            painter.setClipping(false);
            subtitles->Draw(painter, picture, position, lift);
        } catch (const std::exception& e) {
            qWarning("Cuemender: cannot draw over the picture: %s", e.what());
        }
    };
}

}  // namespace cuemender
