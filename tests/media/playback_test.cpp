// Playback runs on: through the end of the sound without a pause, and it stops on the last good
// picture with the error told when the file cannot give the next one.
#include "common/error.h"
#include "tests/media/player_test_util.h"

#include <QDir>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cuemender::test {
namespace {

TEST(Playback, GoesOnWithoutAPauseWhenTheSoundEndsFirst)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no sound output: playback runs on the system clock only";
    constexpr int kFrames = 100;  // 4 s of picture, 2 s of sound
    constexpr int kSettled = 25;  // the sound device has started by then (it may take a moment)
    FixtureOptions options;
    options.sound = true;
    options.soundShorter = 2;
    MediaPlayer player;
    OpenFixture(player, MakeVideoFixture(VideoKind::Mpeg4Avi, kFrames, options));
    player.Play();
    player.SetCacheBudget(0);  // changing the budget while playing is allowed

    QElapsedTimer clock;
    clock.start();
    int position = player.Position();
    qint64 shownAt = 0, longestGap = 0, firstGapAt = 0;
    while (player.Mode() == MediaMode::Playing && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (player.Position() != position && player.Position() < player.Length()) {  // a frame shown
            const qint64 now = clock.elapsed();
            if (position >= kSettled && now - shownAt > longestGap) {
                longestGap = now - shownAt;
                firstGapAt = position;
            }
            position = player.Position();
            shownAt = now;
        }
    }
    EXPECT_EQ(player.Position(), player.Length());
#if !defined(__SANITIZE_THREAD__)
    // ThreadSanitizer slows every thread several times over: there the hand-over of the clock is
    // checked for races and for reaching the end, not for its timing.
    const double frameMs = 1000.0 * player.FrameTime(1);
    EXPECT_LE(longestGap, 2 * frameMs) << "after frame " << firstGapAt;
#else
    (void)longestGap;
    (void)firstGapAt;
#endif
}

TEST(Playback, StopsOnTheLastGoodPictureAndTellsTheError)
{
    constexpr int kFrames = 200;
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).filePath("video.mkv");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(MakeVideoFixture(VideoKind::H264Mkv, kFrames)), path));
    MediaPlayer player;
    int notified = 0;
    std::vector<std::string> errors;
    player.OnNotify = [&] { ++notified; };
    player.OnNotifyError = [&](const std::exception& e) { errors.emplace_back(e.what()); };
    OpenFixture(player, path.toStdString());
    ASSERT_TRUE(QFile::resize(path, QFile(path).size() / 2));

    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.Mode() == MediaMode::Stopped; }, 20000));
    ProcessEvents();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot read video file " + path.toStdString() + ": it has been cut short since it was opened");
    EXPECT_EQ(notified, 1);
    EXPECT_GT(player.Position(), 0);
    EXPECT_LT(player.Position(), kFrames - 1);
    EXPECT_EQ(ShownIndex(player), player.Position());
}

}  // namespace
}  // namespace cuemender::test
