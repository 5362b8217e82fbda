// SPDX-License-Identifier: GPL-3.0-or-later
// Runs that fail or are cancelled leave the player as usable as before: a file that must be
// opened again by path and has gone fails with its message, and the commands after it show the
// right frame or fail the same way, never read through what the failure left behind; a request
// cancelled half-way through a jump, then taken up again, gives the very picture stepping gives.
#include "media/frame_cache.h"
#include "media/frame_server.h"
#include "media/video_decoder.h"
#include "tests/media/picture_hash.h"
#include "tests/media/player_test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cuemender::test {
namespace {

// Kinds whose first key point is reached only by reading the file again from its beginning.
const std::vector<VideoKind> kReopenedKinds{VideoKind::H264MkvJoined, VideoKind::H264MkvJoinedKeys,
                                            VideoKind::H264MkvPipe};

// Runs `command`; its message when it fails, "" when it works.
std::string Failure(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

struct GoneWhileOpen : ::testing::TestWithParam<std::tuple<VideoKind, bool>> {};

// Room for five pictures, sixty frames in; the file is moved away. Going back needs the file
// opened again, which fails (for work ahead too, which tells no one); the steps after that either
// show their frame or fail with the message. Once the file is back, everything works again.
TEST_P(GoneWhileOpen, CommandsAfterAFailedReopenShowTheirFrameOrFail)
{
    const auto [kind, ahead] = GetParam();
    constexpr int kFrames = 200;
    QTemporaryDir tmp;
    const std::string fixture = MakeVideoFixture(kind, kFrames);
    const QString path = QDir(tmp.path()).filePath("video." + QFileInfo(QString::fromStdString(fixture)).suffix());
    const QString away = path + ".away";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(fixture), path));

    MediaPlayer player;
    player.SetDecodeAhead(ahead);
    OpenFixture(player, path.toStdString());
    player.SetCacheBudget(5 * player.MediaStats().cacheBytes);
    player.SetFrames(60);
    player.Step();
    ASSERT_EQ(ShownIndex(player), 60);
    ASSERT_TRUE(WaitFor([&] { return !player.MediaStats().aheadBusy; }, 30000));
    ASSERT_TRUE(QFile::rename(path, away));

    const std::string gone = "Cannot open video file " + path.toStdString() + ": No such file or directory";
    auto check = [&](const char* name, int frames, bool forward) {
        SCOPED_TRACE(name);
        const int before = player.Position();
        player.SetFrames(frames);
        const std::string failure = Failure([&] { forward ? player.Step() : player.Back(); });
        if (!failure.empty()) {
            EXPECT_EQ(failure, gone);
            EXPECT_EQ(player.Position(), before);
        }
        EXPECT_EQ(ShownIndex(player), player.Position());
        return failure;
    };
    if (ahead) {
        // Work ahead going back may meet the missing file first, and says nothing.
        check("back", 3, false);
        ASSERT_TRUE(WaitFor([&] { return !player.MediaStats().aheadBusy; }, 30000));
    }
    const std::string first = check("back into the first group", 50, false);
    if (!ahead && kind != VideoKind::H264MkvPipe) {
        EXPECT_EQ(first, gone);  // reached only from the file's beginning
    }
    check("step", 1, true);
    check("step", 1, true);
    check("back", 40, false);
    check("jump on", 100, true);

    ASSERT_TRUE(QFile::rename(away, path));
    for (const int target : {10, 11, 150, 3, 60}) {
        SCOPED_TRACE("file back, to " + std::to_string(target));
        const int from = player.Position();
        player.SetFrames(std::abs(target - from));
        EXPECT_EQ(Failure([&] { target >= from ? player.Step() : player.Back(); }), "");
        EXPECT_EQ(player.Position(), target);
        EXPECT_EQ(ShownIndex(player), target);
    }
}

std::string GoneName(const ::testing::TestParamInfo<std::tuple<VideoKind, bool>>& info)
{
    return KindCaseName({std::get<0>(info.param), info.index}) + (std::get<1>(info.param) ? "_ahead" : "");
}

INSTANTIATE_TEST_SUITE_P(Reopened, GoneWhileOpen,
                         ::testing::Combine(::testing::ValuesIn(kReopenedKinds), ::testing::Bool()), GoneName);

// A frame server whose requests are cancelled after a number of asks, when armed.
struct CancellableServer {
    CancellableServer(const std::string& path, std::size_t budget)
        : decoder(path, path),
          index(decoder.Scan({})),
          cache(budget),
          server(decoder, index, cache, [this] { return armed && ++asked > cancelAfter; })
    {
    }
    media::PicturePtr Get(int frame)
    {
        cache.SetFocus(frame);
        return server.Get(frame);
    }
    media::VideoDecoder decoder;
    media::FrameIndex index;
    media::FrameCache cache;
    bool armed = false;
    int asked = 0;
    int cancelAfter = 0;
    media::FrameServer server;
};

class ResumedAfterCancel : public ::testing::TestWithParam<VideoKind> {};

// A jump to the end of the first group is cancelled after a few pictures; the next request, for
// a frame in the group, goes on with that run or starts afresh, and gives the frame's own picture.
TEST_P(ResumedAfterCancel, GivesThePictureSteppingGives)
{
    constexpr int kFrames = 1100;
    const std::string path = MakeVideoFixture(GetParam(), kFrames);
    std::vector<uint64_t> stepped;
    {
        CancellableServer stepper(path, media::FrameCache::kDefaultBudget);
        for (int f = 0; f < stepper.index.Count(); ++f)
            stepped.push_back(PixelsOf(*stepper.Get(f)));
    }
    const int last = static_cast<int>(stepped.size()) - 1;
    CancellableServer s(path, 0);
    const std::size_t bytes = s.Get(0)->Bytes();
    s.cache.SetBudget(10 * bytes);
    // The first group: nothing before it to start from when its run went wrong.
    const std::vector<media::KeyPoint>& keys = s.index.KeyPoints();
    const int key = 0;
    const int end = keys.size() > 1 ? keys[1].frame - 1 : last;
    const int length = end - key;
    for (const int cancelAfter : {1, 3, std::max(4, length / 4)}) {
        for (const int target : {key + 1, key + length / 3, key + length / 2, end - 11, end - 1}) {
            SCOPED_TRACE("cancelled after " + std::to_string(cancelAfter) + ", then " + std::to_string(target));
            s.Get(last);  // a run elsewhere
            s.cache.Clear();
            s.armed = true;
            s.asked = 0;
            s.cancelAfter = cancelAfter;
            try {
                s.Get(end);
            } catch (const media::Superseded&) {
            }
            s.armed = false;
            ASSERT_EQ(PixelsOf(*s.Get(target)), stepped[target]);
            ASSERT_EQ(PixelsOf(*s.Get(target + 1)), stepped[target + 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ResumedAfterCancel, ::testing::ValuesIn(kPictureKinds), KindCaseName);

}  // namespace
}  // namespace cuemender::test
