// SPDX-License-Identifier: GPL-3.0-or-later
// Commands, notification requests, playback and drawing of the media player.
#include "common/error.h"
#include "tests/media/player_test_util.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cuemender::test {
namespace {

// Drives one MediaPlayer through its commands and checks what each leaves behind: mode, position,
// picture shown and notifications sent. The OnNotify handler only counts; Notifications runs the
// event loop, then hands out the count and resets it, so each call reports what came since the
// last one. Tests read the counter directly where they must show that nothing has arrived yet. A
// request made with SetNotify is used up by a command that succeeds and stays pending when the
// command fails.
class PlayerCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        player.OnNotify = [this] { ++notified; };
    }
    void Open(int frames = 300, FixtureOptions options = {})
    {
        OpenFixture(player, MakeVideoFixture(VideoKind::Mpeg4Avi, frames, options));
    }
    int Notifications()
    {
        // Notifications are delivered from the event loop, so without this the count would miss
        // those still queued.
        ProcessEvents();
        return std::exchange(notified, 0);
    }

    MediaPlayer player;
    int notified = 0;
};

// The name identifies the command in failure messages, which a function object cannot do.
struct Command {
    const char* name;
    std::function<void(MediaPlayer&)> run;
};

// Commands that are finished when they return. Play is not among them, as its notification comes
// when playback ends.
const std::vector<Command> kDeviceCommands = {
    {"Open", [](MediaPlayer& p) { p.Open(); }}, {"Close", [](MediaPlayer& p) { p.Close(); }},
    {"Stop", [](MediaPlayer& p) { p.Stop(); }}, {"Step", [](MediaPlayer& p) { p.Step(); }},
    {"Back", [](MediaPlayer& p) { p.Back(); }}, {"Previous", [](MediaPlayer& p) { p.Previous(); }},
};

TEST_F(PlayerCommands, EachCommandConsumesTheRequestAndNotifiesLaterOnce)
{
    for (const Command& c : kDeviceCommands) {
        // Opened afresh for each command, since the one before may have closed the video or moved
        // the position.
        Open();
        // Moves off frame 0, which leaves Back and Previous somewhere to go.
        player.SetFrames(3);
        player.Step();
        // Drops anything left over from the setup, so that the counts below belong to the command
        // alone.
        Notifications();
        player.SetNotify(true);
        c.run(player);
        EXPECT_FALSE(player.Notify()) << c.name;
        EXPECT_EQ(notified, 0) << c.name << " must notify from the event loop, not inside the command";
        EXPECT_EQ(Notifications(), 1) << c.name;
        // Without a request the same command does not notify.
        if (player.Mode() != MediaMode::NotReady) {
            // Close leaves the mode at NotReady, so its repeat is skipped.
            c.run(player);
            EXPECT_EQ(Notifications(), 0) << c.name;
        }
    }
}

TEST_F(PlayerCommands, ReadingStateLeavesTheRequestPending)
{
    Open();
    player.SetNotify(true);
    (void)player.Position();
    (void)player.Length();
    (void)player.Mode();
    (void)player.DisplayRect();
    // Setting a property leaves the request alone just as reading one does; the Step below is the
    // first to use it.
    player.SetDisplayRect(QRect(0, 0, 100, 100));
    player.SetFrames(2);
    EXPECT_TRUE(player.Notify());
    EXPECT_EQ(Notifications(), 0);
    player.Step();
    EXPECT_EQ(Notifications(), 1);
}

TEST_F(PlayerCommands, WithNothingOpenCommandsFailAndKeepTheRequest)
{
    // Open and Close are left out: Open needs no open video, and Close without one is no error, as
    // checked below.
    const std::vector<Command> commands = {
        {"Length", [](MediaPlayer& p) { (void)p.Length(); }}, {"Play", [](MediaPlayer& p) { p.Play(); }},
        {"Stop", [](MediaPlayer& p) { p.Stop(); }},           {"Step", [](MediaPlayer& p) { p.Step(); }},
        {"Back", [](MediaPlayer& p) { p.Back(); }},           {"Previous", [](MediaPlayer& p) { p.Previous(); }},
    };
    // Set once for the whole table, so each failing command must hand the request on to the next.
    player.SetNotify(true);
    for (const Command& c : commands) {
        // Written out instead of EXPECT_THROW because the message is compared too.
        try {
            c.run(player);
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "No MCI device open") << c.name;
        }
        EXPECT_TRUE(player.Notify()) << c.name;
    }
    player.Close();  // nothing to close: does nothing
    EXPECT_TRUE(player.Notify());
    EXPECT_EQ(Notifications(), 0);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.Mode(), MediaMode::NotReady);
    EXPECT_TRUE(player.CurrentPicture().isNull());
}

TEST_F(PlayerCommands, AFailedOpenKeepsWhatWasOpenAndTheRequest)
{
    Open();
    player.SetFrames(5);
    player.Step();
    const int32_t length = player.Length();
    player.SetNotify(true);
    // The file exists but holds plain text, so opening fails on its content, not on a missing
    // path.
    const std::string text = MakeTextFile("not-a-video.avi", "This is not a video.\n");
    player.SetFileName(QString::fromStdString(text));
    EXPECT_THROW(player.Open(), Error);
    EXPECT_EQ(player.FileName(), QString::fromStdString(text));  // the caller sets it back
    EXPECT_EQ(player.Length(), length);                          // the video open before is still open, on its frame
    EXPECT_EQ(player.Position(), 5);
    EXPECT_EQ(player.Mode(), MediaMode::Stopped);
    EXPECT_TRUE(player.Notify());
    EXPECT_EQ(Notifications(), 0);
    // Withdraws the pending request, which the Step below would otherwise use up.
    player.SetNotify(false);
    player.SetFrames(1);
    player.Step();
    // 5 + 1: the old video can still be stepped, not merely asked for its length.
    EXPECT_EQ(player.Position(), 6);

    // With nothing open, nothing is open after it.
    player.Close();
    // The file name is still that of the text file, so this fails as before, now with no earlier
    // video to keep.
    EXPECT_THROW(player.Open(), Error);
    EXPECT_THROW((void)player.Length(), Error);
}

TEST_F(PlayerCommands, ANotificationHandlerThatThrowsDoesNotEscape)
{
    Open();
    std::string caught;
    // Takes the place of the counting handler from SetUp, so this test looks only at the text
    // caught.
    player.OnNotify = [] { throw Error("handler failed"); };
    player.OnNotifyError = [&](const std::exception& e) { caught = e.what(); };
    player.SetNotify(true);
    player.Step();
    // The handler runs here, not inside Step. Qt does not support exceptions thrown through its
    // event loop, so the player has to catch this one and pass it to OnNotifyError.
    ProcessEvents();
    EXPECT_EQ(caught, "handler failed");
}

TEST_F(PlayerCommands, PlayThenStopNotifiesOnceAndStandsWhereItStopped)
{
    Open();
    // No SetNotify comes before this, yet the end of playback is notified: Play does so without
    // being asked.
    player.Play();
    EXPECT_EQ(player.Mode(), MediaMode::Playing);
    ASSERT_TRUE(WaitFor([&] { return player.Position() >= 5; }, 10000));
    EXPECT_EQ(notified, 0);
    player.Stop();
    EXPECT_EQ(player.Mode(), MediaMode::Stopped);
    // Read after Stop, because the position may have moved on since the wait ended.
    const int stopped = player.Position();
    EXPECT_GE(stopped, 5);
    EXPECT_EQ(ShownIndex(player), stopped);
    EXPECT_EQ(Notifications(), 1);  // the interrupted Play; the Stop had no request
    player.SetFrames(1);
    player.Step();
    EXPECT_EQ(player.Position(), stopped + 1);
    EXPECT_EQ(ShownIndex(player), stopped + 1);
}

TEST_F(PlayerCommands, PlayWithSoundToTheEndNotifiesAndRewindsOnTheNextPlay)
{
    FixtureOptions options;
    options.sound = true;
    OpenFixture(player, MakeVideoFixture(VideoKind::H264Mkv, 40, options));
    const int length = player.Length();
    // Starts at frame 35 of 40, so that only the last few frames have to be played.
    player.SetFrames(length - 5);
    player.Step();
    Notifications();
    player.SetNotify(true);
    player.Play();
    EXPECT_FALSE(player.Notify());
    ASSERT_TRUE(WaitFor([&] { return notified > 0; }, 10000));
    EXPECT_EQ(Notifications(), 1);
    EXPECT_EQ(player.Mode(), MediaMode::Stopped);
    // At the end the position is one past the last picture: 40, while the picture shown is 39.
    EXPECT_EQ(player.Position(), length);
    EXPECT_EQ(ShownIndex(player), length - 1);
    player.Play();  // at the end: from frame 0 again
    // A bound rather than 0, as playback is already running when the position is read.
    EXPECT_LT(player.Position(), 10);
    player.Stop();
    EXPECT_LT(player.Position(), length);
    EXPECT_EQ(ShownIndex(player), player.Position());
}

TEST_F(PlayerCommands, ACommandDuringPlaybackEndsItFirst)
{
    Open();
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.Position() >= 2; }, 10000));
    // This request is for Back; Play has its own, so two notifications are due in the end.
    player.SetNotify(true);
    player.SetFrames(1);
    player.Back();
    EXPECT_EQ(player.Mode(), MediaMode::Stopped);
    EXPECT_EQ(ShownIndex(player), player.Position());
    EXPECT_EQ(Notifications(), 2);  // the interrupted Play and the Back
}

TEST_F(PlayerCommands, DrawsThePictureScaledIntoTheDisplayRect)
{
    Open();
    QWidget panel;
    panel.resize(200, 150);
    panel.show();
    player.SetDisplay(&panel);
    EXPECT_EQ(player.Display(), &panel);
    player.SetDisplayRect(QRect(0, 0, 200, 150));
    player.SetFrames(42);
    player.Step();
    // grab() paints the widget at once, so no events need to run between the Step and the check.
    const QImage drawn = panel.grab().toImage();
    EXPECT_EQ(ReadFrameIndex(drawn), 42);
    EXPECT_EQ(player.DisplayRect(), QRect(0, 0, 200, 150));
    // The panel is local and goes before the fixture's player does, so it is detached here.
    player.SetDisplay(nullptr);
    EXPECT_EQ(player.Display(), nullptr);
}

TEST_F(PlayerCommands, CloseLeavesNothingOpen)
{
    Open();
    player.Close();
    EXPECT_EQ(player.Mode(), MediaMode::NotReady);
    EXPECT_FALSE(player.HasPicture());
    EXPECT_THROW(player.Step(), Error);
}

// What a client drawing over the picture needs: the rate, the time of a frame, the natural size,
// and an overlay called with the position shown.
TEST_F(PlayerCommands, RateTimeSizeAndOverlayFollowThePicture)
{
    struct Case {
        VideoKind kind;
        int fps;
    };
    for (const Case& c : {Case{VideoKind::Mpeg4Avi, 25}, Case{VideoKind::H264Mkv, 30}, Case{VideoKind::Mpeg2Ps, 25},
                          Case{VideoKind::H264Mp4, 24}}) {
        FixtureOptions options;
        options.fps = c.fps;
        OpenFixture(player, MakeVideoFixture(c.kind, 60, options));
        EXPECT_NEAR(player.FrameRate(), c.fps, 1e-6) << KindName(c.kind);
        EXPECT_DOUBLE_EQ(player.FrameTime(0), 0.0) << KindName(c.kind);
        // At 24 fps frame 30 is at 1.25 s. The tolerance of 1 ms leaves room for containers that
        // store times in whole milliseconds.
        EXPECT_NEAR(player.FrameTime(30), 30.0 / c.fps, 1e-3) << KindName(c.kind);
        EXPECT_EQ(player.NaturalSize(), QSize(320, 240)) << KindName(c.kind);
    }

    QWidget panel;
    // The panel is never shown; grab() below paints it all the same and so calls the overlay.
    panel.resize(160, 120);
    player.SetDisplay(&panel);
    player.SetDisplayRect(QRect(0, 0, 160, 120));
    std::vector<std::pair<QRect, int32_t>> calls;
    player.SetOverlay([&](QPainter&, const QRect& rect, int32_t position) { calls.emplace_back(rect, position); });
    player.SetFrames(7);
    player.Step();
    panel.grab();
    ASSERT_FALSE(calls.empty());
    // Only the last call counts, as the panel may be painted more than once.
    EXPECT_EQ(calls.back(), std::make_pair(QRect(0, 0, 160, 120), int32_t{7}));
    player.SetDisplay(nullptr);

    // Rate and size fall back to empty values with nothing open, while FrameTime throws.
    player.Close();
    EXPECT_EQ(player.FrameRate(), 0.0);
    EXPECT_EQ(player.NaturalSize(), QSize());
    EXPECT_THROW((void)player.FrameTime(0), Error);
}

}  // namespace
}  // namespace cuemender::test
