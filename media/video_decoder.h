// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The video stream of a file: its demuxer and decoder. Reads only the video stream, seeks to key
// points and hands out the decoded pictures in the order the decoder gives them.

#include "media/byte_source.h"
#include "media/ffmpeg_util.h"
#include "media/frame_index.h"
#include "media/picture_pool.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace cuemender::media {

class VideoDecoder {
public:
    // Opens the file; throws Error with the media layer's message. A file without a video stream
    // opens too: HasVideo() is false then.
    VideoDecoder(const std::string& path, const std::string& shownName);
    // The same for a file read through `source` instead of by path.
    VideoDecoder(std::unique_ptr<ByteSource> source, const std::string& shownName);

    bool HasVideo() const { return stream_ >= 0; }
    bool HasAudio() const;
    // The stream tells the size of its pictures (FFmpeg leaves it 0 x 0 when it is missing, or too
    // large for its decoders).
    bool PictureSizeKnown() const;
    double DurationSeconds() const;

    // Reads the whole video stream once (see ScanFrameIndex), then returns to the start.
    FrameIndex Scan(const std::function<bool(double)>& progress);

    // Starts decoding again at a key point (the decoder is flushed). Where the file cannot seek
    // there (FFmpeg keeps no index of a Matroska file without Cues, and byte positions mean
    // nothing to its demuxer), the file is opened again and decoding starts at its beginning.
    // Returns false then. Throws Error when the file cannot be opened again (it has gone): the
    // decoder stays usable, and the next Seek tries to open it again.
    bool Seek(const KeyPoint& key);
    // False once the file has shown that it cannot seek at all.
    bool CanSeek() const { return !seeksFail_; }

    // Decodes until at least one picture comes out and appends it to `out`; at the end of the
    // stream the decoder is drained. Returns false when nothing more will come. Throws Error when
    // the file has been cut short since it was opened (its frames are gone, not at their end).
    // A disk that fails to read throws Error too.
    bool Decode(std::vector<FramePtr>& out);

    // Until the next Seek, pictures that no other picture refers to (most B-frames) are not
    // decoded, and do not come out, when their packets are timed before `seconds` on the file's
    // clock. Only in containers whose every packet carries its presentation time (Matroska, MP4),
    // and in AVI for MPEG-4 part 2, whose B-frames are never references: there a packet's time is
    // its chunk's slot, and a picture decoded with it is shown in that slot or an earlier one.
    // Returns false, and skips nothing, elsewhere.
    bool SkipUnreferencedBefore(double seconds);

    // Right after a Seek: decodes the packets up to the first key frame and drains the decoder,
    // so that the key frame's picture comes out without waiting for the pictures after it.
    // Decoding needs a Seek afterwards.
    void DecodeFirstKeyPicture(std::vector<FramePtr>& out);

private:
    struct Input {
        IoPtr io;  // outlives format
        FormatPtr format;
        int stream = -1;
    };
    // Opens the input and finds its video stream, the same way every time.
    Input OpenedInput() const;
    void OpenInput();
    // Opens the input again, to read it from its beginning. When that fails, the input is lost:
    // nothing is read until a Seek has opened it again.
    void Reopen();
    void ThrowIfInputLost() const;
    bool Receive(std::vector<FramePtr>& out);
    // The next packet, past those before skipBefore_; av_read_frame's result.
    int ReadPacket();
    bool CutShort() const;
    void ChooseSkipping(const AVPacket& packet);
    void Init();
    void ThrowIfReadFailed() const;

    std::string path_;
    std::string shownName_;
    std::unique_ptr<ByteSource> source_;  // when not read by path; outlives io_
    IoPtr io_;                            // outlives format_
    FormatPtr format_;
    std::unique_ptr<PicturePool> pool_ = std::make_unique<PicturePool>();  // outlives codec_
    CodecPtr codec_;
    PacketPtr packet_;
    int stream_ = -1;
    int64_t openedSize_ = -1;  // bytes of the file when it was opened, -1 when unknown
    bool byteSeeks_ = false;
    bool byteSeekFallback_ = true;  // a byte seek is worth trying when timestamp seeks fail
    bool seeksFail_ = false;        // no seek has worked: every run starts at the beginning
    bool matroska_ = false;
    bool inputLost_ = false;     // opening the input again failed
    int64_t skipBefore_ = -1;    // after a seek: byte position of the key frame's packet
    bool timedPackets_ = false;  // every packet carries its presentation time
    bool chunkBFrames_ = false;  // AVI chunks of MPEG-4 part 2: B-frames skipped by chunk slots
    double unreferencedBefore_ = -std::numeric_limits<double>::infinity();
    double latestPacket_ = -std::numeric_limits<double>::infinity();  // while skipping
    bool draining_ = false;
    bool finished_ = false;
};

}  // namespace cuemender::media
