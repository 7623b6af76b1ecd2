/*
 * Checks coroutines that are started through Routines or a Behaviour and resumed by player.Step().
 * A routine runs to its first suspension inside Start, then goes on in later frames according to
 * what it awaits. Lambdas that are coroutines keep their captures in the closure, not in the
 * coroutine frame, so the tests hold each one in a local that outlives the frames stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/TestPlayer.h"

namespace engine {
namespace {

using testing_support::TestPlayer;

struct Owner : Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    // Each frame lasts 0.1 s, which the waiting test relies on.
    TestPlayer player{0.1};
    std::vector<std::string> trace;
};

TEST_F(RoutineTest, RunsToFirstSuspensionAndResumesOncePerFrame) {
    auto body = [this]() -> Routine {
        trace.push_back("a");
        co_await NextFrame{};
        trace.push_back("b");
        co_await NextFrame{};
        trace.push_back("c");
    };
    Routine r = body();
    EXPECT_TRUE(trace.empty());  // lazy
    // Start runs the body up to its first co_await before it returns, hence "a" without any frame.
    auto handle = Routines::Start(std::move(r));
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    player.Step();
    EXPECT_EQ(trace.size(), 2u);
    player.Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(trace.back(), "c");
}

TEST_F(RoutineTest, ChildResumesParentInTheSameTick) {
    auto child = [this]() -> Routine {
        trace.push_back("child-start");
        co_await NextFrame{};
        trace.push_back("child-end");
    };
    auto parent = [&, this]() -> Routine {
        trace.push_back("parent-start");
        co_await child();
        trace.push_back("parent-after");
        co_await child();  // a second child that suspends once more
        trace.push_back("parent-end");
    };
    Routines::Start(parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "child-start"}));
    player.Step();
    // One frame finishes the first child, resumes the parent and starts the second child; no extra
    // frame is lost in handing over.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-after", "child-start"}));
    player.Step();
    EXPECT_EQ(trace.back(), "parent-end");
}

TEST_F(RoutineTest, FailingChildEndsTheChainAndIsLogged) {
    auto child = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("child broke");
    };
    bool parentResumed = false;
    auto parent = [&]() -> Routine {
        co_await child();
        parentResumed = true;
    };
    auto handle = Routines::Start(parent());
    player.Step(3);
    EXPECT_FALSE(parentResumed);
    EXPECT_TRUE(handle.IsFailed());
    EXPECT_TRUE(player.log().Contains("child broke"));
    // The waiting parent must leave the running list too, not just the child that threw.
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsForScaledAndRealTime) {
    Time::set_timeScale(0.5f);
    int scaled = 0, real = 0;
    auto waitScaled = [&]() -> Routine {
        co_await WaitForSeconds(0.3);
        scaled = static_cast<int>(Time::frameCount());
    };
    auto waitReal = [&]() -> Routine {
        co_await WaitForSecondsRealtime(0.3);
        real = static_cast<int>(Time::frameCount());
    };
    Routines::Start(waitScaled());
    Routines::Start(waitReal());
    // Waiting 0.3 s takes 0.3 / 0.1 = 3 frames in real time and 0.3 / 0.05 = 6 at half speed, so
    // eight frames cover both.
    player.Step(8);
    EXPECT_EQ(real, 3);    // 0.1 s real per frame
    EXPECT_EQ(scaled, 6);  // 0.05 s scaled per frame
    Time::set_timeScale(1);
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    std::int64_t resumedAt = -1;
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        resumedAt = Time::frameCount();
    };
    Routines::Start(body());
    // The condition holds from the start, yet it is not tested inside Start.
    EXPECT_EQ(resumedAt, -1);
    player.Step();
    EXPECT_EQ(resumedAt, 1);
}

TEST_F(RoutineTest, DestroyingOwnerEndsItsRoutines) {
    auto* go = GameObject::Create("owner");
    auto* owner = go->AddComponent<Owner>();
    int steps = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    auto handle = owner->StartCoroutine(body());
    player.Step(2);
    // One pass inside Start plus one for each of the two frames.
    EXPECT_EQ(steps, 3);
    Object::Destroy(go);
    player.Step(3);
    // Destruction waits for the end of the frame, so the routine may get one more pass, 3 + 1 = 4,
    // before it ends. The loop has no exit of its own.
    EXPECT_LE(steps, 4);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    RoutineHandle self;
    int after = 0;
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        // The handle is valid here only because of the wait before it: Start assigns self after
        // the body has first suspended.
        Routines::Stop(self);
        co_await NextFrame{};
        ++after;
    };
    self = Routines::Start(body());
    player.Step(3);
    EXPECT_EQ(after, 0);
    // A stopped routine counts as done although its body never reached the end.
    EXPECT_TRUE(self.IsDone());
}

}  // namespace
}  // namespace engine
