// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame index of a video stream: which frame numbers exist, which frame a decoded picture
// is, and where decoding can start. Built by one pass over the stream's packets, without decoding.
//
// Frame numbers are the video's time slots, counted from 0, as MicroDVD frame numbers are:
// - AVI (timed by chunks): every chunk is one slot, including empty chunks (dropped frames, the
//   placeholder of packed B-frames), which show the previous picture again. A decoded picture is
//   identified by the chunk the decoder was given when it came out, less the decoder's delay.
// - raw MPEG-1/MPEG-2 video without a container: FFmpeg makes up its timestamps, so the frames
//   are numbered in the order the decoder shows them, read from the picture headers (see
//   elementary_stream.h). A decoded picture is identified by the byte position of its packet.
// - every other container: the frames numbered in presentation order, that is in the order of
//   their presentation timestamps. Frames whose packet carries none are fitted into the gaps.
//   When the timestamps start again from a lower value midway (two recordings joined), each run
//   of them follows the run before it, in file order: a decoded picture's run is told by the byte
//   position of its packet.

extern "C" {
#include <libavformat/avformat.h>
}

#include "media/elementary_stream.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cuemender::media {

// A place where decoding can start: a keyframe.
struct KeyPoint {
    int frame = 0;           // the first frame decoding from here can give; never above the true one
    int64_t seekTime = 0;    // timestamp to seek to, in the stream's time base
    int64_t pos = -1;        // byte position of its packet, -1 when unknown
    bool fromStart = false;  // reached only by reading the file from its beginning
};

class FrameIndex {
public:
    enum class Numbering { ChunkSlots, PresentationOrder, PictureTypes };

    int Count() const { return count_; }
    Numbering numbering() const { return numbering_; }

    // The frame a decoded picture is, from its timestamps; -1 when they do not tell.
    int FrameOfPicture(const AVFrame& picture) const;
    // The timestamps start again midway (recordings joined): they do not order the whole file.
    bool TimesStartAgain() const { return !runs_.empty(); }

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
    int delay_ = 0;               // ChunkSlots: pictures the decoder holds back
    int64_t firstDts_ = 0;        // ChunkSlots: timestamp of slot 0
    std::vector<int64_t> times_;  // PresentationOrder: timestamp of each frame, ascending
    // PresentationOrder with the timestamps starting again midway: where each run after the first
    // begins in the file, and what is added to its timestamps to put it after the run before.
    struct Run {
        int64_t pos;
        int64_t shift;
    };
    std::vector<Run> runs_;
    // PictureTypes: the byte positions of the packets that start a frame, ascending, and the frame
    // each one starts.
    std::vector<int64_t> framePos_;
    std::vector<int32_t> frameOfPos_;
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
    int64_t maxKnownBefore_ = AV_NOPTS_VALUE;  // highest timestamp of this run so far in decode order
    int64_t restartDrop_ = 0;                  // a fall of the timestamps further than this starts a new run
    std::vector<size_t> runStarts_;            // where each run's timestamps begin in times_
    struct PendingKey {
        int64_t time;  // presentation timestamp, or the highest one before it when it has none
        bool exact;
        int64_t seekTime;
        int64_t pos;
        size_t run;
    };
    std::vector<PendingKey> pendingKeys_;
    double guessedFrameSeconds_ = 0;
    double guessedRate_ = 0;
    int64_t firstPacketPos_ = -2;
    int64_t firstPacketDts_ = AV_NOPTS_VALUE;
    MpegPictureReader pictureReader_;  // PictureTypes
    MpegDisplayOrder displayOrder_;
    struct IntraPacket {
        int frameIndex;  // in decode order
        int64_t pos;
    };
    std::vector<IntraPacket> intraPackets_;

    void AddPicturePacket(const AVPacket& packet);
    void FinishPresentationOrder();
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
