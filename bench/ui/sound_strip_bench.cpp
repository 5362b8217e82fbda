// SPDX-License-Identifier: GPL-3.0-or-later
// The sound strip at scale: drawing it 1920 px wide on every step (the cost it adds to a step, to
// set beside the overlay's), a zoom and a resize redrawn, and the envelope of a two-hour film:
// its memory and the time to build it from samples, and (with CUEMENDER_LONG_FILES=1) the time
// to read a real two-hour AAC track into it through AnalysisAudio, with and without the envelope.
#include "media/analysis_audio.h"
#include "video/sound_envelope.h"
#include "video/sound_strip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace cuemender;

namespace {

constexpr int kRate = 16000;
constexpr int kFilmSeconds = 2 * 3600;
constexpr int kFps = 25;
constexpr int kLines = 100000;

// Samples that look like a film: noise whose loudness wanders, with louder stretches.
void FilmSamples(int64_t first, std::vector<float>& out)
{
    static std::minstd_rand random(3);
    std::uniform_real_distribution<float> noise(-1, 1);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(first + int64_t(i)) / kRate;
        const float level = float(0.15 + 0.1 * std::sin(t * 0.7) + (std::fmod(t, 7.0) < 2.0 ? 0.4 : 0));
        out[i] = level * noise(random);
    }
}

std::shared_ptr<SoundEnvelope> FilmEnvelope()
{
    static std::shared_ptr<SoundEnvelope> envelope = [] {
        auto e = std::make_shared<SoundEnvelope>();
        std::vector<float> block(4096);
        for (int64_t at = 0; at < int64_t(kFilmSeconds) * kRate; at += int64_t(block.size())) {
            FilmSamples(at, block);
            e->Append(double(at) / kRate, block);
        }
        e->MarkComplete();
        return e;
    }();
    return envelope;
}

const std::vector<std::string>& FilmLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out{"{1}{1}25.000"};
        for (int i = 0; i < kLines; ++i) {
            const int start = 100 + i * 30;
            out.push_back("{" + std::to_string(start) + "}{" + std::to_string(start + 25) + "}Line " +
                          std::to_string(i));
        }
        return out;
    }();
    return lines;
}

// A strip as the window has it: the film's sound, speech, lines, both points.
void Fill(SoundStrip& strip)
{
    const int32_t frames = kFilmSeconds * kFps;
    strip.SetClock(FrameClock::Constant(frames, kFps, 0.0));
    strip.SetEnvelope(FilmEnvelope());
    std::vector<uint8_t> speech(size_t(kFilmSeconds) * 100);
    for (size_t i = 0; i < speech.size(); ++i)
        speech[i] = (i / 150) % 2;
    strip.SetSpeech(std::move(speech), 0);
    const auto& lines = FilmLines();
    strip.SetLines({[&] { return static_cast<int32_t>(lines.size()); },
                    [&](int32_t i) { return std::string_view(lines[size_t(i)]); }});
    strip.SetPoints(1000, frames - 1000);
}

// Steps frame by frame from frame 90000, the strip drawn 1920 px wide with range(0) seconds in view.
void StepDrawn(benchmark::State& state, SoundStrip& strip)
{
    strip.SetSpan(double(state.range(0)));
    QImage image(1920, SoundStrip::kHeight, QImage::Format_RGB32);
    int32_t frame = 90000;
    for (auto _ : state) {
        strip.SetFrame(++frame);
        strip.SetCurrentLine((frame - 100) / 30 + 1);
        QPainter painter(&image);
        strip.Draw(painter, image.size());
    }
}

// One step: the next frame, the strip drawn 1920 px wide. range(0): the seconds in view.
void BM_StripStep1080p(benchmark::State& state)
{
    SoundStrip strip;
    Fill(strip);
    StepDrawn(state, strip);
    state.SetLabel(std::to_string(state.range(0)) + " s in view, 100,000 lines, speech, 1920 px");
}

// The same step through the widget's own paint (QWidget::render, as the window's repaint).
void BM_StripStepRender1080p(benchmark::State& state)
{
    SoundStrip strip;
    strip.resize(1920, SoundStrip::kHeight);
    Fill(strip);
    QImage image(1920, SoundStrip::kHeight, QImage::Format_RGB32);
    int32_t frame = 90000;
    for (auto _ : state) {
        strip.SetFrame(++frame);
        strip.render(&image);
    }
    state.SetLabel("10 s in view, through QWidget::render");
}

// One step after a suggestion: the speech graded (every step a strength of its own) and every line
// placed as well. range(0): the seconds in view.
void BM_StripStepGradedPlaced1080p(benchmark::State& state)
{
    SoundStrip strip;
    Fill(strip);
    std::vector<float> strength(size_t(kFilmSeconds) * 100);
    for (size_t i = 0; i < strength.size(); ++i)
        strength[i] = float((i * 7919) % 101) / 100.0f;
    strip.SetSpeechStrength(strength, 0);
    std::vector<IntervalIndex::Interval> placed;
    for (int i = 0; i < kLines; ++i)
        placed.push_back({100 + i * 30 + 12, 100 + i * 30 + 37, i + 1});
    strip.SetPlacedLines(std::move(placed));
    StepDrawn(state, strip);
    state.SetLabel(std::to_string(state.range(0)) + " s in view, graded speech, 100,000 lines placed, 1920 px");
}

// A Ctrl+wheel notch: the span changes and everything is drawn again.
void BM_ZoomRedraw(benchmark::State& state)
{
    SoundStrip strip;
    Fill(strip);
    strip.SetFrame(90000);
    QImage image(1920, SoundStrip::kHeight, QImage::Format_RGB32);
    const double spans[] = {2, 10, 120, 45};
    size_t k = 0;
    for (auto _ : state) {
        strip.SetSpan(spans[k++ % 4]);
        QPainter painter(&image);
        strip.Draw(painter, image.size());
    }
    state.SetLabel("2 s, 10 s, 2 min, 45 s in turn");
}

// A resize: another width, and the wave's image made anew.
void BM_ResizeRedraw(benchmark::State& state)
{
    SoundStrip strip;
    Fill(strip);
    strip.SetFrame(90000);
    strip.SetSpan(120);
    const int widths[] = {1920, 1280, 2560, 800};
    size_t k = 0;
    for (auto _ : state) {
        QImage image(widths[k++ % 4], SoundStrip::kHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        strip.Draw(painter, image.size());
    }
    state.SetLabel("1920, 1280, 2560, 800 px in turn, 2 min in view");
}

// The envelope of two hours of 16 kHz samples, built in blocks of 4096 as the sound is read.
void BM_EnvelopeOfTwoHours(benchmark::State& state)
{
    std::vector<float> block(4096);
    FilmSamples(0, block);  // the same block over and over: the cost is the envelope's alone
    size_t bytes = 0;
    for (auto _ : state) {
        SoundEnvelope envelope;
        for (int64_t at = 0; at < int64_t(kFilmSeconds) * kRate; at += int64_t(block.size()))
            envelope.Append(double(at) / kRate, block);
        bytes = envelope.MemoryBytes();
    }
    state.counters["envelope_MB"] = double(bytes) / 1e6;
    state.SetLabel("2 h at 16 kHz");
}

// A two-hour AAC track (48 kHz stereo), made once in the temp dir from ten minutes looped.
std::string LongTrack()
{
    const std::string path = QDir::tempPath().toStdString() + "/cuemender-sound-2h.mkv";
    if (!QFile::exists(QString::fromStdString(path))) {
        const std::string ten = QDir::tempPath().toStdString() + "/cuemender-sound-10min.mkv";
        const std::string part = path + ".part.mkv";
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'anoisesrc=d=600:c=pink:a=0.3:r=48000' "
            "-af \"volume='0.4+0.4*sin(t*0.7)':eval=frame\" -ac 2 -c:a aac -b:a 128k '" +
            ten + "' && ffmpeg -nostdin -loglevel error -y -stream_loop 11 -i '" + ten + "' -c copy '" + part +
            "' && mv '" + part + "' '" + path + "'";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return path;
}

// range(0): 1 feeds the envelope, 0 reads only (what the speech pass costs without it).
void BM_ReadTwoHourTrack(benchmark::State& state)
{
    if (qEnvironmentVariableIntValue("CUEMENDER_LONG_FILES") == 0) {
        state.SkipWithError("set CUEMENDER_LONG_FILES=1 to make and read a two-hour track");
        return;
    }
    const std::string path = LongTrack();
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the two-hour track");
        return;
    }
    size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        media::AnalysisAudio audio(path, kRate, 1);
        SoundEnvelope envelope;
        media::AudioBlock block;
        while (audio.Read(block)) {
            if (state.range(0))
                envelope.Append(block.start, block.samples);
            seconds = block.start;
        }
        bytes = envelope.MemoryBytes();
    }
    state.counters["envelope_MB"] = double(bytes) / 1e6;
    state.counters["sound_s"] = seconds;
    state.SetLabel(state.range(0) ? "AAC 2 h read into the envelope" : "AAC 2 h read only");
}

}  // namespace

BENCHMARK(BM_StripStep1080p)->Arg(2)->Arg(10)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripStepGradedPlaced1080p)->Arg(10)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripStepRender1080p)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResizeRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvelopeOfTwoHours)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadTwoHourTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
