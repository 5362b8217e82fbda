// SPDX-License-Identifier: GPL-3.0-or-later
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
    FixtureOptions options;
    options.sound = true;
    options.soundShorter = 2;
    MediaPlayer player;
    OpenFixture(player, MakeVideoFixture(VideoKind::Mpeg4Avi, kFrames, options));
    player.Play();
    player.SetCacheBudget(0);  // changing the budget while playing is allowed

    ASSERT_TRUE(WaitFor([&] { return player.Mode() == MediaMode::Stopped; }, 20000));
    EXPECT_EQ(player.Position(), player.Length());
    // A pause is the player's clock standing still while the pictures wait for it; measured by
    // the clock itself, time the machine gave to others (it moved on meanwhile) is no pause.
#if !defined(__SANITIZE_THREAD__)
    // ThreadSanitizer slows every thread several times over: there the hand-over of the clock is
    // checked for races and for reaching the end, not for its timing.
    const double frameUs = 1e6 * player.FrameTime(1);
    EXPECT_LE(player.MediaStats().clockStandstillUs, 2 * frameUs);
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
    EXPECT_EQ(errors[0],
              "Cannot read video file " + path.toStdString() + ": it has been cut short since it was opened");
    EXPECT_EQ(notified, 1);
    EXPECT_GT(player.Position(), 0);
    EXPECT_LT(player.Position(), kFrames - 1);
    EXPECT_EQ(ShownIndex(player), player.Position());
}

}  // namespace
}  // namespace cuemender::test
