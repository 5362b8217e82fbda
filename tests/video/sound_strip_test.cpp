// SPDX-License-Identifier: GPL-3.0-or-later
// The strip as a widget: it never takes the focus, a click asks for the frame under the pointer,
// Ctrl+wheel zooms, and what it draws sits where the timeline says (cursor, lines, points, speech).
#include "video/sound_strip.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace cuemender {
namespace {

constexpr int kFps = 25;
constexpr int kWidth = 1000;  // 10 s over 1000 px: 10 ms, a quarter of a frame, a pixel

std::shared_ptr<SoundEnvelope> Bursts(const std::vector<double>& starts, double seconds)
{
    auto envelope = std::make_shared<SoundEnvelope>();
    std::vector<float> samples(static_cast<size_t>(seconds * 16000), 0.0f);
    for (double s : starts)
        for (size_t i = static_cast<size_t>(s * 16000); i < static_cast<size_t>((s + 0.2) * 16000); ++i)
            samples[i] = (i / 18) % 2 ? 0.7f : -0.7f;
    envelope->Append(0, samples);
    envelope->MarkComplete();
    return envelope;
}

bool Near(QRgb a, const QColor& b)
{
    return QColor(a) == QColor(b.rgb());
}

struct Strip : ::testing::Test {
    SoundStrip strip;
    std::vector<std::string> lines{"{1}{1}25.000", "{100}{150}First", "{160}{200}Second", "{400}{500}Third"};

    void SetUp() override
    {
        strip.resize(kWidth, SoundStrip::kHeight);
        strip.SetClock(FrameClock::Constant(3000, kFps));
        strip.SetLines({[this] { return static_cast<int32_t>(lines.size()); },
                        [this](int32_t i) { return std::string_view(lines[size_t(i)]); }});
    }

    QImage Grab()
    {
        const QImage image = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (const char* dir = std::getenv("CUEMENDER_SHOT_DIR"))
            image.save(QString::fromUtf8(dir) + "/sound_strip_" +
                       QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                       ".png");
        return image;
    }
};

TEST_F(Strip, NeverTakesTheFocusAndAClickAsksForTheFrameUnderIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* strip = new SoundStrip(&window);
    layout->addWidget(edit);
    layout->addWidget(strip);
    window.resize(kWidth, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(strip->focusPolicy(), Qt::NoFocus);

    strip->SetClock(FrameClock::Constant(3000, kFps));
    strip->SetFrame(1000);
    std::vector<int32_t> asked;
    strip->OnSeek = [&](int32_t frame) { asked.push_back(frame); };
    const SoundTimeline& timeline = strip->Timeline();
    ASSERT_EQ(timeline.Width(), strip->width());
    for (int32_t frame : {1000, 1001, 990, 1100}) {
        const int x = static_cast<int>(std::ceil(timeline.XOf(frame / double(kFps)) + 0.01));
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(x, 40));
    }
    EXPECT_EQ(asked, (std::vector<int32_t>{1000, 1001, 990, 1100}));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(strip->Timeline().Frame(), 1000);  // the strip waits to be told the new frame
}

void Wheel(QWidget& widget, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(50, 40), QPointF(50, 40), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

TEST_F(Strip, CtrlWheelZoomsBetweenTwoSecondsAndTwoMinutes)
{
    EXPECT_DOUBLE_EQ(strip.Span(), 10);
    Wheel(strip, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(strip.Span(), 7);
    Wheel(strip, -240, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(strip.Span(), 15);
    Wheel(strip, 60, Qt::ControlModifier);  // half a notch: nothing yet
    EXPECT_DOUBLE_EQ(strip.Span(), 15);
    Wheel(strip, 60, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(strip.Span(), 10);
    Wheel(strip, 120, Qt::NoModifier);  // a plain wheel is not the strip's
    EXPECT_DOUBLE_EQ(strip.Span(), 10);
    for (int i = 0; i < 30; ++i)
        Wheel(strip, -120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(strip.Span(), 120);
    for (int i = 0; i < 30; ++i)
        Wheel(strip, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(strip.Span(), 2);
}

TEST_F(Strip, DrawsEachThingWhereTheTimelineSaysIt)
{
    strip.SetEnvelope(Bursts({3.0, 4.6}, 20));
    strip.SetSpeech(std::vector<uint8_t>(420, 0), 0);  // flags for 0 .. 4.2 s, none voiced ...
    std::vector<uint8_t> voiced(600, 0);
    std::fill(voiced.begin() + 420, voiced.begin() + 500, 1);  // ... then speech 4.2 .. 5.0 s
    strip.SetSpeech(voiced, 0);
    strip.SetCurrentLine(1);
    strip.SetPoints(120, std::nullopt);
    strip.SetFrame(125);  // 5.0 s: the window is 0 .. 10 s, 100 px a second
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(kWidth, SoundStrip::kHeight));
    const QRgb background = image.pixel(50, 40);

    EXPECT_TRUE(Near(image.pixel(500, 40), QColor(255, 60, 60)));    // the cursor at 5.0 s
    EXPECT_TRUE(Near(image.pixel(480, 40), QColor(255, 145, 40)));   // the first point, frame 120: 4.8 s
    EXPECT_TRUE(Near(image.pixel(400, 40), QColor(255, 205, 70)));   // the current line begins at 4.0 s
    EXPECT_TRUE(Near(image.pixel(640, 40), QColor(120, 220, 140)));  // the next one at 6.4 s
    EXPECT_TRUE(Near(image.pixel(450, 77), QColor(80, 200, 100)));   // speech
    EXPECT_EQ(image.pixel(300, 77), image.pixel(50, 77));            // no speech
    // The bursts: loud from 3.0 s and from 4.6 s for 0.2 s, silent around them.
    EXPECT_NE(image.pixel(305, 16), background);
    EXPECT_EQ(image.pixel(295, 16), background);
    EXPECT_EQ(image.pixel(330, 16), background);
    EXPECT_EQ(image.pixel(900, 16), background);
}

TEST_F(Strip, LinesFollowAConversionAndItsUndo)
{
    strip.SetFrame(125);
    const QImage before = Grab();
    EXPECT_TRUE(Near(before.pixel(400, 40), QColor(120, 220, 140)));
    const std::vector<std::string> original = lines;
    lines = {"{1}{1}25.000", "{110}{160}First", "{170}{210}Second", "{410}{510}Third"};  // converted: 10 frames later
    strip.LinesChanged();
    const QImage after = Grab();
    EXPECT_FALSE(Near(after.pixel(400, 40), QColor(120, 220, 140)));
    EXPECT_TRUE(Near(after.pixel(440, 40), QColor(120, 220, 140)));
    EXPECT_EQ(strip.Spans().Within(0, 1000)[0].start, 110);
    lines = original;  // undone
    strip.LinesChanged();
    EXPECT_EQ(Grab(), before);
}

TEST_F(Strip, SaysSoWhenThereIsNoSound)
{
    strip.SetFrame(125);
    const QImage blank = Grab();
    strip.SetNoSound(true);
    const QImage told = Grab();
    int differing = 0;
    for (int x = 0; x < kWidth; ++x)
        differing += blank.pixel(x, 43) != told.pixel(x, 43);
    EXPECT_GT(differing, 20);  // the words in the middle
    strip.SetNoSound(false);
    EXPECT_EQ(Grab(), blank);
}

TEST_F(Strip, NamesItsSpanAndItsPointsApartFromTheLineNumbers)
{
    strip.SetFrame(125);
    strip.SetPoints(120, std::nullopt);
    const QImage image = Grab();
    // The first point's flag hangs at the bottom, clear of the line numbers along the top.
    EXPECT_TRUE(Near(image.pixel(484, 70), QColor(255, 145, 40)));
    EXPECT_FALSE(Near(image.pixel(484, 5), QColor(255, 145, 40)));

    // The span in the lower right corner, a missing sound device in the lower left.
    const auto corner = [](const QImage& a, const QImage& b, int from, int to) {
        int differing = 0;
        for (int x = from; x < to; ++x)
            for (int y = 60; y < 75; ++y)
                differing += a.pixel(x, y) != b.pixel(x, y);
        return differing;
    };
    strip.SetSpan(30);
    const QImage wider = Grab();
    EXPECT_GT(corner(image, wider, kWidth - 40, kWidth), 5);
    strip.SetSpan(10);
    strip.SetNoSoundDevice(true);
    const QImage told = Grab();
    EXPECT_GT(corner(image, told, 0, 80), 20);
    EXPECT_EQ(corner(image, told, 100, kWidth), 0);
    strip.SetNoSoundDevice(false);
    EXPECT_EQ(Grab(), image);
}

TEST_F(Strip, GradesTheSpeechAndShowsWhereASuggestionPlacesTheLines)
{
    // Faint from 1.0 to 2.0 s (music the detector half takes for speech), clear from 4.2 to 5.0 s.
    std::vector<float> strength(600, 0.0f);
    std::fill(strength.begin() + 100, strength.begin() + 200, 0.25f);
    std::fill(strength.begin() + 420, strength.begin() + 500, 1.0f);
    strip.SetSpeechStrength(strength, 0);
    strip.SetFrame(125);  // the window is 0 .. 10 s, 100 px a second
    const QImage before = Grab();
    const int bottom = SoundStrip::kHeight - 1;
    const QRgb background = before.pixel(50, bottom);
    const auto height = [&](const QImage& image, int x) {
        int rows = 0;
        while (rows < 8 && image.pixel(x, bottom - rows) != background)  // the band: 8 rows
            ++rows;
        return rows;
    };
    EXPECT_TRUE(Near(before.pixel(450, bottom), QColor(80, 200, 100)));  // clear speech: the full colour
    EXPECT_EQ(height(before, 450), 8);
    EXPECT_EQ(height(before, 150), 2);  // faint: low and dimmer
    EXPECT_NE(before.pixel(150, bottom), before.pixel(450, bottom));
    EXPECT_EQ(height(before, 300), 0);

    // Line 2 placed at frames 130..160 (5.2 .. 6.44 s): a thin bar above the band, a tick at its start.
    const QColor placed(0, 225, 225);
    strip.SetPlacedLines({{130, 160, 2}});
    EXPECT_EQ(strip.PlacedLines().Size(), 1u);
    const QImage shown = Grab();
    const int waveBottom = SoundStrip::kHeight - 8;
    EXPECT_TRUE(Near(shown.pixel(600, waveBottom - 1), placed));
    EXPECT_TRUE(Near(shown.pixel(600, waveBottom - 3), placed));
    EXPECT_FALSE(Near(shown.pixel(600, waveBottom - 4), placed));
    EXPECT_TRUE(Near(shown.pixel(520, waveBottom - 6), placed));  // the start's tick
    EXPECT_FALSE(Near(shown.pixel(510, waveBottom - 1), placed));
    EXPECT_FALSE(Near(shown.pixel(650, waveBottom - 1), placed));
    EXPECT_NE(strip.toolTip(), QString());

    strip.SetPlacedLines({});
    EXPECT_EQ(Grab(), before);
}

// Counts its paints.
struct CountingStrip : SoundStrip {
    int paints = 0;
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        SoundStrip::paintEvent(event);
    }
};

TEST(StripReading, ShowsTheSoundAsItIsReadAndStopsLookingOnceItIsComplete)
{
    CountingStrip strip;
    strip.resize(kWidth, SoundStrip::kHeight);
    strip.SetClock(FrameClock::Constant(3000, kFps));
    strip.show();
    auto envelope = std::make_shared<SoundEnvelope>();
    const std::vector<float> second(16000, 0.5f);
    envelope->Append(0, second);
    strip.SetEnvelope(envelope);
    QTest::qWait(100);
    const int first = strip.paints;
    EXPECT_GT(first, 0);
    QTest::qWait(400);
    EXPECT_EQ(strip.paints, first);  // nothing new: no paint
    envelope->Append(1, second);     // (the reading thread's work)
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip.paints > first; }, 10000));
    const int read = strip.paints;
    envelope->MarkComplete();
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip.paints > read; }, 10000));  // the last look
    QTest::qWait(400);
    const int complete = strip.paints;
    envelope->Append(2, second);  // not looked for any more
    QTest::qWait(400);
    EXPECT_EQ(strip.paints, complete);
}

TEST(StripReading, AClockThatThrowsLeavesAnEmptyStrip)
{
    SoundStrip strip;
    strip.resize(kWidth, SoundStrip::kHeight);
    FrameClock closed;
    closed.length = 100;
    closed.frameTime = [](int32_t) -> double { throw std::runtime_error("No MCI device open"); };
    closed.frameAt = [](double) -> int32_t { throw std::runtime_error("No MCI device open"); };
    strip.SetClock(closed);
    EXPECT_FALSE(strip.grab().isNull());
}

}  // namespace
}  // namespace cuemender
