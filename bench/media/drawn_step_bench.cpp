// SPDX-License-Identifier: GPL-3.0-or-later
// Steps and jumps as the user sees them: each command timed from the key to the picture painted
// (fetch, conversion and paint) into a 960x540 panel on screen, against the same commands with
// no panel (headless). Steps come at the pace of a held key (30 ms apart, the time between left
// to the work ahead): 100 forward from the middle, then 100 back; then 10 jumps of 1000 frames,
// alternately forward and back. Medians and 90th percentiles over three freshly opened files.
//
// Run alone: QT_QPA_PLATFORM=offscreen build/bench/media/media_bench --benchmark_filter=DrawnSteps
#include "media/media_player.h"
#include "bench/media/peer_films.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace cuemender;

namespace {

double Percentile(std::vector<double> v, int percent)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() * static_cast<size_t>(percent) / 100];
}

// Lets the work ahead finish what it was doing (at most two seconds) and the panel's events run.
void Settle(MediaPlayer& player)
{
    QElapsedTimer waited;
    waited.start();
    while (player.MediaStats().aheadBusy && waited.elapsed() < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QCoreApplication::processEvents();
}

// range(0): 0 the SD AVI, 1 the 1080p MKV; range(1): 1 drawn into the panel, 0 headless.
void BM_DrawnSteps(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    const bool drawn = state.range(1) != 0;
    const std::string path = bench::MakePeerFilm(which).path;
    std::vector<double> forward, back, jumps;
    for (auto _ : state) {
        MediaPlayer player;
        player.OnScanProgress = [](double) { return true; };
        player.SetFileName(QString::fromStdString(path));
        player.Open();
        QWidget panel;
        if (drawn) {
            panel.resize(960, 540);
            panel.show();
            for (int i = 0; i < 100 && !(panel.windowHandle() && panel.windowHandle()->isExposed()); ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            player.SetDisplay(&panel);
            player.SetDisplayRect(QRect(0, 0, 960, 540));
        }
        player.SetFrames(player.Length() / 2);
        player.Step();
        player.SetFrames(1);
        Settle(player);
        QElapsedTimer clock;
        const auto timed = [&](std::vector<double>& times, bool forwards, int pauseMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            QCoreApplication::processEvents();
            clock.start();
            forwards ? player.Step() : player.Back();
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        };
        for (int i = 0; i < 100; ++i)
            timed(forward, true, 30);
        for (int i = 0; i < 100; ++i)
            timed(back, false, 30);
        player.SetFrames(1000);
        for (int i = 0; i < 10; ++i) {
            Settle(player);
            timed(jumps, i % 2 == 0, 0);
        }
        player.SetDisplay(nullptr);
    }
    state.counters["fwd_median_ms"] = Percentile(forward, 50);
    state.counters["fwd_p90_ms"] = Percentile(forward, 90);
    state.counters["back_median_ms"] = Percentile(back, 50);
    state.counters["back_p90_ms"] = Percentile(back, 90);
    state.counters["jump_median_ms"] = Percentile(jumps, 50);
    state.SetLabel(std::string(which == 0 ? "avi-640x480-10min" : "mkv-1080p-3min") +
                   (drawn ? " drawn 960x540" : " headless"));
}

}  // namespace

BENCHMARK(BM_DrawnSteps)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
