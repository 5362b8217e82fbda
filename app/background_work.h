// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work on a file, done on a worker thread while the window's thread shows a progress box
// (once the work has taken half a second) with a Cancel button, and keeps handling events.

#include "app/scan_progress.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace cuemender {

// Tells the work how far it is (0..1); false once the user has cancelled: the work should stop
// soon after.
using WorkProgress = std::function<bool(double fraction)>;

// Runs `work(progress)` on a worker thread and waits for it here, the progress box showing;
// nullopt when the user cancelled. What the work throws is thrown here. The work must not touch
// widgets.
template <class Work>
auto RunInBackground(const QString& fileName, const QString& title, Work&& work)
    -> std::optional<decltype(work(std::declval<const WorkProgress&>()))>
{
    std::atomic<double> done{0};
    std::atomic<bool> cancelled{false};
    const WorkProgress progress = [&](double fraction) {
        done = std::clamp(fraction, 0.0, 1.0);
        return !cancelled.load();
    };
    auto future = std::async(std::launch::async, [&] { return work(progress); });
    // However this ends, the worker is told to stop before the future waits for it.
    struct StopOnExit {
        std::atomic<bool>& cancelled;
        ~StopOnExit() { cancelled = true; }
    } stop{cancelled};
    {
        const auto box = MakeScanProgressDialog(fileName, title);
        while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (!box(done.load()))
                cancelled = true;
        }
    }
    auto result = future.get();  // rethrows what the worker threw
    if (cancelled)
        return std::nullopt;
    return result;
}

}  // namespace cuemender
