#pragma once
// The video stream of a file: its demuxer and decoder. Reads only the video stream, seeks to key
// points and hands out the decoded pictures in the order the decoder gives them.

#include "media/ffmpeg_util.h"
#include "media/frame_index.h"

#include <functional>
#include <string>
#include <vector>

namespace cuemender::media {

class VideoDecoder {
public:
    // Opens the file; throws Error with the media layer's message. A file without a video stream
    // opens too: HasVideo() is false then.
    VideoDecoder(const std::string& path, const std::string& shownName);

    bool HasVideo() const { return stream_ >= 0; }
    bool HasAudio() const;
    double DurationSeconds() const;

    // Reads the whole video stream once (see ScanFrameIndex), then returns to the start.
    FrameIndex Scan(const std::function<bool(double)>& progress);

    // Starts decoding again at a key point (the decoder is flushed).
    void Seek(const KeyPoint& key);

    // Decodes until at least one picture comes out and appends it to `out`; at the end of the
    // stream the decoder is drained. Returns false when nothing more will come.
    bool Decode(std::vector<FramePtr>& out);

    // Right after a Seek: decodes the packets up to the first key frame and drains the decoder,
    // so that the key frame's picture comes out without waiting for the pictures after it.
    // Decoding needs a Seek afterwards.
    void DecodeFirstKeyPicture(std::vector<FramePtr>& out);

private:
    bool Receive(std::vector<FramePtr>& out);

    std::string shownName_;
    FormatPtr format_;
    CodecPtr codec_;
    PacketPtr packet_;
    int stream_ = -1;
    bool byteSeeks_ = false;
    bool draining_ = false;
    bool finished_ = false;
};

}  // namespace cuemender::media
