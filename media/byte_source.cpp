// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/byte_source.h"

#include "common/error.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace cuemender::media {

namespace {

// Lets FFmpeg read from a ByteSource through an AVIOContext. OpenIo rewinds the source and
// registers ReadPacket and SeekTo, which get the source back as their opaque pointer and translate
// its results into FFmpeg's codes. MemoryByteSource serves bytes from memory, and ReadWholeFile
// loads a file into such bytes.
constexpr int kIoBufferBytes = 32 * 1024;

int ReadPacket(void* opaque, uint8_t* out, int size)
{
    const int n = static_cast<ByteSource*>(opaque)->Read(out, size);
    // FFmpeg expects AVERROR_EOF at the end, not 0.
    return n == 0 ? AVERROR_EOF : n;
}

int64_t SeekTo(void* opaque, int64_t offset, int whence)
{
    auto* source = static_cast<ByteSource*>(opaque);
    const int64_t size = source->Size();
    // AVSEEK_FORCE is a flag that can be added to whence, so it is masked out first.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size >= 0 ? size : AVERROR(ENOSYS);
    case SEEK_SET: return source->Seek(offset);
    case SEEK_END: return size >= 0 ? source->Seek(size + offset) : AVERROR(ENOSYS);
    default: return AVERROR(EINVAL);  // FFmpeg turns SEEK_CUR into SEEK_SET itself
    }
}

}  // namespace

int MemoryByteSource::Read(uint8_t* out, int size)
{
    if (at_ >= bytes_.size())
        return 0;
    // Tested after the end, so a failAfter_ at or past the size has no effect.
    if (at_ >= failAfter_)
        return AVERROR(EIO);
    // With failAfter_ at 100 and at_ at 90, a read of 32 gives 10 bytes, and the next one fails.
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::max(size, 0)), bytes_.size() - at_, failAfter_ - at_});
    std::memcpy(out, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<int>(n);
}

int64_t MemoryByteSource::Seek(int64_t offset)
{
    if (offset < 0)
        return AVERROR(EINVAL);
    at_ = static_cast<std::size_t>(std::min<int64_t>(offset, Size()));
    return offset;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, const std::string& shownName)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        throw Error("Cannot read video file " + shownName);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void IoFreer::operator()(AVIOContext* io) const
{
    // Freed through the context, since FFmpeg may have replaced the buffer that OpenIo allocated;
    // avio_context_free leaves it alone.
    if (io != nullptr)
        av_freep(&io->buffer);
    avio_context_free(&io);
}

IoPtr OpenIo(ByteSource& source)
{
    if (source.Seek(0) < 0)
        throw Error("Cannot read the video from its start");
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr)
        throw Error("Out of memory");
    IoPtr io(avio_alloc_context(buffer, kIoBufferBytes, 0, &source, ReadPacket, nullptr, SeekTo));
    if (!io) {
        av_free(buffer);
        throw Error("Out of memory");
    }
    return io;
}

}  // namespace cuemender::media
