// SPDX-License-Identifier: GPL-3.0-or-later
// The document never loses a byte: what is unsaved is known from the lines themselves, a file it
// cannot read is never written or converted, a change made on disk by another program is seen
// (also one that keeps size and time), and its own file is only written as what it is.
#include "common/error.h"
#include "subtitle/subtitle_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cuemender;

namespace {

class DocumentTrust : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ =
            std::filesystem::temp_directory_path() / ("cuemender-trust-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
};

const std::string kMicroDvd = "{10}{20}a\r\n{30}{40}b\r\n";
const std::string kSubRip =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nBye\r\n";

}  // namespace

TEST_F(DocumentTrust, UnsavedMeansTheLinesDifferFromTheFile)
{
    SubtitleDocument document;
    const std::string path = Write("a.sub", kMicroDvd);
    document.Load(path);
    EXPECT_FALSE(document.Modified());
    document.ApplyConversion({"{11}{21}a", "{31}{41}b"});
    EXPECT_TRUE(document.Modified());
    document.UndoConversion();
    EXPECT_FALSE(document.Modified());  // back to what the file holds
    document.RedoConversion();
    document.SaveAs((dir_ / "copy.sub").string(), SubtitleFormat::MicroDvd);
    EXPECT_TRUE(document.Modified());  // a copy elsewhere leaves the file as it was
    document.Save(path);
    EXPECT_FALSE(document.Modified());
    document.UndoConversion();
    EXPECT_TRUE(document.Modified());  // now the file holds the converted lines
}

TEST_F(DocumentTrust, AFileThatIsNoSubtitleIsNeverWrittenOrConverted)
{
    const std::string zip = std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + std::string(64, '\0') + "{1}{2}x";
    static const char kUtf16[] = "\xff\xfe{\0001\0}\0{\0002\0}\0x\0\r\0\n\0";
    const std::string utf16(kUtf16, sizeof kUtf16 - 1);
    for (const auto& [name, bytes] : {std::pair{"zip.sub", zip}, std::pair{"utf16.sub", utf16}}) {
        SCOPED_TRACE(name);
        const std::string path = Write(name, bytes);
        SubtitleDocument document;
        document.Load(path);
        ASSERT_TRUE(document.Unreadable().has_value());
        EXPECT_THROW(document.Save(path), Error);
        EXPECT_THROW(document.SaveAs(path, SubtitleFormat::SubRip), Error);
        EXPECT_THROW(document.SaveAs((dir_ / "other.srt").string(), SubtitleFormat::SubRip), Error);
        EXPECT_THROW(document.ApplyConversion(document.Content()), Error);
        EXPECT_EQ(Read(path), bytes);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "other.srt"));
    }
    // An empty file holds nothing to lose: it is saved as before.
    SubtitleDocument empty;
    const std::string path = Write("empty.sub", "");
    empty.Load(path);
    EXPECT_FALSE(empty.Unreadable().has_value());
    EXPECT_NO_THROW(empty.Save(path));
}

TEST_F(DocumentTrust, AChangeOnDiskIsSeenWhateverItKeeps)
{
    const std::string path = Write("a.sub", kMicroDvd);
    SubtitleDocument document;
    document.Load(path);
    EXPECT_FALSE(document.ChangedOnDisk());

    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    Write("a.sub", kMicroDvd + "{50}{60}added\r\n");  // another size
    EXPECT_TRUE(document.ChangedOnDisk());

    Write("a.sub", "{10}{20}A\r\n{30}{40}b\r\n");  // a typo fixed in place: same size...
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);  // ...and the same time
    EXPECT_TRUE(document.ChangedOnDisk());

    Write("a.sub", kMicroDvd);  // the bytes as read, only the time moved: nothing to lose
    EXPECT_FALSE(document.ChangedOnDisk());

    document.ApplyConversion({"{11}{21}a", "{31}{41}b"});
    document.Save(path);
    EXPECT_FALSE(document.ChangedOnDisk());  // what we wrote is what is there
    std::filesystem::remove(path);
    EXPECT_FALSE(document.ChangedOnDisk());  // gone: writing it loses nothing
}

TEST_F(DocumentTrust, ItsOwnFileIsWrittenInItsOwnFormatWhateverTheNameSays)
{
    // A SubRip file named .sub, saved as MicroDVD under its own name (also through a link).
    const std::string path = Write("ep.sub", kSubRip);
    const std::string link = (dir_ / "link.sub").string();
    std::filesystem::create_symlink(path, link);
    SubtitleDocument document;
    document.Load(path);
    ASSERT_EQ(document.Format(), SubtitleFormat::SubRip);
    std::vector<std::string> content = document.Content();
    content[1] = "00:00:01,500 --> 00:00:02,500\r\n";
    document.ApplyConversion(content);
    for (const std::string& name : {path, link}) {
        document.SaveAs(name, SubtitleFormat::MicroDvd);
        EXPECT_EQ(document.Format(), SubtitleFormat::SubRip);
        EXPECT_FALSE(document.Modified());
        EXPECT_EQ(Read(path).rfind("1\r\n00:00:01,500 --> 00:00:02,500\r\nHello", 0), 0u) << Read(path);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Another name still gets a copy in the format asked for.
    document.SaveAs((dir_ / "copy.sub").string(), SubtitleFormat::MicroDvd);
    EXPECT_EQ(Read((dir_ / "copy.sub").string()).front(), '{');
}
