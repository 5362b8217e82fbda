// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What playback tells the player (a frame is due, the end, an error), carried from the playback
// thread to the thread this object lives in. The news travels under a lock of its own; only a
// bare wake-up call goes through the event queue, so nothing of ours crosses threads inside
// Qt's queued calls.

#include "media/picture.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace cuemender::media {

class PlaybackNews : public QObject {
    Q_OBJECT
public:
    struct Item {
        enum class Kind { Shown, Ended, Failed, Ready };  // Ready: from decoding ahead, any time
        Kind kind = Kind::Shown;
        int generation = 0;   // which playback it comes from
        int frame = 0;        // Shown
        PicturePtr picture;   // Shown
        std::string message;  // Failed
    };

    // `deliver` runs in this object's thread, from the event loop, for each item in order.
    explicit PlaybackNews(std::function<void(const Item&)> deliver) : deliver_(std::move(deliver)) {}

    void Post(Item item);  // any thread

private Q_SLOTS:
    void Deliver();

private:
    std::function<void(const Item&)> deliver_;
    std::mutex mutex_;
    std::vector<Item> items_;
    bool wakePending_ = false;
};

}  // namespace cuemender::media
