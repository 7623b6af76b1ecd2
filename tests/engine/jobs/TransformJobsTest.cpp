/*
 * Exercises jobs that move transforms on worker threads while the main thread goes on.
 * ParallelForTransform hands its callback a TransformAccess holding a pose, and what the callback
 * writes there reaches the real Transform only when the handle is completed on the main thread.
 * The tests schedule work over a TransformAccessArray, then step frames, destroy objects, chain
 * handles, complete from a worker or shut the job system down, and compare the transforms before
 * and after. The array's growth and removal, and plain background tasks, are covered as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/core/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/TransformAccessArray.h"
#include "support/TestPlayer.h"

namespace engine::jobs {
namespace {

class TransformJobsTest : public ::testing::Test {
protected:
    // Runs before m_Player is destroyed, so jobs a test left open are completed while the player
    // still exists.
    ~TransformJobsTest() override { JobSystem::Shutdown(); }

    Transform* Make(float x) {
        GameObject* go = GameObject::Create("Item");
        go->transform()->set_position({x, 0, 0});
        return go->transform();
    }
    // Lifts every transform by one unit and turns it to face +x.
    static JobHandle Lift(const TransformAccessArray& array, JobHandle after = {}) {
        return ParallelForTransform(
            array,
            [](int, TransformAccess& t) {
                t.set_position(t.position() + Vector3(0, 1, 0));
                t.set_rotation(Quaternion::Euler(0, 90, 0));
            },
            after);
    }

    testing_support::TestPlayer m_Player;
};

TEST_F(TransformJobsTest, WritesLandOnlyWhenTheJobIsCompletedEvenFramesLater) {
    TransformAccessArray array(4);
    std::vector<Transform*> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(Make(static_cast<float>(i)));
        array.Add(items.back());
    }
    JobHandle h = Lift(array);
    m_Player.Step(3);  // the job may finish meanwhile; its writes still wait
    // Three frames have passed and y is still 0, whether or not the workers are done by now.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(items[static_cast<std::size_t>(i)]->position(), Vector3(static_cast<float>(i), 0, 0));
    h.Complete();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->position(), Vector3(static_cast<float>(i), 1, 0));
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->rotation(), Quaternion::Euler(0, 90, 0));
    }
    // Starting at 4, a hundred items need five doublings: 8, 16, 32, 64, 128.
    EXPECT_EQ(array.capacity(), 128) << "the capacity doubled as the array grew";
}

TEST_F(TransformJobsTest, JobSeesThePosesOfItsScheduleAndSkipsDestroyedTransforms) {
    TransformAccessArray array(8);
    Transform* kept = Make(1);
    Transform* destroyedBefore = Make(2);
    Transform* destroyedAfter = Make(3);
    array.Add(kept);
    array.Add(destroyedBefore);
    array.Add(destroyedAfter);
    // The slot is not removed from the array: it reads as null afterwards, and destroyedAfter
    // keeps index 2.
    Object::DestroyImmediate(destroyedBefore->gameObject());
    std::atomic<int> calls{0};
    // Sized before scheduling, so each call writes its own element and no lock is needed.
    std::vector<Vector3> seen(3);
    // The callback refers to locals by reference, so the handle has to be completed before they go
    // out of scope.
    JobHandle h = ParallelForTransform(array, [&](int i, TransformAccess& t) {
        calls.fetch_add(1);
        seen[static_cast<std::size_t>(i)] = t.position();
        EXPECT_EQ(t.localToWorldMatrix().GetPosition(), t.position());
        t.set_position(t.position() * 10.0f);
    });
    kept->set_position({5, 0, 0});  // after scheduling: the job keeps the pose it read
    // Destroyed after scheduling, so the job still runs for it with x = 3, but by the time of
    // Complete there is no transform left to receive the write.
    Object::Destroy(destroyedAfter->gameObject());
    m_Player.Step();
    h.Complete();
    EXPECT_EQ(calls.load(), 2) << "a transform already gone is not handed to the job";
    EXPECT_EQ(seen[0], Vector3(1, 0, 0));
    EXPECT_EQ(seen[2], Vector3(3, 0, 0));
    // The job read x = 1 and wrote 10, which replaces the 5 set in between.
    EXPECT_EQ(kept->position(), Vector3(10, 0, 0));
    EXPECT_EQ(array[1], nullptr);
    EXPECT_EQ(array[2], nullptr);
}

TEST_F(TransformJobsTest, ChainOfTransformJobsSeesEarlierWritesAndLandsInOrder) {
    TransformAccessArray array(2);
    Transform* t = Make(0);
    array.Add(t);
    std::vector<float> heights(1);
    JobHandle first = Lift(array);
    // The dependencies order the accesses to heights[0]: this job runs after the first lift, and
    // the last job reads the 7 only once this one is done.
    JobHandle middle = ParallelFor(1, 1, [&](int) { heights[0] = 7; }, first);
    JobHandle last = ParallelForTransform(
        array, [&](int, TransformAccess& a) { a.set_position(a.position() + Vector3(0, heights[0], 0)); }, middle);
    // Completing the end of the chain completes what it depends on: 0 + 1 from the first job + 7
    // gives y = 8.
    last.Complete();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(t->position(), Vector3(0, 8, 0)) << "lifted by one, then by the middle job's seven";
    EXPECT_EQ(t->rotation(), Quaternion::Euler(0, 90, 0)) << "the first job's rotation landed too";
    first.Complete();
    EXPECT_EQ(t->position(), Vector3(0, 8, 0)) << "completing an earlier job again changes nothing";
}

TEST_F(TransformJobsTest, CompletingOnAWorkerLeavesTheWritesToTheMainThread) {
    TransformAccessArray array(2);
    Transform* t = Make(0);
    array.Add(t);
    JobHandle h = Lift(array);
    // The lambda holds a copy of the handle that refers to the same job, and is mutable because
    // Complete is called on that copy.
    TaskHandle waiter = jobs::Run([h]() mutable { h.Complete(); });
    waiter.Wait();
    EXPECT_TRUE(h.IsCompleted());
    // A finished job and landed writes are two separate states: the handle reports completion
    // while y is still 0.
    EXPECT_EQ(t->position(), Vector3(0, 0, 0));
    h.Complete();
    EXPECT_EQ(t->position(), Vector3(0, 1, 0));
}

TEST_F(TransformJobsTest, ShutdownCompletesJobsStillRunning) {
    TransformAccessArray array(2);
    Transform* t = Make(0);
    array.Add(t);
    JobHandle h = Lift(array);
    // Called on the main thread, so it both waits for the job and lands its writes. The later
    // Complete must not lift a second time, and the fixture's destructor calls Shutdown once more.
    JobSystem::Shutdown();
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(t->position(), Vector3(0, 1, 0));
    h.Complete();
    EXPECT_EQ(t->position(), Vector3(0, 1, 0));
}

TEST_F(TransformJobsTest, ArrayRemovesByMovingTheLastIntoTheHole) {
    TransformAccessArray array(2);
    Transform* a = Make(0);
    Transform* b = Make(1);
    Transform* c = Make(2);
    array.Add(a);
    array.Add(b);
    array.Add(c);
    EXPECT_EQ(array.capacity(), 4);
    // The last item, c, takes slot 0 and b stays at 1, so the order of the items is not kept.
    array.RemoveAtSwapBack(0);
    EXPECT_EQ(array.length(), 2);
    EXPECT_EQ(array[0], c);
    EXPECT_EQ(array[1], b);
    // An index outside the array is logged and changes nothing.
    array.RemoveAtSwapBack(5);
    EXPECT_EQ(array.length(), 2);
    EXPECT_TRUE(m_Player.log().Contains("cannot remove index 5 of 2"));
    array.Dispose();
    EXPECT_FALSE(array.isCreated());
    EXPECT_EQ(array.length(), 0);
    // After Dispose an index reads as null.
    EXPECT_EQ(array[0], nullptr);
}

TEST_F(TransformJobsTest, BackgroundTaskSpansFramesUntilItsWorkArrives) {
    std::promise<int> input;
    std::shared_future<int> value = input.get_future().share();
    std::atomic<int> result{0};
    // The task blocks in get() until the promise is set, so it cannot be done during the five
    // steps. It writes to result by reference, and Wait below keeps that local alive long enough.
    TaskHandle task = jobs::Run([value, &result] { result = value.get() * 2; });
    m_Player.Step(5);
    EXPECT_FALSE(task.IsDone());
    input.set_value(21);
    task.Wait();
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(result.load(), 42);
}

}  // namespace
}  // namespace engine::jobs
