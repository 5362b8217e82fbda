// SPDX-License-Identifier: GPL-3.0-or-later
// The plain texts behind the window's habits: the conversion's details, why a suggestion cannot
// run, the title, the default extension and the key guide.
#include "app/features/key_guide.h"
#include "app/features/window_title.h"
#include "resync/conversion_summary.h"
#include "resync/frame_map.h"
#include "resync/suggest_reason.h"
#include "toolkit/dialogs.h"

#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <iterator>

using namespace cuemender;

// Checks the texts and small rules behind the window without opening one. Each function is called
// directly with plain values and its result compared with the wording expected, mostly from a
// table of cases. The conversion details and the lowest mapped frame belong together: the second
// supplies the number the first warns about. The last test also reads two documentation files, so
// that they agree with the key guide.
TEST(ConversionDetails, PointPairs)
{
    struct Case {
        const char* what;
        // The order is subtitle frame, video frame, for the first point and then for the last.
        // MakeFrameMap takes its numbers differently, with both wanted frames first.
        ConversionPoints points;
        // Turns the offset into seconds; 0 stands for no video, and the offset is then told in
        // frames.
        double rate;
        // The lowest frame any line would get, or nothing if that is unknown. Only a negative
        // value adds a warning.
        std::optional<int32_t> lowest;
        std::string expected;
    };
    // The offset is where subtitle frame 0 would land. From 1000 to 2000 and 24976 to 27000 the
    // speed is 25000 / 23976 = 1.04271, so frame 0 lands at 2000 - 1042.71 = 957.29, which is
    // 38.292 s at 25 frames a second. A speed of exactly x0.5 is still within the likely range.
    // With both points on one subtitle frame neither speed nor offset can be given.
    const Case cases[] = {
        {"a plain shift",
         {100, 110, 400, 410},
         25,
         10,
         "First point: subtitle frame 100 shows at video frame 110\n"
         "Last point: subtitle frame 400 shows at video frame 410\n"
         "Speed: unchanged\n"
         "Offset: +0.400 seconds\n"},
        {"23.976 to 25 fps",
         {1000, 2000, 24976, 27000},
         25,
         900,
         "First point: subtitle frame 1000 shows at video frame 2000\n"
         "Last point: subtitle frame 24976 shows at video frame 27000\n"
         "Speed: x1.04271, as from 23.976 to 25 frames per second\n"
         "Offset: +38.292 seconds\n"},
        {"25 to 23.976 fps, earlier",
         {25000, 23000, 50000, 46976},
         23.976,
         0,
         "First point: subtitle frame 25000 shows at video frame 23000\n"
         "Last point: subtitle frame 50000 shows at video frame 46976\n"
         "Speed: x0.95904, as from 25 to 23.976 frames per second\n"
         "Offset: -40.707 seconds\n"},
        {"half the speed, no video, lines before frame 0",
         {100, 50, 200, 100},
         0,
         -3,
         "First point: subtitle frame 100 shows at video frame 50\n"
         "Last point: subtitle frame 200 shows at video frame 100\n"
         "Speed: x0.50000\n"
         "Offset: +0 frames\n"
         "Warning: some lines would get negative frames (down to -3).\n"},
        {"three times the speed",
         {100, 100, 200, 400},
         25,
         std::nullopt,
         "First point: subtitle frame 100 shows at video frame 100\n"
         "Last point: subtitle frame 200 shows at video frame 400\n"
         "Speed: x3.00000\n"
         "Offset: -8.000 seconds\n"
         "Warning: a speed change outside x0.5 to x2 is unlikely; check the points.\n"},
        {"points crossed",
         {100, 500, 200, 400},
         25,
         0,
         "First point: subtitle frame 100 shows at video frame 500\n"
         "Last point: subtitle frame 200 shows at video frame 400\n"
         "Speed: x-1.00000\n"
         "Offset: +24.000 seconds\n"
         "Warning: a speed change outside x0.5 to x2 is unlikely; check the points.\n"},
        {"one subtitle frame for both",
         {100, 0, 100, 50},
         25,
         std::nullopt,
         "First point: subtitle frame 100 shows at video frame 0\n"
         "Last point: subtitle frame 100 shows at video frame 50\n"
         "Warning: both points are at the same subtitle frame; they do not define a speed.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeConversion(c.points, c.rate, c.lowest), c.expected) << c.what;
}

TEST(ConversionDetails, LowestFrameOfTheLinesOnceMapped)
{
    // Shift every frame 50 back: the line at 20 goes to -30; its end to -20.
    const FrameMap map = MakeFrameMap(50, 150, 100, 200);
    struct Case {
        std::vector<std::string> lines;
        std::optional<int32_t> lowest;
    };
    // Ends count as well as starts: {500}{490} gives 490 - 50 = 440. Lines whose frames cannot be
    // read are passed over, and with no readable line there is no lowest frame. Mapping the
    // frame-rate line would have given -49 instead of 150.
    const Case cases[] = {
        {{"{100}{120}a", "{20}{40}b", "{300}{310}c"}, -30},
        {{"{1}{1}25.000", "{200}{220}b"}, 150},  // the frame-rate line keeps its frames
        {{"", "{x}{y}not frames", "{500}{490}end first"}, 440},
        {{"", "no frames at all"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LowestMappedFrame(c.lines, map), c.lowest) << c.lines.size();
}

TEST(SuggestReason, EachMissingPart)
{
    struct Case {
        // The three flags stand for a subtitle, a video and a sound track, in that order.
        SuggestNeeds needs;
        std::string starts;
    };
    const Case cases[] = {
        {{false, false, false}, "Open a subtitle (Ctrl+O) and a video (Ctrl+Shift+O) first."},
        {{false, true, true}, "Open a subtitle (Ctrl+O) first."},
        {{true, false, false}, "Open a video (Ctrl+Shift+O) first."},
        {{true, true, false}, "The video has no sound track"},
        {{true, true, true}, ""},
    };
    for (const Case& c : cases) {
        const std::string reason = SuggestUnavailableReason(c.needs);
        EXPECT_EQ(reason.substr(0, c.starts.size()), c.starts) << reason;
        // An empty beginning matches every text, so the case with nothing missing needs this
        // second check.
        EXPECT_EQ(reason.empty(), c.starts.empty()) << reason;
    }
}

TEST(WindowTitle, FilesMarkAndVersion)
{
    struct Case {
        std::string subtitle, video;
        bool unsaved;
        std::string version, title;
    };
    // The star marks unsaved work only where a subtitle is named. An empty version falls back to
    // 0.1alpha when no file is open, but is left out beside a file's name.
    const Case cases[] = {
        {"", "", false, "0.1alpha", "Cuemender 0.1alpha"},
        {"", "", true, "0.1alpha", "Cuemender 0.1alpha"},
        {"", "", false, "", "Cuemender 0.1alpha"},
        {"/films/film.sub", "", false, "0.1.1.1", "film.sub \u2014 Cuemender 0.1.1.1"},
        {"/films/film.sub", "/v/film.mkv", true, "0.1.1.1", "*film.sub \u2014 film.mkv \u2014 Cuemender 0.1.1.1"},
        {"", "/v/film.mkv", true, "0.1.1.1", "film.mkv \u2014 Cuemender 0.1.1.1"},
        {"relative.sub", "", false, "", "relative.sub \u2014 Cuemender"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowTitle(c.subtitle, c.video, c.unsaved, c.version), c.title);
}

TEST(SaveDialogDefaults, ExtensionAddedOnlyWhereThereIsNone)
{
    // Only a dot inside the file's own name counts: one in a folder's name or at the very start is
    // no extension. A name ending in a dot is taken as the user's choice and stays. An empty name
    // or a bare folder has nothing to extend.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/film", "/a/film.sub"},
        {"/a/film.sub", "/a/film.sub"},
        {"/a/film.srt", "/a/film.srt"},
        {"/a.dir/film", "/a.dir/film.sub"},
        {"/a/.hidden", "/a/.hidden.sub"},
        {"/a/film.", "/a/film."},
        {"", ""},
        {"/a/", "/a/"},
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(toolkit::WithDefaultExtension(QString::fromUtf8(name), QStringLiteral("sub")),
                  QString::fromUtf8(expected))
            << name;
    // Without a default extension the name is returned as it is, with no dot added.
    EXPECT_EQ(toolkit::WithDefaultExtension(QStringLiteral("/a/film"), QString()), QStringLiteral("/a/film"));
}

TEST(KeyGuide, ListsEveryKeyOfTheKeyMapAndTheMenu)
{
    // Only the menu's row is passed in; the keys looked for below come from the key map, which the
    // function adds itself.
    const std::string text = KeyGuideText(std::vector<KeyGuideRow>{{"Ctrl+O", "File > Open Subtitle"}});
    for (const char* key : {"Up", "Down", "PageUp", "PageDown", "Home", "End", "Left", "Right", "Shift+Left",
                            "Shift+Right", "Ctrl+Left", "Ctrl+Right", "Space", "Enter", "Return", "Escape"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    // Each row is the keys, a tab, what they do and a line end.
    EXPECT_NE(text.find("Ctrl+O\tFile > Open Subtitle\n"), std::string::npos);
}

TEST(KeyGuide, TheReadmeAndTheManualSayWhatShiftRightSteps)
{
    // Shift+Right jumps 1000 frames and then takes the one-frame step of Right.
    std::string guide;
    // The row is found by its exact key text. If that text changes, guide stays empty and the
    // check after the loop fails.
    for (const KeyGuideRow& row : KeyMapRows())
        if (row.keys == "Shift+Left, Shift+Right")
            guide = row.what;
    EXPECT_NE(guide.find("1001 frames"), std::string::npos) << guide;
    for (const char* file : {"README.md", "data/cuemender.1"}) {
        // The path starts at the source folder set by the build, so the test does not depend on
        // the folder it is run from.
        std::ifstream in(std::string(CUEMENDER_SOURCE_DIR) + "/" + file);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that cannot be opened reads as empty, and the search for the wrong number would
        // then pass for no reason.
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_NE(text.find("Shift: 1001 frames"), std::string::npos) << file;
        // The round number must not appear anywhere in either file, even for something else.
        EXPECT_EQ(text.find("1000 frames"), std::string::npos) << file;
    }
}
