// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech_fixture.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace cuemender::test {

namespace fs = std::filesystem;

namespace {

// Part of the cached files' names: a film already in the fixture directory is reused while this
// stays the same, even after the sentences, pauses or mux settings have changed, so change it
// along with them.
constexpr const char* kVersion = "v1";
// The WAV reader doesn't look at the rate in the header, so sentence times are right only while
// this matches the voice files.
constexpr int kSpeechRate = 22050;  // what espeak-ng writes
constexpr double kFirstSpeech = 10.0;
constexpr int kSentences = 60;

// A variable that is set but empty counts as unset.
fs::path Dir()
{
    const char* env = std::getenv("CUEMENDER_FIXTURE_DIR");
    fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "cuemender-fixtures";
    fs::create_directories(dir);
    return dir;
}

// The command goes through the shell, so callers quote their paths. A non-zero status throws,
// which stops a build before anything is moved into the cache.
void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("Command failed: " + command);
}

// The lists hold 8, 7 and 5 entries, with no common factor, so a sentence comes back only after
// 280. Sentence 9 takes entries 1, 2 and 4: "My sister forgot the blue umbrella." The words hold
// no apostrophe, as the text is passed to the shell in single quotes.
std::string Sentence(int i)
{
    static constexpr std::array subjects{
        "The old captain",    "My sister",     "A tired doctor", "Nobody in the village",
        "The young engineer", "Her neighbour", "The small dog",  "Every morning the baker"};
    static constexpr std::array verbs{"opened", "painted", "forgot", "carried", "repaired", "found", "sold"};
    static constexpr std::array objects{"the heavy wooden door", "a letter from London", "the broken radio",
                                        "two baskets of apples", "the blue umbrella"};
    return std::string(subjects[static_cast<size_t>(i) % subjects.size()]) + " " +
           verbs[static_cast<size_t>(i) % verbs.size()] + " " + objects[static_cast<size_t>(i) % objects.size()] + ".";
}

// A pause between sentences, 0.5 to 5 s, spread evenly but in no order.
double Gap(int i)
{
    const double golden = 0.6180339887498949;
    // Sentence 0 gives a part of 0.31 and a pause of 1.895 s, sentence 1 a part of 0.928 and about
    // 4.68 s. With no random numbers, each build has the same pauses.
    const double part = std::fmod(0.31 + golden * i, 1.0);
    return 0.5 + 4.5 * part;
}

std::vector<int16_t> ReadWavSamples(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Chunks begin after the 12 bytes of RIFF, size and WAVE. Each has a 4-byte name and a 4-byte
    // little-endian size, and those before "data" are skipped.
    for (size_t i = 12; i + 8 <= bytes.size();) {
        uint32_t size = 0;
        for (int b = 3; b >= 0; --b)
            size = size << 8 | static_cast<uint8_t>(bytes[i + 4 + static_cast<size_t>(b)]);
        if (std::string(bytes.data() + i, 4) == "data") {
            // A size larger than the rest of the file is cut to the bytes present, so the copy
            // below stays inside the buffer.
            size = std::min<uint32_t>(size, static_cast<uint32_t>(bytes.size() - i - 8));
            std::vector<int16_t> samples(size / 2);
            std::memcpy(samples.data(), bytes.data() + i + 8, samples.size() * 2);
            return samples;
        }
        i += 8 + size;
    }
    throw std::runtime_error("No sound in " + path.string());
}

void WriteWav(const fs::path& path, const std::vector<int16_t>& samples, int rate)
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out.put(static_cast<char>(v >> (8 * b) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own field and the 4 bytes before it: 36 of the 44 header bytes,
    // plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Builds the film in a private directory, then moves it into place: test processes running at
// once each get a whole file or find the finished one.
template <class Build>
SpeechFilm Cached(const std::string& name, Build&& build)
{
    // `build` must leave film.mkv in the work directory and fill in the duration and sentences;
    // the path is set here, to the film's final place.
    const fs::path dir = Dir();
    const fs::path film = dir / (name + "-" + kVersion + ".mkv");
    const fs::path times = dir / (name + "-" + kVersion + ".times");
    SpeechFilm result;
    result.path = film.string();
    if (!fs::exists(film) || !fs::exists(times)) {
        const fs::path work = dir / (name + "-" + kVersion + ".tmp" + std::to_string(getpid()));
        fs::create_directories(work);
        build(work, result);
        {
            std::ofstream out(work / "times");
            // 17 digits bring a double back exactly, so a cached film has the same times as a
            // newly built one.
            out.precision(17);
            out << result.duration << "\n";
            for (const Spoken& s : result.spoken)
                out << s.start << " " << s.end << "\n";
        }
        // The times go first: in a first build, whoever finds the film finds its times too. Work
        // and target share a directory tree, so a rename doesn't copy.
        fs::rename(work / "times", times);
        fs::rename(work / "film.mkv", film);
        fs::remove_all(work);
        return result;
    }
    std::ifstream in(times);
    in >> result.duration;
    Spoken s{};
    while (in >> s.start >> s.end)
        result.spoken.push_back(s);
    return result;
}

std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Muxes a sound file with a moving 25 fps picture of the same length under a bed.
void Mux(const fs::path& sound, const std::string& bed, double duration, const fs::path& out)
{
    const std::string length = std::to_string(duration);
    // The bed gets its length as a further ":d=" option, so it must already have one option. It
    // stands in double quotes because a tune has single quotes of its own. The longest input sets
    // the mix's length, so a short sound doesn't end the bed, and normalize=0 keeps both at their
    // own levels.
    Run("ffmpeg -v error -y -i " + Quote(sound) + " -f lavfi -i \"" + bed + ":d=" + length +
        "\" -f lavfi -i 'testsrc2=size=160x120:rate=25:d=" + length +
        "' -filter_complex '[0:a][1:a]amix=inputs=2:duration=longest:normalize=0[a]'"
        " -map 2:v -map '[a]' -c:v mpeg4 -q:v 8 -c:a aac -b:a 128k -ar 48000 -ac 2 -t " +
        length + " " + Quote(out));
}

// A plucked tune with harmonics over a bass line, a note every quarter second, at `gain`.
std::string Tune(double gain)
{
    // Commas are escaped because a bare one would separate filters in ffmpeg's graph syntax.
    const std::string note = "mod(t\\,0.25)";
    const std::string pitch = "220*pow(2\\,floor(mod(t*4*7\\,12))/12)";
    return "aevalsrc='" + std::to_string(gain) + "*(0.25*exp(-6*" + note + ")*(sin(2*PI*t*" + pitch +
           ")+0.5*sin(4*PI*t*" + pitch + ")+0.25*sin(6*PI*t*" + pitch +
           "))+0.15*sin(2*PI*t*55*pow(2\\,floor(mod(t\\,8)/2)*5/12)))'";
}

SpeechFilm SpokenFilm(const std::string& name, const std::string& bed)
{
    return Cached(name, [&](const fs::path& work, SpeechFilm& film) {
        static constexpr std::array voices{"en", "en-us", "en-gb-scotland", "en-gb-x-rp"};
        std::vector<int16_t> track;
        double cursor = kFirstSpeech;
        for (int i = 0; i < kSentences; ++i) {
            const fs::path wav = work / ("s" + std::to_string(i) + ".wav");
            Run(std::string("espeak-ng -v ") + voices[static_cast<size_t>(i) % voices.size()] + " -s " +
                std::to_string(150 + 10 * (i % 4)) + " -w " + Quote(wav) + " '" + Sentence(i) + "'");
            const std::vector<int16_t> voice = ReadWavSamples(wav);
            // The sentence's sound: from the first to the last sample above a whisper.
            size_t first = 0;
            // One past the last sample kept. A voice with nothing loud enough ends with both
            // bounds equal and adds no samples.
            size_t last = voice.size();
            while (first < voice.size() && std::abs(voice[first]) < 300)
                ++first;
            while (last > first && std::abs(voice[last - 1]) < 300)
                --last;
            // The cursor is at least 0.5 s past the track's end, so the resize adds silence and
            // never cuts speech.
            const auto at = static_cast<size_t>(std::lround(cursor * kSpeechRate));
            track.resize(at, 0);
            track.insert(track.end(), voice.begin() + static_cast<long>(first),
                         voice.begin() + static_cast<long>(last));
            const double end = static_cast<double>(track.size()) / kSpeechRate;
            // The start comes from the rounded sample position, not from the cursor, so it is
            // where the sound really lies.
            film.spoken.push_back({static_cast<double>(at) / kSpeechRate, end});
            cursor = end + Gap(i);
        }
        // The cursor already includes the pause after the last sentence, so at least 5.5 s follow
        // the speech.
        film.duration = std::ceil(cursor + 5);
        track.resize(static_cast<size_t>(film.duration * kSpeechRate), 0);
        WriteWav(work / "speech.wav", track, kSpeechRate);
        Mux(work / "speech.wav", bed, film.duration, work / "film.mkv");
    });
}

}  // namespace

SpeechFilm MakeSpeechFilm()
{
    // The fixed seed makes the same noise in each build.
    return SpokenFilm("speech-film", "anoisesrc=color=pink:amplitude=0.01:seed=7");
}

SpeechFilm MakeSpeechOverMusicFilm()
{
    return SpokenFilm("speech-music-film", Tune(0.05));
}

SpeechFilm MakeMusicFilm()
{
    return Cached("music-film", [](const fs::path& work, SpeechFilm& film) {
        film.duration = 330;
        // Two seconds of silence stand in for the speech; the mix runs on with the tune to the
        // full length. No sentence is recorded, so the times file holds the duration alone.
        WriteWav(work / "speech.wav", std::vector<int16_t>(static_cast<size_t>(kSpeechRate * 2), 0), kSpeechRate);
        Mux(work / "speech.wav", Tune(1), film.duration, work / "film.mkv");
    });
}

std::vector<int16_t> DecodeSpeechAudio(const std::string& path)
{
    // The process number keeps tests running at once from overwriting each other's samples.
    const fs::path raw = Dir() / ("decoded-" + std::to_string(getpid()) + ".s16");
    Run("ffmpeg -v error -y -i " + Quote(path) + " -vn -ac 1 -ar 16000 -f s16le " + Quote(raw));
    std::ifstream in(raw, std::ios::binary);
    // Raw s16le has no header: two bytes a sample, read straight into memory.
    std::vector<int16_t> samples(fs::file_size(raw) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    fs::remove(raw);
    return samples;
}

std::vector<double> FilmFrameTimes(double duration)
{
    // Rounding keeps the last frame when the product falls just short of a whole number.
    std::vector<double> times(static_cast<size_t>(std::lround(duration * kFilmRate)));
    for (size_t v = 0; v < times.size(); ++v)
        times[v] = static_cast<double>(v) / kFilmRate;
    return times;
}

}  // namespace cuemender::test
