// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Films of real human speech with known line timing, laid out in memory: clips of read English or
// acted Czech dialogue from Debian packages (fetched and decoded once by
// scripts/get-speech-material.sh into the cache), each after a gap, over a music bed and a faint
// noise floor, at 16 kHz mono as the speech analysis takes it. The subtitle is written from the
// clips' speech times through a frame rate and a shift; the film can lose or gain a stretch (a cut)
// that no single linear map fixes.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cuemender::test {

inline constexpr double kRealFilmRate = 25;  // the video's frames per second

// How a person times the lines of a subtitle by hand. All zero: every line starts and ends where
// its speech does. The sound is the same either way; only the subtitle changes.
struct HumanTiming {
    double lead = 0;        // seconds the in-times are set early, on average
    double spread = 0;      // standard deviation of the in-times around that (normal)
    double grossShare = 0;  // share of the lines whose in-time is off by 0.5-1 s more, either way
    bool merge = false;     // short lines close together are merged in pairs
    bool split = false;     // long lines are split in two at their middle

    bool Any() const { return lead != 0 || spread != 0 || grossShare != 0 || merge || split; }
};

struct RealFilmRecipe {
    std::string language = "en";  // "en" (read prompts) or "cs" (acted dialogue)
    uint32_t seed = 1;
    double length = 300;    // seconds of film, about
    double gapLeast = 0.5;  // seconds between clips
    double gapMost = 5;
    std::optional<double> bedBelow;  // dB of the music under the speech; none: no music
    bool musicOnly = false;          // the bed alone, loud, and no speech
    double subtitleRate = 25;        // frames per second of the subtitle
    double shift = 0;                // subtitle time = video time + shift
    double signShare = 0;            // extra lines where nobody speaks (signs, lyrics)
    double cut = 0;                  // seconds missing from the video (> 0) or added to it (< 0)
    double cutAt = 0;                // where, as a share of the length
    double cut2 = 0;                 // a second cut, the same way
    double cut2At = 0;
    double loop = 0;                     // seconds: the speech is one stretch this long, repeated
    std::optional<uint32_t> subtitleOf;  // the subtitle is that seed's film's, not this one's
    HumanTiming human;
};

struct RealLine {
    double start;  // seconds of video where the line starts (where the true map puts its start)
    double end;
    int32_t line;  // its index in the subtitle
};

struct RealFilm {
    std::vector<float> samples;  // 16 kHz mono
    std::vector<std::string> subtitle;
    // Lines that are speech and in the video, by time. A line timed by a person starts where the
    // person put it, not where its speech starts; a line merged from two starts with the first.
    std::vector<RealLine> spoken;
    std::vector<int32_t> subtitleStart;  // subtitle start frame of every subtitle line
    double duration = 0;
    double cutVideoTime = -1;  // where the video jumps, when it has a cut
    // Every cut, by time: where the video jumps and the seconds missing (> 0) or added (< 0).
    std::vector<std::pair<double, double>> cuts;
    double speechShare = 0;  // of the running time
};

// Throws std::runtime_error when the material cannot be fetched.
RealFilm MakeRealFilm(const RealFilmRecipe& recipe);

// Start times of the frames of a film `duration` seconds long at kRealFilmRate.
std::vector<double> RealFilmFrames(double duration);

// Writes the film as Matroska (AAC sound, a small still picture) to `path`, its clock starting at
// `clockStart` seconds (MPEG-TS when the path ends in .ts).
void WriteRealFilm(const RealFilm& film, const std::string& path, double clockStart = 0);

}  // namespace cuemender::test
