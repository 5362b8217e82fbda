#include "video/subtitle_overlay.h"

#include "common/error.h"
#include "subtitle/microdvd.h"
#include "video/overlay_layout.h"
#include "video/row_wrap.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace cuemender {

namespace {

const QColor kTextColour(255, 255, 255);
const QColor kOutlineColour(0, 0, 0, 230);

QFont FontFor(const RowStyle& style, int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(style.bold);
    font.setItalic(style.italic);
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
    const OverlayMetrics m = MetricsFor(picture.height());
    const int room = std::max(1, picture.width() - 2 * m.margin - 2 * m.outline);

    std::vector<Piece> pieces;
    int width = 0;
    int height = 0;
    for (const Row& row : rows) {
        const QFontMetrics metrics(FontFor(row.style, m.subtitlePixels));
        auto advance = [&](const QString& s) { return metrics.horizontalAdvance(s); };
        for (const QString& text : WrapRow(row.text, room, advance)) {
            pieces.push_back(Piece{text, &row, std::min(advance(text), room)});
            width = std::max(width, pieces.back().width);
            height += metrics.height();
        }
    }
    if (width == 0)
        return {};

    const int edge = m.outline + 1;
    QImage image(QSize(width + 2 * edge, height + 2 * edge) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(kOutlineColour, 2.0 * m.outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    int top = edge;
    for (const Piece& piece : pieces) {
        const QFont font = FontFor(piece.row->style, m.subtitlePixels);
        const QFontMetrics metrics(font);
        const qreal left = edge + (width - piece.width) / 2.0;
        const qreal baseline = top + metrics.ascent();
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);  // underlines over descenders stay filled
        path.addText(left, baseline, font, piece.text);
        const qreal thickness = std::max(1, metrics.lineWidth());
        if (piece.row->style.underline)
            path.addRect(left, baseline + metrics.underlinePos(), piece.width, thickness);
        if (piece.row->style.strikeout)
            path.addRect(left, baseline - metrics.strikeOutPos(), piece.width, thickness);
        p.strokePath(path, outline);
        p.fillPath(path, ColourOf(piece.row->style));
        top += metrics.height();
    }
    return image;
}

}  // namespace cuemender
