#include "video/sound_strip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace cuemender {

namespace {

constexpr int kLabelHeight = 12;   // line numbers and point names along the top
constexpr int kSpeechHeight = 5;   // the speech band along the bottom
constexpr int kTickHeight = 5;
constexpr int kPollMs = 250;       // looking for more of the sound while it is read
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
const QColor kPoint(255, 145, 40);
const QColor kCursor(255, 60, 60);
const QColor kTick(210, 210, 210, 130);
const QColor kNote(160, 164, 170);

// The pixel column holding `x`; a hair to the left of a column edge counts as on it.
int Pixel(double x) { return static_cast<int>(std::floor(std::clamp(x, -1e6, 1e6) + 1e-6)); }

}  // namespace

SoundStrip::SoundStrip(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    timeline_.SetWidth(width());
}

void SoundStrip::SetClock(FrameClock clock)
{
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

void SoundStrip::SetSpeech(std::vector<uint8_t> voiced, double originSeconds)
{
    speech_ = std::move(voiced);
    speechOrigin_ = originSeconds;
    hasSpeech_ = true;
    update();
}

void SoundStrip::ClearSpeech()
{
    speech_.clear();
    hasSpeech_ = false;
    update();
}

void SoundStrip::SetLines(Lines lines)
{
    lines_ = std::move(lines);
    LinesChanged();
}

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
    if (envelope_->Complete())
        poll_.stop();
    if (envelope_->ReadUpTo() != shownUpTo_)
        update();
}

void SoundStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter, size());
}

void SoundStrip::resizeEvent(QResizeEvent* event)
{
    timeline_.SetWidth(event->size().width());
    QWidget::resizeEvent(event);
}

void SoundStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnSeek)
        OnSeek(timeline_.FrameAtX(event->position().x()));
    event->accept();
}

void SoundStrip::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();  // the window's own wheel handling, if any
        return;
    }
    wheelDelta_ += event->angleDelta().y();
    const int steps = wheelDelta_ / 120;
    wheelDelta_ -= steps * 120;
    if (steps != 0 && timeline_.Zoom(steps))
        update();
    event->accept();
}

void SoundStrip::Draw(QPainter& painter, const QSize& size)
{
    timeline_.SetWidth(size.width());
    const int waveTop = kLabelHeight;
    const int waveBottom = size.height() - kSpeechHeight;  // exclusive
    const QRect wave(0, waveTop, size.width(), std::max(waveBottom - waveTop, 1));
    painter.fillRect(QRect(QPoint(0, 0), size), kBackground);

    DrawEnvelope(painter, wave);
    DrawSpans(painter, QRect(0, 0, size.width(), waveBottom), kLabelHeight);
    if (hasSpeech_)
        DrawSpeech(painter, QRect(0, waveBottom, size.width(), kSpeechHeight));
    DrawMarks(painter, QRect(0, 0, size.width(), waveBottom));

    painter.setPen(kTick);
    for (double x : timeline_.FrameTicks()) {
        const int px = Pixel(x);
        painter.drawLine(px, waveBottom - kTickHeight, px, waveBottom - 1);
    }
    const int cursor = Pixel(timeline_.CursorX());
    painter.fillRect(cursor, 0, 1, size.height(), kCursor);
}

void SoundStrip::DrawEnvelope(QPainter& painter, const QRect& area)
{
    painter.setPen(kNote);
    if (noSound_) {
        painter.drawText(area, Qt::AlignCenter, tr("No sound track"));
        return;
    }
    if (!envelope_)
        return;
    const double offset = timeline_.Clock().firstFrameSeconds;  // the sound's clock
    const double readUpTo = envelope_->ReadUpTo();
    shownUpTo_ = readUpTo;
    envelope_->Query(timeline_.Start() + offset, timeline_.End() + offset, area.width(), columns_);

    if (wave_.size() != area.size())
        wave_ = QImage(area.size(), QImage::Format_RGB32);
    wave_.fill(kBackground);
    const float gain = 1.0f / std::max(envelope_->Peak(), kQuietestPeak);
    const int h = area.height();
    const float half = (h - 1) / 2.0f;
    const auto row = [&](float level) {
        return std::clamp(static_cast<int>(std::lround(half - level * gain * half)), 0, h - 1);
    };
    const QRgb peak = kPeak.rgb();
    const QRgb rms = kRms.rgb();
    auto* bits = reinterpret_cast<QRgb*>(wave_.bits());
    const qsizetype stride = wave_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int x = 0; x < area.width(); ++x) {
        const SoundEnvelope::Column& c = columns_[static_cast<size_t>(x)];
        if (!c.known)
            continue;
        const int top = row(c.high);
        const int bottom = row(c.low);
        for (int y = top; y <= bottom; ++y)
            bits[y * stride + x] = peak;
        const int rmsTop = std::max(row(c.rms), top);
        const int rmsBottom = std::min(row(-c.rms), bottom);
        for (int y = rmsTop; y <= rmsBottom; ++y)
            bits[y * stride + x] = rms;
    }
    painter.drawImage(area.topLeft(), wave_);

    if (!envelope_->Complete()) {
        const int from = std::max(Pixel(timeline_.XOf(readUpTo - offset)), 0);
        if (area.right() - from > 160)
            painter.drawText(QRect(from, area.top(), area.right() - from, area.height()), Qt::AlignCenter,
                             tr("Reading the sound…"));
    }
}

void SoundStrip::DrawSpeech(QPainter& painter, const QRect& band)
{
    const double offset = timeline_.Clock().firstFrameSeconds;
    constexpr double kStep = 0.01;  // seconds per flag
    const double from = (timeline_.Start() + offset - speechOrigin_) / kStep;
    const double to = (timeline_.End() + offset - speechOrigin_) / kStep;
    const auto first = static_cast<int64_t>(std::max(std::floor(from), 0.0));
    const auto end = static_cast<int64_t>(std::clamp(std::ceil(to), 0.0, double(speech_.size())));
    const auto xOfFlag = [&](int64_t i) { return Pixel(timeline_.XOf(speechOrigin_ + double(i) * kStep - offset)); };
    for (int64_t i = first; i < end;) {
        if (!speech_[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int64_t j = i;
        while (j < end && speech_[static_cast<size_t>(j)])
            ++j;
        const int x0 = xOfFlag(i);
        const int x1 = std::max(xOfFlag(j), x0 + 1);
        painter.fillRect(x0, band.top(), x1 - x0, band.height(), kSpeech);
        i = j;
    }
}

void SoundStrip::DrawSpans(QPainter& painter, const QRect& area, int labelHeight)
{
    const FrameClock& clock = timeline_.Clock();
    spans_.Within(timeline_.FrameAtTime(timeline_.Start()), timeline_.FrameAtTime(timeline_.End()), shownSpans_);
    QFont font = painter.font();
    font.setPixelSize(labelHeight - 2);
    painter.setFont(font);
    const int labelWidth = painter.fontMetrics().horizontalAdvance(QStringLiteral("00000"));
    for (const LineSpan& span : shownSpans_) {
        const int x0 = Pixel(timeline_.XOf(clock.TimeOf(span.start)));
        const int x1 = std::max(Pixel(timeline_.XOf(clock.TimeOf(span.end + 1))), x0 + 1);
        const QRect body(x0, area.top(), x1 - x0, area.height());
        const bool current = span.line == currentLine_;
        painter.fillRect(body, current ? kCurrentTint : kLaneTint[span.order % 2]);
        painter.fillRect(x0, area.top(), 1, area.height(), current ? kCurrentEdge : kLineStart);
        painter.fillRect(x1 - 1, area.top(), 1, area.height(), current ? kCurrentEdge : kLineEnd);
        if (x1 - x0 > labelWidth / 2) {
            painter.setPen(current ? kCurrentEdge : kLabel);
            painter.drawText(QRect(x0 + 3, area.top(), x1 - x0 - 4, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(span.line + 1));
        }
    }
}

void SoundStrip::DrawMarks(QPainter& painter, const QRect& area)
{
    const FrameClock& clock = timeline_.Clock();
    const std::optional<int32_t>* points[] = {&firstPoint_, &lastPoint_};
    for (int i = 0; i < 2; ++i) {
        if (!*points[i])
            continue;
        const int x = Pixel(timeline_.XOf(clock.TimeOf(**points[i])));
        if (x < -20 || x > area.right() + 20)
            continue;
        painter.fillRect(x, area.top(), 2, area.height(), kPoint);
        painter.fillRect(x + 2, area.top(), 10, kLabelHeight, kPoint);
        painter.setPen(kBackground);
        painter.drawText(QRect(x + 2, area.top(), 10, kLabelHeight), Qt::AlignCenter, QString::number(i + 1));
    }
}

}  // namespace cuemender
