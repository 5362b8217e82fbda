// SPDX-License-Identifier: GPL-3.0-or-later
// The strip over real files: a video with short tone bursts starting at known frames, its sound read
// the way the window reads it (AnalysisAudio at 16 kHz mono, fed through the speech detector's
// pass), its frames timed by the player. The loud columns must begin under the cursor when the
// burst's frame is shown, a click there must go to that frame, and a read stopped half-way must
// leave the envelope usable.
#include "media/analysis_audio.h"
#include "media/media_player.h"
#include "speech/voice_activity.h"
#include "tests/media/player_test_util.h"
#include "tests/media/video_fixtures.h"
#include "video/sound_envelope.h"
#include "video/sound_player_clock.h"
#include "video/sound_strip.h"
#include "video/sound_timeline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace cuemender::test {
namespace {

constexpr int kFps = 25;
constexpr double kSeconds = 8;
constexpr int kBurstFrames[] = {25, 86, 150};  // each burst lasts 5 frames (0.2 s)
constexpr double kBurstSeconds = 0.2;

struct Container {
    const char* name;
    const char* extension;
    QStringList codecs;
};

// A video of kSeconds with a 440 Hz tone at 0.8 during each burst and silence elsewhere.
std::string MakeBurstVideo(const Container& c)
{
    const QString path = QDir(QString::fromStdString(FixtureDir()))
                             .filePath(QStringLiteral("tone_bursts_%1.%2").arg(c.name, c.extension));
    if (QFile::exists(path))
        return path.toStdString();
    QString gate;
    for (int frame : kBurstFrames) {
        const double t = double(frame) / kFps;
        gate +=
            QStringLiteral("%1between(t,%2,%3)").arg(gate.isEmpty() ? "" : "+").arg(t).arg(t + kBurstSeconds - 0.001);
    }
    const QString tmp =
        path + QStringLiteral(".part.") + QString::number(QCoreApplication::applicationPid()) + "." + c.extension;
    QStringList args{
        "-v",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("testsrc=size=160x120:rate=%1:duration=%2").arg(kFps).arg(kSeconds),
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("aevalsrc='0.8*sin(2*PI*440*t)*(%1)':s=48000:c=stereo:d=%2").arg(gate).arg(kSeconds)};
    args += c.codecs;
    args += tmp;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
    QFile::rename(tmp, path);  // another test process may have made it meanwhile: either one will do
    QFile::remove(tmp);
    return path.toStdString();
}

const Container kContainers[] = {
    {"pcm_mkv", "mkv", {"-c:v", "mpeg4", "-g", "25", "-c:a", "pcm_s16le"}},
    {"aac_mp4", "mp4", {"-c:v", "mpeg4", "-g", "25", "-c:a", "aac"}},
    {"mp3_avi", "avi", {"-c:v", "mpeg4", "-g", "25", "-c:a", "libmp3lame"}},
    {"mp2_ts", "ts", {"-c:v", "mpeg2video", "-g", "12", "-c:a", "mp2"}},  // its clock starts well after 0
};

void ReadAll(const std::string& path, SoundEnvelope& envelope)
{
    media::AnalysisAudio audio(path, kSpeechSampleRate, 1);
    EnvelopeFeed feed(audio, envelope);
    DetectSpeech<media::AudioBlock>(feed, [](double) { return true; });
}

TEST(SoundBursts, TheLoudColumnsBeginUnderTheCursorAtTheBurstsFrames)
{
    for (const Container& c : kContainers) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeBurstVideo(c);
        MediaPlayer player;
        OpenFixture(player, path);
        SoundEnvelope envelope;
        ReadAll(path, envelope);
        ASSERT_TRUE(envelope.Complete());
        EXPECT_NEAR(envelope.ReadUpTo() - player.FirstFrameSeconds(), kSeconds, 0.2);

        SoundTimeline timeline;
        timeline.SetClock(PlayerClock(player));
        timeline.SetWidth(1000);  // 10 ms a column
        for (int frame : kBurstFrames) {
            SCOPED_TRACE("burst at frame " + std::to_string(frame));
            timeline.SetFrame(frame);
            const double offset = player.FirstFrameSeconds();
            const auto columns = envelope.Query(timeline.Start() + offset, timeline.End() + offset, 1000);
            const int cursor = static_cast<int>(timeline.CursorX());
            ASSERT_EQ(cursor, 500);
            int firstLoud = -1;
            int loud = 0;
            for (int x = cursor - 100; x < cursor + 100; ++x) {
                if (columns[size_t(x)].known && columns[size_t(x)].high > 0.3f) {
                    if (firstLoud < 0)
                        firstLoud = x;
                    ++loud;
                }
            }
            EXPECT_NEAR(firstLoud, cursor, 2);  // within 20 ms: half a frame
            EXPECT_NEAR(loud, kBurstSeconds * 100, 4);
            // A click on the burst's first column lands on its frame.
            EXPECT_EQ(timeline.FrameAtX(timeline.XOf(player.FrameTime(frame)) + 0.5), frame);
            SoundStrip strip;
            strip.resize(1000, SoundStrip::kHeight);
            strip.SetClock(PlayerClock(player));
            strip.SetFrame(frame + 40);
            int32_t asked = -1;
            strip.OnSeek = [&](int32_t f) { asked = f; };
            const int x = static_cast<int>(std::ceil(strip.Timeline().XOf(player.FrameTime(frame)) + 0.01));
            QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(x, 40));
            EXPECT_EQ(asked, frame);
        }
        // The quiet stretch between bursts stays quiet.
        timeline.SetFrame(60);
        const auto quiet = envelope.Query(timeline.Start() + player.FirstFrameSeconds() + 4.5,
                                          timeline.Start() + player.FirstFrameSeconds() + 5.5, 50);
        for (const auto& column : quiet)
            EXPECT_LT(column.high, 0.05f);
    }
}

TEST(SoundBursts, AReadStoppedHalfWayLeavesTheEnvelopeUsable)
{
    const std::string path = MakeBurstVideo(kContainers[0]);
    const auto shared = std::make_shared<SoundEnvelope>();
    SoundEnvelope& envelope = *shared;
    {
        media::AnalysisAudio audio(path, kSpeechSampleRate, 1);
        EnvelopeFeed feed(audio, envelope);
        int calls = 0;
        const SpeechTrack track = DetectSpeech<media::AudioBlock>(feed, [&](double seconds) {
            ++calls;
            return seconds < 2.0;  // stopped once two seconds are read
        });
        EXPECT_TRUE(track.voiced.empty());
        EXPECT_GT(calls, 1);
    }
    EXPECT_FALSE(envelope.Complete());
    EXPECT_GT(envelope.ReadUpTo(), 1.5);
    EXPECT_LT(envelope.ReadUpTo(), 3.0);
    const auto columns = envelope.Query(0.9, 1.4, 50);  // the first burst was read
    EXPECT_GT(std::count_if(columns.begin(), columns.end(), [](const auto& c) { return c.high > 0.3f; }), 15);
    EXPECT_FALSE(envelope.Query(5, 6, 1)[0].known);

    // The strip draws what there is, the first burst under its cursor.
    SoundStrip strip;
    strip.resize(1000, SoundStrip::kHeight);
    strip.SetClock(FrameClock::Constant(200, kFps));
    strip.SetEnvelope(shared);
    strip.SetFrame(25);
    const QImage image = strip.grab().toImage();
    ASSERT_EQ(image.width(), 1000);
    const QRgb background = image.pixel(100, SoundStrip::kHeight / 2);
    EXPECT_NE(image.pixel(510, 16), background);  // the burst, right of the cursor
    EXPECT_EQ(image.pixel(800, 16), background);  // past what was read
}

}  // namespace
}  // namespace cuemender::test
