// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/disk_stamp.h"

#include "common/error.h"
#include "subtitle/subtitle_file.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace cuemender {

namespace {

int64_t ModifiedNs(const struct stat& st)
{
    return int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
}

size_t HashOf(std::string_view bytes)
{
    return std::hash<std::string_view>{}(bytes);
}

}  // namespace

DiskStamp StampOf(const std::string& path, std::string_view bytes)
{
    DiskStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.known = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = ModifiedNs(st);
    stamp.hash = HashOf(bytes);
    return stamp;
}

bool ChangedSince(const std::string& path, const DiskStamp& stamp)
{
    if (!stamp.known)
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (st.st_size != stamp.size)
        return true;
    // The same size, whatever the time says: the bytes decide (a "touch" changes nothing, an edit
    // in place within the same second does).
    try {
        return HashOf(ReadSubtitleBytes(path)) != stamp.hash;
    } catch (const Error&) {
        return false;  // cannot be read: the write will tell what is wrong
    }
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ignored;
    return std::filesystem::weakly_canonical(a, ignored) == std::filesystem::weakly_canonical(b, ignored);
}

}  // namespace cuemender
