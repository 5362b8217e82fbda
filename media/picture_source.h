// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one owner of a video's decoder and frame server. Any thread may ask it for pictures: one
// request is served at a time, and a newer request supersedes an older one, which gives up
// between two packets (a jump cancels the decoding of a group still under way) and returns no
// picture. A picture the cache holds is given at once, without waiting for the decoder. The
// index is fixed once the file is open and may be read from any thread.

#include "media/frame_cache.h"
#include "media/frame_index.h"
#include "media/frame_server.h"
#include "media/video_decoder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace cuemender::media {

class PictureSource {
public:
    PictureSource(std::unique_ptr<VideoDecoder> decoder, FrameIndex index, FrameCache& cache);
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    const FrameIndex& Index() const { return index_; }

    // Every picture given out is made ready for the display (see FrameCache::MakeReady) on the
    // calling thread, unless it already is.

    // The picture of frame 0 for opening the file (see FrameServer::First).
    PicturePtr First();
    // The picture of `frame`; null when a newer request or Cancel superseded this one. Throws
    // Error when the file cannot give it. `leaveRunUp`: see FrameServer::Get.
    PicturePtr Get(int frame, bool leaveRunUp = false);
    // Supersedes the request under way, if any.
    void Cancel() { ++version_; }

    // Work ahead (see FrameServer::Fill) on behalf of the request numbered `asOf` (Version() when
    // it was planned): it waits its turn like a request, but never supersedes one; any newer
    // request or Cancel stops it between two packets. Returns false when it was stopped; adds
    // the pictures it decoded to `decoded`.
    bool Fill(int first, int last, int stopWhenRefused, uint64_t asOf, long& decoded);
    // The number of the latest request.
    uint64_t Version() const { return version_; }

    const FrameServer::Stats& Stats() const { return server_.stats(); }

private:
    PicturePtr Ready(PicturePtr picture);

    FrameCache& cache_;
    std::unique_ptr<VideoDecoder> decoder_;
    const FrameIndex index_;
    std::atomic<uint64_t> version_{0};
    std::atomic<uint64_t> serving_{0};  // the version of the request being served
    std::mutex mutex_;                  // held while a request is served
    FrameServer server_;
};

}  // namespace cuemender::media
