#include "subtitle/subtitle_file.h"

#include "common/error.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cuemender {

namespace {

WriteFaultHook g_writeFault = nullptr;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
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

bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        if (g_writeFault != nullptr && !g_writeFault(done)) {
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
    const Error cannotOpen("Cannot open file " + path);
    // Only a regular file is read. Opening does not wait (a named pipe without a writer would
    // block here), and a directory, a pipe or a device such as /dev/zero (which never ends) is
    // refused.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw cannotOpen;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw cannotOpen;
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
            throw cannotOpen;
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
    const Error cannotCreate("Cannot create file " + path);
    if (path.empty())
        throw cannotCreate;
    const std::string target = ResolveTarget(path);

    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    // A folder, a device, or a file the user may not write (read-only) is not replaced.
    if (exists && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        throw cannotCreate;

    std::string temp = DirectoryOf(target) + "/.cuemender-XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw cannotCreate;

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
    ok = ok && WriteAll(fd.get(), bytes);
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw Error("Failed to Save Stream");
    }
}

void SetWriteFaultHook(WriteFaultHook hook)
{
    g_writeFault = hook;
}

}  // namespace cuemender
