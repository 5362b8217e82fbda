// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fuzz input for the media player: the bytes are a video file, served to FFmpeg from memory,
// opened as the player opens a file (decoder, index scan, first picture), then driven by a few
// commands taken from the input's last bytes (step, step back, jumps, to the end, to 0). Its
// sound is read too, as the analysis and playback read it.

#include <cstddef>
#include <cstdint>

namespace cuemender::fuzz {

// What an input did: "rejected" when the picture could not be opened, else the commands that
// gave a picture and those that gave an error; and the blocks of sound read (0 when none could).
struct MediaRun {
    bool rejected = false;
    int frames = 0;
    int pictures = 0;
    int errors = 0;
    int soundBlocks = 0;
};

// Runs one input. Every command must give a picture of a frame within the index, or an Error;
// anything else (another exception, no picture, a frame outside the index) aborts. The sound
// must give whole samples at finite times, or an Error.
MediaRun RunMediaInput(const uint8_t* data, std::size_t size);

}  // namespace cuemender::fuzz
