// SPDX-License-Identifier: GPL-3.0-or-later
// A SubRip text nobody here wrote: the example in the quickstart of Debian's python-srt-doc
// package, fetched with apt-get download into the build folder's test data. Without the package
// (no network, no apt) the tests are skipped, saying why.
#include "resync/subrip_retiming.h"
#include "resync/time_map.h"
#include "subtitle/format_conversion.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <system_error>

#include <unistd.h>

using namespace cuemender;
namespace fs = std::filesystem;

namespace {

const char kQuickstart[] = "usr/share/doc/python-srt-doc/html/_sources/quickstart.rst.txt";

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The quickstart's file, or "" when it cannot be had.
std::string FetchQuickstart()
{
    const fs::path cache = fs::path(CUEMENDER_TEST_DATA_DIR) / "python-srt-doc";
    const fs::path file = cache / "x" / kQuickstart;
    if (!fs::exists(file)) {
        // Fetched into a folder of this process's own, then moved into place whole: the cases run
        // in processes side by side, and none may read what another is still unpacking.
        const fs::path own = cache / ("fetch-" + std::to_string(::getpid()));
        fs::remove_all(own);
        fs::create_directories(own);
        const std::string command = "cd '" + own.string() +
                                    "' && apt-get download python-srt-doc >/dev/null 2>&1"
                                    " && dpkg-deb -x python-srt-doc_*.deb x >/dev/null 2>&1";
        const bool fetched = std::system(command.c_str()) == 0;
        std::error_code taken;  // another process moved its own copy in first: that one is whole
        if (fetched)
            fs::rename(own / "x", cache / "x", taken);
        fs::remove_all(own);
        if (!fetched && !fs::exists(file))
            return {};
    }
    return Slurp(file);
}

// The SubRip text given to srt.parse('''\ ... ''') in the quickstart, its doctest prompts removed.
std::string ExampleSubRip(const std::string& quickstart)
{
    std::string bytes;
    bool inside = false;
    size_t start = 0;
    while (start < quickstart.size()) {
        size_t end = quickstart.find('\n', start);
        if (end == std::string::npos)
            end = quickstart.size();
        std::string line = quickstart.substr(start, end - start);
        start = end + 1;
        if (!inside) {
            inside = line.ends_with("srt.parse('''\\");
            continue;
        }
        if (line.find("''')") != std::string::npos)
            break;
        const size_t prompt = line.find("...");
        if (prompt == std::string::npos)
            break;
        line.erase(0, std::min(line.size(), prompt + 4));
        bytes += line + "\n";
    }
    return bytes;
}

std::string WithoutTimes(const std::string& bytes)
{
    static const std::regex time(R"(\d+:\d+:\d+[,.]\d+)");
    return std::regex_replace(bytes, time, "T");
}

std::vector<int64_t> Times(const std::string& bytes)
{
    static const std::regex time(R"((\d+):(\d+):(\d+),(\d{3}))");
    std::vector<int64_t> times;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), time); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        times.push_back(((std::stoll(m[1]) * 60 + std::stoll(m[2])) * 60 + std::stoll(m[3])) * 1000 + std::stoll(m[4]));
    }
    return times;
}

class PythonSrtDocSample : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::string quickstart = FetchQuickstart();
        if (quickstart.empty())
            GTEST_SKIP() << "python-srt-doc could not be fetched with apt-get download";
        sample = ExampleSubRip(quickstart);
        ASSERT_FALSE(sample.empty()) << "the quickstart holds no srt.parse example any more";
        // The same file with CR LF line ends.
        if (std::string(GetParam()) == "crlf")
            sample = std::regex_replace(sample, std::regex("\n"), "\r\n");
    }
    std::string sample;
};

TEST_P(PythonSrtDocSample, ReadsAndRetimesKeepingEveryOtherByte)
{
    EXPECT_EQ(DetectSubtitleFormat(sample), SubtitleFormat::SubRip);
    const std::vector<std::string> lines = SplitKeepingLineEnds(sample);
    const std::vector<SubRipCue> cues = ReadSubRipCues(lines);
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[1].rows, std::vector<std::string>{"Using mainly spoons,"});
    EXPECT_EQ(SubRipCueLine(cues[0], FrameTiming()), "{47448}{47499}OK, look, I think I have a plan here.");

    // A map that changes nothing gives the file back byte for byte, at any frame timing.
    for (const FrameTiming& timing : {FrameTiming(), FrameTiming::Constant(24000.0 / 1001.0)})
        EXPECT_EQ(JoinLines(RetimeSubRipLines(lines, MakeRealFrameMap(10, 900, 10, 900), timing)), sample);

    // Three frames later at 25 frames a second: 120 ms.
    const std::string later = JoinLines(RetimeSubRipLines(lines, MakeRealFrameMap(5, 105, 2, 102), FrameTiming()));
    EXPECT_EQ(WithoutTimes(later), WithoutTimes(sample));
    std::vector<int64_t> expected = Times(sample);
    ASSERT_EQ(expected.size(), 6u);
    for (int64_t& t : expected)
        t += 120;
    EXPECT_EQ(Times(later), expected);

    // Ten percent slower from the start: each time scaled, rounded to the millisecond.
    const std::string slower = JoinLines(RetimeSubRipLines(lines, MakeRealFrameMap(0, 110, 0, 100), FrameTiming()));
    EXPECT_EQ(WithoutTimes(slower), WithoutTimes(sample));
    expected = Times(sample);
    for (int64_t& t : expected)
        t = (t * 11 + 5) / 10;
    EXPECT_EQ(Times(slower), expected);
}

TEST_P(PythonSrtDocSample, ToMicroDvdAndBackKeepsTheTextAndTheFrames)
{
    const FrameTiming timing = FrameTiming::Constant(24000.0 / 1001.0);
    const SubtitleText microDvd = SubRipToMicroDvd(SplitKeepingLineEnds(sample), timing);
    ASSERT_EQ(microDvd.lines.size(), 3u);
    const std::string back = MicroDvdToSubRip(microDvd, timing);
    EXPECT_EQ(SubRipToMicroDvd(SplitKeepingLineEnds(back), timing), microDvd);
    const std::vector<int64_t> before = Times(sample);
    const std::vector<int64_t> after = Times(back);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_GE(after[i], before[i]) << i;  // the start of the first frame at or after the time
        EXPECT_LT(after[i], before[i] + 42) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, PythonSrtDocSample, ::testing::Values("lf", "crlf"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
