/*
 * Pins down when queued work runs and who hears a notification. MainLoop takes tasks from several
 * threads and runs them inside drain(), on the thread that calls it. NotificationCenter calls its
 * observers directly within post(), so its tests change the list of observers while it is being
 * walked.
 */
#include "MainLoop.h"

#include "NotificationCenter.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using wzplatform::MainLoop;
using wzplatform::Notification;
using wzplatform::NotificationCenter;

TEST(MainLoopTest, DrainRunsWhatWasQueuedInOrderAndChainsWaitATick) {
    platformtest::CleanPlatform clean;
    std::vector<int> ran;
    MainLoop::post([&] { ran.push_back(1); });
    MainLoop::post([&] {
        ran.push_back(2);
        MainLoop::post([&] { ran.push_back(3); });
    });
    // An empty task is dropped at once, which is why two are pending and not three.
    MainLoop::post(nullptr);
    EXPECT_EQ(2u, MainLoop::pending());
    EXPECT_TRUE(ran.empty());
    // A drain runs what was queued when it began. Task 3, posted by task 2, waits for the next
    // one; otherwise a task that keeps posting itself would never let drain() return.
    EXPECT_EQ(2u, MainLoop::drain());
    EXPECT_EQ((std::vector<int>{1, 2}), ran);
    EXPECT_EQ(1u, MainLoop::drain());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ran);
    EXPECT_EQ(0u, MainLoop::drain());
}

TEST(MainLoopTest, OtherThreadsMayPostButOnlyDrainRuns) {
    platformtest::CleanPlatform clean;
    const std::thread::id mainThread = std::this_thread::get_id();
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                MainLoop::post([&] {
                    EXPECT_EQ(mainThread, std::this_thread::get_id());
                    // Needs no lock: the tasks run one after another on the main thread, after the
                    // workers have been joined.
                    ++ran;
                });
        });
    }
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(0, ran);
    EXPECT_EQ(400u, MainLoop::drain());
    EXPECT_EQ(400, ran);
}

TEST(NotificationCenterTest, ObserversHearTheirNameInOrderAndMayLeaveMidPost) {
    NotificationCenter center;
    std::vector<std::string> heard;
    int a = 0, b = 0, c = 0;
    int payload = 42;
    // Changes the list in the middle of a post: it removes itself, removes c, whose turn is still
    // to come, and adds a new observer under the same name.
    center.addObserver(&a, "MOVIEENDED", [&](const Notification& n) {
        heard.push_back("a");
        EXPECT_EQ(&payload, n.object);
        EXPECT_EQ("MOVIEENDED", n.name);
        center.removeObserver(&a);                // itself
        center.removeObserver(&c, "MOVIEENDED");  // one still to come
        center.addObserver(&a, "MOVIEENDED", [&](const Notification&) { heard.push_back("a2"); });
    });
    center.addObserver(&b, "MOVIEENDED", [&](const Notification&) { heard.push_back("b"); });
    center.addObserver(&b, "MOVIEENDED", [&](const Notification&) { heard.push_back("b'"); });
    center.addObserver(&c, "MOVIEENDED", [&](const Notification&) { heard.push_back("c"); });
    center.addObserver(&c, "other", [&](const Notification&) { heard.push_back("c-other"); });

    center.post("MOVIEENDED", &payload);
    // c is skipped although it was registered when the post began, and "a2" is not heard because
    // it joined during the post.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "b'"}), heard);

    heard.clear();
    center.post("MOVIEENDED", &payload);
    // "a2" comes last because adding it again put it behind both entries of b.
    EXPECT_EQ((std::vector<std::string>{"b", "b'", "a2"}), heard);

    heard.clear();
    // One call removes both entries that b holds under this name.
    center.removeObserver(&b, "MOVIEENDED");
    center.post("other");
    center.post("nobody");
    EXPECT_EQ((std::vector<std::string>{"c-other"}), heard);
    EXPECT_EQ(1u, center.observerCount("MOVIEENDED"));
    EXPECT_EQ(1u, center.observerCount("other"));
}

}  // namespace
