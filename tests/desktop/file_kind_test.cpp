// SPDX-License-Identifier: GPL-3.0-or-later
// Which files the window takes for videos when no dialog says so: FFmpeg's verdict on the bytes
// first, the name only when the bytes tell nothing.
#include "app/features/file_kind.h"
#include "media/container_probe.h"
#include "tests/media/video_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace cuemender::test;
using cuemender::media::ProbedKind;

namespace {

// Files of many kinds are written to a temporary folder and asked about twice: ProbeFileKind tells
// what the bytes show, and OpensAsVideo gives the window's decision, which turns to the name only
// when the probe says Unknown. This text has a frame-rate line and is probed as subtitles; the one
// below lacks it and leaves the choice to the name.
const std::string kMicroDvd = "{1}{1}25.000\n{100}{250}Hello\n{300}{400}World|again\n";
const std::string kMicroDvdNoRate = "{100}{250}Hello\n{300}{400}World\n";

// Holds the files of one test. QTemporaryDir removes the folder when the object goes, so it has to
// outlive every use of the paths.
class Folder {
public:
    std::string Path(const std::string& name) const
    {
        return (QFile::encodeName(dir_.path()) + "/").toStdString() + name;
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary, flushed and closed at the end of this statement, so the file
        // is complete when its path is returned.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    std::string Copy(const std::string& source, const std::string& name) const
    {
        std::filesystem::copy_file(source, Path(name));
        return Path(name);
    }

private:
    QTemporaryDir dir_;
};

std::string Utf16(const std::string& ascii)
{
    // The byte-order mark of little-endian UTF-16; each ASCII character then follows with a zero
    // byte.
    std::string bytes = "\xFF\xFE";
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

}  // namespace

TEST(FileKind, BytesDecideThenTheName)
{
    const Folder folder;
    const std::string avi = MakeVideoFixture(VideoKind::Mpeg4Avi, 10);
    struct Case {
        std::string path;
        ProbedKind probed;
        bool video;
    };
    // The same text without a rate is a video as a.mkv and none as a.sub, while a text with a rate
    // is no video even as rate.avi. The name's case does not matter, as MISSING.MP4 shows, and a
    // missing file is judged by its name alone.
    const Case cases[] = {
        {avi, ProbedKind::Media, true},
        {MakeVideoFixture(VideoKind::Mpeg2Ps, 10), ProbedKind::Media, true},
        {MakeVideoFixture(VideoKind::H264Mkv, 10), ProbedKind::Media, true},
        {MakeVideoFixture(VideoKind::H264Mp4, 10), ProbedKind::Media, true},
        {MakeVideoFixture(VideoKind::H264Ts, 10), ProbedKind::Media, true},
        {MakeVideoFixture(VideoKind::SoundOnly, 10), ProbedKind::Media, true},  // the player says what is wrong
        {folder.Copy(avi, "film.sub"), ProbedKind::Media, true},                // a video misnamed
        {folder.Write("rate.avi", kMicroDvd), ProbedKind::Subtitles, false},
        {folder.Write("a.sub", kMicroDvdNoRate), ProbedKind::Unknown, false},
        {folder.Write("a.mkv", kMicroDvdNoRate), ProbedKind::Unknown, true},
        {folder.Write("a.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n\n"), ProbedKind::Subtitles, false},
        {folder.Write("utf16.sub", Utf16(kMicroDvdNoRate)), ProbedKind::Unknown, false},
        {folder.Write("empty.sub", ""), ProbedKind::Unknown, false},
        {folder.Path("missing.sub"), ProbedKind::Unknown, false},
        {folder.Path("missing.mkv"), ProbedKind::Unknown, true},
        {folder.Path("MISSING.MP4"), ProbedKind::Unknown, true},
        {folder.Path("missing"), ProbedKind::Unknown, false},
        {folder.Path(""), ProbedKind::Unknown, false},  // a folder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cuemender::media::ProbeFileKind(c.path), c.probed) << c.path;
        EXPECT_EQ(OpensAsVideo(QFile::decodeName(c.path.c_str())), c.video) << c.path;
    }
}
