// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work on a file, done on a thread of its own while the window's thread goes on: the one way
// the window and its features run work off their thread. The work is told how far it is and
// whether to stop; it must not touch widgets. The window's thread may wait for it with a progress
// box (shown once the wait has taken half a second) whose Cancel stops the wait, or be told on
// its own thread when the work is over. Destroying the task stops the work and waits for it.

#include "toolkit/scan_progress.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <stdexcept>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace cuemender {

// Tells the work how far it is (0..1); false once it should stop: the work should end soon after.
using WorkProgress = std::function<bool(double fraction)>;

template <class Result>
class BackgroundTask {
public:
    explicit BackgroundTask(std::function<Result(const WorkProgress&)> work) : shared_(std::make_shared<Shared>())
    {
        thread_ = std::thread([shared = shared_, work = std::move(work)] {
            const WorkProgress progress = [&](double fraction) {
                shared->done = std::clamp(fraction, 0.0, 1.0);
                return !shared->cancelled.load();
            };
            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(work(progress));
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard lock(shared->mutex);
            shared->result = std::move(result);
            shared->error = error;
            shared->finished = true;
            shared->over.notify_all();
        });
    }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    ~BackgroundTask()
    {
        Cancel();
        thread_.join();
    }

    void Cancel() { shared_->cancelled = true; }
    bool Cancelled() const { return shared_->cancelled; }
    bool Finished() const
    {
        const std::lock_guard lock(shared_->mutex);
        return shared_->finished;
    }
    double Done() const { return shared_->done; }

    // Once Finished: what the work returned; what it threw is thrown here.
    const Result& Get() const
    {
        const std::lock_guard lock(shared_->mutex);
        if (!shared_->finished)
            throw std::logic_error("The work is not over yet");
        if (shared_->error)
            std::rethrow_exception(shared_->error);
        return *shared_->result;
    }

    // Waits on the window's thread, handling its events, with the progress box naming `fileName`
    // under `title`. False when the user cancelled the wait (the work goes on; Cancel stops it).
    bool Wait(const QString& fileName, const QString& title)
    {
        const auto box = MakeScanProgressDialog(fileName, title);
        std::unique_lock lock(shared_->mutex);
        while (!shared_->finished) {
            shared_->over.wait_for(lock, std::chrono::milliseconds(50));
            if (shared_->finished)
                break;
            lock.unlock();
            const bool goOn = box(Done());
            lock.lock();
            if (!goOn)
                return false;
        }
        return true;
    }

    // Calls `finished` on this thread once the work is over (a look a few times a second), unless
    // the task goes first.
    void WhenFinished(std::function<void()> finished)
    {
        poll_ = std::make_unique<QTimer>();
        poll_->setInterval(100);
        QObject::connect(poll_.get(), &QTimer::timeout, poll_.get(), [this, finished = std::move(finished)] {
            if (!Finished())
                return;
            poll_->stop();
            finished();
        });
        poll_->start();
    }

private:
    // What the worker shares with the window's thread; it outlives the task while the thread runs.
    struct Shared {
        std::atomic<bool> cancelled{false};
        std::atomic<double> done{0};
        mutable std::mutex mutex;
        std::condition_variable over;
        bool finished = false;
        std::optional<Result> result;
        std::exception_ptr error;
    };
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    std::unique_ptr<QTimer> poll_;
};

// Runs `work(progress)` off the window's thread and waits for it here, the progress box showing;
// nullopt when the user cancelled (the work is stopped). What the work throws is thrown here.
template <class Work>
auto RunInBackground(const QString& fileName, const QString& title, Work&& work)
    -> std::optional<decltype(work(std::declval<const WorkProgress&>()))>
{
    using Result = decltype(work(std::declval<const WorkProgress&>()));
    BackgroundTask<Result> task(std::forward<Work>(work));
    if (!task.Wait(fileName, title))
        return std::nullopt;  // the task stops and is waited for as it goes
    return task.Get();
}

}  // namespace cuemender
