// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small generated videos for tests: every picture carries its own index in its pixels, so a test
// can tell which picture a player shows. The files are made with the ffmpeg (and, for packed
// B-frames, mencoder) command-line tools and kept in a cache directory, so that the many test
// processes of one run share them.
//
// The index is drawn as 16 blocks across the top of the picture, one per bit (white = 1, least
// significant bit on the left), with a second row of blocks holding the complement as a check.
// The rest of the picture moves from frame to frame so that encoders make real P- and B-frames.

#include <QImage>

#include <string>

namespace cuemender::test {

enum class VideoKind {
    Mpeg4Avi,           // MPEG-4 Part 2 (XVID fourcc) in AVI, 2 B-frames, open GOPs of 25
    XvidPackedAvi,      // Xvid in AVI with packed B-frames (made by mencoder)
    Mpeg2Ps,            // MPEG-2 program stream .mpg, 2 B-frames, open GOPs of 12
    H264Mkv,            // H.264 in Matroska, 3 B-frames, fixed GOP (250 by default)
    H264Mp4,            // the same in MP4
    H264Ts,             // the same in an MPEG transport stream
    HevcMkv,            // HEVC in Matroska, GOP of 50
    Mpeg1Es,            // raw MPEG-1 video .mpg (no program stream), 2 B-frames, GOPs of 12
    Mpeg2Es,            // raw MPEG-2 video .m2v, 2 B-frames, open GOPs of 12
    H264MkvPipe,        // H.264 Matroska written to a pipe: no Cues, GOP of 250
    H264MkvJoined,      // two such recordings (GOP of 50) in one Cluster of unknown size, as a recorder
                        // leaves them: no Cues, blocks not marked as key frames, and the timestamps
                        // start again at 0 where the second one begins
    H264MkvJoinedKeys,  // the same with the key frames marked: FFmpeg seeks, to ambiguous timestamps
    SoundOnly,          // a WAV file with a tone and no picture
};

struct FixtureOptions {
    int width = 320;
    int height = 240;
    int fps = 25;
    int gop = 0;           // 0: the kind's default
    bool sound = false;    // add a tone track (MP3 in AVI, MP2 in .mpg, AAC elsewhere)
    int soundShorter = 0;  // seconds the tone ends before the picture
};

// Directory of the generated files: $CUEMENDER_FIXTURE_DIR, or a directory in the system's
// temporary directory. Created when missing.
std::string FixtureDir();

// Makes (or finds in FixtureDir) a video of the given kind with `frames` source pictures and
// returns its path. Throws std::runtime_error when the tools fail.
std::string MakeVideoFixture(VideoKind kind, int frames, const FixtureOptions& options = {});

// Sound that changes midway without a gap, as broadcast recordings do around adverts: a 440 Hz
// tone in three pieces of `pieceSeconds`, the middle one different, joined into one track with
// no picture.
enum class SoundChange {
    Channels,      // AC-3 5.1, stereo, 5.1
    Rate,          // AC-3 at 48 kHz, 44.1 kHz, 48 kHz
    SampleFormat,  // SMPTE 302M (MPEG-TS only): 24-bit stereo, 16-bit 5.1, 24-bit stereo
};
enum class SoundContainer { Matroska, TransportStream };
std::string MakeChangingSoundFixture(SoundChange change, SoundContainer container, double pieceSeconds = 1.0);
const char* ChangeName(SoundChange change);

// Writes other test files: a copy of `source` cut to `bytes`, and a text file.
std::string MakeTruncatedCopy(const std::string& source, long long bytes, const std::string& name);
std::string MakeTextFile(const std::string& name, const std::string& text);

// Number of frames (time slots) a player must report for a fixture made with `frames` pictures,
// and the picture index that must be shown at `position`. They differ only for packed B-frames,
// whose AVI has an empty chunk as its second time slot (picture n plays in slot n + 1).
int ExpectedLength(VideoKind kind, int frames);
int ExpectedIndexAt(VideoKind kind, int position);

// Reads the index drawn into a picture at any scale; -1 when the check row disagrees.
int ReadFrameIndex(const QImage& image);

const char* KindName(VideoKind kind);

}  // namespace cuemender::test
