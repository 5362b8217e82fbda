// SPDX-License-Identifier: GPL-3.0-or-later
// The speech analysis of a two-hour film as the window runs it: the sound read once through the
// analysis reader into the voice detector, then the fit and the two points. The film is the test
// film looped to two hours, its subtitle the test film's lines repeated. Also a minute of film in
// a transport stream whose clock starts at 10 hours: the late clock must cost nothing.

#include "speech_fixture.h"

#include "app/features/speech_of_file.h"
#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace cuemender;
namespace fs = std::filesystem;

constexpr double kLength = 7200;  // seconds

struct LongFilm {
    std::string path;
    std::vector<std::string> lines;
};

const LongFilm& Film()
{
    static const LongFilm film = [] {
        const test::SpeechFilm base = test::MakeSpeechFilm();
        fs::create_directories(CUEMENDER_BENCH_DATA_DIR);
        LongFilm result;
        result.path = std::string(CUEMENDER_BENCH_DATA_DIR) + "/speech-2h.mkv";
        const int loops = static_cast<int>(std::ceil(kLength / base.duration));
        if (!fs::exists(result.path)) {
            const std::string command = "ffmpeg -v error -y -stream_loop " + std::to_string(loops) + " -i '" +
                                        base.path + "' -c copy -t " + std::to_string(kLength) + " '" + result.path +
                                        ".part.mkv' && mv '" + result.path + ".part.mkv' '" + result.path + "'";
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("Could not make the long film");
        }
        // The subtitle: 1:1, 7 s early.
        for (int loop = 0; loop <= loops; ++loop)
            for (const test::Spoken& s : base.spoken) {
                const double start = s.start + loop * base.duration - 7;
                if (start + 7 > kLength)
                    break;
                result.lines.push_back("{" + std::to_string(std::lround(start * 25)) + "}{" +
                                       std::to_string(std::lround((s.end + loop * base.duration - 7) * 25)) + "}line");
            }
        return result;
    }();
    return film;
}

// Decoding and detection together, in one pass, as the window does it.
SpeechTrack DecodeAndDetect(const std::string& path)
{
    std::optional<SpeechTrack> track = ReadSpeechOfFile(path, [](double) { return true; });
    if (!track)
        throw std::runtime_error("The reading stopped");
    return std::move(*track);
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_DecodeAndDetect(benchmark::State& state)
{
    const LongFilm& film = Film();
    SpeechTrack track;
    const double cpuBefore = CpuSeconds();
    for (auto _ : state)
        track = DecodeAndDetect(film.path);
    state.counters["cpu_s"] = (CpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["track_bytes"] = static_cast<double>(track.voiced.size() + track.level.size() * sizeof(float));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// A minute of the test film in a transport stream whose clock starts at 10 hours.
void BM_LateClock(benchmark::State& state)
{
    const test::SpeechFilm base = test::MakeSpeechFilm();
    const std::string path = std::string(CUEMENDER_BENCH_DATA_DIR) + "/speech-late-clock.ts";
    if (!fs::exists(path)) {
        fs::create_directories(CUEMENDER_BENCH_DATA_DIR);
        const std::string command = "ffmpeg -v error -y -i '" + base.path +
                                    "' -t 60 -c:v copy -c:a aac -output_ts_offset 36000 -f mpegts '" + path +
                                    ".part' && mv '" + path + ".part' '" + path + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("Could not make the late film");
    }
    SpeechTrack track;
    const double cpuBefore = CpuSeconds();
    for (auto _ : state)
        track = DecodeAndDetect(path);
    state.counters["cpu_s"] = (CpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["origin_s"] = track.origin;
    state.counters["track_s"] = track.Duration();
}

void BM_SuggestSyncPoints(benchmark::State& state)
{
    const LongFilm& film = Film();
    static const SpeechTrack track = DecodeAndDetect(film.path);
    const std::vector<double> frames = test::FilmFrameTimes(kLength);
    SyncSuggestion suggestion;
    for (auto _ : state)
        suggestion = SuggestSyncPoints(film.lines, track, frames);
    state.counters["found"] = suggestion.found;
    state.counters["offset_s"] = suggestion.offsetSeconds;
    state.counters["lines"] = static_cast<double>(film.lines.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

BENCHMARK(BM_DecodeAndDetect)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SuggestSyncPoints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LateClock)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
