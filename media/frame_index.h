#pragma once
// The frame index of a video stream: which frame numbers exist, which frame a decoded picture
// is, and where decoding can start. Built by one pass over the stream's packets, without decoding.
//
// Frame numbers are the video's time slots, counted from 0, as MicroDVD frame numbers are:
// - AVI (timed by chunks): every chunk is one slot, including empty chunks (dropped frames, the
//   placeholder of packed B-frames), which show the previous picture again. A decoded picture is
//   identified by the chunk the decoder was given when it came out, less the decoder's delay.
// - every other container: the frames numbered in presentation order, that is in the order of
//   their presentation timestamps. Frames whose packet carries none are fitted into the gaps.

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <functional>
#include <vector>

namespace cuemender::media {

// A place where decoding can start: a keyframe.
struct KeyPoint {
    int frame = 0;         // the first frame decoding from here can give; never above the true one
    int64_t seekTime = 0;  // timestamp to seek to, in the stream's time base
    int64_t pos = -1;      // byte position of its packet, -1 when unknown
};

class FrameIndex {
public:
    enum class Numbering { ChunkSlots, PresentationOrder };

    int Count() const { return count_; }
    Numbering numbering() const { return numbering_; }

    // The frame a decoded picture is, from its timestamps; -1 when they do not tell.
    int FrameOfPicture(const AVFrame& picture) const;

    // Presentation time of a frame, in seconds on the file's clock, and the length of one frame.
    double SecondsOfFrame(int frame) const;
    // The frame on screen at `seconds` on the file's clock: the last one whose time has come
    // (within half a tick of the time base); frame 0 before it, the last frame after the end.
    int FrameAt(double seconds) const;
    double FrameSeconds() const { return frameSeconds_; }
    // Frames per second when every frame lasts the same (within the timestamps' rounding), else 0.
    double ConstantRate() const { return constantRate_; }

    const std::vector<KeyPoint>& KeyPoints() const { return keys_; }
    // The latest key point whose frame is not after `frame` (0 when there is none).
    int KeyPointFor(int frame) const;

    // Builds the index from the packets of `stream` in decode order.
    class Builder;

private:
    friend class Builder;
    Numbering numbering_ = Numbering::PresentationOrder;
    int count_ = 0;
    int delay_ = 0;                // ChunkSlots: pictures the decoder holds back
    int64_t firstDts_ = 0;         // ChunkSlots: timestamp of slot 0
    std::vector<int64_t> times_;   // PresentationOrder: timestamp of each frame, ascending
    std::vector<KeyPoint> keys_;
    double timeBase_ = 0;
    double frameSeconds_ = 0.04;
    double constantRate_ = 0;
};

class FrameIndex::Builder {
public:
    Builder(const AVFormatContext* format, const AVStream* stream);
    void Add(const AVPacket& packet);
    bool Empty() const { return packets_ == 0; }
    FrameIndex Finish();

private:
    FrameIndex index_;
    int packets_ = 0;
    int64_t lastDts_ = AV_NOPTS_VALUE;
    int missingTimes_ = 0;
    int64_t maxKnownBefore_ = AV_NOPTS_VALUE;  // highest timestamp seen so far in decode order
    struct PendingKey {
        int64_t time;  // presentation timestamp, or the highest one before it when it has none
        bool exact;
        int64_t seekTime;
        int64_t pos;
    };
    std::vector<PendingKey> pendingKeys_;
    double guessedFrameSeconds_ = 0;
    double guessedRate_ = 0;
    int64_t firstPacketPos_ = -2;
    int64_t firstPacketDts_ = AV_NOPTS_VALUE;
};

// Reads every packet of the video stream once and builds its index. `progress` gets the fraction
// of the file read, about every 50 ms; when it returns false the scan stops and throws Cancelled.
// A read error that is not the end of the file throws ReadFailed with FFmpeg's error code.
struct Cancelled {};
struct ReadFailed {
    int code;
};
FrameIndex ScanFrameIndex(AVFormatContext* format, int stream, const std::function<bool(double)>& progress);

}  // namespace cuemender::media
