// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bounded queue between one thread that makes items and one that takes them. Either side may
// close it: the maker then stops at its next push, the taker once the queue is empty.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace cuemender {

template <class Item>
class BlockQueue {
public:
    explicit BlockQueue(size_t capacity) : capacity_(capacity) {}

    // Waits for room; false (the item dropped) once the queue is closed.
    bool Push(Item item)
    {
        std::unique_lock lock(mutex_);
        roomOrClosed_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
        if (closed_)
            return false;
        items_.push_back(std::move(item));
        itemOrClosed_.notify_one();
        return true;
    }

    // Waits for an item; false when the queue is closed and empty.
    bool Pop(Item& item)
    {
        std::unique_lock lock(mutex_);
        itemOrClosed_.wait(lock, [&] { return closed_ || !items_.empty(); });
        if (items_.empty())
            return false;
        item = std::move(items_.front());
        items_.pop_front();
        roomOrClosed_.notify_one();
        return true;
    }

    void Close()
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        roomOrClosed_.notify_all();
        itemOrClosed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable roomOrClosed_;
    std::condition_variable itemOrClosed_;
    std::deque<Item> items_;
    size_t capacity_;
    bool closed_ = false;
};

}  // namespace cuemender
