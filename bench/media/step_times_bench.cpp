// SPDX-License-Identifier: GPL-3.0-or-later
// Every step counted, not only the typical one: median, 99th percentile and slowest of
// - back steps: 200 from the middle of a freshly opened file, nothing decoded ahead, so the
//   slowest includes the first fill of the cache;
// - forward steps: 200 from the middle;
// - jumps of 1000 frames, alternately forward and back, with the cache as it comes (default
//   budget) and with no cache at all (every jump decodes).
// Each is timed twice: on the wall clock, and in the process's CPU time (all its threads), which
// tells the work done when other programs share the machine.
// With CUEMENDER_LONG_FILES=1 it also makes 2-hour copies of the two files in the temporary
// directory (stream-copied many times over) and reports, for each: Open against a demux-only
// scan, the index's memory per frame, the resident memory after stepping through 10,000 frames,
// and the same step times.
#include "media/media_player.h"
#include "media/video_decoder.h"
#include "bench/media/peer_films.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace cuemender;

namespace {

const char* ShortName(int which)
{
    return which == 0 ? "avi-640x480-10min" : "mkv-1080p-3min";
}

// The short file stream-copied over and over into about two hours, made once in the temp dir.
std::string LongFile(int which)
{
    const std::string source = bench::MakePeerFilm(which).path;
    const int loops = which == 0 ? 12 : 40;  // 10 min and 3 min
    const std::string path =
        QDir::tempPath().toStdString() + "/cuemender-long-" + std::to_string(loops) + (which == 0 ? ".avi" : ".mkv");
    if (!QFile::exists(QString::fromStdString(path))) {
        const std::string part = path + ".part" + (which == 0 ? ".avi" : ".mkv");
        const std::string command = "ffmpeg -nostdin -loglevel error -y -stream_loop " + std::to_string(loops - 1) +
                                    " -i '" + source + "' -c copy '" + part + "' && mv '" + part + "' '" + path + "'";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return path;
}

bool LongFilesWanted()
{
    return qEnvironmentVariableIntValue("CUEMENDER_LONG_FILES") != 0;
}

struct Spread {
    double median = 0, p99 = 0, slowest = 0;
};

Spread SpreadOf(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99), v.back()};
}

struct Times {
    std::vector<double> wall, cpu;
};

void Report(benchmark::State& state, const std::string& what, const Times& times)
{
    const Spread s = SpreadOf(times.wall), c = SpreadOf(times.cpu);
    state.counters[what + "_med_ms"] = s.median;
    state.counters[what + "_p99_ms"] = s.p99;
    state.counters[what + "_max_ms"] = s.slowest;
    state.counters[what + "_cpu_med_ms"] = c.median;
    state.counters[what + "_cpu_p99_ms"] = c.p99;
    state.counters[what + "_cpu_max_ms"] = c.slowest;
}

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void OpenPath(MediaPlayer& player, const std::string& path)
{
    player.OnScanProgress = [](double) { return true; };
    player.SetFileName(QString::fromStdString(path));
    player.Open();
}

template <typename Command>
double Timed(Command command)
{
    QElapsedTimer clock;
    clock.start();
    command();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

template <typename Command>
void Timed(Command command, Times& times)
{
    const double cpu = CpuMs();
    times.wall.push_back(Timed(command));
    times.cpu.push_back(CpuMs() - cpu);
}

struct StepTimes {
    Times back, forward, jump, jumpUncached;
};

// One round on a freshly opened player.
void StepRound(const std::string& path, StepTimes& times)
{
    {
        MediaPlayer player;
        OpenPath(player, path);
        const int middle = player.Length() / 2;
        player.SetFrames(middle);
        player.Step();
        player.SetFrames(1);
        for (int i = 0; i < 200; ++i)
            Timed([&] { player.Back(); }, times.back);
        player.SetFrames(middle - player.Position());
        player.Step();
        player.SetFrames(1);
        for (int i = 0; i < 200; ++i)
            Timed([&] { player.Step(); }, times.forward);
    }
    for (const bool cached : {true, false}) {
        MediaPlayer player;
        OpenPath(player, path);
        if (!cached)
            player.SetCacheBudget(0);
        player.SetFrames(player.Length() / 2 - 500);
        player.Step();
        for (int i = 0; i < 20; ++i) {
            player.SetFrames(1000 + i % 7);  // land anywhere in a group
            Timed([&] { i % 2 == 0 ? player.Step() : player.Back(); }, cached ? times.jump : times.jumpUncached);
        }
    }
}

void ReportSteps(benchmark::State& state, const StepTimes& times)
{
    Report(state, "back", times.back);
    Report(state, "fwd", times.forward);
    Report(state, "jump", times.jump);
    Report(state, "jump_nocache", times.jumpUncached);
}

// range(0): 0 the SD AVI, 1 the 1080p MKV.
void BM_StepTimes(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string path = bench::MakePeerFilm(which).path;
    StepTimes times;
    for (auto _ : state)
        StepRound(path, times);
    ReportSteps(state, times);
    state.SetLabel(ShortName(which));
}

double DemuxScanMs(const std::string& path)
{
    return Timed([&] {
        AVFormatContext* format = nullptr;
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
            return;
        avformat_find_stream_info(format, nullptr);
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0)
            av_packet_unref(packet);
        av_packet_free(&packet);
        avformat_close_input(&format);
    });
}

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

// The 2-hour files (only with CUEMENDER_LONG_FILES=1). range(0) as above.
void BM_LongFile(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    if (!LongFilesWanted()) {
        state.SkipWithError("set CUEMENDER_LONG_FILES=1 to make and measure the 2-hour files");
        return;
    }
    const std::string path = LongFile(which);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the long file");
        return;
    }
    std::vector<double> opens, scans;
    StepTimes times;
    double indexBytesPerFrame = 0, rssMiB = 0, frames = 0;
    for (auto _ : state) {
        scans.push_back(DemuxScanMs(path));
        opens.push_back(Timed([&] {
            MediaPlayer player;
            OpenPath(player, path);
        }));
        {
            media::VideoDecoder decoder(path, path);
            malloc_trim(0);
            // What the demuxer indexes for itself (AVI reads its index when it opens) is not counted.
            const double before = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd);
            const media::FrameIndex index = decoder.Scan({});
            malloc_trim(0);
            const double after = static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd);
            frames = index.Count();
            indexBytesPerFrame = (after - before) / std::max(1, index.Count());
        }
        {
            MediaPlayer player;
            OpenPath(player, path);
            player.SetFrames(player.Length() / 2);
            player.Step();
            player.SetFrames(1);
            for (int i = 0; i < 10000; ++i)
                player.Step();
            rssMiB = static_cast<double>(StatusKiB("VmRSS")) / 1024;
        }
        StepRound(path, times);
    }
    state.counters["frames"] = frames;
    state.counters["open_ms"] = SpreadOf(opens).median;
    state.counters["demux_ms"] = SpreadOf(scans).median;
    state.counters["open_per_demux"] = SpreadOf(opens).median / std::max(1e-9, SpreadOf(scans).median);
    state.counters["index_B_per_frame"] = indexBytesPerFrame;
    state.counters["rss_after_10000_MiB"] = rssMiB;
    state.counters["peak_rss_MiB"] = static_cast<double>(StatusKiB("VmHWM")) / 1024;
    ReportSteps(state, times);
    state.SetLabel(which == 0 ? "avi-640x480-2h" : "mkv-1080p-2h");
}

}  // namespace

BENCHMARK(BM_StepTimes)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongFile)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
