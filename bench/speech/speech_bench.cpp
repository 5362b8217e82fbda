// The speech analysis of a two-hour film: the sound decoded to 16 kHz mono by the ffmpeg command
// line and streamed through the voice detector, then the fit and the two points. The film is the
// test film looped to two hours, its subtitle the test film's lines repeated.

#include "speech_fixture.h"

#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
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
            const std::string command = "ffmpeg -v error -y -stream_loop " + std::to_string(loops) +
                                        " -i '" + base.path + "' -c copy -t " +
                                        std::to_string(kLength) + " '" + result.path + ".part.mkv' && mv '" +
                                        result.path + ".part.mkv' '" + result.path + "'";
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
                                       std::to_string(std::lround((s.end + loop * base.duration - 7) * 25)) +
                                       "}line");
            }
        return result;
    }();
    return film;
}

// Decoding and detection together, streamed as the window will do it.
SpeechTrack DecodeAndDetect(const std::string& path)
{
    const std::string command = "ffmpeg -v error -i '" + path + "' -vn -ac 1 -ar 16000 -f s16le -";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("Could not start ffmpeg");
    VoiceActivityDetector detector;
    std::vector<int16_t> block(4608);
    double start = 0;
    size_t got = 0;
    while ((got = std::fread(block.data(), sizeof(int16_t), block.size(), pipe)) > 0) {
        detector.Feed(start, std::span<const int16_t>(block.data(), got));
        start += static_cast<double>(got) / kSpeechSampleRate;
    }
    pclose(pipe);
    return detector.Finish();
}

double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_DecodeAndDetect(benchmark::State& state)
{
    const LongFilm& film = Film();
    SpeechTrack track;
    const double childBefore = ChildCpuSeconds();
    for (auto _ : state)
        track = DecodeAndDetect(film.path);
    state.counters["decode_cpu_s"] = (ChildCpuSeconds() - childBefore) / static_cast<double>(state.iterations());
    state.counters["track_bytes"] = static_cast<double>(track.voiced.size());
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

}  // namespace

BENCHMARK_MAIN();
