// SPDX-License-Identifier: GPL-3.0-or-later
// The player against plain FFmpeg on a 10-minute 640x480 MPEG-4 AVI and a 3-minute 1080p H.264
// MKV with 250-frame groups of pictures:
// - Open against a demux-only scan of the file;
// - a forward step against the decoder's own time for one frame;
// - the median of 200 consecutive back steps from the middle against the forward step;
// - 1000 back steps at the pace of a held key, with decoding ahead and without: the slowest
//   step against the median forward step of the same run;
// - a jump of 1000 frames, counted in decoded pictures against the group size;
// - the jumps the peers' benchmarks make (peer_jumps.h; mpv_bench.cpp says how to run the three
//   for a same-run comparison), headless, each one decoded (no cache);
// - the first step back after each of those jumps, right after it and once the work ahead is done;
// - the cache's peak against its budget;
// - a drawn step at 1080p into a full-screen panel with the subtitles and the frame counter drawn
//   over the picture, against the same step without them.
#include "bench/media/peer_jumps.h"
#include "media/media_player.h"
#include "media/picture.h"
#include "media/video_decoder.h"
#include "tests/media/video_fixtures.h"
#include "video/frame_counter.h"
#include "video/picture_overlay.h"
#include "video/subtitle_overlay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace cuemender;
using cuemender::test::FixtureOptions;
using cuemender::test::MakeVideoFixture;
using cuemender::test::VideoKind;

namespace {

struct BenchFile {
    const char* name;
    VideoKind kind;
    int frames;
    FixtureOptions options;
    int gop;
};

BenchFile File(int which)
{
    FixtureOptions sd;
    sd.width = 640;
    sd.height = 480;
    sd.fps = 25;
    sd.gop = 250;
    sd.sound = true;
    FixtureOptions hd;
    hd.width = 1920;
    hd.height = 1080;
    hd.fps = 24;
    hd.gop = 250;
    hd.sound = true;
    return which == 0 ? BenchFile{"avi-640x480-10min", VideoKind::Mpeg4Avi, 15000, sd, 250}
                      : BenchFile{"mkv-1080p-3min", VideoKind::H264Mkv, 4320, hd, 250};
}

std::string PathOf(int which)
{
    const BenchFile f = File(which);
    return MakeVideoFixture(f.kind, f.frames, f.options);
}

void Open(MediaPlayer& player, int which)
{
    player.OnScanProgress = [](double) { return true; };
    player.SetFileName(QString::fromStdString(PathOf(which)));
    player.Open();
}

void Label(benchmark::State& state, int which)
{
    state.SetLabel(File(which).name);
}

// A 640x360 panel on screen that the player draws into.
void ShowPanel(MediaPlayer& player, QWidget& panel)
{
    panel.resize(640, 360);
    panel.show();
    for (int i = 0; i < 100 && !(panel.windowHandle() && panel.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    player.SetDisplay(&panel);
    player.SetDisplayRect(QRect(0, 0, 640, 360));
}

// Baseline: read every packet of the file once, nothing else.
void BM_DemuxScan(benchmark::State& state)
{
    const std::string path = PathOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        AVPacket* packet = av_packet_alloc();
        long packets = 0;
        while (av_read_frame(format, packet) >= 0) {
            ++packets;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        avformat_close_input(&format);
        benchmark::DoNotOptimize(packets);
    }
    Label(state, static_cast<int>(state.range(0)));
}

void BM_Open(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    PathOf(which);
    for (auto _ : state) {
        MediaPlayer player;
        Open(player, which);
        benchmark::DoNotOptimize(player.Length());
    }
    Label(state, which);
}

// Baseline: the decoder's own time per frame, decoding on from the middle of the file with the
// player's demuxer and decoder settings.
void BM_DecodeOneFrame(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string path = PathOf(which);
    media::VideoDecoder decoder(path, path);
    const media::FrameIndex index = decoder.Scan({});
    const media::KeyPoint middle = index.KeyPoints()[index.KeyPointFor(index.Count() / 2)];
    decoder.Seek(middle);
    std::vector<media::FramePtr> out;
    long pictures = 0;
    for (auto _ : state) {
        while (out.empty()) {
            if (!decoder.Decode(out)) {
                state.PauseTiming();
                decoder.Seek(middle);
                state.ResumeTiming();
            }
        }
        out.pop_back();
        ++pictures;
    }
    state.counters["pictures"] = static_cast<double>(pictures);
    Label(state, which);
}

// Converting one picture to a 640x360 image, as drawing does (range(1): SWS flags variant).
void BM_ConvertPicture(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string path = PathOf(which);
    media::VideoDecoder decoder(path, path);
    decoder.Scan({});
    std::vector<media::FramePtr> out;
    decoder.Decode(out);
    const media::Picture picture(std::move(out.front()));
    media::PictureConverter converter;
    for (auto _ : state)
        benchmark::DoNotOptimize(converter.Convert(picture, QSize(640, 360)));
    Label(state, which);
}

// One frame forward, as the right arrow does; with range(1) the picture is drawn into a panel;
// range(2) is the cache budget in MiB (0: the default).
// One step forward; at the end, back to `start` outside the timing.
void StepOnWrapping(benchmark::State& state, MediaPlayer& player, int start)
{
    player.Step();
    if (player.Position() >= player.Length() - 1) {
        state.PauseTiming();
        player.SetFrames(player.Position() - start);
        player.Back();
        player.SetFrames(1);
        state.ResumeTiming();
    }
}

void BM_ForwardStep(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    MediaPlayer player;
    Open(player, which);
    if (state.range(2) > 0)
        player.SetCacheBudget(static_cast<std::size_t>(state.range(2)) << 20);
    QWidget panel;
    if (state.range(1))
        ShowPanel(player, panel);
    const int start = player.Length() / 2;
    player.SetFrames(start);
    player.Step();
    player.SetFrames(1);
    for (auto _ : state) {
        StepOnWrapping(state, player, start);
    }
    player.SetDisplay(nullptr);
    Label(state, which);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// 200 consecutive back steps from the middle of the file, on a freshly opened file; with
// range(1) the pictures are drawn into a panel.
void BM_BackStepMedian(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    std::vector<double> medians, firsts, slowest, peaks, budgets;
    for (auto _ : state) {
        state.PauseTiming();
        MediaPlayer player;
        Open(player, which);
        QWidget panel;
        if (state.range(1))
            ShowPanel(player, panel);
        player.SetFrames(player.Length() / 2);
        player.Step();
        player.SetFrames(1);
        state.ResumeTiming();
        std::vector<double> steps;
        QElapsedTimer clock;
        for (int i = 0; i < 200; ++i) {
            clock.start();
            player.Back();
            steps.push_back(clock.nsecsElapsed() / 1e6);
        }
        medians.push_back(Median(steps));
        firsts.push_back(steps.front());
        slowest.push_back(*std::max_element(steps.begin(), steps.end()));
        peaks.push_back(static_cast<double>(player.MediaStats().cachePeakBytes) / (1 << 20));
        budgets.push_back(static_cast<double>(player.CacheBudget()) / (1 << 20));
        player.SetDisplay(nullptr);
    }
    state.counters["median_ms"] = Median(medians);
    state.counters["first_ms"] = Median(firsts);
    state.counters["slowest_ms"] = Median(slowest);  // a group decoded again
    state.counters["cache_peak_MiB"] = *std::max_element(peaks.begin(), peaks.end());
    state.counters["cache_budget_MiB"] = budgets.front();
    Label(state, which);
}

// A held arrow key: 100 forward steps into the middle of a group, then 1000 back steps, one
// every 30 ms (the time between them left to the worker). range(1): decoding ahead on or off.
void BM_HeldKeySteps(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const bool ahead = state.range(1) != 0;
    const int gop = File(which).gop;
    const auto pace = std::chrono::milliseconds(30);
    std::vector<double> forward, back;
    long aheadDecoded = 0;
    for (auto _ : state) {
        MediaPlayer player;
        Open(player, which);
        player.SetDecodeAhead(ahead);
        const int middle = player.Length() / 2 / gop * gop + gop / 2;
        player.SetFrames(middle - 100);
        player.Step();
        player.SetFrames(1);
        QElapsedTimer clock;
        const auto step = [&](std::vector<double>& times, bool forwards) {
            std::this_thread::sleep_for(pace);
            clock.start();
            forwards ? player.Step() : player.Back();
            times.push_back(clock.nsecsElapsed() / 1e6);
        };
        for (int i = 0; i < 100; ++i)
            step(forward, true);
        for (int i = 0; i < 1000; ++i)
            step(back, false);
        aheadDecoded += player.MediaStats().aheadDecoded;
    }
    std::sort(back.begin(), back.end());
    const double forwardMedian = Median(forward);
    state.counters["fwd_median_ms"] = forwardMedian;
    state.counters["back_median_ms"] = Median(back);
    state.counters["back_p99_ms"] = back[back.size() * 99 / 100];
    state.counters["back_slowest_ms"] = back.back();
    state.counters["slowest_per_fwd"] = back.back() / forwardMedian;
    state.counters["ahead_decoded"] = static_cast<double>(aheadDecoded);
    state.SetLabel(std::string(File(which).name) + (ahead ? " ahead" : " no ahead"));
}

// Jumps of 1000 frames, forward and back, from the middle; counts the pictures decoded.
void BM_Jump1000(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    MediaPlayer player;
    Open(player, which);
    player.SetCacheBudget(0);  // every jump decodes
    const int middle = player.Length() / 2;
    player.SetFrames(middle - 500);
    player.Step();
    long jumps = 0;
    long mostDecoded = 0;
    bool forward = true;
    for (auto _ : state) {
        const long before = player.MediaStats().decoded;
        player.SetFrames(1000 + static_cast<int>(jumps % 7));  // land anywhere in a group
        forward ? player.Step() : player.Back();
        mostDecoded = std::max(mostDecoded, player.MediaStats().decoded - before);
        forward = !forward;
        ++jumps;
    }
    state.counters["most_decoded"] = static_cast<double>(mostDecoded);
    state.counters["gop"] = File(which).gop;
    Label(state, which);
}

// The jumps of peer_jumps.h, headless, as the peers' benchmarks make them. range(1): 0 nothing is
// cached, so every jump decodes only what its frame needs; 1 the cache has its default budget, as
// the program runs (a jump then also decodes the frames before its own that the cache keeps for
// steps back; no jump lands where a former one left pictures). Medians over each run; `wrong`
// counts jumps that did not land on their frame.
void BM_PeerJumps(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    std::vector<double> medians;
    std::vector<double> cpu;
    long wrong = 0;
    long decoded = 0;
    long seeks = 0;
    long hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MediaPlayer player;
        Open(player, which);
        if (state.range(1) == 0)
            player.SetCacheBudget(0);
        player.SetFrames(bench::PeerJumpStart(player.Length()));
        player.Step();
        const long before = player.MediaStats().decoded;
        const long seeksBefore = player.MediaStats().seeks;
        const long hitsBefore = player.MediaStats().cacheHits;
        state.ResumeTiming();
        std::vector<double> jumps;
        for (int target : bench::PeerJumpTargets(player.Length())) {
            const double cpuBefore = cuemender::bench::ProcessCpuMs();
            QElapsedTimer clock;
            clock.start();
            const int from = player.Position();
            player.SetFrames(std::abs(target - from));
            target > from ? player.Step() : player.Back();
            jumps.push_back(clock.nsecsElapsed() / 1e6);
            cpu.push_back(cuemender::bench::ProcessCpuMs() - cpuBefore);
            if (player.Position() != target)
                ++wrong;
        }
        decoded += player.MediaStats().decoded - before;
        seeks += player.MediaStats().seeks - seeksBefore;
        hits += player.MediaStats().cacheHits - hitsBefore;
        medians.push_back(bench::MedianOf(jumps));
        state.PauseTiming();
        player.SetFrames(1);
        state.ResumeTiming();
    }
    state.counters["jump_median_ms"] = bench::MedianOf(medians);
    state.counters["cpu_median_ms"] = bench::MedianOf(cpu);
    state.counters["wrong"] = static_cast<double>(wrong);
    const double jumps = static_cast<double>(bench::kPeerJumps * std::max<long>(1, state.iterations()));
    state.counters["decoded_per_jump"] = static_cast<double>(decoded) / jumps;
    state.counters["seeks_per_jump"] = static_cast<double>(seeks) / jumps;
    state.counters["cache_hits"] = static_cast<double>(hits);
    state.SetLabel(std::string(File(which).name) + (state.range(1) == 0 ? " no cache" : " default cache"));
}

// The first step back after each of the peers' jumps (default cache): range(1) 0 right after the
// jump, 1 once the work ahead the jump started is done. The median time of a step and the
// pictures each one decoded.
void BM_StepBackAfterJump(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const bool settled = state.range(1) == 1;
    std::vector<double> steps;
    long wrong = 0;
    long decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MediaPlayer player;
        Open(player, which);
        player.SetFrames(bench::PeerJumpStart(player.Length()));
        player.Step();
        for (int target : bench::PeerJumpTargets(player.Length())) {
            const int from = player.Position();
            player.SetFrames(std::abs(target - from));
            target > from ? player.Step() : player.Back();
            while (settled && player.MediaStats().aheadBusy)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const long before = player.MediaStats().decoded;
            player.SetFrames(1);
            state.ResumeTiming();
            QElapsedTimer clock;
            clock.start();
            player.Back();
            steps.push_back(clock.nsecsElapsed() / 1e6);
            state.PauseTiming();
            decoded += player.MediaStats().decoded - before;
            if (player.Position() != std::max(0, target - 1))
                ++wrong;
        }
        state.ResumeTiming();
    }
    state.counters["step_median_ms"] = bench::MedianOf(steps);
    state.counters["wrong"] = static_cast<double>(wrong);
    state.counters["decoded_per_step"] =
        static_cast<double>(decoded) / static_cast<double>(std::max<size_t>(1, steps.size()));
    state.SetLabel(std::string(File(which).name) + (settled ? " after the work ahead" : " right after the jump"));
}

// How long Stop takes to halt playback.
void BM_StopPlayback(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    MediaPlayer player;
    Open(player, which);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        player.Play();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        player.Stop();
        worst = std::max(worst, clock.nsecsElapsed() / 1e6);
    }
    state.counters["worst_ms"] = worst;
    Label(state, which);
}

// What the window draws over the picture, fed from `lines`.
struct DrawnOver {
    std::vector<std::string> lines;
    std::shared_ptr<SubtitleOverlay> subtitles;
    std::shared_ptr<FrameCounter> counter = std::make_shared<FrameCounter>();

    explicit DrawnOver(std::vector<std::string> text) : lines(std::move(text))
    {
        subtitles = std::make_shared<SubtitleOverlay>(SubtitleOverlay::Source{
            [this] { return static_cast<int32_t>(lines.size()); },
            [this](int32_t i) { return std::string_view(lines[static_cast<size_t>(i)]); },
            [](std::string_view bytes) {
                return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
            },
        });
        subtitles->Rebuild();
    }
};

// A step forward at 1080p drawn into a 1920x1080 panel. range(0): 0 nothing drawn over the
// picture; 1 the counter and two rows of subtitle that stay on screen (as a line does for
// seconds); 2 the counter and a new two-row line on every frame (each one laid out afresh).
// range(1): 1 only paints the same picture again, without the step, to single out the drawing.
void BM_DrawnStepOverlay(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    MediaPlayer player;
    Open(player, 1);
    std::vector<std::string> lines;
    if (mode == 1)
        lines.push_back("{0}{999999}Where were you last night?|{y:i}I waited for hours.");
    for (int frame = 0; mode == 2 && frame <= player.Length(); ++frame)
        lines.push_back("{" + std::to_string(frame) + "}{" + std::to_string(frame) + "}Line " + std::to_string(frame) +
                        " of the film|{y:i}and its second row");
    DrawnOver over(lines);
    if (mode != 0)
        player.SetOverlay(MakePictureOverlay(over.subtitles, over.counter, &player));
    QWidget panel;
    panel.resize(1920, 1080);
    panel.show();
    for (int i = 0; i < 100 && !(panel.windowHandle() && panel.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    player.SetDisplay(&panel);
    player.SetDisplayRect(QRect(0, 0, 1920, 1080));
    const int start = player.Length() / 2;
    player.SetFrames(start);
    player.Step();
    player.SetFrames(1);
    const bool repaintOnly = state.range(1) != 0;
    for (auto _ : state) {
        if (repaintOnly) {
            panel.repaint();
            continue;
        }
        StepOnWrapping(state, player, start);
    }
    player.SetDisplay(nullptr);
    state.SetLabel(std::string(File(1).name) +
                   (mode == 0   ? " plain"
                    : mode == 1 ? " overlay"
                                : " overlay, new line each frame") +
                   (repaintOnly ? ", paint only" : ""));
}

}  // namespace

BENCHMARK(BM_DemuxScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForwardStep)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 16})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackStepMedian)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldKeySteps)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Jump1000)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerJumps)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBackAfterJump)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnStepOverlay)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopPlayback)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("CUEMENDER_FIXTURE_DIR"))
        qputenv("CUEMENDER_FIXTURE_DIR", CUEMENDER_BENCH_DATA_DIR);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The files are made before anything is timed.
    PathOf(0);
    PathOf(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
