#include "media/playback_news.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace cuemender::media {

namespace {
const QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

void PlaybackNews::Post(Item item)
{
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    if (!std::exchange(wakePending_, true))
        QCoreApplication::postEvent(this, new QEvent(kWake));
}

bool PlaybackNews::event(QEvent* event)
{
    std::vector<Item> taken;
    {
        // The wake-up event was made under this lock: it is read under it too.
        std::lock_guard lock(mutex_);
        if (event->type() == kWake) {
            taken.swap(items_);
            wakePending_ = false;
        }
    }
    if (event->type() != kWake)
        return QObject::event(event);
    for (const Item& item : taken)
        deliver_(item);
    return true;
}

}  // namespace cuemender::media
