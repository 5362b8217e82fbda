// SPDX-License-Identifier: GPL-3.0-or-later
// Work off the window's thread: its result or its error reaches the window's thread, a task that
// goes stops its work and waits for it, and the word that the work is over comes on the window's
// thread, never after the task is gone.
#include "common/error.h"
#include "toolkit/background_work.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace cuemender {
namespace {

// Handles the window thread's events until `done` or `milliseconds` have passed.
template <class Done>
void RunEventsUntil(Done done, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(BackgroundWork, ResultAndErrorReachTheWaitingThread)
{
    EXPECT_EQ(RunInBackground(QStringLiteral("a.mkv"), QStringLiteral("Test"),
                              [](const WorkProgress& progress) {
                                  progress(0.5);
                                  return 42;
                              }),
              42);
    EXPECT_THROW(RunInBackground(QStringLiteral("a.mkv"), QStringLiteral("Test"),
                                 [](const WorkProgress&) -> int { throw Error("Cannot read a.mkv"); }),
                 Error);
}

TEST(BackgroundWork, ATaskThatGoesStopsItsWorkAndWaitsForIt)
{
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    {
        BackgroundTask<int> task([&](const WorkProgress& progress) {
            started = true;
            while (progress(0.1))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped = true;
            return 0;
        });
        while (!started)
            std::this_thread::yield();
        EXPECT_FALSE(task.Finished());
    }
    EXPECT_TRUE(stopped);  // the work saw the stop before the task was gone
}

TEST(BackgroundWork, TheEndIsToldOnTheWindowThreadOnlyWhileTheTaskLives)
{
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> release{false};
    int told = 0;
    auto task = std::make_unique<BackgroundTask<int>>([&](const WorkProgress&) {
        while (!release)
            std::this_thread::yield();
        return 7;
    });
    task->WhenFinished([&] {
        EXPECT_EQ(std::this_thread::get_id(), windowThread);
        EXPECT_EQ(task->Get(), 7);
        ++told;
    });
    release = true;
    RunEventsUntil([&] { return told > 0; });
    EXPECT_EQ(told, 1);

    // A task gone before its work ended tells nobody.
    told = 0;
    release = false;
    task = std::make_unique<BackgroundTask<int>>([&](const WorkProgress& progress) {
        while (!release && progress(0))
            std::this_thread::yield();
        return 0;
    });
    task->WhenFinished([&] { ++told; });
    task.reset();
    RunEventsUntil([] { return false; }, 400);  // a few looks of the poll
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace cuemender
