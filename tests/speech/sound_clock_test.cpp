// SPDX-License-Identifier: GPL-3.0-or-later
// The clock the speech is read on when the file's timestamps misbehave: a stray timestamp hours
// ahead (or behind) is neither hours of silence to keep nor a shift of what follows, and what
// the detector keeps stays bounded whatever the timestamps say.

#include "app/features/speech_of_file.h"
#include "speech/voice_activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cuemender {
namespace {

namespace fs = std::filesystem;

constexpr double kHour = 3600;

TEST(ContinuingClock, TakesAJumpPastTheSoundsLengthForANewRunAndGoesBackAfterAStrayOne)
{
    struct Case {
        double fileStart;
        double seconds;
        double placed;
    };
    // A sound of 100 s: no hole in it can be longer.
    const Case blocks[] = {
        {0.0, 1.0, 0.0},
        {1.0, 1.0, 1.0},
        {1000 * kHour + 2, 0.02, 2.0},  // one stray timestamp 1000 hours ahead: after what was read
        {2.0, 1.0, 2.0},                // the run before it goes on where it was
        {3.0, 1.0, 3.0},
        {53.0, 1.0, 53.0},   // a hole of 49 s stays a hole
        {155.0, 1.0, 54.0},  // a jump of 101 s: longer than the sound, a new run
        {156.0, 1.0, 55.0},  // which goes on
        {2.0, 0.5, 56.0},    // the clock starts again: after what was read
        {157.0, 1.0, 56.0},  // a stray one: the run before goes on where it stopped
        {158.0, 1.0, 57.0},
        {10 * kHour, 1.0, 58.0},  // a clock that jumps for good
        {10 * kHour + 1, 1.0, 59.0},
        {10 * kHour + 30, 1.0, 88.0},  // a hole after it is a hole
        {10 * kHour + 5, 1.0, 89.0},   // and, long after the jump, a fall is a new run
    };
    ContinuingClock clock(100);
    for (const Case& c : blocks)
        EXPECT_DOUBLE_EQ(clock.Place(c.fileStart, c.seconds), c.placed) << c.fileStart;
    EXPECT_DOUBLE_EQ(clock.Origin(), 0.0);

    // Without the sound's length, a hole of hours is still a hole, up to a bound.
    ContinuingClock unknown;
    EXPECT_DOUBLE_EQ(unknown.Place(0, 1), 0);
    EXPECT_DOUBLE_EQ(unknown.Place(2 * kHour, 1), 2 * kHour);
    EXPECT_DOUBLE_EQ(unknown.Place(2 * kHour + 1 + ContinuingClock::kLongestHole + 1, 1), 2 * kHour + 1);
}

TEST(VoiceActivityDetector, KeepsNoFlagsPastTheLongestTrack)
{
    constexpr size_t kLongest = static_cast<size_t>(kLongestSpeechTrack / kSpeechStep);
    const std::vector<float> second(kSpeechSampleRate);
    struct Case {
        const char* what;
        double secondStart;  // of the second block, the first one at 0
        size_t flags;
    };
    for (const Case& c :
         {Case{"a hole of an hour", kHour, 360200}, Case{"a start far past the longest track", 1e300, kLongest},
          Case{"no start at all", std::nan(""), 100}, Case{"a start before the first", -5, 100}}) {
        SCOPED_TRACE(c.what);
        VoiceActivityDetector detector;
        detector.Feed(0, std::span<const float>(second));
        detector.Feed(c.secondStart, std::span<const float>(second));
        detector.Feed(c.secondStart + 1, std::span<const float>(second));  // and on after it
        const SpeechTrack track = detector.Finish();
        EXPECT_EQ(track.voiced.size(), c.flags);
        EXPECT_EQ(track.level.size(), track.voiced.size());
    }
}

fs::path FixtureDir()
{
    const char* env = std::getenv("CUEMENDER_FIXTURE_DIR");
    fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "cuemender-fixtures";
    fs::create_directories(dir);
    return dir;
}

// A tone of `seconds` whose packet number `stray` is stamped `jump` seconds late, in `format`.
std::string JumpFixture(const std::string& format, double seconds, int stray, double jump)
{
    const fs::path path = FixtureDir() / ("stray-stamp-" + std::to_string(static_cast<long>(jump)) + "." + format);
    if (fs::exists(path))
        return path.string();
    const fs::path tone = FixtureDir() / ("stray-stamp-tone-" + std::to_string(seconds) + ".mka");
    const fs::path tmp = path.string() + ".tmp";
    const std::string ffmpeg = "ffmpeg -nostdin -v error -y ";
    // The stamp is in the output's time base: milliseconds in Matroska, 1/90000 s in MPEG-TS.
    const double ticks = format == "mkv" ? 1000 : 90000;
    const std::string make = ffmpeg +
                             "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds) +
                             " -c:a aac -b:a 64k '" + tone.string() + "' && " + ffmpeg + "-i '" + tone.string() +
                             "' -c copy -bsf:a 'setts=pts=if(eq(N\\," + std::to_string(stray) + ")\\,PTS+" +
                             std::to_string(static_cast<long long>(jump * ticks)) + "\\,PTS)' -f " +
                             (format == "mkv" ? "matroska" : "mpegts") + " '" + tmp.string() + "'";
    if (std::system(make.c_str()) != 0)
        throw std::runtime_error("ffmpeg failed: " + make);
    fs::rename(tmp, path);
    return path.string();
}

TEST(ReadSpeech, AStrayTimestampHoursAheadKeepsNoMoreThanTheSound)
{
    constexpr double kSeconds = 4;
    struct Case {
        const char* format;
        double jump;  // seconds
    };
    // MPEG-TS timestamps wrap after 26.5 hours.
    for (const Case& c : {Case{"mkv", 1000 * kHour}, Case{"ts", 20 * kHour}}) {
        SCOPED_TRACE(std::string(c.format) + ", " + std::to_string(c.jump / kHour) + " hours");
        double first = -1, last = 0;
        size_t blocks = 0;
        const std::optional<SpeechTrack> track = ReadSpeechOfFile(
            JumpFixture(c.format, kSeconds, 60, c.jump), [](double) { return true; },
            [&](const SpeechBlock& block) {
                if (first < 0)
                    first = block.start;
                last = std::max(last, block.start + static_cast<double>(block.samples.size()) / kSpeechSampleRate);
                ++blocks;
            });
        ASSERT_TRUE(track);
        EXPECT_GT(blocks, 100u);
        // What is kept: one flag and one level a step for the sound's length, and the blocks
        // handed on (which the window's sound strip keeps) within it too.
        EXPECT_NEAR(track->Duration(), kSeconds, 0.1);
        EXPECT_EQ(track->level.size(), track->voiced.size());
        EXPECT_NEAR(last - first, kSeconds, 0.1);
        EXPECT_NEAR(track->origin, first, 1e-9);
    }
}

}  // namespace
}  // namespace cuemender
