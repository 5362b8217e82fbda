// SPDX-License-Identifier: GPL-3.0-or-later
// Saving where it cannot work, or under names that invite mistakes: the file is either written
// exactly or a clear error is shown, and the file that was there is never left truncated or
// half written, nor a temporary file left beside it.
#include "robustness.h"

#include "subtitle/subtitle_file.h"

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using Saving = RobustnessTest;
using robustness::FileNames;
using robustness::NumberedLines;
namespace fs = std::filesystem;

namespace {

const std::string kOld = NumberedLines(3, "old", "\r\n");

// A small file system, full: a 64 KiB tmpfs filled up where this machine allows mounting one,
// otherwise every write fails as on a full disk.
class FullDisk {
public:
    explicit FullDisk(const fs::path& where) : where_(where)
    {
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_)
            cuemender::SetWriteFaultHook([](size_t) { return false; });
    }
    void Fill() const
    {
        if (!mounted_)
            return;
        const std::string chunk(4096, 'f');
        const int fd = ::open((where_ / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        ::close(fd);
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(where_.c_str(), MNT_DETACH);
        cuemender::SetWriteFaultHook(nullptr);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    fs::path where_;
    bool mounted_ = false;
};

}  // namespace

TEST_F(Saving, WhereItCannotBeWrittenTheOldFileStaysWhole)
{
    struct Case {
        std::string what;
        std::string folder;   // below the test's folder; old.sub is opened from there
        std::string target;   // what Save as is answered, in that folder; "": Save
        std::string message;  // %s: the path saved to
    };
    const Case cases[] = {
        {"a new file in a read-only folder", "readonly", "new.sub", "Cannot create file %s.\nPermission denied."},
        {"a target that is a folder", "plain", "sub", "Cannot create file %s.\nIs a directory."},
        {"a full disk", "full", "", "Failed to Save Stream.\nNo space left on device."},
        {"a read-only file", "rofile", "", "Cannot create file %s.\nPermission denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / c.folder;
        fs::create_directories(folder);
        std::optional<FullDisk> disk;
        if (c.folder == "full")
            disk.emplace(folder);
        fs::create_directory(folder / "sub");
        const std::string old = WriteFile(c.folder + "/old.sub", kOld);
        if (form->SubtitleDoc.Modified())
            choiceAnswers.push_back("&Discard");  // the conversion before was not saved
        OpenSubtitle(old);
        ConvertWithShift(10);  // the document now differs from the file
        if (disk)
            disk->Fill();
        const std::vector<std::string> before = FileNames(folder);
        errors.clear();

        std::string path = old;
        {
            std::optional<robustness::AsOrdinaryUser> user;
            if (c.folder == "rofile")
                ::chmod(old.c_str(), 0444);
            if (c.folder == "readonly" || c.folder == "rofile") {
                if (c.folder == "readonly")
                    ::chmod(folder.c_str(), 0555);
                user.emplace();
                ASSERT_TRUE(user->Applies());
            }
            if (c.target.empty()) {
                form->Save1->trigger();
            } else {
                path = (folder / c.target).string();
                saveAnswers.push_back(QString::fromStdString(path));
                form->Saveas1->trigger();
            }
        }
        ::chmod(folder.c_str(), 0755);

        std::string expected = c.message;
        if (auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, path);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], QString::fromStdString(expected));
        EXPECT_EQ(ReadFile(old), kOld);
        EXPECT_TRUE(fs::is_directory(folder / "sub"));
        EXPECT_EQ(FileNames(folder), before);
    }
}

// Where no new file can be made beside the file (a folder the user may not write to), a file the
// user may write is rewritten where it is; when that write fails, its old bytes are put back.
TEST_F(Saving, AWritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    enum class Fault { None, Midway, FullDisk };
    struct Case {
        std::string what;
        std::string old;  // the file before
        int shift;        // every frame grows by it
        Fault fault;
        std::string expected;  // the file afterwards
        std::string message;   // the error shown, "" for none
    };
    // Long enough that a write failing after its first 64 KiB leaves the file half new.
    const std::string longOld = NumberedLines(5000, "old", "\r\n");
    const Case cases[] = {
        {"Save", longOld, 10, Fault::None, NumberedLines(5000, "old", "\r\n", 10), ""},
        {"Save on a disk that fills up midway", longOld, 10, Fault::Midway, longOld,
         "Failed to Save Stream.\nNo space left on device."},
        // The new text needs a page more than the old one holds (3.3 KiB grows to 4.6 KiB): there
        // is no room for it from the start.
        {"Save on a full disk", NumberedLines(200, "old", "\r\n"), 1000000, Fault::FullDisk,
         NumberedLines(200, "old", "\r\n"), "Failed to Save Stream.\nNo space left on device."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "folder" + std::to_string(++n);
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        std::optional<FullDisk> disk;
        if (c.fault == Fault::FullDisk)
            disk.emplace(folder);
        const std::string old = WriteFile(name + "/old.sub", c.old);
        struct stat before {};
        ::stat(old.c_str(), &before);
        if (form->SubtitleDoc.Modified())
            choiceAnswers.push_back("&Discard");  // the conversion before was not saved
        OpenSubtitle(old);
        ConvertWithShift(c.shift);
        errors.clear();
        if (disk)
            disk->Fill();
        const std::vector<std::string> names = FileNames(folder);
        ::chmod(folder.c_str(), 0555);
        {
            robustness::AsOrdinaryUser user;
            ASSERT_TRUE(user.Applies());
            if (c.fault == Fault::Midway)
                cuemender::SetWriteFaultHook([](size_t done) { return done == 0; });
            form->Save1->trigger();
            if (c.fault == Fault::Midway)
                cuemender::SetWriteFaultHook(nullptr);
        }
        ::chmod(folder.c_str(), 0755);
        if (c.message.empty())
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        else
            EXPECT_EQ(errors, std::vector<QString>{QString::fromStdString(c.message)});
        EXPECT_EQ(ReadFile(old), c.expected);
        struct stat after {};
        ::stat(old.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one
        EXPECT_EQ(FileNames(folder), names);
    }
}

TEST_F(Saving, NamesThatInviteMistakesAreWrittenAsGiven)
{
    const char* names[] = {
        "with spaces .sub",
        "it's \"quoted\".sub",
        "two\nlines.sub",
        "-leading dash.sub",
        "--",
        "tab\there",
        "$(touch pwned) `x` *.sub",
        "caf\xc3\xa9 \xe5\xad\x97\xe5\xb9\x95.sub",
    };
    const std::string converted = NumberedLines(3, "old", "\r\n", 10);
    std::vector<std::string> expectedNames;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        errors.clear();
        const std::string path = WriteFile(name, kOld);
        OpenSubtitle(path);
        ConvertWithShift(10);
        form->Save1->trigger();
        const std::string copy = (dir / (std::string("copy of ") + name)).string();
        saveAnswers.push_back(QString::fromStdString(copy));
        form->Saveas1->trigger();
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        EXPECT_EQ(ReadFile(path), converted);
        EXPECT_EQ(ReadFile(copy), converted);
        expectedNames.push_back(name);
        expectedNames.push_back(std::string("copy of ") + name);
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(FileNames(dir), expectedNames);  // nothing else was created, nothing left behind
}
