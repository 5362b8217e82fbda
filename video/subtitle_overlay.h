// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle lines of the frame shown, drawn over the picture the way a player shows MicroDVD:
// bottom-centred, white with a dark outline (or the line's own colour), a size proportional to the
// picture's height, rows too wide for the picture broken at spaces, several lines stacked in file
// order. Lines that cannot be read are left out, never reported: this runs on every picture.

#include "video/microdvd_codes.h"
#include "video/subtitle_index.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QPainter;

namespace cuemender {

class SubtitleOverlay {
public:
    // Where the lines come from: their number, each line's bytes, and the text of bytes in the
    // encoding the subtitle is shown in.
    struct Source {
        std::function<int32_t()> count;
        std::function<std::string_view(int32_t)> line;
        std::function<QString(std::string_view)> decode;
    };
    explicit SubtitleOverlay(Source source);

    // The lines, their frames or their encoding changed.
    void Rebuild();

    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }

    struct Row {
        QString text;
        RowStyle style;
        bool operator==(const Row&) const = default;
    };
    // The rows shown at `frame`, top to bottom: every row of each line, the lines in file order.
    std::vector<Row> RowsAt(int32_t frame) const;

    // Draws the rows of `frame` inside `picture`, their bottom `lift` pixels higher than usual
    // (room for what sits under them). Does nothing when not visible.
    void Draw(QPainter& painter, const QRect& picture, int32_t frame, int lift);

private:
    QImage Render(const std::vector<Row>& rows, const QSize& picture, qreal pixelRatio) const;

    Source source_;
    SubtitleIndex index_;
    bool visible_ = true;
    std::vector<int32_t> shown_;  // the lines at the frame being drawn

    // The last block of text drawn: a line stays on screen for many pictures, and only its
    // position changes while the lines and the picture's size stay.
    struct Block {
        std::vector<int32_t> lines;
        QSize picture;
        qreal pixelRatio = 0;
        QImage image;
    };
    Block block_;
};

}  // namespace cuemender
