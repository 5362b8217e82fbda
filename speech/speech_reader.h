// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech of a film's sound track, read once from start to end off the window's thread. The
// flags are timed from the sound's own first timestamp (a clock that starts at 10 hours costs
// nothing), and when the timestamps start again from a lower value midway (two recordings joined)
// the later run follows what was read before it, as the video's frame index does.

#include "speech/voice_activity.h"

#include <functional>
#include <optional>
#include <vector>

namespace cuemender {

// A stretch of the sound track as the reader takes it.
struct SpeechBlock {
    double start = 0;            // seconds of samples[0]: on the file's clock from a source, on
                                 // the continuing clock once read (see ContinuingClock)
    std::vector<float> samples;  // mono at kSpeechSampleRate, -1..1
};

// Where the reader gets its blocks: a sound track decoded from the start (or from wherever the
// source stands) to its end.
class SpeechSource {
public:
    virtual ~SpeechSource() = default;

    // Fills `block` with the next block and returns true, or returns false at the end. A read
    // error is thrown. Called on a thread of the reader's own, one call at a time.
    virtual bool Next(SpeechBlock& block) = 0;

    // The sound's length in seconds, 0 when unknown: the share read is told against it, and no
    // hole longer than it is kept. Asked once, before the first block.
    virtual double DurationSeconds() const { return 0; }
};

// Reads `source` to its end into speech flags. `progress(fraction)` is called after every block
// with the share read (0..1) and returns false to stop: the result is then nullopt. `onBlock`,
// when set, sees every block as it is read, its start moved onto the continuing clock (the
// file's clock for a file whose clock never starts again). A read error stops the reading and is
// thrown here, on the caller's thread.
std::optional<SpeechTrack> ReadSpeech(SpeechSource& source, const std::function<bool(double fraction)>& progress,
                                      const std::function<void(const SpeechBlock&)>& onBlock = {});

// Feeds blocks on a file's clock to the detector: the first block's start becomes the track's
// origin, and a block that starts well before the end of what was read begins a new run after it.
// So does a block further ahead than the longest hole the sound can have: a broken timestamp
// hours ahead is not hours of silence to keep. When, after such a jump either way, the blocks
// take up the run before it again within seconds (the jump was a stray timestamp), they go back
// onto it.
class ContinuingClock {
public:
    // The longest hole taken as silence: the sound's length when known, at most kLongestHole.
    static constexpr double kLongestHole = 6 * 3600.0;
    explicit ContinuingClock(double soundSeconds = 0);

    // Where the block starting at `fileStart` and lasting `seconds` lies on the continuing clock.
    double Place(double fileStart, double seconds);
    double Origin() const { return origin_; }

private:
    struct Run {
        double shift;  // added to the file's timestamps of the run
        double end;    // where the run stopped, on the continuing clock
    };
    double longestHole_;
    bool started_ = false;
    double origin_ = 0;
    double shift_ = 0;           // added to the file's timestamps of the current run
    double end_ = 0;             // end of what was placed, on the continuing clock
    std::optional<Run> before_;  // the run before the last jump
};

}  // namespace cuemender
