// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion through many sync points: two points give the two-point conversion's bytes, more
// points re-time each stretch of lines through its own pair, and points that cannot be followed
// are refused with the points named.
#include "common/error.h"
#include "resync/line_conversion.h"
#include "resync/piecewise_conversion.h"
#include "resync/point_set.h"
#include "subtitle/frame_timing.h"
#include "subtitle/microdvd.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace cuemender;

namespace {

// Gives the tests below real subtitle documents to convert: bytes are written to a file in a
// temporary folder, loaded from there and timed at 25 frames a second. The tests then pass sync
// points, each a line counted from zero and a video frame, to ConvertThroughManyPoints and compare
// the lines or the error message. SetUp must have made the folder before Open is called, and
// TearDown removes it with its files. PointSet is checked apart from this, without a document.
class ManyPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("cuemender-points-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A document holding `bytes`, read from a file named `name` (its ending says nothing: the
    // format is read from the bytes).
    std::unique_ptr<SubtitleDocument> Open(const std::string& bytes, const char* name = "a.sub")
    {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary, so it is closed, and its bytes written out, before Load reads
        // the file. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        auto document = std::make_unique<SubtitleDocument>();
        document->Load(path);
        // SubRip times need a rate before they can be matched with video frames: at 25, a cue at 2
        // s starts at frame 50.
        document->SetFrameTiming(FrameTiming::Constant(25));
        return document;
    }

    std::filesystem::path dir_;
};

const std::string kWorked =
    "{0}{10}Intro\r\n{1000}{1050}Hello\r\n{2000}{2100}{y:i}Italic\r\n"
    "{50000}{50075}Middle\r\n{100000}{100075}Bye\r\n";

// SubRip cues a second apart, each half a second long. The cue with index i starts at i + 1
// seconds, which is frame 25 * (i + 1) in a document from Open.
std::string Cues(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += std::to_string(i + 1) + "\r\n" + FormatSubRipTime((i + 1) * 1000) + " --> " +
                 FormatSubRipTime((i + 1) * 1000 + 500) + "\r\nCue " + std::to_string(i + 1) + "\r\n\r\n";
    return bytes;
}

}  // namespace

TEST_F(ManyPoints, TwoPointsGiveTheTwoPointConversionsBytes)
{
    struct Case {
        std::string text;
        LinePoint first, last;
        double videoRate;
    };
    // Line numbers count every line of the file, so the points skip the frame-rate line at index 0
    // and the blank line at index 1. In the negative case 200 goes to 10 and 300 to 1010, ten
    // frames for one, which puts the first line at 10 - 1000 = -990.
    const Case cases[] = {
        {kWorked, {1, 1200}, {4, 96000}, 0},  // the worked example
        {"{3439}{3500}a\r\n{50000}{50100}b\r\n{86699}{86800}c\r\n", {0, 3028}, {2, 63588}, 0},
        {"{1}{1}23.976\r\n{1000}{1100}a\r\n{2000}{2100}b\r\n{3000}{3100}c\r\n", {1, 1043}, {3, 3129}, 25},
        {"{100}{150}a\r\n{200}{250}b\r\n{300}{350}c\r\n", {1, 10}, {2, 1010}, 0},  // some frames negative
        {"{1050}{1100}a\r\n\r\n{2000}{2100}b\r\n", {0, 1100}, {2, 2100}, 0},
        {Cues(8), {1, 75}, {6, 190}, 25},  // SubRip: exact times
        {Cues(8), {0, 30}, {7, 230}, 25},
    };
    for (const Case& c : cases) {
        const auto document = Open(c.text, c.text.starts_with("1\r\n") ? "a.srt" : "a.sub");
        // Reads the start frame from the document's own line, as the two-point conversion needs
        // both ends of each pair. For SubRip the line comes in MicroDVD form, with frames for
        // times.
        const auto S = [&](int32_t line) { return ParseFrameNumber(SubFrameText(document->Line(line))); };
        const std::vector<std::string> today =
            ConvertDocumentContent(*document, c.first.videoFrame, c.last.videoFrame, S(c.first.line), S(c.last.line),
                                   c.videoRate, {c.first.line, c.last.line});
        const LinePoint points[] = {c.first, c.last};
        EXPECT_EQ(ConvertThroughManyPoints(*document, points, c.videoRate), today) << c.text;
        // The order in which the points are given must not change a byte.
        const LinePoint reversed[] = {c.last, c.first};
        EXPECT_EQ(ConvertThroughManyPoints(*document, reversed, c.videoRate), today) << c.text;
    }
    // The worked example, as the two-point conversion gives it.
    const auto worked = Open(kWorked);
    // The speed is (96000 - 1200) / (100000 - 1000), about 0.9576, so frame 0 comes to 242.42 and
    // is written as 242. Fractions are dropped, not rounded, and the point lines themselves come
    // out one frame early, at 1199 and 95999; these exact frames are part of what is kept.
    const LinePoint points[] = {{1, 1200}, {4, 96000}};
    EXPECT_EQ(ConvertThroughManyPoints(*worked, points, 0),
              (std::vector<std::string>{"{242}{251}Intro", "{1199}{1247}Hello", "{2157}{2253}{y:i}Italic",
                                        "{48121}{48192}Middle", "{95999}{96071}Bye"}));
}

TEST_F(ManyPoints, EachStretchOfLinesGoesThroughItsOwnPair)
{
    const std::string steps =
        "{0}{10}a\r\n{1000}{1050}b\r\n{2000}{2100}c\r\n{3000}{3100}d\r\n"
        "{5000}{5100}e\r\n{7000}{7200}f\r\n";
    // 1000 frames added after line 3 of six: the lines each side keep their own offset.
    const std::string cut =
        "{1000}{1100}a\r\n{2000}{2100}b\r\n{3000}{3100}c\r\n{4000}{4100}d\r\n"
        "{5000}{5100}e\r\n{6000}{6100}f\r\n{8000}{8100}g\r\n";
    struct Case {
        const std::string& text;
        std::vector<LinePoint> points;
        std::vector<std::string> lines;
        std::vector<bool> odd;  // each segment's
    };
    const Case cases[] = {
        // A shift of 100 up to line 4, then half speed; line 4 (a point) keeps the nearer speed.
        {steps,
         {{0, 100}, {3, 3100}, {4, 4100}},
         {"{100}{110}a", "{1100}{1150}b", "{2100}{2200}c", "{3100}{3200}d", "{4100}{4150}e", "{5100}{5200}f"},
         {true, true}},
        {cut,
         {{0, 1000}, {2, 3000}, {3, 5000}, {5, 7000}},
         {"{1000}{1100}a", "{2000}{2100}b", "{3000}{3100}c", "{5000}{5100}d", "{6000}{6100}e", "{7000}{7100}f",
          "{9000}{9100}g"},
         {false, true, false}},
        // Given in any order; a point on a line that has one replaces it.
        {cut,
         {{5, 7000}, {3, 5000}, {2, 9999}, {0, 1000}, {2, 3000}},
         {"{1000}{1100}a", "{2000}{2100}b", "{3000}{3100}c", "{5000}{5100}d", "{6000}{6100}e", "{7000}{7100}f",
          "{9000}{9100}g"},
         {false, true, false}},
    };
    for (const Case& c : cases) {
        const auto document = Open(c.text);
        EXPECT_EQ(ConvertThroughManyPoints(*document, c.points, 0), c.lines);
        std::vector<bool> odd;
        // There is one segment for each two neighbouring points, so four points give three flags.
        // In `cut` only the middle one is odd: 1000 subtitle frames stretch over 2000 video frames
        // there.
        for (const PointSegment& segment : DescribeSegments(PointsOnLines(*document, c.points)))
            odd.push_back(segment.odd);
        EXPECT_EQ(odd, c.odd);
    }
}

TEST_F(ManyPoints, SubRipCuesGoThroughExactTimes)
{
    // Cues at 1 s, 2 s, ... half a second long; 4 s added after the third cue's start.
    const auto document = Open(Cues(6), "a.srt");
    // The cues at 3 s and 4 s go to 4 s and 8 s, so the pair between them runs at four times the
    // length. The third cue still lasts half a second, as it takes the speed of the pair before
    // it.
    const LinePoint points[] = {{0, 50}, {2, 100}, {3, 200}, {4, 225}};
    const std::vector<std::string> out = ConvertThroughManyPoints(*document, points, 25);
    std::vector<std::pair<int64_t, int64_t>> times;
    for (const SubRipCue& cue : ReadSubRipCues(out))
        times.emplace_back(cue.times.start, cue.times.end);
    // The ends fall between frames, 3.5 s being frame 87.5, so times passed through whole frames
    // could not give these exact half seconds.
    EXPECT_EQ(times, (std::vector<std::pair<int64_t, int64_t>>{
                         {2000, 2500}, {3000, 3500}, {4000, 4500}, {8000, 8500}, {9000, 9500}, {10000, 10500}}));
}

TEST_F(ManyPoints, PointsThatCannotBeFollowedAreRefusedNamingThem)
{
    const std::string text = "{1}{1}25\r\n{1000}{1100}a\r\n{2000}{2100}b\r\n\r\n{1500}{1600}c\r\n{3000}{3100}d\r\n";
    struct Case {
        std::vector<LinePoint> points;
        const char* reason;  // the message's second line
    };
    const Case cases[] = {
        {{}, "A conversion needs two sync points or more on different lines; there are none."},
        {{{1, 1000}}, "A conversion needs two sync points or more on different lines; there is 1."},
        {{{1, 1000}, {1, 2000}}, "A conversion needs two sync points or more on different lines; there is 1."},
        {{{1, 1000}, {5, 900}},
         "The point on line 6 is at video frame 900, before the point on line 2 (frame 1000): a later line's "
         "point must be at a later frame. Move or remove one of them."},
        {{{1, 1000}, {2, 2000}, {5, 2000}},
         "The point on line 6 is at video frame 2000, the same frame as the point on line 3 (frame 2000): a "
         "later line's point must be at a later frame. Move or remove one of them."},
        {{{2, 2000}, {4, 2500}},
         "Line 5 starts at subtitle frame 1500, not after line 3 (frame 2000), though both hold points: a "
         "point's line must start after the line of the point before it. Remove one of them."},
        {{{0, 10}, {5, 3000}},
         "Line 1 is the frame-rate line ({1}{1}25), not a subtitle: it is never a sync point. Choose a "
         "subtitle line."},
        {{{1, 1000}, {9, 3000}}, "There is a point on line 10, which the subtitle does not have: it has 6 lines."},
        {{{1, 1000}, {3, 3000}},
         "There is a point on line 4: a point's line must start with its frame numbers, as {100}{250}Text. "
         "Remove the point or choose a subtitle line."},
    };
    const auto document = Open(text);
    for (const Case& c : cases) {
        try {
            ConvertThroughManyPoints(*document, c.points, 25);
            ADD_FAILURE() << c.reason;
        } catch (const Error& e) {
            const std::string message = e.what();
            // Compares what follows the first line break. Without a break, find gives npos, and
            // adding 1 wraps to 0, so the whole message is compared.
            EXPECT_EQ(message.substr(message.find('\n') + 1), c.reason);
        }
    }
}

TEST(PointSet, OnePointALineInLineOrder)
{
    PointSet set;
    for (const LinePoint p : {LinePoint{5, 500}, LinePoint{1, 100}, LinePoint{3, 300}, LinePoint{5, 550}})
        set.Set(p);
    EXPECT_EQ(std::vector<LinePoint>(set.Points().begin(), set.Points().end()),
              (std::vector<LinePoint>{{1, 100}, {3, 300}, {5, 550}}));
    // Remove tells whether the line held a point, so the second call on the same line gives false,
    // and On then gives null for it.
    EXPECT_TRUE(set.Remove(3));
    EXPECT_FALSE(set.Remove(3));
    EXPECT_EQ(set.On(5)->videoFrame, 550);
    EXPECT_EQ(set.On(3), nullptr);
}
