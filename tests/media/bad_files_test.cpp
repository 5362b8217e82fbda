// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are not a plain video: they fail with a clear message or open as far as they can,
// never crash or hang.
#include "common/error.h"
#include "tests/media/player_test_util.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <string>

namespace cuemender::test {
namespace {

// OpenError gives the message of the failed open. The part after the path is the wording of FFmpeg
// or the system, compared literally. One player serves both files, so the second open also follows
// a failed one.
TEST(BadFiles, NonVideoAndMissingFilesFailWithTheMediaLayersMessage)
{
    MediaPlayer player;
    const std::string text = MakeTextFile("subtitles.txt", "{0}{25}Hello\n{30}{60}World\n");
    EXPECT_EQ(OpenError(player, text), "Cannot open video file " + text + ": Invalid data found when processing input");
    const std::string missing = FixtureDir() + "/no-such-video.avi";
    EXPECT_EQ(OpenError(player, missing), "Cannot open video file " + missing + ": No such file or directory");
}

TEST(BadFiles, AFileCutShortAfterItsHeadersFails)
{
    MediaPlayer player;
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::H264Mkv, VideoKind::H264Mp4}) {
        const std::string cut =
            MakeTruncatedCopy(MakeVideoFixture(kind, 100), 600, std::string("cut-head-") + KindName(kind));
        // An empty string would mean that the open succeeded; which reason is given is left open
        // here.
        EXPECT_NE(OpenError(player, cut), "") << KindName(kind);
    }
}

TEST(BadFiles, ATruncatedVideoOpensWithTheFramesItHolds)
{
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::Mpeg2Ps, VideoKind::H264Mkv, VideoKind::H264Ts}) {
        const std::string full = MakeVideoFixture(kind, 300);
        const std::string cut = MakeTruncatedCopy(full, QFileInfo(QString::fromStdString(full)).size() / 2,
                                                  std::string("cut-half-") + KindName(kind) + "." +
                                                      QFileInfo(QString::fromStdString(full)).suffix().toStdString());
        MediaPlayer player;
        OpenFixture(player, cut);
        const int length = player.Length();
        // Half the bytes need not hold half the frames, so the bounds are loose, but the length
        // must stay under the 300 frames of the full file.
        EXPECT_GT(length, 100) << KindName(kind);
        EXPECT_LT(length, 300) << KindName(kind);
        // Every frame but the damaged last few shows itself; none of them fails.
        player.SetFrames(1);
        // Positions run up to the length itself, one past the last frame's index. With a length of
        // 150, pictures are compared for positions 1 to 146 and only the position for 147 to 150.
        for (int p = 1; p <= length; ++p) {
            player.Step();
            ASSERT_EQ(player.Position(), p);
            if (p < length - 3) {
                ASSERT_EQ(ShownIndex(player), p) << KindName(kind);
            }
        }
        player.SetFrames(length / 2);
        player.Back();
        // Not simply length / 2, which differs for odd lengths: from 151, going back 75 frames
        // lands on 76.
        EXPECT_EQ(ShownIndex(player), length - length / 2);
    }
}

TEST(BadFiles, SoundWithoutPictureOpensAndStepsDoNothing)
{
    MediaPlayer player;
    int notified = 0;
    player.OnNotify = [&] { ++notified; };
    OpenFixture(player, MakeVideoFixture(VideoKind::SoundOnly, 50));
    EXPECT_FALSE(player.HasPicture());
    EXPECT_EQ(player.Length(), 50);  // 2 seconds at a nominal 25 frames a second
    EXPECT_TRUE(player.CurrentPicture().isNull());
    player.SetNotify(true);
    player.SetFrames(10);
    player.Step();
    player.Back();
    EXPECT_EQ(player.Position(), 0);
    EXPECT_TRUE(player.Notify());
    // Gives a notification that was wrongly queued the chance to arrive before the count is
    // checked.
    ProcessEvents();
    EXPECT_EQ(notified, 0);
    player.Play();
    // Position 3 is 0.12 seconds of sound at the nominal rate, so the position advances without
    // any picture.
    ASSERT_TRUE(WaitFor([&] { return player.Position() >= 3; }, 10000));
    player.Stop();
    ProcessEvents();
    EXPECT_EQ(notified, 1);  // the Play, which took the request; the Stop had none
    EXPECT_FALSE(player.Notify());
    player.Previous();
    EXPECT_EQ(player.Position(), 0);
}

TEST(BadFiles, CancellingTheIndexScanFailsTheOpenAndChangesNothingElse)
{
    MediaPlayer player;
    player.SetFileName(QString::fromStdString(MakeVideoFixture(VideoKind::H264Mkv, 100)));
    player.SetNotify(true);
    // Returning false from the progress callback cancels the scan, here at its first report.
    player.OnScanProgress = [](double) { return false; };
    try {
        player.Open();
        ADD_FAILURE() << "the open went on";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("cancelled"), std::string::npos) << e.what();
    }
    EXPECT_EQ(player.Mode(), MediaMode::NotReady);
    // The cancelled open must leave the request set before it untouched, for a later command to
    // take.
    EXPECT_TRUE(player.Notify());
}

}  // namespace
}  // namespace cuemender::test
