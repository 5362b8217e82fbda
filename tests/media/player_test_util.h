// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the media player tests.

#include "common/error.h"
#include "media/media_player.h"
#include "tests/media/video_fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace cuemender::test {

// Opens a fixture without the scan's progress dialog.
inline void OpenFixture(MediaPlayer& player, const std::string& path)
{
    player.OnScanProgress = [](double) { return true; };
    player.SetFileName(QString::fromStdString(path));
    player.Open();
}

// Opens a file that must fail; gives the message, checking that nothing is left open.
inline std::string OpenError(MediaPlayer& player, const std::string& path)
{
    try {
        OpenFixture(player, path);
    } catch (const Error& e) {
        EXPECT_EQ(player.Mode(), MediaMode::NotReady);
        EXPECT_THROW((void)player.Length(), Error);
        return e.what();
    }
    return "";
}

// The index drawn into the picture the player shows.
inline int ShownIndex(const MediaPlayer& player)
{
    return ReadFrameIndex(player.CurrentPicture());
}

// Runs the event loop until `done` holds or `ms` have passed; returns whether it holds.
inline bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

inline void ProcessEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Every kind of video with pictures, for the tables that run over all of them.
inline constexpr VideoKind kPictureKinds[] = {
    VideoKind::Mpeg4Avi, VideoKind::XvidPackedAvi, VideoKind::Mpeg2Ps,       VideoKind::H264Mkv,
    VideoKind::H264Mp4,  VideoKind::H264Ts,        VideoKind::HevcMkv,       VideoKind::Mpeg1Es,
    VideoKind::Mpeg2Es,  VideoKind::H264MkvPipe,   VideoKind::H264MkvJoined, VideoKind::H264MkvJoinedKeys,
};

// Names the cases of a table over video kinds after the kind ("h264_mkv").
inline std::string KindCaseName(const ::testing::TestParamInfo<VideoKind>& info)
{
    std::string name = KindName(info.param);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

}  // namespace cuemender::test
