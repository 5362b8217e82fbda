// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/frame_index.h"

#include "media/ffmpeg_util.h"
#include "media/packet_position.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace cuemender::media {

namespace {

// The stream's nominal rate when every frame lasts 1/rate, give or take one tick of the time base
// (a millisecond clock cannot hold 1001/24000 s exactly); 0 when the frames' durations vary.
double RateIfConstant(const std::vector<int64_t>& times, double timeBase, double rate)
{
    if (rate <= 0 || timeBase <= 0)
        return 0;
    const double frame = 1.0 / rate;
    for (size_t i = 1; i < times.size(); ++i) {
        const double d = static_cast<double>(times[i] - times[i - 1]) * timeBase;
        if (std::abs(d - frame) > timeBase * 1.001)
            return 0;
    }
    return rate;
}

bool TimedByChunks(const AVFormatContext* format)
{
    return std::string_view(format->iformat->name) == "avi";
}

// A raw MPEG-1/MPEG-2 video stream, whose timestamps FFmpeg makes up.
bool RawMpegVideo(const AVFormatContext* format, const AVStream* stream)
{
    const AVCodecID codec = stream->codecpar->codec_id;
    return std::string_view(format->iformat->name) == "mpegvideo" &&
           (codec == AV_CODEC_ID_MPEG1VIDEO || codec == AV_CODEC_ID_MPEG2VIDEO);
}

// Decoders hold back at most this many pictures to reorder them (H.264 and HEVC: 16), so the
// timestamps of neighbouring packets in decode order never fall further back than that.
constexpr int kMaxReorderedFrames = 16;

// The most common step between neighbouring timestamps: the length of one frame.
int64_t CommonStep(const std::vector<int64_t>& sorted)
{
    std::map<int64_t, int> steps;
    for (size_t i = 1; i < sorted.size(); ++i)
        ++steps[sorted[i] - sorted[i - 1]];
    int64_t best = 0;
    int votes = 0;
    for (const auto& [step, n] : steps)
        if (n > votes) {
            best = step;
            votes = n;
        }
    return best;
}

// Fits `missing` frames without timestamps into the gaps of the sorted timestamps.
void FillGaps(std::vector<int64_t>& times, int missing)
{
    const int64_t step = CommonStep(times);
    if (missing <= 0 || step <= 0 || times.empty())
        return;
    std::vector<int64_t> filled;
    filled.reserve(times.size() + missing);
    for (size_t i = 0; i < times.size(); ++i) {
        if (i > 0) {
            for (int64_t t = times[i - 1] + step; missing > 0 && times[i] - t >= step / 2; t += step) {
                filled.push_back(t);
                --missing;
            }
        }
        filled.push_back(times[i]);
    }
    // The rest come after the last one (the end of a stream often carries no timestamps).
    for (int64_t t = times.back() + step; missing > 0; t += step, --missing)
        filled.push_back(t);
    times = std::move(filled);
}

}  // namespace

int FrameIndex::FrameOfPicture(const AVFrame& picture) const
{
    if (numbering_ == Numbering::ChunkSlots) {
        if (picture.pkt_dts == AV_NOPTS_VALUE)
            return -1;
        const int64_t frame = picture.pkt_dts - firstDts_ - delay_;
        return frame >= 0 && frame < count_ ? static_cast<int>(frame) : -1;
    }
    if (numbering_ == Numbering::PictureTypes) {
        const int64_t pos = PacketPositionOf(picture);
        const auto it = std::lower_bound(framePos_.begin(), framePos_.end(), pos);
        if (pos < 0 || it == framePos_.end() || *it != pos)
            return -1;
        return frameOfPos_[static_cast<size_t>(it - framePos_.begin())];
    }
    if (picture.pts == AV_NOPTS_VALUE)
        return -1;
    int64_t time = picture.pts;
    if (!runs_.empty()) {
        const int64_t pos = PacketPositionOf(picture);
        if (pos < 0)
            return -1;
        const auto run =
            std::upper_bound(runs_.begin(), runs_.end(), pos, [](int64_t pos, const Run& r) { return pos < r.pos; });
        time += run == runs_.begin() ? 0 : std::prev(run)->shift;
    }
    const auto it = std::lower_bound(times_.begin(), times_.end(), time);
    return it != times_.end() && *it == time ? static_cast<int>(it - times_.begin()) : -1;
}

double FrameIndex::SecondsOfFrame(int frame) const
{
    if (numbering_ == Numbering::ChunkSlots || times_.empty())
        return static_cast<double>(firstDts_) * timeBase_ + frame * frameSeconds_;
    frame = std::clamp(frame, 0, count_);
    if (frame < static_cast<int>(times_.size()))
        return static_cast<double>(times_[frame]) * timeBase_;
    return static_cast<double>(times_.back()) * timeBase_ + frameSeconds_;
}

int FrameIndex::FrameAt(double seconds) const
{
    if (count_ <= 0)
        return 0;
    int frame;
    if (numbering_ == Numbering::ChunkSlots || times_.empty()) {
        // Slot times are exact multiples of the frame's length.
        const double slots = (seconds - static_cast<double>(firstDts_) * timeBase_) / frameSeconds_ + 1e-6;
        frame = slots < 0 ? 0 : static_cast<int>(std::min<double>(std::floor(slots), count_ - 1));
    } else {
        // A timestamp may be early by half a tick of its clock (milliseconds in Matroska).
        const double tick = std::min(timeBase_ / 2, frameSeconds_ / 4);
        const auto shown = std::upper_bound(times_.begin(), times_.end(), seconds + tick, [this](double s, int64_t t) {
            return s < static_cast<double>(t) * timeBase_;
        });
        frame = static_cast<int>(shown - times_.begin()) - 1;
    }
    return std::clamp(frame, 0, count_ - 1);
}

int FrameIndex::KeyPointFor(int frame) const
{
    const auto it =
        std::upper_bound(keys_.begin(), keys_.end(), frame, [](int f, const KeyPoint& k) { return f < k.frame; });
    return it == keys_.begin() ? 0 : static_cast<int>(it - keys_.begin()) - 1;
}

FrameIndex::Builder::Builder(const AVFormatContext* format, const AVStream* stream)
{
    index_.numbering_ = TimedByChunks(format)          ? Numbering::ChunkSlots
                        : RawMpegVideo(format, stream) ? Numbering::PictureTypes
                                                       : Numbering::PresentationOrder;
    index_.delay_ = stream->codecpar->video_delay;
    index_.timeBase_ = av_q2d(stream->time_base);
    const AVRational rate =
        av_guess_frame_rate(const_cast<AVFormatContext*>(format), const_cast<AVStream*>(stream), nullptr);
    guessedFrameSeconds_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0.04;
    guessedRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (index_.timeBase_ > 0)
        restartDrop_ = std::llround((kMaxReorderedFrames + 1) * guessedFrameSeconds_ / index_.timeBase_);
    runStarts_.push_back(0);
}

void FrameIndex::Builder::AddPicturePacket(const AVPacket& packet)
{
    const MpegPicture picture = pictureReader_.Read(packet.data, static_cast<size_t>(std::max(packet.size, 0)));
    const int frameIndex = displayOrder_.Add(picture);
    if (frameIndex < 0)
        return;
    ++packets_;
    index_.framePos_.push_back(packet.pos);
    if (picture == MpegPicture::Intra)
        intraPackets_.push_back({frameIndex, packet.pos});
}

void FrameIndex::Builder::Add(const AVPacket& packet)
{
    if (packet.flags & AV_PKT_FLAG_DISCARD)
        return;
    const bool key = packet.flags & AV_PKT_FLAG_KEY;
    if (firstPacketPos_ == -2) {
        firstPacketPos_ = packet.pos;
        firstPacketDts_ = packet.dts;
    }
    if (index_.numbering_ == Numbering::ChunkSlots) {
        if (packet.dts == AV_NOPTS_VALUE)
            return;
        if (packets_ == 0)
            index_.firstDts_ = packet.dts;
        if (lastDts_ != AV_NOPTS_VALUE && packet.dts <= lastDts_)
            return;  // not a new chunk
        lastDts_ = packet.dts;
        ++packets_;
        if (key)
            index_.keys_.push_back({static_cast<int>(packet.dts - index_.firstDts_), packet.dts, packet.pos});
        return;
    }
    if (index_.numbering_ == Numbering::PictureTypes) {
        AddPicturePacket(packet);
        return;
    }
    ++packets_;
    if (packet.pts == AV_NOPTS_VALUE) {
        ++missingTimes_;
        if (key)
            pendingKeys_.push_back({maxKnownBefore_, false, packet.dts, packet.pos, runStarts_.size() - 1});
        return;
    }
    if (maxKnownBefore_ != AV_NOPTS_VALUE && restartDrop_ > 0 && packet.pos >= 0 &&
        packet.pts < maxKnownBefore_ - restartDrop_) {
        // The timestamps start again: a new run, told apart by where its packets are.
        runStarts_.push_back(index_.times_.size());
        index_.runs_.push_back({packet.pos, 0});
        maxKnownBefore_ = AV_NOPTS_VALUE;
    }
    index_.times_.push_back(packet.pts);
    if (key)
        pendingKeys_.push_back({packet.pts, true, packet.pts, packet.pos, runStarts_.size() - 1});
    if (maxKnownBefore_ == AV_NOPTS_VALUE || packet.pts > maxKnownBefore_)
        maxKnownBefore_ = packet.pts;
}

FrameIndex FrameIndex::Builder::Finish()
{
    FrameIndex& x = index_;
    if (x.numbering_ == Numbering::ChunkSlots) {
        x.count_ = packets_ == 0 ? 0 : static_cast<int>(lastDts_ - x.firstDts_ + 1);
        x.frameSeconds_ = x.timeBase_ > 0 ? x.timeBase_ : guessedFrameSeconds_;
        x.constantRate_ = x.frameSeconds_ > 0 ? 1.0 / x.frameSeconds_ : 0;  // one chunk, one slot
    } else if (x.numbering_ == Numbering::PictureTypes) {
        x.count_ = displayOrder_.Finish();
        x.frameOfPos_ = displayOrder_.Take();
        x.frameSeconds_ = guessedFrameSeconds_;
        x.constantRate_ = guessedRate_;
        // Made-up timestamps are no use for seeking: the key points are found by position.
        for (const IntraPacket& p : intraPackets_)
            x.keys_.push_back({x.frameOfPos_[static_cast<size_t>(p.frameIndex)], AV_NOPTS_VALUE, p.pos});
    } else {
        FinishPresentationOrder();
    }
    // Key points in decode order have ascending frames; keep them so (a broken file may not).
    for (size_t i = 1; i < x.keys_.size(); ++i)
        x.keys_[i].frame = std::max(x.keys_[i].frame, x.keys_[i - 1].frame);
    if (x.keys_.empty() || x.keys_.front().frame != 0) {
        // Decoding can always start at the beginning of the file.
        x.keys_.insert(x.keys_.begin(), KeyPoint{0, firstPacketDts_, firstPacketPos_});
    }
    x.times_.shrink_to_fit();
    x.framePos_.shrink_to_fit();
    x.frameOfPos_.shrink_to_fit();
    x.keys_.shrink_to_fit();
    // Seeking to a timestamp of a file whose timestamps start again may land in a later run.
    if (!x.runs_.empty())
        x.keys_.front().fromStart = true;
    return std::move(index_);
}

void FrameIndex::Builder::FinishPresentationOrder()
{
    FrameIndex& x = index_;
    auto& t = x.times_;
    runStarts_.push_back(t.size());
    // Each run in presentation order, then each run after the one before it.
    for (size_t r = 0; r + 1 < runStarts_.size(); ++r)
        std::sort(t.begin() + static_cast<std::ptrdiff_t>(runStarts_[r]),
                  t.begin() + static_cast<std::ptrdiff_t>(runStarts_[r + 1]));
    if (!x.runs_.empty()) {
        const int64_t step = std::max<int64_t>(CommonStep(t), 1);
        for (size_t r = 1; r + 1 < runStarts_.size(); ++r) {
            const size_t begin = runStarts_[r], end = runStarts_[r + 1];
            if (begin == end || begin == 0)
                continue;
            const int64_t shift = t[begin - 1] + step - t[begin];
            for (size_t i = begin; i < end; ++i)
                t[i] += shift;
            x.runs_[r - 1].shift = shift;
        }
    }
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    FillGaps(t, missingTimes_);
    x.count_ = static_cast<int>(t.size());
    const int64_t step = CommonStep(t);
    x.frameSeconds_ = step > 0 ? step * x.timeBase_ : guessedFrameSeconds_;
    x.constantRate_ = RateIfConstant(t, x.timeBase_, guessedRate_);
    for (const PendingKey& k : pendingKeys_) {
        int frame = 0;
        if (k.time != AV_NOPTS_VALUE) {
            const int64_t shift = k.run == 0 ? 0 : x.runs_[k.run - 1].shift;
            const auto it = std::lower_bound(t.begin(), t.end(), k.time + shift);
            frame = static_cast<int>(it - t.begin());
            if (!k.exact)
                frame = std::min(frame + 1, x.count_ - 1);  // follows the highest frame before it
        }
        x.keys_.push_back({frame, k.seekTime, k.pos});
    }
}

FrameIndex ScanFrameIndex(AVFormatContext* format, int stream, const std::function<bool(double)>& progress)
{
    FrameIndex::Builder builder(format, format->streams[stream]);
    const PacketPtr packet = AllocPacket();
    const int64_t size = format->pb ? avio_size(format->pb) : -1;
    QElapsedTimer clock;
    clock.start();
    int64_t lastReport = -1000;  // the first report comes at once
    for (;;) {
        const int rc = av_read_frame(format, packet.get());
        if (rc < 0) {
            // A demuxer may stop on damaged data at the end; only a failing read is an error.
            if (format->pb && format->pb->error < 0 && format->pb->error != AVERROR_EOF)
                throw ReadFailed{format->pb->error};
            break;
        }
        if (packet->stream_index == stream)
            builder.Add(*packet);
        av_packet_unref(packet.get());
        if (progress && clock.elapsed() - lastReport >= 50) {
            lastReport = clock.elapsed();
            const double done = size > 0 ? static_cast<double>(avio_tell(format->pb)) / size : 0.0;
            if (!progress(std::clamp(done, 0.0, 1.0)))
                throw Cancelled{};
        }
    }
    return builder.Finish();
}

}  // namespace cuemender::media
