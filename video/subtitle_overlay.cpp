// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/subtitle_overlay.h"

#include "common/error.h"
#include "subtitle/microdvd.h"
#include "video/overlay_layout.h"
#include "video/row_wrap.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cuemender {

namespace {

const QColor kTextColour(255, 255, 255);
const QColor kOutlineColour(0, 0, 0);

// Text comes from the glyph cache up to this size in pixels; larger glyphs are drawn as outlines,
// many times slower.
constexpr double kLargestCachedGlyph = 64;

// The glyphs of one line of text, placed from its top left corner, decorations included.
QList<QGlyphRun> Shaped(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(static_cast<int>(text.size()));
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        run.setUnderline(font.underline());
        run.setStrikeOut(font.strikeOut());
    }
    return runs;
}

// Where the dark copies of the text go around it to make an outline `width` pixels wide: eight
// directions close the outline at the sizes used, at a third of the cost of sixteen.
std::vector<QPointF> Ring(int width)
{
    constexpr int copies = 8;
    std::vector<QPointF> ring;
    for (int i = 0; i < copies; ++i) {
        const double angle = 2 * std::numbers::pi * i / copies;
        ring.emplace_back(width * std::cos(angle), width * std::sin(angle));
    }
    return ring;
}

QFont FontFor(const RowStyle& style, int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeout);
    return font;
}

QColor ColourOf(const RowStyle& style)
{
    return style.colour ? QColor::fromRgb(static_cast<QRgb>(*style.colour)) : kTextColour;
}

// One line of text on screen: a row, or part of a row too wide for the picture.
struct Piece {
    QString text;
    const SubtitleOverlay::Row* row;
    int width;
};

}  // namespace

SubtitleOverlay::SubtitleOverlay(Source source) : source_(std::move(source)) {}

void SubtitleOverlay::Rebuild()
{
    index_ = SubtitleIndex::Build(source_.count(), source_.line);
    block_ = Block();
}

std::vector<SubtitleOverlay::Row> SubtitleOverlay::RowsAt(int32_t frame) const
{
    std::vector<Row> rows;
    for (int32_t line : index_.LinesAt(frame)) {
        SubtitleLineParts parts;
        try {
            parts = SplitSubtitleLine(source_.line(line));
        } catch (const Error&) {
            continue;  // changed since the index was built
        }
        for (StyledRow& row : ParseStyledRows(parts.rest))
            rows.push_back(Row{source_.decode(row.text), row.style});
    }
    return rows;
}

void SubtitleOverlay::Draw(QPainter& painter, const QRect& picture, int32_t frame, int lift)
{
    if (!visible_ || picture.isEmpty())
        return;
    index_.LinesAt(frame, shown_);
    if (shown_.empty())
        return;
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    if (block_.lines != shown_ || block_.picture != picture.size() || block_.pixelRatio != ratio) {
        block_.lines = shown_;
        block_.picture = picture.size();
        block_.pixelRatio = ratio;
        block_.image = Render(RowsAt(frame), picture.size(), ratio);
    }
    if (block_.image.isNull())
        return;
    const QSize size = block_.image.deviceIndependentSize().toSize();
    const OverlayMetrics m = MetricsFor(picture.height());
    const int x = picture.left() + (picture.width() - size.width()) / 2;
    const int y = picture.bottom() + 1 - m.margin - lift - size.height();
    painter.setClipRect(picture);
    painter.drawImage(QPoint(x, y), block_.image);
}

QImage SubtitleOverlay::Render(const std::vector<Row>& rows, const QSize& picture, qreal pixelRatio) const
{
    // Worked out in the device's pixels; beyond the glyph cache's size the block is drawn
    // smaller and enlarged once.
    const OverlayMetrics m = MetricsFor(picture.height());
    const double wanted = m.subtitlePixels * pixelRatio;
    const double enlarged = std::max(1.0, wanted / kLargestCachedGlyph);
    const int pixels = static_cast<int>(std::lround(wanted / enlarged));
    const int outline = std::max(1, static_cast<int>(std::lround(m.outline * pixelRatio / enlarged)));
    const int room =
        std::max(1, static_cast<int>((picture.width() - 2 * m.margin) * pixelRatio / enlarged) - 2 * outline);

    std::vector<Piece> pieces;
    int width = 0;
    int height = 0;
    for (const Row& row : rows) {
        const QFontMetrics metrics(FontFor(row.style, pixels));
        auto advance = [&](const QString& s) { return metrics.horizontalAdvance(s); };
        for (const QString& text : WrapRow(row.text, room, advance)) {
            pieces.push_back(Piece{text, &row, std::min(advance(text), room)});
            width = std::max(width, pieces.back().width);
            height += metrics.height();
        }
    }
    if (width == 0)
        return {};

    const int edge = outline + 1;
    QImage image(width + 2 * edge, height + 2 * edge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const std::vector<QPointF> ring = Ring(outline);
    int top = edge;
    for (const Piece& piece : pieces) {
        const QFont font = FontFor(piece.row->style, pixels);
        const QFontMetrics metrics(font);
        const QPointF at(edge + (width - piece.width) / 2.0, top);
        const QList<QGlyphRun> runs = Shaped(piece.text, font);  // once for all the copies
        p.setPen(kOutlineColour);
        for (const QPointF& offset : ring)
            for (const QGlyphRun& run : runs)
                p.drawGlyphRun(at + offset, run);
        p.setPen(ColourOf(piece.row->style));
        for (const QGlyphRun& run : runs)
            p.drawGlyphRun(at, run);
        top += metrics.height();
    }
    p.end();
    if (enlarged > 1.0)
        image =
            image.scaled((QSizeF(image.size()) * enlarged).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

}  // namespace cuemender
