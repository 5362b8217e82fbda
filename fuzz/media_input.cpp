// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/media_input.h"

#include "common/error.h"
#include "media/audio_stream.h"
#include "media/byte_source.h"
#include "media/frame_cache.h"
#include "media/picture_source.h"
#include "media/video_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace cuemender::fuzz {

namespace {

// Limits that keep one input fast: longer indexes are only opened, and a small cache makes the
// eviction run too.
constexpr int kMaxFrames = 2000;
constexpr int kMaxCommands = 8;
constexpr std::size_t kCacheBudget = std::size_t{8} << 20;
constexpr int kShownWidth = 64;
constexpr int kShownHeight = 48;
// A file of a few KB can claim hours of sound: only so many blocks are read.
constexpr int kMaxSoundBlocks = 500;

[[noreturn]] void Fail(const char* what, int frame)
{
    std::fprintf(stderr, "media input: %s (frame %d)\n", what, frame);
    std::abort();
}

[[noreturn]] void FailSound(const char* what, int block)
{
    std::fprintf(stderr, "media input, sound: %s (block %d)\n", what, block);
    std::abort();
}

// A picture must be a picture, and convertible for display.
void CheckPicture(const media::PicturePtr& picture, int frame, int count, media::PictureConverter& converter)
{
    if (frame < 0 || frame >= count)
        Fail("a frame outside the index", frame);
    if (!picture)
        Fail("no picture and no error", frame);
    const AVFrame& f = picture->frame();
    if (f.width <= 0 || f.height <= 0 || f.data[0] == nullptr)
        Fail("an empty picture", frame);
    if (converter.Convert(*picture, {kShownWidth, kShownHeight}).isNull())
        Fail("a picture that cannot be shown", frame);
}

// The frame a command byte asks for, from the position, as the player's keys would.
int NextFrame(uint8_t command, int position, int count)
{
    const int last = count - 1;
    const int amount = command >> 3;
    int frame = position;
    switch (command & 7) {
    case 0: frame = position + 1; break;                                             // step
    case 1: frame = position - 1; break;                                             // step back
    case 2: frame = position + 1 + amount * 7; break;                                // jump ahead
    case 3: frame = position - 1 - amount * 7; break;                                // jump back
    case 4: frame = last; break;                                                     // to the end
    case 5: frame = 0; break;                                                        // to 0
    case 6: frame = static_cast<int>(static_cast<long>(last) * amount / 31); break;  // anywhere
    default: frame = last - amount; break;                                           // near the end
    }
    return std::clamp(frame, 0, last);
}

// The sound as the analysis reads it (mono floats at 16 kHz, from the start) and as playback
// does (16-bit stereo at 48 kHz, from the middle).
void ReadSound(const uint8_t* data, std::size_t size, MediaRun& run)
{
    const media::SoundFormat formats[] = {{16000, 1, AV_SAMPLE_FMT_FLT}, {48000, 2, AV_SAMPLE_FMT_S16}};
    for (const media::SoundFormat& format : formats) {
        try {
            media::AudioStream sound(std::make_unique<media::MemoryByteSource>(data, size), "input", format);
            if (format.channels == 2)
                sound.Seek(sound.DurationSeconds() / 2);
            media::SoundBlock block;
            for (int i = 0; i < kMaxSoundBlocks && sound.Read(block); ++i) {
                if (block.bytes.empty() || block.bytes.size() % static_cast<size_t>(sound.FrameBytes()) != 0)
                    FailSound("a block that is not whole samples", i);
                if (!std::isfinite(block.start))
                    FailSound("a block at no time", i);
                ++run.soundBlocks;
            }
        } catch (const Error&) {
            // No sound, or sound that cannot be read: an error for its reader, as it must be.
        }
    }
}

}  // namespace

MediaRun RunMediaInput(const uint8_t* data, std::size_t size)
{
    MediaRun run;
    ReadSound(data, size, run);
    media::FrameCache cache(kCacheBudget);
    media::PictureConverter converter;
    std::unique_ptr<media::PictureSource> pictures;
    try {
        auto decoder =
            std::make_unique<media::VideoDecoder>(std::make_unique<media::MemoryByteSource>(data, size), "input");
        if (!decoder->HasVideo()) {
            run.rejected = true;
            return run;
        }
        media::FrameIndex index = decoder->Scan({});
        if (index.Count() == 0) {
            run.rejected = true;
            return run;
        }
        pictures = std::make_unique<media::PictureSource>(std::move(decoder), std::move(index), cache);
        run.frames = pictures->Index().Count();
        cache.SetFocus(0);
        CheckPicture(pictures->First(), 0, run.frames, converter);
    } catch (const Error&) {
        run.rejected = true;
        return run;
    }
    if (run.frames > kMaxFrames)
        return run;

    int position = 0;
    const std::size_t commands = std::min<std::size_t>(size, kMaxCommands);
    for (std::size_t i = size - commands; i < size; ++i) {
        const int frame = NextFrame(data[i], position, run.frames);
        try {
            cache.SetFocus(frame);
            CheckPicture(pictures->Get(frame), frame, run.frames, converter);
            position = frame;
            ++run.pictures;
        } catch (const Error&) {
            ++run.errors;
        }
    }
    return run;
}

}  // namespace cuemender::fuzz
