// SPDX-License-Identifier: GPL-3.0-or-later
// The same files and commands through FFMS2, the frame server video editors use, for a same-run
// comparison with the player (built only where FFMS2's development files are installed): the
// forward step, the back step and the jump of 1000 frames, each a GetFrame with no picture
// drawn (headless), from the middle of the file. Medians over 100 forward steps, 20 back
// steps and 10 jumps.
//
// BM_Ffms2PeerJumps makes the jumps of peer_jumps.h, as the player's and libmpv's benchmarks do
// (mpv_bench.cpp says how to run the three).
//
// Run alone: build/bench/media/ffms2_bench
#include "bench/media/peer_jumps.h"
#include "bench/media/peer_films.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <ffms.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The file indexed and its first video track opened with 2 threads, seeking as FFMS2 does by
// default; nullptr (with `error` set) when that fails. `index` is left for the caller to free.
FFMS_VideoSource* OpenVideo(const std::string& path, FFMS_Index*& index, FFMS_ErrorInfo& error)
{
    FFMS_Indexer* indexer = FFMS_CreateIndexer(path.c_str(), &error);
    index = indexer ? FFMS_DoIndexing2(indexer, FFMS_IEH_ABORT, &error) : nullptr;
    const int track = index ? FFMS_GetFirstTrackOfType(index, FFMS_TYPE_VIDEO, &error) : -1;
    return track >= 0 ? FFMS_CreateVideoSource(path.c_str(), track, index, 2, FFMS_SEEK_NORMAL, &error) : nullptr;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// range(0): 0 the SD AVI, 1 the 1080p MKV.
void BM_Ffms2Steps(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string path = cuemender::bench::MakePeerFilm(which).path;
    char message[1024];
    FFMS_ErrorInfo error{FFMS_ERROR_SUCCESS, FFMS_ERROR_SUCCESS, sizeof(message), message};
    std::vector<double> forward, back, jumps;
    const auto timed = [&](FFMS_VideoSource* video, int frame, std::vector<double>& times) {
        QElapsedTimer clock;
        clock.start();
        const FFMS_Frame* got = FFMS_GetFrame(video, frame, &error);
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(got);
    };
    for (auto _ : state) {
        FFMS_Index* index = nullptr;
        FFMS_VideoSource* video = OpenVideo(path, index, error);
        if (!video) {
            state.SkipWithError(message);
            FFMS_DestroyIndex(index);
            break;
        }
        const int count = FFMS_GetVideoProperties(video)->NumFrames;
        int frame = count / 2;
        FFMS_GetFrame(video, frame, &error);
        for (int i = 0; i < 100; ++i)
            timed(video, ++frame, forward);
        for (int i = 0; i < 20; ++i)  // each one may decode a group again
            timed(video, --frame, back);
        for (int i = 0; i < 10; ++i) {
            frame += i % 2 == 0 ? 1000 : -1000;
            timed(video, std::clamp(frame, 0, count - 1), jumps);
        }
        FFMS_DestroyVideoSource(video);
        FFMS_DestroyIndex(index);
    }
    state.counters["fwd_median_ms"] = Median(forward);
    state.counters["back_median_ms"] = Median(back);
    state.counters["jump_median_ms"] = Median(jumps);
    state.SetLabel(std::string(which == 0 ? "avi-640x480-10min" : "mkv-1080p-3min") + " FFMS2 2 threads");
}

// The jumps of peer_jumps.h; range(0) as above.
void BM_Ffms2PeerJumps(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string path = cuemender::bench::MakePeerFilm(which).path;
    char message[1024];
    FFMS_ErrorInfo error{FFMS_ERROR_SUCCESS, FFMS_ERROR_SUCCESS, sizeof(message), message};
    std::vector<double> medians;
    std::vector<double> cpu;
    for (auto _ : state) {
        state.PauseTiming();
        FFMS_Index* index = nullptr;
        FFMS_VideoSource* video = OpenVideo(path, index, error);
        if (!video) {
            state.SkipWithError(message);
            FFMS_DestroyIndex(index);
            break;
        }
        const int count = FFMS_GetVideoProperties(video)->NumFrames;
        FFMS_GetFrame(video, cuemender::bench::PeerJumpStart(count), &error);
        state.ResumeTiming();
        std::vector<double> jumps;
        for (int target : cuemender::bench::PeerJumpTargets(count)) {
            const double cpuBefore = cuemender::bench::ProcessCpuMs();
            QElapsedTimer clock;
            clock.start();
            const FFMS_Frame* got = FFMS_GetFrame(video, target, &error);
            jumps.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            cpu.push_back(cuemender::bench::ProcessCpuMs() - cpuBefore);
            benchmark::DoNotOptimize(got);
        }
        medians.push_back(cuemender::bench::MedianOf(jumps));
        state.PauseTiming();
        FFMS_DestroyVideoSource(video);
        FFMS_DestroyIndex(index);
        state.ResumeTiming();
    }
    state.counters["jump_median_ms"] = cuemender::bench::MedianOf(medians);
    state.counters["cpu_median_ms"] = cuemender::bench::MedianOf(cpu);
    state.SetLabel(std::string(which == 0 ? "avi-640x480-10min" : "mkv-1080p-3min") + " FFMS2 2 threads");
}

}  // namespace

BENCHMARK(BM_Ffms2PeerJumps)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffms2Steps)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("CUEMENDER_FIXTURE_DIR"))
        qputenv("CUEMENDER_FIXTURE_DIR", CUEMENDER_BENCH_DATA_DIR);
    QCoreApplication app(argc, argv);
    FFMS_Init(0, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
