// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A video file served to FFmpeg by a reader of our own instead of by path: from memory, or from
// a reader that can be made to fail, as a failing disk does. A source can always be read again
// from its start (Seek(0)), so that an input can be opened a second time.

extern "C" {
#include <libavformat/avio.h>
}

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cuemender::media {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `size` bytes to `out`; returns how many, 0 at the end, or a negative FFmpeg
    // error code (AVERROR(EIO) for a failing disk).
    virtual int Read(uint8_t* out, int size) = 0;
    // Moves to byte `offset` from the start; returns it, or a negative FFmpeg error code.
    virtual int64_t Seek(int64_t offset) = 0;
    // Total bytes, -1 when unknown.
    virtual int64_t Size() const = 0;
};

// The bytes of a file held in memory. FailAfter(n) makes every read at or past byte n fail with
// AVERROR(EIO), as a disk with a bad sector there would.
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    MemoryByteSource(const uint8_t* data, std::size_t size) : bytes_(data, data + size) {}

    void FailAfter(std::size_t offset) { failAfter_ = offset; }

    int Read(uint8_t* out, int size) override;
    int64_t Seek(int64_t offset) override;
    int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
    std::size_t at_ = 0;
    std::size_t failAfter_ = SIZE_MAX;
};

// The whole file at `path`; throws Error with `shownName` when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path, const std::string& shownName);

struct IoFreer {
    void operator()(AVIOContext* io) const;
};
using IoPtr = std::unique_ptr<AVIOContext, IoFreer>;

// An FFmpeg reader over `source`, positioned at its start. The source must outlive it, and it
// must outlive the format context that reads through it.
IoPtr OpenIo(ByteSource& source);

}  // namespace cuemender::media
