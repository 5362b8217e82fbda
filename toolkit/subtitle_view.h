// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle view: draws the window's subtitle document, lines of bytes, as text in the
// document's encoding, and keeps the selection. The bytes are never changed by showing them, so
// loading, replacing and saving never lose a byte. Selection positions count bytes, a line end counting as one. Every
// operation that sets, moves or replaces the selection raises OnSelectionChange synchronously inside the call. Built to
// stay fast with hundreds of thousands of lines: only the visible lines are drawn, and line positions are recomputed
// lazily after edits.

#include "subtitle/subtitle_document.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace toolkit {

// Listens to the document: it redraws whatever changed the document, the view or anyone else.
class SubtitleView : public QAbstractScrollArea, private cuemender::SubtitleDocument::Listener {
    Q_OBJECT
public:
    explicit SubtitleView(cuemender::SubtitleDocument& document, QWidget* parent = nullptr);
    ~SubtitleView() override;

    void Clear();
    // Throws cuemender::Error("Cannot open file <path>"); nothing changes before the file is read.
    void LoadFromFile(const QString& path);
    // Throws "Cannot create file <path>" / "Failed to Save Stream"; the old file stays intact.
    void SaveToFile(const QString& path) const;

    int32_t LineCount() const { return document_.LineCount(); }
    const std::string& LineText(int32_t index) const;          // empty outside the lines
    void ReplaceLine(int32_t index, const std::string& line);  // nothing outside the lines
    // Replaces every line at once and gives back the lines replaced; raises one selection
    // change. Throws cuemender::Error, changing nothing, when the count differs.
    std::vector<std::string> ReplaceAllLines(std::vector<std::string> lines);
    // The same, exchanging the lines with `lines` in place.
    void SwapAllLines(std::vector<std::string>& lines);

    int64_t LineStart(int32_t index) const;  // position of the line's first byte
    int64_t SelStart() const;
    int64_t SelLength() const { return selLength_; }
    void SetSelStart(int64_t position);  // collapses the selection there
    void SetSelLength(int64_t length);   // keeps the start; scrolls the end into view

    // The encoding the lines are shown in (see SubtitleDocument::SetEncoding); redraws.
    void SetEncoding(const std::string& name);
    const std::string& Encoding() const { return document_.Encoding(); }
    const std::string& DetectedEncoding() const { return document_.DetectedEncoding(); }
    bool Utf8() const { return Encoding() == "UTF-8"; }
    // Bytes as shown: every byte shows, one that does not decode as a stand-in character that
    // Encode turns back into it.
    QString Decode(std::string_view bytes) const;
    std::string Encode(const QString& text) const;

    const cuemender::SubtitleText& Document() const { return document_.Text(); }

    std::function<void()> OnSelectionChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DocumentLoaded() override;
    void LinesChanged() override;
    void EncodingChanged() override;

    void TextReplaced();  // the selection goes to the start
    void SelectionChanged();
    void UpdateScrollRange();
    void ScrollToLine(int32_t line);
    void RebuildLineStarts() const;
    int LineHeight() const;
    int VisibleLines() const;

    cuemender::SubtitleDocument& document_;

    // The selection: anchor line and byte column, and a length in bytes.
    int32_t selLine_ = 0;
    int64_t selColumn_ = 0;
    int64_t selLength_ = 0;
    bool replacingLine_ = false;  // ReplaceLine places the selection itself

    mutable std::vector<int64_t> lineStarts_;
    mutable bool lineStartsValid_ = false;

    cuemender::Connection listening_;  // last: off the document's list first
};

}  // namespace toolkit
