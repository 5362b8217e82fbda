// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subtitle_file.h"

#include "common/error.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cuemender {

namespace {

WriteFaultHook g_writeFault = nullptr;

const std::string kFailedToSave = "Failed to Save Stream";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    int get() const { return fd_; }
    bool Close()
    {
        if (fd_ < 0)
            return true;
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

// Writes every byte at the file's offset; `fault` is the test seam (nullptr: none).
bool WriteAll(int fd, std::string_view bytes, WriteFaultHook fault)
{
    size_t done = 0;
    while (done < bytes.size()) {
        if (fault != nullptr && !fault(done)) {
            errno = ENOSPC;
            return false;
        }
        constexpr size_t chunk = 1 << 16;
        ssize_t n = ::write(fd, bytes.data() + done, std::min(chunk, bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file the bytes finally go to: a symbolic link is followed, so that the link stays a link.
std::string ResolveTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Why a path that exists is not read or replaced: it is no regular file.
std::string NotARegularFile(mode_t mode)
{
    return S_ISDIR(mode) ? SystemReason(EISDIR) : "Not a regular file";
}

// The old bytes of a file opened for reading and writing, from its start; false when they
// cannot be read.
bool ReadWhole(int fd, std::string& bytes)
{
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(n));
        at += n;
    }
}

// Writes `old` back over a file whose rewriting failed, as well as it still can.
void PutBack(int fd, const std::string& old)
{
    if (::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old, nullptr) &&
        ::ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        ::fsync(fd);
}

// Replaces the contents of the file itself: used only where no new file can be made beside it.
// Room for the new bytes is reserved first, so that a full disk is found before anything is
// overwritten; the new bytes go over the old ones from the start and the file is cut to their
// length, then flushed to the disk. When a step fails, the old bytes (read before) are put back.
// A crash or a power cut while the bytes go out can still leave the file part new, part old.
void WriteInPlace(const std::string& target, std::string_view bytes, const std::string& cannotCreate)
{
    int flags = O_RDWR;
    FileDescriptor fd(::open(target.c_str(), flags | O_CLOEXEC));
    if (fd.get() < 0 && errno == EACCES) {
        flags = O_WRONLY;  // a file one may write but not read: nothing to put back then
        fd = FileDescriptor(::open(target.c_str(), flags | O_CLOEXEC));
    }
    if (fd.get() < 0)
        throw Error(WithReason(cannotCreate, SystemReason(errno)));
    std::string old;
    const bool canRestore = flags == O_RDWR && ReadWhole(fd.get(), old);

    const auto failed = [&](int failure) {
        if (canRestore)
            PutBack(fd.get(), old);
        return Error(WithReason(kFailedToSave, SystemReason(failure)));
    };
    if (!bytes.empty() && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        throw Error(WithReason(kFailedToSave, SystemReason(errno)));  // nothing was changed yet
    if (!WriteAll(fd.get(), bytes, g_writeFault) || ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(fd.get()) != 0)
        throw failed(errno);
    if (!fd.Close())
        throw Error(WithReason(kFailedToSave, SystemReason(errno)));
}

}  // namespace

SubtitleText SplitSubtitleText(std::string_view bytes)
{
    SubtitleText text;
    size_t lineStart = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            text.lines.emplace_back(bytes.substr(lineStart, i - lineStart));
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            lineStart = i;
        } else {
            ++i;
        }
    }
    if (lineStart < bytes.size())
        text.lines.emplace_back(bytes.substr(lineStart));
    else
        text.finalLineEnd = !bytes.empty();
    return text;
}

std::string JoinSubtitleText(const SubtitleText& text)
{
    size_t size = 0;
    for (const auto& line : text.lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (size_t i = 0; i < text.lines.size(); ++i) {
        bytes += text.lines[i];
        if (i + 1 < text.lines.size() || text.finalLineEnd)
            bytes += "\r\n";
    }
    return bytes;
}

SubtitleText ReadSubtitleFile(const std::string& path)
{
    return SplitSubtitleText(ReadSubtitleBytes(path));
}

std::string ReadSubtitleBytes(const std::string& path)
{
    const std::string cannotOpen = "Cannot open file " + path;
    const auto fail = [&](const std::string& reason) { return Error(WithReason(cannotOpen, reason)); };
    // Only a regular file is read. Opening does not wait (a named pipe without a writer would
    // block here), and a directory, a pipe or a device such as /dev/zero (which never ends) is
    // refused.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw fail(SystemReason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw fail(SystemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw fail(NotARegularFile(st.st_mode));
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    std::string bytes;
    if (st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw fail(SystemReason(errno));
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

void WriteSubtitleFile(const std::string& path, const SubtitleText& text)
{
    WriteSubtitleBytes(path, JoinSubtitleText(text));
}

void WriteSubtitleBytes(const std::string& path, std::string_view bytes)
{
    const std::string cannotCreate = "Cannot create file " + path;
    const auto fail = [&](const std::string& reason) { return Error(WithReason(cannotCreate, reason)); };
    if (path.empty())
        throw Error(cannotCreate);  // nothing was ever opened: the name alone says it
    const std::string target = ResolveTarget(path);

    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    // A folder, a device, or a file the user may not write (read-only) is not replaced.
    if (exists && !S_ISREG(old.st_mode))
        throw fail(NotARegularFile(old.st_mode));
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        throw fail(SystemReason(errno));

    std::string temp = DirectoryOf(target) + "/.cuemender-XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        // A writable file in a folder the user may not add to (or one that is full) can still be
        // written where it is, without the safety of the new file.
        if (exists) {
            WriteInPlace(target, bytes, cannotCreate);
            return;
        }
        throw fail(SystemReason(errno));
    }

    // The new file gets the old one's permissions, or those a newly created file would get.
    mode_t mode;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    bool ok = ::fchmod(fd.get(), mode) == 0 || errno == EPERM;
    ok = ok && WriteAll(fd.get(), bytes, g_writeFault);
    ok = ok && ::fsync(fd.get()) == 0;
    int failure = ok ? 0 : errno;
    if (!fd.Close() && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw Error(WithReason(kFailedToSave, SystemReason(failure)));
    }
}

void SetWriteFaultHook(WriteFaultHook hook)
{
    g_writeFault = hook;
}

}  // namespace cuemender
