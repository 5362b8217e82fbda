// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/playback_news.h"

#include <utility>

namespace cuemender::media {

void PlaybackNews::Post(Item item)
{
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    // One wake-up serves the items posted until Deliver runs: three posts queue one call.
    if (!std::exchange(wakePending_, true))
        QMetaObject::invokeMethod(this, "Deliver", Qt::QueuedConnection);
}

void PlaybackNews::Deliver()
{
    std::vector<Item> taken;
    {
        // Clearing the flag under the same lock as the swap makes a later item queue a new
        // wake-up. deliver_ runs unlocked, so it may Post.
        std::lock_guard lock(mutex_);
        taken.swap(items_);
        wakePending_ = false;
    }
    for (const Item& item : taken)
        deliver_(item);
}

}  // namespace cuemender::media
