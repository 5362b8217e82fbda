// SPDX-License-Identifier: GPL-3.0-or-later
// Files nobody here wrote: ASS and WebVTT written by FFmpeg from a SubRip file at test time. Each is
// told by its content, gives back every byte through a map that changes nothing, and through one
// a second later changes only its time fields. Without ffmpeg the tests are skipped, saying why.
#include "subtitle/ass.h"
#include "subtitle/webvtt.h"

#include "timed_format_cases.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace cuemender;
namespace fs = std::filesystem;

namespace {

const char kSubRip[] =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello</i>, world\r\nSecond row\r\n\r\n"
    "2\r\n00:00:03,040 --> 00:00:04,000\r\nCaf\xC3\xA9, commas, and more\r\n\r\n"
    "3\r\n01:02:03,450 --> 01:02:05,000\r\nLate\r\n\r\n";

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The SubRip file as FFmpeg writes it with `extension`, or "" without ffmpeg.
std::string WrittenByFfmpeg(const std::string& extension)
{
    const fs::path dir = fs::path(CUEMENDER_TEST_DATA_DIR) / "ffmpeg-subtitles";
    fs::create_directories(dir);
    std::ofstream(dir / "in.srt", std::ios::binary) << kSubRip;
    const fs::path out = dir / ("out." + extension);
    fs::remove(out);
    const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + (dir / "in.srt").string() + "' '" +
                                out.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(out))
        return {};
    return Slurp(out);
}

// The bytes with every time replaced by "T", found without the readers.
std::string WithoutTimes(const std::string& bytes)
{
    static const std::regex time(R"(\d+:\d+(:\d+)?\.\d+)");
    return std::regex_replace(bytes, time, "T");
}

struct RealFile {
    const char* extension;
    const TimedFormat& format;
    std::vector<std::string> viewAt25;
};

}  // namespace

TEST(RealFiles, FfmpegsFilesKeepEveryByteButTheTimes)
{
    const RealFile files[] = {
        {"ass",
         AssFormat(),
         {"{25}{63}{\\i1}Hello{\\i0}, world|Second row", "{76}{100}Caf\xC3\xA9, commas, and more",
          "{93087}{93125}Late"}},
        {"vtt",
         WebVttFormat(),
         {"{25}{63}<i>Hello</i>, world|Second row", "{76}{100}Caf\xC3\xA9, commas, and more", "{93087}{93125}Late"}},
    };
    for (const RealFile& file : files) {
        SCOPED_TRACE(file.extension);
        const std::string bytes = WrittenByFfmpeg(file.extension);
        if (bytes.empty())
            GTEST_SKIP() << "ffmpeg could not write a ." << file.extension << " file";
        EXPECT_EQ(DetectSubtitleFormat(bytes), file.format.Id());
        EXPECT_EQ(TimedViewLines(file.format.Read(SplitKeepingLineEnds(bytes), false), FrameTiming()), file.viewAt25);
        EXPECT_EQ(test::Retimed(file.format, bytes, 0), bytes);
        const std::string shifted = test::Retimed(file.format, bytes, 25);
        EXPECT_EQ(WithoutTimes(shifted), WithoutTimes(bytes));
        const std::vector<TimedCue> cues = file.format.Read(SplitKeepingLineEnds(shifted), false);
        ASSERT_EQ(cues.size(), 3u);
        EXPECT_EQ(cues[1].start.ms, 4040);
        EXPECT_EQ(cues[2].end.ms, 3726000);
    }
}
