// SPDX-License-Identifier: GPL-3.0-or-later
// Memory over many opens and closes: opens and closes small videos of every kind 1,000 times in
// one process, as a user going through many files would, and prints the process's resident
// memory (now and at its peak) after 10, 100 and 1,000 cycles. Flat figures mean that closing
// gives back what opening took. Run: ./build/bench/media/open_close_memory
#include "media/media_player.h"
#include "tests/media/video_fixtures.h"

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A line of /proc/self/status in kB, e.g. "VmRSS" or "VmHWM".
long StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    using cuemender::test::VideoKind;
    std::vector<std::string> paths;
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::XvidPackedAvi, VideoKind::Mpeg2Ps, VideoKind::H264Mkv,
                           VideoKind::H264Mp4, VideoKind::H264Ts, VideoKind::HevcMkv})
        for (int frames : {30, 100})
            paths.push_back(cuemender::test::MakeVideoFixture(kind, frames));

    cuemender::MediaPlayer player;
    player.OnScanProgress = [](double) { return true; };
    std::printf("%d files; before: resident %ld kB, peak %ld kB\n", static_cast<int>(paths.size()), StatusKb("VmRSS"),
                StatusKb("VmHWM"));
    for (int cycle = 1; cycle <= 1000; ++cycle) {
        player.SetFileName(QString::fromStdString(paths[static_cast<size_t>(cycle) % paths.size()]));
        player.Open();
        player.SetFrames(player.Length() - 1);
        player.Step();  // decode on to the last frame, filling the cache
        player.Close();
        if (cycle == 10 || cycle == 100 || cycle == 1000)
            std::printf("after %4d cycles: resident %ld kB, peak %ld kB\n", cycle, StatusKb("VmRSS"),
                        StatusKb("VmHWM"));
    }
    return 0;
}
