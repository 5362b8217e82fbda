// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of decoded pictures goes back to the system when the cache's budget drops and when
// the video is closed: measured as the process's resident size, not as the cache's own count.
#include "tests/media/player_test_util.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace cuemender::test {
namespace {

constexpr long kMiB = 1 << 20;

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(PictureMemory, ResidentSizeFallsWithTheBudgetAndAtClose)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer keeps shadow memory of its own for every page";
#endif
    FixtureOptions options;
    options.width = 960;
    options.height = 540;
    const std::string path = MakeVideoFixture(VideoKind::H264Mkv, 200, options);
    MediaPlayer player;
    player.SetDecodeAhead(false);
    OpenFixture(player, path);
    const long base = ResidentBytes();
    player.SetFrames(199);
    player.Step();  // a jump keeps every picture it decodes, room allowing
    ASSERT_GT(player.MediaStats().cacheBytes, std::size_t{120} * kMiB);
    const long full = ResidentBytes() - base;

    player.SetCacheBudget(16 * kMiB);
    player.SetFrames(1);
    player.Back();
    EXPECT_EQ(ShownIndex(player), 198);
    const long dropped = ResidentBytes() - base;
    EXPECT_LT(dropped, full / 2) << "filled " << full / kMiB << " MiB, after the drop " << dropped / kMiB << " MiB";

    player.Close();
    const long closed = ResidentBytes() - base;
    EXPECT_LT(closed, full / 4) << "filled " << full / kMiB << " MiB, closed " << closed / kMiB << " MiB";
    std::cout << "resident MiB over the open file: filled " << full / kMiB << ", budget 16 MiB " << dropped / kMiB
              << ", closed " << closed / kMiB << "\n";
}

}  // namespace
}  // namespace cuemender::test
