// SPDX-License-Identifier: GPL-3.0-or-later
// A subtitle's format is told by its content, never its name; a copy's by the name's ending only
// where the ending belongs to one format.
#include "subtitle/subtitle_format.h"
#include "subtitle/timed_format.h"

#include <gtest/gtest.h>

#include <string>

using namespace cuemender;

namespace {

// Checks how a subtitle format is chosen in three ways: from a file's bytes, from the name given
// to an option, and from the name of a copy to be written. Two tables feed two tests, one of bytes
// with the format expected and one of names. MicroDVD is the answer where no other format is
// recognised.
struct Detection {
    std::string bytes;
    SubtitleFormat format;
};

// Near misses fall back to MicroDVD: a bracketed word without numbers, a comma fraction in a
// TMPlayer time, WEBVTT with a letter straight after it. A byte-order mark and blank lines before
// the first content are passed over. For a script header, v4.00 or V4 Styles means SSA; with a
// plus sign, or with neither line, it is ASS.
const Detection kDetections[] = {
    {"{1}{25}23.976\r\n{100}{200}Hello\r\n", SubtitleFormat::MicroDvd},
    {"Hello, no subtitle\n", SubtitleFormat::MicroDvd},
    {"1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n", SubtitleFormat::SubRip},
    {"00:00:01.000 --> 00:00:02.000\nx\n", SubtitleFormat::SubRip},
    {"[10][25]Hello\r\n", SubtitleFormat::Mpl2},
    {"\xEF\xBB\xBF\r\n[10][]Hello\r\n", SubtitleFormat::Mpl2},
    {"[Music]\n", SubtitleFormat::MicroDvd},
    {"00:00:01:Hello\n", SubtitleFormat::TmPlayer},
    {"0:00:01=Hello\n", SubtitleFormat::TmPlayer},
    {"00:00:01.5:Hello\n", SubtitleFormat::TmPlayer},
    {"00:00:01,000:Hello\n", SubtitleFormat::MicroDvd},
    {"WEBVTT\n\n00:01.000 --> 00:02.000\nx\n", SubtitleFormat::WebVtt},
    {"\xEF\xBB\xBFWEBVTT - title\r\n", SubtitleFormat::WebVtt},
    {"WEBVTTX\n", SubtitleFormat::MicroDvd},
    {"[Script Info]\r\nScriptType: v4.00+\r\n", SubtitleFormat::Ass},
    {"\n[script info]\n[V4+ Styles]\n", SubtitleFormat::Ass},
    {"[Script Info]\n[Events]\n", SubtitleFormat::Ass},
    {"[Script Info]\nScriptType: v4.00\n", SubtitleFormat::Ssa},
    {"[Script Info]\nTitle: x\n\n[V4 Styles]\n", SubtitleFormat::Ssa},
};

struct Named {
    const char* option;  // --to's name
    const char* path;    // a copy's name
    SubtitleFormat format;
    SubtitleFormat fromName;  // what the name asks of a MicroDVD subtitle
};

// The endings .txt and .mpl do not settle a format, so those copies stay in the subtitle's own
// one, MicroDVD. Upper and lower case make no difference, in options or endings.
const Named kNames[] = {
    {"MicroDVD", "a.sub", SubtitleFormat::MicroDvd, SubtitleFormat::MicroDvd},
    {"subrip", "a.srt", SubtitleFormat::SubRip, SubtitleFormat::SubRip},
    {"mpl2", "a.txt", SubtitleFormat::Mpl2, SubtitleFormat::MicroDvd},
    {"TMPlayer", "a.mpl", SubtitleFormat::TmPlayer, SubtitleFormat::MicroDvd},
    {"webvtt", "a.VTT", SubtitleFormat::WebVtt, SubtitleFormat::WebVtt},
    {"ass", "a.ass", SubtitleFormat::Ass, SubtitleFormat::Ass},
    {"SSA", "dir.ssa/a.ssa", SubtitleFormat::Ssa, SubtitleFormat::Ssa},
};

}  // namespace

TEST(FormatDetection, TheContentDecides)
{
    for (const Detection& d : kDetections)
        EXPECT_EQ(DetectSubtitleFormat(d.bytes), d.format) << d.bytes;
}

TEST(FormatDetection, NamesAndOptionsOfEveryFormat)
{
    for (const Named& n : kNames) {
        SCOPED_TRACE(n.option);
        EXPECT_EQ(FormatNamed(n.option), n.format);
        EXPECT_EQ(OutputFormat({n.path, SubtitleFormat::MicroDvd, std::nullopt, std::nullopt}), n.fromName);
        // Asked for, whatever the name.
        EXPECT_EQ(OutputFormat({n.path, SubtitleFormat::Mpl2, n.format, std::nullopt}), n.format);
    }
    // A file ending is not an option name: the format answers to webvtt alone.
    EXPECT_EQ(FormatNamed("vtt"), std::nullopt);
    // The order counts in this comparison. The patterns include *.txt and *.mpl, although these
    // endings do not decide a copy's format.
    EXPECT_EQ(SubtitlePatterns(),
              (std::vector<std::string>{"*.sub", "*.vtt", "*.ass", "*.ssa", "*.srt", "*.txt", "*.mpl"}));
}
