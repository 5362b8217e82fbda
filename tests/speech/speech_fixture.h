// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test film with speech at known times: short sentences spoken by espeak-ng with pauses of
// 0.5-5 s between them, over a quiet bed of pink noise, muxed with a moving 25 fps picture (AAC
// sound in Matroska, as a user's file would be). The same speech over quiet music makes a second
// film; a third has the music alone, loud, and no speech. Files are
// made with the espeak-ng and ffmpeg command-line tools and kept in the fixture directory.

#include <cstdint>
#include <string>
#include <vector>

namespace cuemender::test {

inline constexpr int kFilmRate = 25;

// One spoken sentence: where its sound starts and ends, in seconds.
struct Spoken {
    double start;
    double end;
};

struct SpeechFilm {
    std::string path;
    std::vector<Spoken> spoken;  // empty for music
    double duration = 0;
};

SpeechFilm MakeSpeechFilm();
SpeechFilm MakeSpeechOverMusicFilm();
SpeechFilm MakeMusicFilm();

// The film's sound as the analysis takes it: mono, 16 kHz, decoded by the ffmpeg command line.
std::vector<int16_t> DecodeSpeechAudio(const std::string& path);

// Start times of the film's frames.
std::vector<double> FilmFrameTimes(double duration);

}  // namespace cuemender::test
