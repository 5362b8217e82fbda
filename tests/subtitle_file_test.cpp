// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/error.h"
#include "subtitle/subtitle_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace cuemender;
namespace fs = std::filesystem;

namespace {

// Returns an empty string when the file cannot be opened, so a missing file looks the same as an
// empty one.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& p, std::string_view bytes)
{
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the test goes on. Existing content is replaced.
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("cuemender-file-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Deleting entries needs write permission on the folder. A test that made it read-only and
        // stopped early would otherwise leave it behind.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir;
};

}  // namespace

TEST(SubtitleText, ReadingAndWritingRules)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        // Tells "A\r\nB" from "A\r\nB\r\n", which split into the same lines. An empty text has no
        // lines at all, while a lone line end is one empty line.
        bool finalLineEnd;
        std::string written;
    };
    const Case cases[] = {
        {"A\r\nB\r\n", {"A", "B"}, true, "A\r\nB\r\n"},
        {"A\r\nB", {"A", "B"}, false, "A\r\nB"},
        {"A\nB\n", {"A", "B"}, true, "A\r\nB\r\n"},
        {"A\rB\r", {"A", "B"}, true, "A\r\nB\r\n"},
        {"A\n\rB", {"A", "", "B"}, false, "A\r\n\r\nB"},
        {"", {}, false, ""},
        {"\r\n", {""}, true, "\r\n"},
        {"A\r\n\r\n", {"A", ""}, true, "A\r\n\r\n"},
        {"\r", {""}, true, "\r\n"},
        {std::string("\x80\xff\0x\r\n", 6), {std::string("\x80\xff\0x", 4)}, true, std::string("\x80\xff\0x\r\n", 6)},
    };
    for (const auto& c : cases) {
        // CR LF is one line end, but LF followed by CR is two, so "A\n\rB" has an empty line in
        // the middle. Whichever ends were read, CR LF is written.
        SubtitleText t = SplitSubtitleText(c.bytes);
        EXPECT_EQ(t.lines, c.lines);
        EXPECT_EQ(t.finalLineEnd, c.finalLineEnd);
        EXPECT_EQ(JoinSubtitleText(t), c.written);
    }
}

TEST_F(TempDir, FileRoundTripKeepsEveryByte)
{
    std::string bytes;
    // CR and LF are left out because they would split the line; the other 254 values, zero
    // included, must survive inside one line.
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n')
            bytes += static_cast<char>(i);
    bytes = "{1}{2}" + bytes + "\r\n{3}{4}x\r\n";
    Spit(dir / "in.sub", bytes);
    SubtitleText t = ReadSubtitleFile((dir / "in.sub").string());
    ASSERT_EQ(t.lines.size(), 2u);
    WriteSubtitleFile((dir / "out.sub").string(), t);
    EXPECT_EQ(Slurp(dir / "out.sub"), bytes);
}

TEST_F(TempDir, ReadFailuresSayCannotOpenAndWhy)
{
    const fs::path fifo = dir / "fifo";
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "missing.sub", "No such file or directory"},
        {dir, "Is a directory"},
        {fifo, "Not a regular file"},
    };
    for (const auto& [p, reason] : cases) {
        try {
            ReadSubtitleFile(p.string());
            ADD_FAILURE() << p;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + p.string() + ".\n" + reason);
        }
    }
}

TEST_F(TempDir, WriteFailuresLeaveTheOldFileIntact)
{
    const fs::path target = dir / "keep.sub";
    Spit(target, "{1}{2}old\r\n");
    // 50000 lines of 18 characters and a CR LF each make 1,000,000 bytes.
    SubtitleText big{std::vector<std::string>(50000, "{100}{200}new line"), true};

    // A write that fails halfway (a full disk).
    SetWriteFaultHook([](size_t done) { return done == 0; });
    EXPECT_THROW(
        {
            try {
                WriteSubtitleFile(target.string(), big);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Failed to Save Stream.\nNo space left on device");
                // Passed on after the message check so that EXPECT_THROW sees the exception.
                throw;
            }
        },
        Error);
    // The hook stays set until it is removed, and would otherwise still be active for the writes
    // below, which must fail for their own reasons.
    SetWriteFaultHook(nullptr);
    EXPECT_TRUE(Slurp(target) == "{1}{2}old\r\n");
    // The one entry allowed is keep.sub itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "temp file left";

    // Targets that cannot be created: an empty name (the sentence alone: nothing was tried), a
    // directory, a missing folder.
    const std::pair<std::string, std::string> targets[] = {
        {"", "Cannot create file "},
        {dir.string(), "Cannot create file " + dir.string() + ".\nIs a directory"},
        {(dir / "no" / "x.sub").string(),
         "Cannot create file " + (dir / "no" / "x.sub").string() + ".\nNo such file or directory"},
    };
    for (const auto& [p, message] : targets) {
        try {
            WriteSubtitleFile(p, big);
            ADD_FAILURE() << p;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST_F(TempDir, WriteKeepsPermissionsAndFollowsLinks)
{
    const fs::path real = dir / "real.sub";
    Spit(real, "old");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, dir / "link.sub");
    // The write must reach the file behind the link. Putting a new file in the link's place would
    // leave real.sub with its old text.
    WriteSubtitleFile((dir / "link.sub").string(), SubtitleText{{"new"}, false});
    EXPECT_TRUE(fs::is_symlink(dir / "link.sub"));
    EXPECT_EQ(Slurp(real), "new");
    struct stat st {};
    ::stat(real.c_str(), &st);
    // The mask drops the file type bits, leaving the permissions set above.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TempDir, AWritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions (tests/robustness drops them for this)";
    Spit(dir / "a.sub", "x");
    // Without write permission on the folder no file can be created or renamed in it, but an
    // existing file can still be opened and overwritten.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    WriteSubtitleFile((dir / "a.sub").string(), SubtitleText{{"y"}, false});
    EXPECT_EQ(Slurp(dir / "a.sub"), "y");
    // A new file needs a new entry in the folder, so here there is nothing to fall back on.
    EXPECT_THROW(WriteSubtitleFile((dir / "new.sub").string(), SubtitleText{{"y"}, false}), Error);
    fs::permissions(dir, fs::perms::owner_all);
}
