/*
 * Checks the job system's parallel loops, chained jobs and background tasks, run on worker
 * threads. Schedule and ParallelFor return a JobHandle that can be passed on as a dependency, and
 * Run returns a TaskHandle to wait for. Jobs write to locals captured by reference, so a test must
 * complete or wait for them before those locals go away. Exceptions end up in the log, not in the
 * caller.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <future>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "support/LogCapture.h"

namespace engine::jobs {
namespace {

class JobsTest : public ::testing::Test {
protected:
    // Workers are stopped in the destructor body, before m_Log is destroyed, so anything they
    // still log is captured.
    ~JobsTest() override { JobSystem::Shutdown(); }
    testing_support::LogCapture m_Log;
};

TEST_F(JobsTest, ParallelForVisitsEveryIndexExactlyOnce) {
    JobSystem::Start(4);
    struct Case {
        int count, batchSize;
    };
    // The cases include no items, fewer items than a batch, a batch size of 0, and 1000 items in
    // batches of 7, which leaves a short last batch.
    const Case cases[] = {{0, 16}, {1, 16}, {3, 1}, {5, 0}, {1000, 7}, {1000000, 1024}, {1000000, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // One spare element keeps the array from being empty when the count is 0.
        auto visits = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(c.count) + 1);
        JobHandle h = ParallelFor(c.count, c.batchSize, [&visits](int i) { visits[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed); });
        h.Complete();
        EXPECT_TRUE(h.IsCompleted());
        // Wrong counts are summed up so that a failure gives one message instead of up to a
        // million.
        int wrong = 0;
        for (int i = 0; i < c.count; ++i) wrong += visits[static_cast<std::size_t>(i)].load() != 1;
        EXPECT_EQ(wrong, 0);
    }
    // A negative count runs no item and is logged, but its handle can still be completed.
    JobHandle refused = ParallelFor(-3, 4, [](int) { FAIL() << "no index of a negative count"; });
    refused.Complete();
    EXPECT_TRUE(m_Log.Contains("item count -3"));
}

TEST_F(JobsTest, ChainedJobsRunInOrderAndSeeEachOthersResults) {
    std::vector<int> order;  // no lock: the chain orders the writes
    std::vector<float> values(10000);
    JobHandle a = Schedule([&] { order.push_back(1); });
    JobHandle b = ParallelFor(static_cast<int>(values.size()), 64, [&](int i) { values[static_cast<std::size_t>(i)] = static_cast<float>(i); }, a);
    JobHandle c = Schedule(
        [&] {
            // Reads the last value written by b, so a result of 9999 shows that c saw the finished
            // loop.
            order.push_back(static_cast<int>(values[9999]));
            order.push_back(3);
        },
        b);
    c.Complete();
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_EQ(order, (std::vector<int>{1, 9999, 3}));
    c.Complete();  // a second call does nothing
    EXPECT_TRUE(JobHandle().IsCompleted());
    // A default handle stands for no work: it counts as completed, and completing it returns.
    JobHandle().Complete();
}

TEST_F(JobsTest, ThrowingJobIsLoggedOnceAndStillCompletes) {
    std::atomic<int> visited{0};
    JobHandle bad = ParallelFor(1000, 10, [&](int i) {
        // Ten items throw: 0, 100 and so on up to 900. Each is the first of its batch of 10, so
        // the whole batch is lost, leaving 1000 - 100 = 900 visits.
        if (i % 100 == 0) throw std::runtime_error("bad item");
        visited.fetch_add(1);
    });
    std::atomic<bool> after{false};
    JobHandle next = Schedule([&] { after = true; }, bad);
    next.Complete();
    EXPECT_TRUE(bad.IsCompleted());
    EXPECT_TRUE(after) << "a job after a failed one still runs";
    EXPECT_EQ(visited.load(), 1000 - 10 * 10) << "only the throwing batches stop early";
    // Ten batches failed, but the job is reported with one entry.
    EXPECT_EQ(m_Log.Texts(LogType::Error), (std::vector<std::string>{"job failed: bad item"}));
}

TEST_F(JobsTest, WorkersAreNamed) {
    JobSystem::Start(3);
    EXPECT_EQ(JobSystem::workerCount(), 3);
    std::mutex mutex;
    std::set<std::string> names, threadNames;
    std::vector<TaskHandle> tasks;
    for (int i = 0; i < 30; ++i) {
        tasks.push_back(jobs::Run([&] {
            // Linux limits thread names to 16 bytes including the terminator, which "JobWorker 0"
            // fits.
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            // Tasks on different workers insert into the same two sets.
            std::lock_guard lock(mutex);
            names.insert(JobSystem::CurrentWorkerName());
            threadNames.insert(name);
        }));
    }
    for (auto& t : tasks) t.Wait();
    // Which workers pick up tasks is left to scheduling, so the names are checked against the
    // allowed ones without requiring all three.
    for (const auto& n : names) EXPECT_TRUE(n == "JobWorker 0" || n == "JobWorker 1" || n == "JobWorker 2") << n;
    EXPECT_EQ(names, threadNames);
    EXPECT_EQ(JobSystem::CurrentWorkerName(), "") << "the main thread is no worker";
}

TEST_F(JobsTest, ThrowingTaskIsLoggedAndDone) {
    TaskHandle t = jobs::Run([] { throw std::runtime_error("task broke"); });
    // Wait returns normally; the task's exception is not thrown again here.
    t.Wait();
    EXPECT_TRUE(t.IsDone());
    EXPECT_TRUE(m_Log.Contains("background task failed: task broke"));
    EXPECT_TRUE(TaskHandle().IsDone());
}

TEST_F(JobsTest, ShutdownRunsQueuedTasksAndNothingAfter) {
    JobSystem::Start(1);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> ran{0};
    // Holds the only worker, so the four tasks queued next cannot start until the gate opens.
    TaskHandle blocker = jobs::Run([gate] { gate.wait(); });
    std::vector<TaskHandle> queued;
    for (int i = 0; i < 4; ++i) queued.push_back(jobs::Run([&ran] { ran.fetch_add(1); }));
    EXPECT_FALSE(queued.back().IsDone()) << "the only worker is held";
    // The gate must open before Shutdown, which waits for the queued tasks; otherwise the blocker
    // would never finish.
    release.set_value();
    JobSystem::Shutdown();
    EXPECT_EQ(ran.load(), 4);
    EXPECT_TRUE(blocker.IsDone());
    for (auto& t : queued) EXPECT_TRUE(t.IsDone());
}

}  // namespace
}  // namespace engine::jobs
