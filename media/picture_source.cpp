// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture_source.h"

namespace cuemender::media {

// Members are built in declaration order, so decoder_ and index_ exist before server_, declared
// last, is given them. The lambda tells the server that its request is superseded once version_
// differs from serving_.
PictureSource::PictureSource(std::unique_ptr<VideoDecoder> decoder, FrameIndex index, FrameCache& cache)
    : cache_(cache),
      decoder_(std::move(decoder)),
      index_(std::move(index)),
      server_(*decoder_, index_, cache, [this] { return version_ != serving_; })
{
}

PicturePtr PictureSource::First()
{
    const uint64_t mine = ++version_;
    std::lock_guard lock(mutex_);
    serving_ = mine;
    return Ready(server_.First());
}

PicturePtr PictureSource::Ready(PicturePtr picture)
{
    if (picture)
        cache_.MakeReady(picture);
    return picture;
}

PicturePtr PictureSource::Get(int frame, bool leaveRunUp)
{
    // Counted up before waiting for the mutex, so that the request holding it sees the change and
    // gives way. With 4 being served, this one becomes 5; if 6 arrives before 5 has the lock, 5
    // returns null below.
    const uint64_t mine = ++version_;
    // A cached picture needs no decoder: it does not wait for work ahead to give way.
    if (PicturePtr cached = server_.Cached(frame))
        return Ready(std::move(cached));
    std::lock_guard lock(mutex_);
    if (version_ != mine)
        return nullptr;  // a newer one came while this one waited
    serving_ = mine;
    try {
        return Ready(server_.Get(frame, leaveRunUp));
    } catch (const Superseded&) {
        return nullptr;
    }
}

bool PictureSource::Fill(int first, int last, int stopWhenRefused, uint64_t asOf, long& decoded)
{
    std::lock_guard lock(mutex_);
    if (version_ != asOf)
        return false;
    serving_ = asOf;
    const long before = server_.stats().decoded;
    // Adds the difference when Fill returns or throws, so a stopped run still reports its
    // pictures: 120 before and 127 after add 7.
    struct Count {
        const FrameServer& server;
        long before;
        long& decoded;
        ~Count() { decoded += server.stats().decoded - before; }
    } count{server_, before, decoded};
    try {
        server_.Fill(first, last, stopWhenRefused);
    } catch (const Superseded&) {
        return false;
    }
    // A request that came after the server's last check counts as a stop too.
    return version_ == asOf;
}

}  // namespace cuemender::media
