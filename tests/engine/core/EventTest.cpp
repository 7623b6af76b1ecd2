/*
 * Checks how an event keeps and calls its handlers when they are removed, changed mid-call, copied
 * or added from several threads, and how actions posted by worker threads reach the main thread.
 * An Invoke walks the handlers that were there when it began, and Drain leaves actions posted
 * while it runs; what is added meanwhile waits for the next round.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MainThread.h"

namespace engine {
namespace {

struct Counter {
    int hits = 0;
    void Hit(int n) { hits += n; }
};

TEST(Event, MemberDelegatesCompareByObjectAndMethod) {
    Counter a, b;
    Event<int> e;
    e.Add(Delegate<void(int)>::Bind(&a, &Counter::Hit));
    e.Add(Delegate<void(int)>::Bind(&b, &Counter::Hit));
    e.Invoke(2);
    // A delegate built afresh from the same object and method equals the stored one, so no handle
    // has to be kept for removal.
    EXPECT_TRUE(e.Remove(Delegate<void(int)>::Bind(&a, &Counter::Hit)));
    EXPECT_FALSE(e.Remove(Delegate<void(int)>::Bind(&a, &Counter::Hit)));
    e.Invoke(1);
    EXPECT_EQ(a.hits, 2);
    EXPECT_EQ(b.hits, 3);
}

TEST(Event, HandlersChangedDuringInvokeApplyNextTime) {
    Event<> e;
    int first = 0, added = 0;
    // Declared before it is assigned so that the lambda can capture it and remove itself.
    Delegate<void()> self;
    self = Delegate<void()>([&] {
        ++first;
        e.Remove(self);
        e.Add([&] { ++added; });
    });
    e.Add(self);
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
}

TEST(Event, AHandlerThatDestroysItsEventLetsTheRestOfTheInvokeRun) {
    auto owner = std::make_unique<Event<int>>();
    int later = 0;
    owner->Add([&](int) { owner.reset(); });
    owner->Add([&](int n) { later += n; });
    owner->Invoke(3);
    EXPECT_FALSE(owner);
    EXPECT_EQ(later, 3) << "the walked list outlives its event";
}

TEST(Event, CopiesAndMovesKeepTheirOwnHandlers) {
    int hits = 0;
    Event<> original;
    original.Add([&] { ++hits; });
    Event<> copy = original;
    copy.Add([&] { hits += 10; });
    original.Invoke();
    EXPECT_EQ(hits, 1) << "a change to the copy leaves the original alone";
    Event<> moved = std::move(copy);
    moved.Invoke();
    EXPECT_EQ(hits, 12);
    // By now hits is 12: 1 from the original and 11 from moved. The assigned copy must keep both
    // handlers after moved is cleared, which gives 23.
    copy = moved;
    moved.Clear();
    copy.Invoke();
    EXPECT_EQ(hits, 23);
    EXPECT_TRUE(moved.empty());
}

TEST(Event, ConcurrentSubscribersFromManyThreads) {
    ConcurrentEvent<int> e;
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    std::vector<Delegate<void(int)>> handlers;
    // Filled before the threads start, since they read the vector without a lock.
    for (int i = 0; i < 8; ++i) handlers.emplace_back([&total](int n) { total += n; });
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int k = 0; k < 200; ++k) {
                e.Add(handlers[i]);
                e.Remove(handlers[i]);
            }
            e.Add(handlers[i]);
        });
    for (auto& t : threads) t.join();
    e.Invoke(1);
    // Each thread ends on one Add, so eight handlers are left and each adds 1.
    EXPECT_EQ(total.load(), 8);
}

TEST(MainThread, ActionsFromManyThreadsRunOnceInPerThreadOrder) {
    MainThread::MarkCurrent();
    constexpr int kThreads = 8, kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The actions run in Drain on the test's thread, so seen needs no lock.
            for (int i = 0; i < kPerThread; ++i) MainThread::Post([&, t, i] { seen[t].push_back(i); });
        });
    for (auto& t : threads) t.join();
    int late = 0;
    MainThread::Post([&] { MainThread::Post([&] { ++late; }); });
    MainThread::Drain();
    EXPECT_EQ(late, 0);  // queued while running: next drain
    MainThread::Drain();
    EXPECT_EQ(late, 1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

}  // namespace
}  // namespace engine
