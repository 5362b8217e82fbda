// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound strip under the video: the sound's envelope around the frame shown, the speech found in
// it (graded: how clearly each stretch is speech), the subtitle lines as spans at their frames (the
// current one marked), where a suggestion places the lines (thin bars above the speech), the stored
// points, and the frame shown as a cursor in the middle, with a tick per frame when zoomed in far
// enough. Its tooltip says what each colour is.
// Line numbers run along the top; the points hang as "First" and "Last" flags at the bottom. The
// span shown ("10 s") stands in the lower right corner. A click moves the video to the frame under the pointer;
// Ctrl+wheel zooms from 2 s to 2 min. It never takes the keyboard focus. All the placing is done by SoundTimeline,
// SoundSpans and SoundEnvelope; this only draws.

#include "video/interval_index.h"
#include "video/sound_envelope.h"
#include "video/sound_spans.h"
#include "video/sound_timeline.h"
#include "video/step_means.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cuemender {

class SoundStrip : public QWidget {
public:
    static constexpr int kHeight = 80;

    explicit SoundStrip(QWidget* parent = nullptr);

    // The video's frames in time (from the player: FrameTime, FrameAtTime, Length,
    // FirstFrameSeconds); FrameClock{} when no video is open.
    void SetClock(FrameClock clock);
    void SetFrame(int32_t frame);  // the frame shown

    // The sound read so far (it may still grow on another thread: the strip looks for more a few
    // times a second until it is complete); nullptr: none.
    void SetEnvelope(std::shared_ptr<const SoundEnvelope> envelope);
    void SetNoSound(bool none);  // the video has no sound track: the strip says so
    // Playback found no sound device and runs silently: the strip says so.
    void SetNoSoundDevice(bool none);
    bool SaysNoSoundDevice() const { return noSoundDevice_; }

    // Speech flags, one per 10 ms, the first starting at `originSeconds` on the file's clock: a
    // set flag is sure speech.
    void SetSpeech(std::vector<uint8_t> voiced, double originSeconds);
    // How clearly each 10 ms is speech, 0..1 (SpeechStrength), the first step starting at
    // `originSeconds` on the file's clock: the band grows taller and brighter with it.
    void SetSpeechStrength(std::span<const float> strength, double originSeconds);
    void ClearSpeech();

    // Where the subtitle lines come from; LinesChanged() after they change (a conversion, undo,
    // redo, an edit, another file).
    struct Lines {
        std::function<int32_t()> count;
        std::function<std::string_view(int32_t)> line;
    };
    void SetLines(Lines lines);
    void LinesChanged();
    void SetCurrentLine(int32_t line);  // -1: none
    void SetPoints(std::optional<int32_t> firstFrame, std::optional<int32_t> lastFrame);
    std::optional<int32_t> FirstPointMark() const { return firstPoint_; }
    std::optional<int32_t> LastPointMark() const { return lastPoint_; }
    // The points added beside the first and last, by their video frames.
    void SetMorePoints(std::vector<int32_t> frames);
    const std::vector<int32_t>& MorePointMarks() const { return morePoints_; }
    // The added point whose mark's label is under `x` along the top (kLabelHeight high), if any.
    std::optional<int32_t> MorePointAt(double x, double y) const;

    // Where a suggestion places the lines: spans of video frames (both included), a line's index
    // as id. Empty: none shown.
    void SetPlacedLines(std::vector<IntervalIndex::Interval> placed);
    const IntervalIndex& PlacedLines() const { return placed_; }

    // Called with the frame under the pointer on a click.
    std::function<void(int32_t frame)> OnSeek;
    // Called instead of OnSeek on a click on an added point's label, with the point's frame.
    std::function<void(int32_t frame)> OnPointMark;

    void SetSpan(double seconds);  // the seconds shown across the strip
    double Span() const { return timeline_.Span(); }
    const SoundTimeline& Timeline() const { return timeline_; }
    const SoundSpans& Spans() const { return spans_; }

    // Draws the whole strip at `size` (what a paint event does).
    void Draw(QPainter& painter, const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Into image_ (one pass of plain pixel writes: the strip is redrawn on every step).
    void FillBackground(int waveBottom);
    void DrawEnvelope(int waveTop, int waveBottom);
    void DrawSpeech(int top);
    void DrawTicks(int waveBottom);
    // With the painter, over image_: the few things with edges and text.
    void DrawLineEdges(QPainter& painter, int bottom);
    void DrawPlaced(QPainter& painter, int bottom);
    void DrawMarks(QPainter& painter, int bottom);
    void DrawNotes(QPainter& painter, int waveTop, int waveBottom);
    void DrawCorners(QPainter& painter, int waveBottom);  // the span, and a missing sound device
    void Poll();
    void ExplainColours();  // the tooltip

    SoundTimeline timeline_;
    std::shared_ptr<const SoundEnvelope> envelope_;
    double shownUpTo_ = 0;  // how far the envelope had been read at the last paint
    bool noSound_ = false;
    bool noSoundDevice_ = false;
    StepMeans speech_;
    bool hasSpeech_ = false;
    IntervalIndex placed_;
    Lines lines_;
    SoundSpans spans_;
    int32_t currentLine_ = -1;
    std::optional<int32_t> firstPoint_;
    std::optional<int32_t> lastPoint_;
    std::vector<int32_t> morePoints_;
    int wheelDelta_ = 0;
    QTimer poll_;

    // kept between paints
    std::vector<SoundEnvelope::Column> columns_;
    std::vector<LineSpan> shownSpans_;
    std::vector<float> speechColumns_;
    std::vector<IntervalIndex::Interval> shownPlaced_;
    std::vector<QRgb> tint_;  // each column's background: a line's colour under it, or none
    QImage image_;
};

}  // namespace cuemender
