// SPDX-License-Identifier: GPL-3.0-or-later
// What is drawn over the picture, at scale: the index of a 100,000-line subtitle built and looked
// up (at random frames, and with one line lasting the whole film), and the subtitles and counter
// drawn over a 1920x1080 picture with a line that stays and with a new line on every frame.
#include "video/frame_counter.h"
#include "video/subtitle_index.h"
#include "video/subtitle_overlay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace cuemender;

namespace {

constexpr int kLines = 100000;

// The same lines as the subtitle benchmark's file: one a second, each a second long, two rows.
std::vector<std::string> Lines(bool wholeFilm)
{
    std::vector<std::string> lines;
    lines.reserve(kLines + 1);
    if (wholeFilm)
        lines.push_back("{0}{99999999}A caption over the whole film");
    for (int i = 0; i < kLines; ++i) {
        const int start = 1000 + i * 30;
        lines.push_back("{" + std::to_string(start) + "}{" + std::to_string(start + 25) + "}Line number " +
                        std::to_string(i) + " of the film|second row {y:i}text");
    }
    return lines;
}

SubtitleIndex Build(const std::vector<std::string>& lines)
{
    return SubtitleIndex::Build(static_cast<int32_t>(lines.size()),
                                [&](int32_t i) { return std::string_view(lines[i]); });
}

void BM_IndexBuild(benchmark::State& state)
{
    const std::vector<std::string> lines = Lines(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Build(lines).Size());
    state.SetLabel("100,000 lines");
}

// range(0): 1 with a line that lasts the whole film (every lookup must pass over it).
void BM_IndexLookup(benchmark::State& state)
{
    const std::vector<std::string> lines = Lines(state.range(0) != 0);
    const SubtitleIndex index = Build(lines);
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> frame(0, 1000 + kLines * 30 + 100);
    std::vector<int32_t> shown;
    for (auto _ : state) {
        index.LinesAt(frame(random), shown);
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetLabel(state.range(0) ? "100,000 lines, one over the whole film" : "100,000 lines");
}

// Subtitles and counter over a 1920x1080 picture. range(0): 0 the same line on screen (its
// block kept from the last paint), 1 a new line on every paint (laid out afresh).
void BM_DrawOver1080p(benchmark::State& state)
{
    const std::vector<std::string> lines = Lines(false);
    SubtitleOverlay subtitles(
        {[&] { return static_cast<int32_t>(lines.size()); }, [&](int32_t i) { return std::string_view(lines[i]); },
         [](std::string_view b) { return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())); }});
    subtitles.Rebuild();
    FrameCounter counter;
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    const QRect rect = picture.rect();
    int32_t frame = 1010;
    for (auto _ : state) {
        QPainter painter(&picture);
        const int lift = counter.Draw(painter, rect, frame, 3001000, frame / 25.0);
        painter.setClipping(false);
        subtitles.Draw(painter, rect, frame, lift);
        if (state.range(0))
            frame = 1010 + (frame - 1010 + 30) % (kLines * 30);  // the next line
    }
    state.SetLabel(state.range(0) ? "new line each paint" : "same line");
}

}  // namespace

BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOver1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
