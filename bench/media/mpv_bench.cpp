// SPDX-License-Identifier: GPL-3.0-or-later
// The same jumps through libmpv, for a same-run comparison with the player and FFMS2 (built only
// where libmpv's development files are installed, Debian's libmpv-dev; never part of the program).
// mpv is tuned for exact frames: hr-seek=yes, hr-seek-demuxer-offset=1, video-timing-offset=0,
// paused, no video output (vo=null) and no sound track; its decoder threads are its own default
// (one more than the cores). A jump is an exact absolute seek to the frame's time, timed until mpv
// says the picture after the seek is there (its playback restarts); the frame it stands on is
// checked against the one asked for. The jumps are those of peer_jumps.h; medians over each run.
//
// Run the three back to back (the machine's load moves them all):
//   QT_QPA_PLATFORM=offscreen build/bench/media/media_bench --benchmark_filter=PeerJumps
//   build/bench/media/ffms2_bench --benchmark_filter=PeerJumps
//   build/bench/media/mpv_bench
#include "bench/media/peer_jumps.h"
#include "bench/media/peer_films.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Waits for `wanted`; false on an error or the end of the file.
bool WaitFor(mpv_handle* mpv, mpv_event_id wanted)
{
    for (;;) {
        const mpv_event* event = mpv_wait_event(mpv, 10.0);
        if (event->event_id == wanted)
            return true;
        if (event->event_id == MPV_EVENT_NONE || event->event_id == MPV_EVENT_SHUTDOWN ||
            event->event_id == MPV_EVENT_END_FILE)
            return false;
    }
}

// The frame mpv stands on, by its time.
int FrameShown(mpv_handle* mpv, double fps)
{
    double seconds = -1;
    if (mpv_get_property(mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return -1;
    return static_cast<int>(std::lround(seconds * fps));
}

// An exact seek to `frame`, done when its picture has been decoded and shown.
bool SeekTo(mpv_handle* mpv, int frame, double fps)
{
    const std::string seconds = std::to_string(frame / fps);
    const char* command[] = {"seek", seconds.c_str(), "absolute+exact", nullptr};
    return mpv_command(mpv, command) >= 0 && WaitFor(mpv, MPV_EVENT_PLAYBACK_RESTART);
}

mpv_handle* OpenTuned(const std::string& path)
{
    mpv_handle* mpv = mpv_create();
    if (!mpv)
        return nullptr;
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"config", "no"},
             {"terminal", "no"},
             {"load-scripts", "no"},
             {"ytdl", "no"},
             {"input-default-bindings", "no"},
             {"vo", "null"},
             {"ao", "null"},
             {"aid", "no"},
             {"sid", "no"},
             {"hwdec", "no"},
             {"pause", "yes"},
             {"keep-open", "yes"},
             {"hr-seek", "yes"},
             {"hr-seek-demuxer-offset", "1"},
             {"video-timing-offset", "0"},
         })
        mpv_set_option_string(mpv, name, value);
    const char* load[] = {"loadfile", path.c_str(), nullptr};
    if (mpv_initialize(mpv) < 0 || mpv_command(mpv, load) < 0 || !WaitFor(mpv, MPV_EVENT_FILE_LOADED) ||
        !WaitFor(mpv, MPV_EVENT_PLAYBACK_RESTART)) {
        mpv_terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}

// range(0): 0 the SD AVI, 1 the 1080p MKV.
void BM_MpvPeerJumps(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const cuemender::bench::PeerFilm file = cuemender::bench::MakePeerFilm(which);
    std::vector<double> medians;
    std::vector<double> cpu;
    long wrong = 0;
    for (auto _ : state) {
        mpv_handle* mpv = OpenTuned(file.path);
        if (!mpv) {
            state.SkipWithError("mpv cannot open the file");
            break;
        }
        SeekTo(mpv, cuemender::bench::PeerJumpStart(file.frames), file.fps);
        std::vector<double> jumps;
        for (int target : cuemender::bench::PeerJumpTargets(file.frames)) {
            const double cpuBefore = cuemender::bench::ProcessCpuMs();
            QElapsedTimer clock;
            clock.start();
            const bool done = SeekTo(mpv, target, file.fps);
            jumps.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            cpu.push_back(cuemender::bench::ProcessCpuMs() - cpuBefore);
            if (!done || FrameShown(mpv, file.fps) != target)
                ++wrong;
        }
        medians.push_back(cuemender::bench::MedianOf(jumps));
        mpv_terminate_destroy(mpv);
    }
    state.counters["jump_median_ms"] = cuemender::bench::MedianOf(medians);
    state.counters["cpu_median_ms"] = cuemender::bench::MedianOf(cpu);
    state.counters["wrong"] = static_cast<double>(wrong);
    state.SetLabel(std::string(which == 0 ? "avi-640x480-10min" : "mkv-1080p-3min") + " mpv tuned");
}

}  // namespace

BENCHMARK(BM_MpvPeerJumps)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("CUEMENDER_FIXTURE_DIR"))
        qputenv("CUEMENDER_FIXTURE_DIR", CUEMENDER_BENCH_DATA_DIR);
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start under another
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
