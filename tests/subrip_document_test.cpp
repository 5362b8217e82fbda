// SPDX-License-Identifier: GPL-3.0-or-later
// The document holding a SubRip file: lines made from cues at the frame timing, byte-exact save,
// re-timing with undo and redo, saving in the other format.
#include "common/error.h"
#include "resync/line_conversion.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace cuemender;
namespace fs = std::filesystem;

namespace {

// Runs a document through real files in a temporary directory and compares the bytes that come
// back. A SubRip document has two faces: Content() holds the file's own lines with their times,
// while Text() shows each cue as a MicroDVD-style line at the current frame timing. Conversions
// are computed from the document by ConvertDocumentContent and handed to ApplyConversion, after
// which the shown lines, the undo history and the listener counts must agree. Failing loads,
// conversions and saves must leave the document as it was.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& p, std::string_view bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // a test loads the file. Binary mode keeps line ends as given.
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Counts notifications, so a test can tell that a change was announced once, or not at all.
struct Counter : SubtitleDocument::Listener {
    int loaded = 0, lines = 0, history = 0;
    void DocumentLoaded() override { ++loaded; }
    void LinesChanged() override { ++lines; }
    void HistoryChanged() override { ++history; }
};

// Holds details that a careless save would lose: a byte-order mark, a dot instead of a comma in
// the last time, and no blank line at the end. The mark is a literal of its own because a hex
// escape would otherwise swallow the digit 1 after it.
const std::string kSubRip =
    "\xEF\xBB\xBF"
    "1\n00:00:01,000 --> 00:00:02,000\n<i>Caf\xC3\xA9</i>\nau lait\n\n"
    "2\n00:00:04,000 --> 00:00:05.500\nEnd\n";

class SubRipDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("cuemender-srt-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        doc.AddListener(&counter);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string File(const std::string& name, std::string_view bytes)
    {
        Spit(dir / name, bytes);
        return (dir / name).string();
    }

    fs::path dir;
    SubtitleDocument doc;
    Counter counter;
};

TEST_F(SubRipDocument, LoadShowsCuesAsFramesAndSaveKeepsEveryByte)
{
    // The .txt name says nothing about the format, so it has to be found from the content.
    const std::string path = File("film.txt", kSubRip);
    doc.Load(path);
    EXPECT_EQ(doc.Format(), SubtitleFormat::SubRip);
    EXPECT_STREQ(doc.FormatName(), "SubRip");
    EXPECT_TRUE(doc.Timing().Assumed());
    // With no video the timing is assumed, here 25 frames a second: 1 s is frame 25, and 5.5 s is
    // 137.5, shown as 138.
    EXPECT_EQ(doc.Text().lines, (std::vector<std::string>{"{25}{50}<i>Caf\xC3\xA9</i>|au lait", "{100}{138}End"}));
    EXPECT_EQ(doc.Encoding(), "UTF-8");
    EXPECT_EQ(JoinLines(doc.Content()), kSubRip);
    doc.Save((dir / "copy.srt").string());
    EXPECT_EQ(Slurp(dir / "copy.srt"), kSubRip);
    // The shown lines are derived from the cues, so they cannot be edited or swapped directly.
    EXPECT_FALSE(doc.ReplaceLine(0, "{1}{2}x"));
    std::vector<std::string> lines{"a", "b"};
    EXPECT_THROW(doc.SwapAllLines(lines), Error);
}

TEST_F(SubRipDocument, AMicroDvdFileNamedSrtIsMicroDvdAndSavesAsBefore)
{
    const std::string path = File("film.srt", "{1}{1}25\n{10}{20}a|b\n");
    doc.Load(path);
    EXPECT_EQ(doc.Format(), SubtitleFormat::MicroDvd);
    // For MicroDVD the content is the shown lines themselves, the same object and not a copy.
    EXPECT_EQ(&doc.Content(), &doc.Text().lines);
    doc.SetFrameTiming(FrameTiming::Constant(50));
    // MicroDVD lines already hold frames, so a new timing gives no reason to remake them.
    EXPECT_EQ(counter.lines, 0);
    doc.Save(path);
    // MicroDVD is written with CRLF even when read with LF, unlike SubRip, which keeps its own
    // line ends.
    EXPECT_EQ(Slurp(path), "{1}{1}25\r\n{10}{20}a|b\r\n");
}

TEST_F(SubRipDocument, ANewFrameTimingMakesTheLinesAnew)
{
    doc.Load(File("a.srt", kSubRip));
    doc.SetFrameTiming(FrameTiming::Constant(50));
    EXPECT_EQ(counter.lines, 1);
    EXPECT_EQ(doc.Line(1), "{200}{275}End");
    doc.SetFrameTiming(FrameTiming());
    // The lines are made from the stored times each time, so going to 50 frames a second and back
    // loses nothing to rounding.
    EXPECT_EQ(doc.Line(1), "{100}{138}End");
    EXPECT_EQ(JoinLines(doc.Content()), kSubRip);
}

TEST_F(SubRipDocument, RetimingChangesOnlyTimesAndUndoes)
{
    doc.Load(File("a.srt", kSubRip));
    // Frame 25 goes to 50 and frame 100 to 150: a scale of 4/3 and one second later at the first point.
    doc.ApplyConversion(ConvertDocumentContent(doc, 50, 150, 25, 100, 0));
    // In seconds the points go from 1 to 2 and from 4 to 6. The first end becomes 2 + (2 - 1) *
    // 4/3 = 3.333 and the second 2 + (5.5 - 1) * 4/3 = 8, still written with its dot.
    const std::string retimed =
        "\xEF\xBB\xBF"
        "1\n00:00:02,000 --> 00:00:03,333\n<i>Caf\xC3\xA9</i>\nau lait\n\n"
        "2\n00:00:06,000 --> 00:00:08.000\nEnd\n";
    EXPECT_EQ(JoinLines(doc.Content()), retimed);
    // The end, 3.333 s, is 83.325 frames and is shown as 84: an end goes up to the next whole
    // frame.
    EXPECT_EQ(doc.Line(0), "{50}{84}<i>Caf\xC3\xA9</i>|au lait");
    // Loading is not counted as a change of lines, so this one comes from the conversion.
    EXPECT_EQ(counter.lines, 1);
    EXPECT_EQ(counter.history, 1);
    ASSERT_TRUE(doc.UndoConversion());
    EXPECT_EQ(JoinLines(doc.Content()), kSubRip);
    EXPECT_EQ(doc.Line(0), "{25}{50}<i>Caf\xC3\xA9</i>|au lait");
    ASSERT_TRUE(doc.RedoConversion());
    EXPECT_EQ(JoinLines(doc.Content()), retimed);
    doc.Save((dir / "out.srt").string());
    EXPECT_EQ(Slurp(dir / "out.srt"), retimed);
}

TEST_F(SubRipDocument, APointsCueStartsExactlyOnItsFrameAndTheRestFollowTheLine)
{
    // The first cue of a film 16 ms into a frame at 25 frames a second, the last 30 ms.
    const std::string film =
        "1\n00:01:00,016 --> 00:01:02,000\nFirst\n\n2\n00:05:00,000 --> 00:05:01,000\nMiddle\n\n"
        "3\n00:10:00,030 --> 00:10:02,000\nLast\n";
    // The jump at frame 5000, about 167 s in, lies between the two points, and the 40000 frames
    // reach beyond the converted last point.
    std::vector<double> variable;  // 30000/1001 frames a second with a jump of half a second
    for (int i = 0; i < 40000; ++i)
        variable.push_back(i * 1001.0 / 30000.0 + (i >= 5000 ? 0.5 : 0.0));
    struct Case {
        const char* what;
        FrameTiming timing;
    } const cases[] = {
        {"25 frames a second", FrameTiming::Constant(25)},
        {"23.976", FrameTiming::Constant(24000.0 / 1001.0)},
        {"no video", FrameTiming()},
        {"a video's own frame times", FrameTiming::FromFrameTimes(variable)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the original times, and the timing is set after the load.
        doc.Load(File("film.srt", film));
        doc.SetFrameTiming(c.timing);
        const FrameTiming& t = doc.Timing();
        // FrameAt takes milliseconds; these are the starts of the first and last cue. At 25 frames
        // a second they are frames 1500 and 15000.
        const int32_t S1 = t.FrameAt(60016), S2 = t.FrameAt(600030);
        const int32_t W1 = 3100, W2 = S2 + 1600;
        // The last argument names the lines the points were set on, here the first and third cue.
        // This lets their exact start times be used instead of the starts of their frames.
        doc.ApplyConversion(ConvertDocumentContent(doc, W1, W2, S1, S2, 0, {0, 2}));
        const std::vector<SubRipCue> cues = ReadSubRipCues(doc.Content());
        ASSERT_EQ(cues.size(), 3u);
        // Each point's cue starts on its frame's start, to the millisecond, and is shown from it.
        EXPECT_EQ(cues[0].times.start, t.Milliseconds(W1));
        EXPECT_EQ(cues[2].times.start, t.Milliseconds(W2));
        EXPECT_EQ(t.FrameAt(cues[0].times.start), W1);
        EXPECT_EQ(t.FrameAt(cues[2].times.start), W2);
        // Six characters are just enough for the braces and the four digits of W1.
        EXPECT_EQ(doc.Line(0).substr(0, 6), "{3100}");
        // Every other time on the straight line through the two: a constant rate keeps the
        // proportions of the times.
        if (c.timing == FrameTiming::Constant(25)) {
            // Measured from the cues' real starts: 540 / 540.014 at this rate. The middle cue at
            // 300 s goes to 124 + 239.984 * scale = 363.978 s.
            const double scale = (t.Seconds(W2) - t.Seconds(W1)) / (600.030 - 60.016);
            const auto expected = [&](double seconds) {
                return std::llround((t.Seconds(W1) + (seconds - 60.016) * scale) * 1000.0);
            };
            EXPECT_EQ(cues[0].times.end, expected(62.0));
            EXPECT_EQ(cues[1].times.start, expected(300.0));
            EXPECT_EQ(cues[2].times.end, expected(602.0));
        }
        // Points set on other lines than the fields' frames say: the frames themselves are used,
        // and the cue is still shown from the point's frame.
        ASSERT_TRUE(doc.UndoConversion());
        doc.ApplyConversion(ConvertDocumentContent(doc, W1, W2, S1, S2, 0, {1, 1}));
        EXPECT_EQ(t.FrameAt(ReadSubRipCues(doc.Content())[0].times.start), W1);
    }
}

TEST_F(SubRipDocument, FilesJoinedWithCatAreReadAndRetimedWhole)
{
    // The second file's byte-order mark, and a cue with no blank line before it.
    const std::string first =
        "\xEF\xBB\xBF"
        "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n";
    // Joined on, this puts a byte-order mark in the middle of the file right after a text row, and
    // its last cue has neither a blank line nor a number before it.
    const std::string second =
        "\xEF\xBB\xBF"
        "1\r\n00:00:05,000 --> 00:00:06,000\r\nThree\r\n"
        "00:00:07,000 --> 00:00:08,000\r\nFour\r\n";
    doc.Load(File("joined.srt", first + second));
    EXPECT_EQ(doc.Text().lines,
              (std::vector<std::string>{"{25}{50}One", "{75}{100}Two", "{125}{150}Three", "{175}{200}Four"}));
    // Both points move 25 frames, so the scale is 1 and every time goes one second later at the
    // assumed 25 frames a second.
    doc.ApplyConversion(ConvertDocumentContent(doc, 50, 225, 25, 200, 0, {0, 3}));
    EXPECT_EQ(JoinLines(doc.Content()),
              "\xEF\xBB\xBF"
              "1\r\n00:00:02,000 --> 00:00:03,000\r\nOne\r\n\r\n"
              "2\r\n00:00:04,000 --> 00:00:05,000\r\nTwo\r\n"
              "\xEF\xBB\xBF"
              "1\r\n00:00:06,000 --> 00:00:07,000\r\nThree\r\n"
              "00:00:08,000 --> 00:00:09,000\r\nFour\r\n");
    // A time line that cannot be read, where a cue is missing its blank line, is reported and
    // nothing changes.
    const std::string bad = first + "00:00:05,000 --> 00:00:06\r\nThree\r\n";
    doc.Load(File("bad.srt", bad));
    try {
        doc.ApplyConversion(ConvertDocumentContent(doc, 50, 225, 25, 100, 0, {0, 1}));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The broken cue has no number line, so the message names it by its place in the file.
        EXPECT_STREQ(e.what(), "Cue at place 3: '00:00:05,000 --> 00:00:06' is not a valid SubRip time line");
    }
    EXPECT_EQ(JoinLines(doc.Content()), bad);
    EXPECT_FALSE(doc.History().CanUndo());
}

TEST_F(SubRipDocument, MicroDvdSavedAsSubRipWithoutAVideoTakesTheFilesRate)
{
    doc.Load(File("film.sub", "{1}{1}23.976\r\n{86314}{86338}An hour in\r\n"));
    EXPECT_TRUE(doc.Timing().Assumed());
    doc.SaveAs((dir / "film.srt").string(), SubtitleFormat::SubRip);
    // 86314 / 23.976 is 3600.0167 s, hence 17 ms past the hour. At the assumed 25 frames a second
    // it would be 57 minutes 32.56 s. The rate line itself does not become a cue.
    EXPECT_EQ(Slurp(dir / "film.srt"), "1\r\n01:00:00,017 --> 01:00:01,018\r\nAn hour in\r\n\r\n");
}

TEST_F(SubRipDocument, AFailedRetimingOrLoadChangesNothing)
{
    doc.Load(File("a.srt", kSubRip));
    const auto before = doc.Content();
    // Moves everything 50 frames back, which would put the first cue at frame -25.
    EXPECT_THROW(doc.ApplyConversion(ConvertDocumentContent(doc, 0, 100, 50, 150, 0)), Error);  // negative
    // Two points on the same source frame give no slope to scale by.
    EXPECT_THROW(doc.ApplyConversion(ConvertDocumentContent(doc, 0, 100, 50, 50, 0)), Error);   // no map
    EXPECT_THROW(doc.ApplyConversion({"1\n"}), Error);
    // The shown lines are no SubRip content, even where their count matches.
    doc.Load(File("one.srt", "00:00:01,000 --> 00:00:02,000"));
    // One line against one line, so a check of the count alone would let this through.
    EXPECT_THROW(doc.ApplyConversion(doc.Text().lines), Error);
    EXPECT_EQ(doc.Line(0), "{25}{50}");
    doc.Load(File("a.srt", kSubRip));
    EXPECT_EQ(doc.Content(), before);
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_THROW(doc.Load((dir / "missing.srt").string()), Error);
    // The load that failed must leave both the earlier content and its path in place.
    EXPECT_EQ(doc.Content(), before);
    EXPECT_EQ(doc.Path(), (dir / "a.srt").string());
}

TEST_F(SubRipDocument, ACueThatCannotBeReadIsShownAndNamedWhenRetimed)
{
    const std::string bad = "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:0 --> 00:00:03,000\nb\n";
    doc.Load(File("bad.srt", bad));
    EXPECT_EQ(doc.Format(), SubtitleFormat::SubRip);
    // The unreadable cue is not dropped: its rows, with the blank line before them, appear as
    // further text of the cue above.
    EXPECT_EQ(doc.Text().lines, std::vector<std::string>{"{25}{50}a||2|00:00:0 --> 00:00:03,000|b"});
    try {
        // The points change nothing, yet the conversion must still refuse, since it has to read
        // every time line.
        doc.ApplyConversion(ConvertDocumentContent(doc, 0, 100, 0, 100, 0));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cue 2: '00:00:0 --> 00:00:03,000' is not a valid SubRip time line");
    }
    EXPECT_EQ(JoinLines(doc.Content()), bad);
    EXPECT_THROW(doc.SaveAs((dir / "bad.sub").string(), SubtitleFormat::MicroDvd), Error);
    // The failed save must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(dir / "bad.sub"));
}

TEST_F(SubRipDocument, MicroDvdConversionStaysAsItWas)
{
    doc.Load(File("a.sub", "{1}{1}23.976\r\n{100}{200}a\r\n\r\n{300}{400}b"));
    const auto content = ConvertDocumentContent(doc, 110, 410, 100, 400, 25.0);
    EXPECT_EQ(content, ConvertMicroDvdLines(doc.Text().lines, MakeFrameMap(110, 410, 100, 400), 25.0));
    // Frames move by 10, but the rate line keeps {1}{1} and only gets the new rate. The empty line
    // stays, so line numbers still match.
    EXPECT_EQ(content, (std::vector<std::string>{"{1}{1}25.000", "{110}{210}a", "", "{310}{410}b"}));
}

TEST_F(SubRipDocument, SaveAsTheOtherFormatAndBack)
{
    const std::string sub = File("a.sub", "{1}{1}25\r\n{25}{50}one|two\r\n{100}{125}three\r\n");
    doc.Load(sub);
    doc.SetFrameTiming(FrameTiming::Constant(25));
    const std::string srt = (dir / "a.srt").string();
    doc.SaveAs(srt, SubtitleFormat::SubRip);
    // The rate line gives no cue, and the bar between rows becomes a line break.
    EXPECT_EQ(Slurp(srt),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\ntwo\r\n\r\n"
              "2\r\n00:00:04,000 --> 00:00:05,000\r\nthree\r\n\r\n");
    // A copy: the document stays the MicroDVD file it was, which Save still writes.
    EXPECT_EQ(doc.Format(), SubtitleFormat::MicroDvd);
    EXPECT_EQ(doc.Path(), sub);
    doc.Load(srt);
    doc.SetFrameTiming(FrameTiming::Constant(25));
    EXPECT_EQ(doc.Format(), SubtitleFormat::SubRip);
    EXPECT_EQ(doc.Text().lines, (std::vector<std::string>{"{25}{50}one|two", "{100}{125}three"}));
    const std::string back = (dir / "b.sub").string();
    doc.SaveAs(back, SubtitleFormat::MicroDvd);
    // The SubRip copy had no rate line to carry over, so the way back yields the cues without one.
    EXPECT_EQ(Slurp(back), "{25}{50}one|two\r\n{100}{125}three\r\n");
    EXPECT_EQ(doc.Format(), SubtitleFormat::SubRip);
    // The same format: written as Save writes, nothing else changes.
    doc.SaveAs((dir / "c.srt").string(), SubtitleFormat::SubRip);
    EXPECT_EQ(Slurp((dir / "c.srt").string()), Slurp(srt));
    EXPECT_EQ(doc.Path(), srt);
    // A failed conversion writes nothing and changes nothing.
    doc.Load(File("neg.sub", "{-10}{5}x\r\n"));
    // Frame -10 would be a time before zero, which the conversion refuses.
    EXPECT_THROW(doc.SaveAs((dir / "neg.srt").string(), SubtitleFormat::SubRip), Error);
    EXPECT_FALSE(fs::exists(dir / "neg.srt"));
    EXPECT_EQ(doc.Format(), SubtitleFormat::MicroDvd);
}

}  // namespace
