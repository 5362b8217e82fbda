// SPDX-License-Identifier: GPL-3.0-or-later
#include "real_speech_film.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

namespace cuemender::test {

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 16000;
constexpr double kSpeechLevel = 0.1;    // RMS of a clip's speech, -20 dB of full scale
constexpr double kNoiseFloor = 0.0005;  // RMS of the noise under everything, -66 dB
constexpr double kClipFloorDb = -30;    // a clip's speech: windows within this of its loudest

// Decoded clips: every clip of a language one after the other, and where each lies.
struct Bank {
    std::vector<int16_t> samples;
    std::vector<std::pair<size_t, size_t>> clips;  // first sample, count
};

fs::path MaterialDir()
{
    if (const char* env = std::getenv("CUEMENDER_SPEECH_MATERIAL"); env && *env)
        return env;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = cache && *cache ? fs::path(cache) : fs::path(home ? home : "/tmp") / ".cache";
    return base / "cuemender" / "speech-material";
}

const Bank& LoadBank(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, Bank> banks;
    const std::lock_guard guard(lock);
    if (auto found = banks.find(name); found != banks.end())
        return found->second;
    const fs::path dir = MaterialDir() / "bank";
    if (!fs::exists(dir / (name + ".idx"))) {
        const std::string command = std::string("'") + CUEMENDER_SOURCE_DIR + "/scripts/get-speech-material.sh' '" +
                                    MaterialDir().string() + "' >&2";
        if (std::system(command.c_str()) != 0 || !fs::exists(dir / (name + ".idx")))
            throw std::runtime_error("Could not fetch the speech material into " + MaterialDir().string());
    }
    Bank bank;
    std::ifstream index(dir / (name + ".idx"));
    size_t first = 0, count = 0;
    while (index >> first >> count)
        if (count > 0)
            bank.clips.emplace_back(first, count);
    std::ifstream pcm(dir / (name + ".s16"), std::ios::binary);
    bank.samples.resize(static_cast<size_t>(fs::file_size(dir / (name + ".s16"))) / 2);
    pcm.read(reinterpret_cast<char*>(bank.samples.data()), static_cast<std::streamsize>(bank.samples.size() * 2));
    return banks.emplace(name, std::move(bank)).first->second;
}

// A clip's speech, without its leading and trailing silence, at kSpeechLevel.
std::vector<float> SpeechOfClip(const Bank& bank, size_t clip)
{
    const auto [first, count] = bank.clips[clip];
    const int16_t* s = bank.samples.data() + first;
    constexpr size_t kWindow = kRate / 100;
    std::vector<double> power;
    for (size_t at = 0; at + kWindow <= count; at += kWindow) {
        double sum = 0;
        for (size_t i = at; i < at + kWindow; ++i)
            sum += static_cast<double>(s[i]) * s[i];
        power.push_back(sum / kWindow);
    }
    if (power.empty())
        return {};
    const double loudest = *std::max_element(power.begin(), power.end());
    const double floor = loudest * std::pow(10.0, kClipFloorDb / 10);
    size_t begin = 0;
    while (begin < power.size() && power[begin] < floor)
        ++begin;
    size_t end = power.size();
    while (end > begin && power[end - 1] < floor)
        --end;
    double sum = 0;
    size_t active = 0;
    for (size_t w = begin; w < end; ++w)
        if (power[w] >= floor) {
            sum += power[w];
            ++active;
        }
    if (active == 0 || sum <= 0)
        return {};
    const double gain = kSpeechLevel / (std::sqrt(sum / static_cast<double>(active)) / 32768.0) / 32768.0;
    std::vector<float> out;
    for (size_t i = begin * kWindow; i < end * kWindow; ++i)
        out.push_back(static_cast<float>(s[i] * gain));
    return out;
}

struct Timeline {
    std::vector<float> samples;
    std::vector<RealLine> lines;  // line: -1 until the subtitle is written
};

// Clips after gaps until `length` seconds are filled.
void LayOutSpeech(Timeline& timeline, const RealFilmRecipe& recipe, std::mt19937& random, double length)
{
    const Bank& bank = LoadBank(recipe.language);
    std::vector<size_t> order(bank.clips.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_real_distribution<double> gap(recipe.gapLeast, recipe.gapMost);
    const size_t end = timeline.samples.size() + static_cast<size_t>(length * kRate);
    for (size_t next = 0; timeline.samples.size() < end; next = (next + 1) % order.size()) {
        const std::vector<float> clip = SpeechOfClip(bank, order[next]);
        if (clip.size() < kRate / 5 || clip.size() > 12 * kRate)
            continue;
        timeline.samples.resize(timeline.samples.size() + static_cast<size_t>(gap(random) * kRate), 0.0f);
        const double start = static_cast<double>(timeline.samples.size()) / kRate;
        timeline.samples.insert(timeline.samples.end(), clip.begin(), clip.end());
        timeline.lines.push_back({start, static_cast<double>(timeline.samples.size()) / kRate, -1});
    }
}

// The music (looped from a random place) at `level` RMS and the noise floor, added under it all.
void AddBed(std::vector<float>& samples, std::optional<double> level, std::mt19937& random)
{
    if (level) {
        const Bank& music = LoadBank("music");
        const auto [first, count] = music.clips[random() % music.clips.size()];
        double sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += static_cast<double>(music.samples[first + i]) * music.samples[first + i];
        const double gain = *level / (std::sqrt(sum / static_cast<double>(count)) / 32768.0) / 32768.0;
        size_t at = random() % count;
        for (float& s : samples) {
            s += static_cast<float>(music.samples[first + at] * gain);
            at = (at + 1) % count;
        }
    }
    std::normal_distribution<float> noise(0.0f, static_cast<float>(kNoiseFloor));
    for (float& s : samples)
        s = std::clamp(s + noise(random), -1.0f, 1.0f);
}

// Where nobody speaks for at least `least` seconds near `at`: the start of the first such pause.
double PauseNear(const std::vector<RealLine>& lines, double at, double least)
{
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].end >= at && lines[i + 1].start - lines[i].end >= least)
            return lines[i].end + 0.05;
    return at;
}

// A line of the subtitle as written: its times in the video before any cut.
struct Written {
    double start;
    double end;
    bool speech;
    size_t clip;   // the clip it belongs to, when speech
    double delta;  // its start minus that clip's speech start
};

constexpr double kShortLine = 2.5;  // seconds of speech: a line a person may merge with the next
constexpr double kMergeGap = 1.0;   // ... when the pause between them is no longer
constexpr double kLongLine = 3.0;   // a line a person may split in two

// The clips' lines as a person times them (as they are, without `human`). The person's choices
// come from a generator of their own, so the film is the same whatever the timing.
std::vector<Written> WrittenLines(const std::vector<RealLine>& clips, const HumanTiming& human, uint32_t seed)
{
    std::vector<Written> out;
    for (size_t i = 0; i < clips.size(); ++i) {
        const RealLine& c = clips[i];
        const bool mergeable = i + 1 < clips.size() && c.end - c.start <= kShortLine &&
                               clips[i + 1].end - clips[i + 1].start <= kShortLine &&
                               clips[i + 1].start - c.end <= kMergeGap;
        if (human.merge && mergeable) {
            out.push_back({c.start, clips[i + 1].end, true, i, 0});
            ++i;
        } else if (human.split && c.end - c.start >= kLongLine) {
            const double middle = (c.start + c.end) / 2;
            out.push_back({c.start, middle, true, i, 0});
            out.push_back({middle, c.end, true, i, middle - c.start});
        } else {
            out.push_back({c.start, c.end, true, i, 0});
        }
    }
    std::mt19937 random(seed * 104729u + 31u);
    std::normal_distribution<double> normal(0, 1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (Written& w : out) {
        double move = -human.lead + human.spread * normal(random);
        const double gross = unit(random);
        const double side = unit(random) < 0.5 ? -1 : 1;
        if (gross < human.grossShare)
            move += side * (0.5 + 0.5 * unit(random));
        // A person never times a line shorter than a fifth of a second.
        move = std::min(move, w.end - w.start - 0.2);
        w.start += move;
        w.delta += move;
    }
    return out;
}

}  // namespace

std::vector<double> RealFilmFrames(double duration)
{
    std::vector<double> frames;
    for (int i = 0; i < static_cast<int>(duration * kRealFilmRate); ++i)
        frames.push_back(i / kRealFilmRate);
    return frames;
}

RealFilm MakeRealFilm(const RealFilmRecipe& recipe)
{
    std::mt19937 random(recipe.seed * 7919u + (recipe.language == "cs" ? 17u : 0u));
    Timeline timeline;
    RealFilm film;
    if (!recipe.musicOnly && recipe.loop > 0) {
        // One stretch of speech over and over: every line has a twin a loop away.
        LayOutSpeech(timeline, recipe, random, recipe.loop);
        const std::vector<float> once = timeline.samples;
        const std::vector<RealLine> lines = timeline.lines;
        for (int turn = 1; static_cast<double>(timeline.samples.size()) < recipe.length * kRate; ++turn) {
            const double at = static_cast<double>(timeline.samples.size()) / kRate;
            timeline.samples.insert(timeline.samples.end(), once.begin(), once.end());
            for (RealLine line : lines)
                timeline.lines.push_back({line.start + at, line.end + at, -1});
        }
    } else if (!recipe.musicOnly) {
        LayOutSpeech(timeline, recipe, random, recipe.length);
    } else
        timeline.samples.resize(static_cast<size_t>(recipe.length * kRate), 0.0f);

    // Signs and lyrics: lines of 1.5-4 s anywhere, nobody speaking them.
    std::vector<RealLine> signs;
    std::uniform_real_distribution<double> anywhere(0, recipe.length - 5);
    std::uniform_real_distribution<double> sign(1.5, 4);
    for (int i = 0; i < static_cast<int>(recipe.signShare * static_cast<double>(timeline.lines.size())); ++i) {
        const double start = anywhere(random);
        signs.push_back({start, start + sign(random), -1});
    }

    // The subtitle, written for the film as it was before any cut.
    const std::vector<Written> spoken = WrittenLines(timeline.lines, recipe.human, recipe.seed);
    std::vector<Written> written = spoken;
    for (const RealLine& s : signs)
        written.push_back({s.start, s.end, false, 0, 0});
    std::sort(written.begin(), written.end(), [](const Written& a, const Written& b) { return a.start < b.start; });
    auto frame = [&](double t) { return static_cast<int32_t>(std::lround((t + recipe.shift) * recipe.subtitleRate)); };
    // A line before the subtitle's frame 0 is not written (the film it was made for starts later).
    std::erase_if(written, [&](const Written& w) { return frame(w.start) < 0; });
    // Every clip's number in its `line` until the cut has moved the clips.
    for (size_t i = 0; i < timeline.lines.size(); ++i)
        timeline.lines[i].line = static_cast<int32_t>(i);
    for (size_t i = 0; i < written.size(); ++i) {
        film.subtitle.push_back("{" + std::to_string(frame(written[i].start)) + "}{" +
                                std::to_string(frame(written[i].end)) + "}" + (written[i].speech ? "Line " : "Sign ") +
                                std::to_string(i + 1));
        film.subtitleStart.push_back(frame(written[i].start));
    }

    // The cuts: a stretch taken out at a pause, or a stretch of other speech put in. The later one
    // first, so that the earlier one's place stays where it was.
    std::vector<std::pair<double, double>> cuts;  // where in the film as written, seconds
    if (recipe.cut != 0)
        cuts.emplace_back(PauseNear(timeline.lines, recipe.cutAt * recipe.length, 0.3), recipe.cut);
    if (recipe.cut2 != 0)
        cuts.emplace_back(PauseNear(timeline.lines, recipe.cut2At * recipe.length, 0.3), recipe.cut2);
    std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t c = 0; c < cuts.size(); ++c) {
        const auto [at, cut] = cuts[c];
        const auto atSample = static_cast<size_t>(at * kRate);
        if (cut > 0) {
            const auto count = static_cast<size_t>(cut * kRate);
            const size_t end = std::min(timeline.samples.size(), atSample + count);
            timeline.samples.erase(timeline.samples.begin() + static_cast<long>(atSample),
                                   timeline.samples.begin() + static_cast<long>(end));
            std::vector<RealLine> kept;
            for (RealLine line : timeline.lines) {
                if (line.end <= at) {
                    kept.push_back(line);
                } else if (line.start >= at + cut) {
                    line.start -= cut;
                    line.end -= cut;
                    kept.push_back(line);
                }
            }
            timeline.lines = kept;
        } else {
            RealFilmRecipe other = recipe;
            other.gapLeast = std::max(0.5, recipe.gapLeast);
            Timeline added;
            std::mt19937 addedRandom(recipe.seed + 1000003u + static_cast<uint32_t>(c) * 7777u);
            LayOutSpeech(added, other, addedRandom, -cut);
            added.samples.resize(static_cast<size_t>(-cut * kRate), 0.0f);
            timeline.samples.insert(timeline.samples.begin() + static_cast<long>(atSample), added.samples.begin(),
                                    added.samples.end());
            for (RealLine& line : timeline.lines)
                if (line.start >= at) {
                    line.start -= cut;
                    line.end -= cut;
                }
        }
    }
    for (const auto& [at, cut] : cuts) {
        double video = at;
        for (const auto& [otherAt, otherCut] : cuts)
            if (otherAt < at)
                video -= otherCut;
        film.cuts.emplace_back(video, cut);
    }
    std::sort(film.cuts.begin(), film.cuts.end());
    if (!film.cuts.empty())
        film.cutVideoTime = film.cuts.front().first;

    std::optional<double> bed;
    if (recipe.musicOnly)
        bed = kSpeechLevel;
    else if (recipe.bedBelow)
        bed = kSpeechLevel * std::pow(10.0, -*recipe.bedBelow / 20);
    AddBed(timeline.samples, bed, random);
    film.duration = static_cast<double>(timeline.samples.size()) / kRate;
    double speech = 0;
    for (const RealLine& line : timeline.lines)
        speech += line.end - line.start;
    film.speechShare = film.duration > 0 ? speech / film.duration : 0;
    film.samples = std::move(timeline.samples);
    // The lines of the clips still in the video, where the cut moved them.
    std::map<int32_t, RealLine> clips;
    for (const RealLine& clip : timeline.lines)
        clips.emplace(clip.line, clip);
    for (size_t i = 0; i < written.size(); ++i) {
        if (!written[i].speech)
            continue;
        const auto clip = clips.find(static_cast<int32_t>(written[i].clip));
        if (clip == clips.end())
            continue;
        const double start = clip->second.start + written[i].delta;
        film.spoken.push_back({start, start + written[i].end - written[i].start, static_cast<int32_t>(i)});
    }

    if (recipe.subtitleOf) {
        RealFilmRecipe other = recipe;
        other.seed = *recipe.subtitleOf;
        other.subtitleOf.reset();
        other.cut = 0;
        other.cut2 = 0;
        other.musicOnly = false;
        other.bedBelow.reset();
        const RealFilm source = MakeRealFilm(other);
        film.subtitle = source.subtitle;
        film.subtitleStart = source.subtitleStart;
        film.spoken.clear();
    }
    if (recipe.musicOnly)
        film.spoken.clear();
    return film;
}

void WriteRealFilm(const RealFilm& film, const std::string& path, double clockStart)
{
    // Named for this process: tests run side by side may write the same film at once.
    const std::string part = path + ".part" + std::to_string(getpid());
    const std::string raw = part + ".s16";
    {
        std::ofstream out(raw, std::ios::binary);
        for (float s : film.samples) {
            const auto v = static_cast<int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            out.write(reinterpret_cast<const char*>(&v), 2);
        }
    }
    const bool ts = path.size() > 3 && path.substr(path.size() - 3) == ".ts";
    const std::string command =
        "ffmpeg -v error -y -f s16le -ar 16000 -ac 1 -i '" + raw + "' -f lavfi -i 'color=c=gray:size=64x48:rate=25' " +
        "-map 1:v -map 0:a -shortest -c:v mpeg2video -q:v 10 -c:a aac -b:a 96k -ar 48000 -ac 2 " +
        (clockStart > 0 ? "-output_ts_offset " + std::to_string(clockStart) + " " : "") +
        (ts ? "-f mpegts '" : "-f matroska '") + part + "' && mv '" + part + "' '" + path + "'";
    const int status = std::system(command.c_str());
    fs::remove(raw);
    if (status != 0)
        throw std::runtime_error("Could not write the film " + path);
}

}  // namespace cuemender::test
