// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/subtitle_view.h"

#include "toolkit/text_codec.h"

#include <QFile>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace toolkit {

namespace {
// Draws a shared subtitle document line by line and keeps a selection over it as a line, a byte
// column and a byte length. Edits go to the document, which calls back through the listener
// methods; those reset the cached line starts or the selection as needed and repaint. Absolute
// positions come from that cache, rebuilt on the first query after an edit, so code that changes
// lines must clear lineStartsValid_ before a position is asked for.
std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
}  // namespace

SubtitleView::SubtitleView(cuemender::SubtitleDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    listening_ = document_.Connect(this);
}

SubtitleView::~SubtitleView() = default;

void SubtitleView::DocumentLoaded()
{
    TextReplaced();
}

void SubtitleView::LinesChanged()
{
    // Cleared before the early return, because a single replaced line also shifts the starts of
    // the lines after it.
    lineStartsValid_ = false;
    if (replacingLine_)
        return;
    // Every line was replaced: the selection collapses at the end of the text.
    const int32_t last = LineCount() - 1;
    // With no lines, last is -1: the line becomes 0 and the text of line -1 is empty, so the
    // column is 0 too.
    selLine_ = std::max(last, 0);
    selColumn_ = static_cast<int64_t>(LineText(last).size());
    selLength_ = 0;
    SelectionChanged();
}

void SubtitleView::EncodingChanged()
{
    viewport()->update();
}

void SubtitleView::SelectionChanged()
{
    // update() only queues a paint, so the handler below runs before the new selection is drawn.
    // Callers set the selection fields first, since the handler may read them.
    viewport()->update();
    if (OnSelectionChange)
        OnSelectionChange();
}

void SubtitleView::TextReplaced()
{
    lineStartsValid_ = false;
    selLine_ = 0;
    selColumn_ = 0;
    selLength_ = 0;
    UpdateScrollRange();
    verticalScrollBar()->setValue(0);
    SelectionChanged();
}

void SubtitleView::Clear()
{
    document_.Clear();
}

void SubtitleView::LoadFromFile(const QString& path)
{
    document_.Load(LocalPath(path));
}

void SubtitleView::SaveToFile(const QString& path) const
{
    document_.Save(LocalPath(path));
}

const std::string& SubtitleView::LineText(int32_t index) const
{
    return document_.Line(index);
}

void SubtitleView::ReplaceLine(int32_t index, const std::string& line)
{
    if (index < 0 || index >= LineCount())
        return;
    // Like a text control: the old text is selected, then the selection is replaced.
    selLine_ = index;
    selColumn_ = 0;
    // Two selection changes are raised. Replacing "abc" with "hello" reports column 0 with length
    // 3 here, then column 5 with length 0 at the end.
    selLength_ = static_cast<int64_t>(LineText(index).size());
    SelectionChanged();
    // Keeps LinesChanged, when called from inside the document's ReplaceLine, from moving the
    // selection to the end of the text.
    replacingLine_ = true;
    try {
        document_.ReplaceLine(index, line);
    } catch (...) {
        // If the flag stayed set after a throw, later LinesChanged calls would return early and
        // leave the selection where it was.
        replacingLine_ = false;
        throw;
    }
    replacingLine_ = false;
    lineStartsValid_ = false;
    selColumn_ = static_cast<int64_t>(LineText(index).size());
    selLength_ = 0;
    SelectionChanged();
}

std::vector<std::string> SubtitleView::ReplaceAllLines(std::vector<std::string> lines)
{
    // The by-value parameter holds the old lines after the swap, so returning it hands them back.
    SwapAllLines(lines);
    return lines;
}

void SubtitleView::SwapAllLines(std::vector<std::string>& lines)
{
    document_.SwapAllLines(lines);  // the document tells the view, which redraws
}

void SubtitleView::RebuildLineStarts() const
{
    if (lineStartsValid_)
        return;
    const std::vector<std::string>& lines = document_.Text().lines;
    lineStarts_.resize(lines.size());
    int64_t position = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        lineStarts_[i] = position;
        // The extra 1 is the line end: lines "ab", "" and "xyz" start at 0, 3 and 4.
        position += static_cast<int64_t>(lines[i].size()) + 1;
    }
    lineStartsValid_ = true;
}

int64_t SubtitleView::LineStart(int32_t index) const
{
    if (index <= 0 || LineCount() == 0)
        return 0;
    RebuildLineStarts();
    // An index past the end gives the start of the last line.
    index = std::min(index, LineCount() - 1);
    return lineStarts_[static_cast<size_t>(index)];
}

int64_t SubtitleView::SelStart() const
{
    return LineStart(selLine_) + selColumn_;
}

void SubtitleView::SetSelStart(int64_t position)
{
    position = std::max<int64_t>(position, 0);
    if (LineCount() == 0) {
        selLine_ = 0;
        selColumn_ = 0;
    } else {
        RebuildLineStarts();
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
        selLine_ = static_cast<int32_t>(std::distance(lineStarts_.begin(), it)) - 1;
        // The column stops at the line's length, so a position past the text lands at the end of
        // the last line.
        selColumn_ = std::min<int64_t>(position - lineStarts_[static_cast<size_t>(selLine_)],
                                       static_cast<int64_t>(LineText(selLine_).size()));
    }
    selLength_ = 0;
    SelectionChanged();
}

void SubtitleView::SetSelLength(int64_t length)
{
    selLength_ = std::max<int64_t>(length, 0);
    // Scroll so that the line holding the end of the selection is visible.
    int32_t line = selLine_;
    int64_t remaining = selColumn_ + selLength_;
    while (line + 1 < LineCount() && remaining > static_cast<int64_t>(LineText(line).size())) {
        remaining -= static_cast<int64_t>(LineText(line).size()) + 1;
        ++line;
    }
    ScrollToLine(line);
    SelectionChanged();
}

void SubtitleView::SetEncoding(const std::string& name)
{
    document_.SetEncoding(name);
}

QString SubtitleView::Decode(std::string_view bytes) const
{
    // Invalid UTF-8 goes to the codec, because Qt would put U+FFFD in place of the bad bytes and
    // they could not be recovered.
    if (Utf8() && IsValidUtf8(bytes))
        return DecodeBytes(bytes, true);
    return QString::fromStdU16String(document_.Codec().Decode(bytes));
}

std::string SubtitleView::Encode(const QString& text) const
{
    // Stand-ins for bytes that did not decode need the codec to turn back into those bytes.
    const bool standIns =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xDC00 && c.unicode() <= 0xDCFF; });
    if (Utf8() && !standIns)
        return EncodeText(text, true);
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    return document_.Codec().Encode(units);
}

int SubtitleView::LineHeight() const
{
    // At least 1, because this height is used as a divisor.
    return std::max(1, fontMetrics().lineSpacing());
}

int SubtitleView::VisibleLines() const
{
    return std::max(1, viewport()->height() / LineHeight());
}

void SubtitleView::UpdateScrollRange()
{
    // The last scroll value puts the last line at the bottom: 100 lines with 20 visible give 0 to
    // 80.
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - VisibleLines()));
    verticalScrollBar()->setPageStep(VisibleLines());
}

void SubtitleView::ScrollToLine(int32_t line)
{
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + VisibleLines())
        bar->setValue(line - VisibleLines() + 1);
}

void SubtitleView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void SubtitleView::paintEvent(QPaintEvent*)
{
    // Drawn in the normal colours although the view never takes input.
    QPainter painter(viewport());
    const QPalette& pal = palette();
    const QColor textColor = pal.color(QPalette::Active, QPalette::Text);
    const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightText = pal.color(QPalette::Active, QPalette::HighlightedText);
    painter.fillRect(viewport()->rect(), pal.color(QPalette::Active, QPalette::Base));
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = LineHeight();
    const int first = verticalScrollBar()->value();
    // The division drops a partly visible bottom line; the added lines make sure it is drawn.
    const int last = std::min(LineCount(), first + viewport()->height() / lineHeight + 2);

    // The selection as an absolute byte range.
    const int64_t selBegin = SelStart();
    const int64_t selEnd = selBegin + selLength_;
    if (selLength_ > 0 && LineCount() > 0)
        RebuildLineStarts();

    const int margin = 2;
    for (int i = first; i < last; ++i) {
        const int y = (i - first) * lineHeight;
        const std::string& bytes = LineText(i);
        const QString line = Decode(bytes);
        painter.setPen(textColor);
        painter.drawText(margin, y + fm.ascent(), line);
        if (selLength_ <= 0)
            continue;
        const int64_t start = lineStarts_[static_cast<size_t>(i)];
        // from and to are the selection clipped to this line, as byte columns. Range 1 to 5 over
        // "ab", "" and "xyz" gives 1 to 2, nothing, and 0 to 1; line ends get no highlight.
        const int64_t from = std::max(selBegin, start) - start;
        const int64_t to = std::min<int64_t>(selEnd, start + static_cast<int64_t>(bytes.size())) - start;
        if (to <= from)
            continue;
        // Decoded separately because its pixel width places the highlight.
        const QString before = Decode(std::string_view(bytes).substr(0, static_cast<size_t>(from)));
        const QString chosen =
            Decode(std::string_view(bytes).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
        const int x = margin + fm.horizontalAdvance(before);
        painter.fillRect(QRect(x, y, fm.horizontalAdvance(chosen), lineHeight), highlight);
        painter.setPen(highlightText);
        painter.drawText(x, y + fm.ascent(), chosen);
    }
}

}  // namespace toolkit
