// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/sound_strip.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <utility>

namespace cuemender {

namespace {

// Draws the sound around the current frame, with the speech, the subtitle's lines and the sync
// points, and turns clicks into seeks and Ctrl+wheel into zoom. The setters store what they are
// given and ask for a repaint; paintEvent then runs Draw, which fills image_ pixel by pixel and
// paints edges, labels and the cursor over it. All positions go through timeline_, which relates
// pixels, seconds and frames. Its seconds count from the video's side, so questions to the
// envelope and the speech add firstFrameSeconds to reach the sound's clock. While the envelope is
// still being filled, a timer repaints as it grows.
constexpr int kLabelHeight = 12;             // line numbers and point names along the top
constexpr int kSpeechHeight = 8;             // the speech band along the bottom
constexpr float kFaintestSpeech = 0.04f;     // a column's strength below this draws no speech
constexpr double kSpeechStepSeconds = 0.01;  // the speech's steps
constexpr int kPlacedHeight = 3;             // a placed line's bar, above the speech band
constexpr int kPlacedStartHeight = 7;        // ... and the tick at its start
constexpr int kTickHeight = 5;
constexpr int kPollMs = 250;           // looking for more of the sound while it is read
constexpr float kQuietestPeak = 0.1f;  // a quiet file is drawn at most 10 times larger

const QColor kBackground(24, 26, 30);
const QColor kPeak(58, 120, 176);
const QColor kRms(130, 190, 235);
const QColor kLaneTint[2] = {QColor(120, 160, 255, 34), QColor(190, 130, 255, 34)};
const QColor kCurrentTint(255, 205, 70, 60);
const QColor kCurrentEdge(255, 205, 70);
const QColor kLineStart(120, 220, 140);
const QColor kLineEnd(220, 120, 120, 160);
const QColor kLabel(200, 204, 210);
const QColor kSpeech(80, 200, 100);
const QColor kPlaced(0, 225, 225);
const QColor kPoint(255, 145, 40);
const QColor kMorePoint(235, 110, 200);
// Used by both DrawMarks and MorePointAt, so that the area that takes a click matches the label
// drawn.
constexpr int kMarkLabelWidth = 10;
const QColor kCursor(255, 60, 60);
const QColor kTick(210, 210, 210, 130);
const QColor kNote(160, 164, 170);

// The pixel column holding `x`; a hair to the left of a column edge counts as on it.
int Pixel(double x)
{
    // The clamp keeps positions far off the strip within an int. The small addition absorbs
    // rounding: 99.9999999 becomes column 100, not 99.
    return static_cast<int>(std::floor(std::clamp(x, -1e6, 1e6) + 1e-6));
}

// `tint` laid over `base`, as an opaque colour.
QRgb Over(const QColor& base, const QColor& tint)
{
    // Mixed per channel: a base of 24 under a tint of 120 with alpha 34 of 255 gives 24 * 0.867 +
    // 120 * 0.133, about 37.
    const double a = tint.alphaF();
    const auto mix = [a](int b, int t) { return static_cast<int>(std::lround(b * (1 - a) + t * a)); };
    return qRgb(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
}

}  // namespace

SoundStrip::SoundStrip(QWidget* parent) : QWidget(parent)
{
    // A click on the strip leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Painting covers the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    timeline_.SetWidth(width());
    ExplainColours();
}

void SoundStrip::ExplainColours()
{
    // Short lines: a tooltip does not wrap.
    QString text = QCoreApplication::translate("SoundStrip",
                                               "Around the red cursor: the sound, the subtitle's lines (numbered "
                                               "along the top)\nand the sync points.\n"
                                               "Green along the bottom: speech, as the suggestion weighs it against "
                                               "the sound's average,\ntaller and brighter where it is clearer; music "
                                               "alone stays low.");
    if (placed_.Size() > 0) {
        text += QLatin1Char('\n') + QCoreApplication::translate("SoundStrip",
                                                                "Cyan bars above it: where the last suggestion places "
                                                                "the lines,\neach from a taller tick, numbered as "
                                                                "along the top.");
    }
    text += QLatin1Char('\n') + QCoreApplication::translate("SoundStrip", "A click goes there; Ctrl+wheel zooms.");
    setToolTip(text);
}

void SoundStrip::SetClock(FrameClock clock)
{
    // The spans need no rebuilding for a new clock: they are kept in frames and turned into times
    // at each paint.
    timeline_.SetClock(std::move(clock));
    update();
}

void SoundStrip::SetFrame(int32_t frame)
{
    if (frame == timeline_.Frame())
        return;
    timeline_.SetFrame(frame);
    update();
}

void SoundStrip::SetEnvelope(std::shared_ptr<const SoundEnvelope> envelope)
{
    envelope_ = std::move(envelope);
    // Forgets how far the previous envelope was drawn, so the next Poll compares against nothing
    // shown. A complete envelope no longer grows and needs no timer.
    shownUpTo_ = 0;
    if (envelope_ && !envelope_->Complete())
        poll_.start();
    else
        poll_.stop();
    update();
}

void SoundStrip::SetNoSound(bool none)
{
    noSound_ = none;
    update();
}

void SoundStrip::SetNoSoundDevice(bool none)
{
    if (none == noSoundDevice_)
        return;
    noSoundDevice_ = none;
    update();
}

void SoundStrip::SetSpeech(std::vector<uint8_t> voiced, double originSeconds)
{
    // Each flag is taken over as a number, so 1 stands for full strength and 0 for none.
    const std::vector<float> strength(voiced.begin(), voiced.end());
    SetSpeechStrength(strength, originSeconds);
}

void SoundStrip::SetSpeechStrength(std::span<const float> strength, double originSeconds)
{
    // originSeconds is on the sound's clock, the one DrawSpeech asks in.
    speech_ = StepMeans(strength, originSeconds, kSpeechStepSeconds);
    hasSpeech_ = true;
    update();
}

void SoundStrip::ClearSpeech()
{
    speech_ = StepMeans();
    hasSpeech_ = false;
    update();
}

void SoundStrip::SetPlacedLines(std::vector<IntervalIndex::Interval> placed)
{
    // Read before placed_ is replaced: the tooltip is written again only when the cyan bars appear
    // or go away.
    const bool had = placed_.Size() > 0;
    placed_ = IntervalIndex(std::move(placed));
    if (had != (placed_.Size() > 0))
        ExplainColours();
    update();
}

void SoundStrip::SetLines(Lines lines)
{
    // The callbacks are kept and called again by each LinesChanged, so what they read has to stay
    // alive as long as the strip holds them.
    lines_ = std::move(lines);
    LinesChanged();
}

// To be called after every change of the lines: spans_ is a copy of their frames, and painting
// does not read the lines again. If either callback is not set, the strip shows no lines.
void SoundStrip::LinesChanged()
{
    if (lines_.count && lines_.line)
        spans_ = SoundSpans::Build(lines_.count(), lines_.line);
    else
        spans_ = SoundSpans();
    update();
}

void SoundStrip::SetCurrentLine(int32_t line)
{
    if (line == currentLine_)
        return;
    currentLine_ = line;
    update();
}

void SoundStrip::SetPoints(std::optional<int32_t> firstFrame, std::optional<int32_t> lastFrame)
{
    firstPoint_ = firstFrame;
    lastPoint_ = lastFrame;
    update();
}

void SoundStrip::SetMorePoints(std::vector<int32_t> frames)
{
    morePoints_ = std::move(frames);
    update();
}

// Finds the added point whose label is under the position. The area is the top 12 rows, from the
// mark's own 2 pixels through the label: a mark at 100 answers for x from 100 up to, but not
// including, 112. Where labels overlap, the first in morePoints_ wins.
std::optional<int32_t> SoundStrip::MorePointAt(double x, double y) const
{
    if (y < 0 || y >= kLabelHeight)
        return std::nullopt;
    const FrameClock& clock = timeline_.Clock();
    for (const int32_t frame : morePoints_) {
        const int markX = Pixel(timeline_.XOf(clock.TimeOf(frame)));
        if (x >= markX && x < markX + 2 + kMarkLabelWidth)
            return frame;
    }
    return std::nullopt;
}

void SoundStrip::SetSpan(double seconds)
{
    timeline_.SetSpan(seconds);
    update();
}

void SoundStrip::Poll()
{
    if (!envelope_) {
        poll_.stop();
        return;
    }
    // Asked before the length, so the last repaint happens even when no sound was added since the
    // previous one; it also removes the reading note.
    if (envelope_->Complete()) {
        poll_.stop();
        update();  // the last of the sound, and no more note that it is being read
    } else if (envelope_->ReadUpTo() != shownUpTo_) {
        update();
    }
}

void SoundStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    try {
        Draw(painter, size());
    } catch (const std::exception&) {
        // a clock asked after its video closed: an empty strip until the next one is set
        painter.fillRect(rect(), kBackground);
    }
}

void SoundStrip::resizeEvent(QResizeEvent* event)
{
    timeline_.SetWidth(event->size().width());
    QWidget::resizeEvent(event);
}

void SoundStrip::mousePressEvent(QMouseEvent* event)
{
    // A label takes the click before seeking does. With no OnPointMark set, a click on a label
    // seeks like one elsewhere.
    const std::optional<int32_t> mark = MorePointAt(event->position().x(), event->position().y());
    if (event->button() == Qt::LeftButton && mark && OnPointMark)
        OnPointMark(*mark);
    else if (event->button() == Qt::LeftButton && OnSeek)
        OnSeek(timeline_.FrameAtX(event->position().x()));
    event->accept();
}

void SoundStrip::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();  // the window's own wheel handling, if any
        return;
    }
    // One wheel notch is 120, and finer wheels send less at a time, so the remainder is carried
    // over: three events of 50 make one step and leave 30. Division rounds towards zero, so
    // turning back works alike: -150 is one step back and leaves -30.
    wheelDelta_ += event->angleDelta().y();
    const int steps = wheelDelta_ / 120;
    wheelDelta_ -= steps * 120;
    // Zoom's result decides on the repaint, so a step it turns down costs none.
    if (steps != 0 && timeline_.Zoom(steps))
        update();
    event->accept();
}

void SoundStrip::Draw(QPainter& painter, const QSize& size)
{
    // Set again here because the size drawn is a parameter, and every position below depends on
    // the width.
    timeline_.SetWidth(size.width());
    if (size.isEmpty())
        return;
    const int waveTop = kLabelHeight;
    // The wave keeps at least one row however low the strip is. A height of 60 gives the wave rows
    // 12 to 51 and the speech 52 to 59.
    const int waveBottom = std::max(size.height() - kSpeechHeight, waveTop + 1);  // exclusive
    // The image is kept between paints and still holds the last one, so FillBackground has to
    // overwrite every pixel. The format has 32 bits a pixel, which the direct QRgb writes rely on.
    if (image_.size() != size)
        image_ = QImage(size, QImage::Format_RGB32);

    // Looked up once a paint, before FillBackground and DrawLineEdges, which both read
    // shownSpans_.
    spans_.Within(timeline_.FrameAtTime(timeline_.Start()), timeline_.FrameAtTime(timeline_.End()), shownSpans_);
    FillBackground(waveBottom);
    DrawEnvelope(waveTop, waveBottom);
    DrawSpeech(waveBottom);
    DrawTicks(waveBottom);
    painter.drawImage(0, 0, image_);

    // Comes first of the painter's steps: it sets the small font that the later ones measure and
    // write with.
    DrawLineEdges(painter, waveBottom);
    DrawPlaced(painter, waveBottom);
    DrawMarks(painter, waveBottom);
    DrawNotes(painter, waveTop, waveBottom);
    DrawCorners(painter, waveBottom);
    // Drawn last, so that no label or flag hides the cursor.
    painter.fillRect(Pixel(timeline_.CursorX()), 0, 1, size.height(), kCursor);
}

void SoundStrip::FillBackground(int waveBottom)
{
    const int w = image_.width();
    const FrameClock& clock = timeline_.Clock();
    const QRgb lane[2] = {Over(kBackground, kLaneTint[0]), Over(kBackground, kLaneTint[1])};
    const QRgb current = Over(kBackground, kCurrentTint);
    // One row of colours is worked out and then copied to every row above the speech band, so the
    // spans are walked only once.
    tint_.assign(static_cast<size_t>(w), kBackground.rgb());
    for (const LineSpan& span : shownSpans_) {
        const int x0 = std::clamp(Pixel(timeline_.XOf(clock.TimeOf(span.start))), 0, w);
        // The last frame is included, so the span runs to where the next frame begins: frames 10
        // to 12 end at the time of frame 13. Clamping both ends to the image keeps the fill inside
        // tint_.
        const int x1 = std::clamp(Pixel(timeline_.XOf(clock.TimeOf(span.end + 1))), 0, w);
        std::fill(tint_.begin() + x0, tint_.begin() + std::max(x0, x1),
                  span.line == currentLine_ ? current : lane[span.order % 2]);
    }
    for (int y = 0; y < waveBottom; ++y)
        std::copy(tint_.begin(), tint_.end(), reinterpret_cast<QRgb*>(image_.scanLine(y)));
    for (int y = waveBottom; y < image_.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image_.scanLine(y)), w, kBackground.rgb());
}

void SoundStrip::DrawEnvelope(int waveTop, int waveBottom)
{
    if (noSound_ || !envelope_)
        return;
    const double offset = timeline_.Clock().firstFrameSeconds;  // the sound's clock
    // Noted before the query: sound that arrives between the two is then still new to Poll, which
    // repaints once more instead of missing it.
    shownUpTo_ = envelope_->ReadUpTo();
    const int w = image_.width();
    envelope_->Query(timeline_.Start() + offset, timeline_.End() + offset, w, columns_);

    // Heights go with the square root of the level against the loudest sound so far: speech
    // stays well visible in a film whose explosions reach full scale.
    const float gain = 1.0f / std::max(envelope_->Peak(), kQuietestPeak);
    const int h = waveBottom - waveTop;
    const float half = (h - 1) / 2.0f;
    // Gives the pixel row of a level, with zero in the middle. For a wave 41 rows high, half is
    // 20: a level at a quarter of the loudest has root 0.5 and height 10, so it lands 10 rows
    // below the top when positive and 30 when negative.
    const auto row = [&](float level) {
        const float height = std::sqrt(std::min(std::abs(level) * gain, 1.0f)) * half;
        return waveTop + std::clamp(static_cast<int>(half - std::copysign(height, level) + 0.5f), 0, h - 1);
    };
    const QRgb peak = kPeak.rgb();
    const QRgb rms = kRms.rgb();
    auto* bits = reinterpret_cast<QRgb*>(image_.bits());
    // Counted in pixels from the real row length, which may include padding; adding it moves one
    // row down in the same column.
    const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int x = 0; x < w; ++x) {
        const SoundEnvelope::Column& c = columns_[static_cast<size_t>(x)];
        if (!c.known)
            continue;
        const int top = row(c.high);
        const int bottom = row(c.low);
        // The RMS band is held inside the peaks. In a column whose samples are all positive, -rms
        // would otherwise fall below the lowest sample.
        const int rmsTop = std::max(row(c.rms), top);
        const int rmsBottom = std::min(row(-c.rms), bottom);
        QRgb* pixel = bits + top * stride + x;
        for (int y = top; y <= bottom; ++y, pixel += stride)
            *pixel = y >= rmsTop && y <= rmsBottom ? rms : peak;
    }
}

void SoundStrip::DrawSpeech(int top)
{
    if (!hasSpeech_ || top >= image_.height())
        return;
    // Each column's mean strength: a bar that grows from the bottom and brightens with it, so that
    // a faint stretch (music the detector half takes for speech) reads apart from clear speech.
    const double offset = timeline_.Clock().firstFrameSeconds;
    const int w = image_.width();
    speech_.Columns(timeline_.Start() + offset, timeline_.End() + offset, w, speechColumns_);
    constexpr int kShades = 32;
    // Worked out once, on the first call. There are 33 entries because strengths 0 and 1 both need
    // one: lround(1 * 32) is index 32.
    static const std::array<QRgb, kShades + 1> shades = [] {
        std::array<QRgb, kShades + 1> out{};
        for (int i = 0; i <= kShades; ++i) {
            QColor tint = kSpeech;
            tint.setAlphaF(0.35f + 0.65f * static_cast<float>(i) / kShades);
            out[static_cast<size_t>(i)] = Over(kBackground, tint);
        }
        return out;
    }();
    const int bottom = image_.height();  // exclusive
    const int full = bottom - top;
    auto* bits = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int x = 0; x < w; ++x) {
        const float strength = std::clamp(speechColumns_[static_cast<size_t>(x)], 0.0f, 1.0f);
        if (strength < kFaintestSpeech)
            continue;
        // In a band of 8 rows, strength 0.5 gives 4 rows and shade 16, while 0.04 rounds to 0 rows
        // and is raised to 1 so that it still shows.
        const int height = std::clamp(static_cast<int>(std::lround(strength * full)), 1, full);
        const QRgb colour = shades[static_cast<size_t>(std::lround(strength * kShades))];
        QRgb* pixel = bits + (bottom - height) * stride + x;
        for (int y = 0; y < height; ++y, pixel += stride)
            *pixel = colour;
    }
}

void SoundStrip::DrawTicks(int waveBottom)
{
    const int w = image_.width();
    const QRgb tick = Over(kBackground, kTick);
    for (double x : timeline_.FrameTicks()) {
        const int px = Pixel(x);
        // The loop below writes straight into the image's memory, so a tick outside the width has
        // to be left out here.
        if (px < 0 || px >= w)
            continue;
        for (int y = std::max(waveBottom - kTickHeight, 0); y < waveBottom; ++y)
            reinterpret_cast<QRgb*>(image_.scanLine(y))[px] = tick;
    }
}

void SoundStrip::DrawLineEdges(QPainter& painter, int bottom)
{
    const FrameClock& clock = timeline_.Clock();
    QFont font = painter.font();
    font.setPixelSize(kLabelHeight - 2);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const LineSpan& span : shownSpans_) {
        const int x0 = Pixel(timeline_.XOf(clock.TimeOf(span.start)));
        // A span narrower than a pixel still gets one, so zoomed far out each line keeps a visible
        // edge.
        const int x1 = std::max(Pixel(timeline_.XOf(clock.TimeOf(span.end + 1))), x0 + 1);
        const bool current = span.line == currentLine_;
        painter.fillRect(x0, 0, 1, bottom, current ? kCurrentEdge : kLineStart);
        painter.fillRect(x1 - 1, 0, 1, bottom, current ? kCurrentEdge : kLineEnd);
        const QString number = QString::number(span.line + 1);
        if (x1 - x0 >= digit * int(number.size()) + 5) {  // only where the number fits
            painter.setPen(current ? kCurrentEdge : kLabel);
            painter.drawText(QRect(x0 + 3, 0, x1 - x0 - 4, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter, number);
        }
    }
}

void SoundStrip::DrawPlaced(QPainter& painter, int bottom)
{
    // Thin bars just above the speech band: a placed line's start is compared with where the
    // green begins below it.
    if (placed_.Size() == 0)
        return;
    const FrameClock& clock = timeline_.Clock();
    shownPlaced_.clear();
    placed_.Within(timeline_.FrameAtTime(timeline_.Start()), timeline_.FrameAtTime(timeline_.End()),
                   [&](size_t, const IntervalIndex::Interval& span) { shownPlaced_.push_back(span); });
    const QFontMetrics metrics = painter.fontMetrics();  // the line numbers' (DrawLineEdges)
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const IntervalIndex::Interval& span : shownPlaced_) {
        const int x0 = Pixel(timeline_.XOf(clock.TimeOf(span.start)));
        // The right end is exclusive: a start at 10 and an end at 50 fill columns 10 to 48,
        // leaving 49 clear before a bar that begins at 50.
        const int x1 = std::max(Pixel(timeline_.XOf(clock.TimeOf(span.end + 1))) - 1, x0 + 1);  // a gap to the next
        painter.fillRect(x0, bottom - kPlacedHeight, x1 - x0, kPlacedHeight, kPlaced);
        painter.fillRect(x0, bottom - kPlacedStartHeight, 1, kPlacedStartHeight, kPlaced);
        // The line's number on the bar, where it fits: the same number as its span's along the top.
        const QString number = QString::number(span.id + 1);
        const int width = digit * int(number.size()) + 4;
        if (x1 - x0 >= width + 3) {
            // The box is 10 rows high and ends exactly where the bar begins: its top is bottom - 3
            // - 12 + 2, 13 rows above the band.
            const QRect box(x0 + 2, bottom - kPlacedHeight - kLabelHeight + 2, width, kLabelHeight - 2);
            painter.fillRect(box, kBackground);
            painter.setPen(kPlaced);
            painter.drawText(box, Qt::AlignCenter, number);
        }
    }
}

void SoundStrip::DrawMarks(QPainter& painter, int bottom)
{
    // A flag at the foot of the point's line, named in words: the numbers along the top are the
    // subtitle's lines.
    const FrameClock& clock = timeline_.Clock();
    // Pointers to the two members, so that the loop can pass over a point that is not set.
    const std::optional<int32_t>* points[] = {&firstPoint_, &lastPoint_};
    const QString names[] = {QCoreApplication::translate("SoundStrip", "First"),
                             QCoreApplication::translate("SoundStrip", "Last")};
    const QFontMetrics metrics = painter.fontMetrics();
    for (int i = 0; i < 2; ++i) {
        if (!*points[i])
            continue;
        const int x = Pixel(timeline_.XOf(clock.TimeOf(**points[i])));
        const int width = metrics.horizontalAdvance(names[i]) + 6;
        // A point a little off the left edge is still drawn, because its flag reaches to the right
        // into the strip.
        if (x < -width || x > image_.width() + 2)
            continue;
        painter.fillRect(x, 0, 2, bottom, kPoint);
        const QRect flag(x + 2, bottom - kLabelHeight, width, kLabelHeight);
        painter.fillRect(flag, kPoint);
        painter.setPen(kBackground);
        painter.drawText(flag, Qt::AlignCenter, names[i]);
    }
    // The added points: a mark of their own colour, "+" on the label a click goes to.
    for (const int32_t frame : morePoints_) {
        // The same position MorePointAt works out, so a click finds the label where it was
        // painted.
        const int x = Pixel(timeline_.XOf(clock.TimeOf(frame)));
        if (x < -20 || x > image_.width() + 20)
            continue;
        painter.fillRect(x, 0, 2, bottom, kMorePoint);
        painter.fillRect(x + 2, 0, kMarkLabelWidth, kLabelHeight, kMorePoint);
        painter.setPen(kBackground);
        painter.drawText(QRect(x + 2, 0, kMarkLabelWidth, kLabelHeight), Qt::AlignCenter, QStringLiteral("+"));
    }
}

void SoundStrip::DrawNotes(QPainter& painter, int waveTop, int waveBottom)
{
    const QRect wave(0, waveTop, image_.width(), waveBottom - waveTop);
    painter.setPen(kNote);
    // Returns at once, so a file without sound does not also show the reading note.
    if (noSound_) {
        painter.drawText(wave, Qt::AlignCenter, QCoreApplication::translate("SoundStrip", "No sound track"));
        return;
    }
    if (!envelope_ || envelope_->Complete())
        return;
    const double offset = timeline_.Clock().firstFrameSeconds;
    // The offset is subtracted here, the reverse of the queries, to bring the sound's time back to
    // the strip's. The note is centred in the stretch not yet read, and is dropped once that is
    // 160 pixels wide or less.
    const int from = std::max(Pixel(timeline_.XOf(envelope_->ReadUpTo() - offset)), 0);
    if (wave.right() - from > 160)
        painter.drawText(QRect(from, wave.top(), wave.right() - from, wave.height()), Qt::AlignCenter,
                         QCoreApplication::translate("SoundStrip", "Reading the sound…"));
}

void SoundStrip::DrawCorners(QPainter& painter, int waveBottom)
{
    const QFontMetrics metrics = painter.fontMetrics();
    // Fills a box at the foot of the wave before writing in it, so that the text stays readable
    // over the sound, the line edges and the flags already painted there.
    const auto corner = [&](const QString& text, bool right) {
        const int width = metrics.horizontalAdvance(text) + 6;
        const QRect box(right ? image_.width() - width : 0, waveBottom - kLabelHeight, width, kLabelHeight);
        painter.fillRect(box, kBackground);
        painter.setPen(kNote);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    corner(QString::fromStdString(SpanText(timeline_.Span())), true);
    if (noSoundDevice_)
        corner(QCoreApplication::translate("SoundStrip", "No sound device"), false);
}

}  // namespace cuemender
