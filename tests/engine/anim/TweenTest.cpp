/*
 * Runs tweens and sequences frame by frame through a TestPlayer and checks the values they write
 * and the callbacks they call. A tween is made from a getter, a setter, an end value and a
 * duration; it starts by itself and moves in the first step after it is made. Probe supplies the
 * getter and setter for the float tests and records the writes, while other tests move a
 * transform. The sequence tests at the end put such tweens on a shared timeline, where they no
 * longer run by themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "support/TestPlayer.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Vector3;
using namespace engine::anim;
using testing_support::TestPlayer;

// A float the tweens write, with a record of every write.
struct Probe {
    float value = 0;
    std::vector<float> writes;
    // The lambdas hold this, so a probe must stay alive and in place for as long as its tween can
    // run.
    std::shared_ptr<Tween> To(float end, float duration) {
        return Tweens::To([this] { return value; },
                          [this](float v) {
                              value = v;
                              writes.push_back(v);
                          },
                          end, duration);
    }
};

TEST(EaseTest, TableAtStartMiddleAndEnd) {
    struct Case {
        Ease ease;
        float mid;
    };
    // The middle value tells the curves apart: InQuad gives 0.5² = 0.25, OutQuad mirrors it to
    // 0.75, and InSine gives 1 - cos(45°). The in-out curves all pass through 0.5, so two of them
    // are also checked off the middle.
    const Case cases[] = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f}, {Ease::InSine, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, std::sqrt(0.5f)}, {Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    }
    // First half of InOutQuad: 2 * 0.25² = 0.125. For the second half of InOutCubic below, 1 - 4 *
    // 0.25³ = 0.9375.
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InOutCubic, 0.75f), 0.9375f, 1e-6f);
}

TEST(TweenTest, DefaultEaseIsOutQuadAndANamedEaseIsUsed) {
    TestPlayer player(0.25);
    Probe byDefault, linear;
    byDefault.To(1, 0.5f);
    linear.To(1, 0.5f)->SetEase(Ease::Linear);
    player.Step();
    // Halfway in time, OutQuad has covered 1 - 0.5² = 0.75 of the way.
    EXPECT_FLOAT_EQ(byDefault.value, 0.75f);
    EXPECT_FLOAT_EQ(linear.value, 0.5f);
}

TEST(TweenTest, HalfSecondAtAnEighthCompletesInTheFourthFrame) {
    TestPlayer player(0.125);
    Probe p;
    int completed = 0;
    auto t = p.To(2, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
    player.Step(3);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_FLOAT_EQ(p.value, 1.5f);
    player.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(p.value, 2.0f);
    EXPECT_FALSE(t->IsActive());
    player.Step(2);
    EXPECT_EQ(completed, 1);
    // One write per frame while active and none afterwards, so the last step does not write the
    // end value twice.
    EXPECT_EQ(p.writes.size(), 4u);
}

TEST(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> values;
        int completeFrame;  // 0: never within the frames
    };
    // A loop boundary shows the end of the pass just finished: frame 4 reads 1 and frame 5 reads
    // 0.25, with no frame at 0. Yoyo runs every second pass backwards, so two passes end at 0
    // again. Three passes would need 12 frames and do not complete within these 9. Of the negative
    // counts, -1 is endless and -5 plays once.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 1}, 8},
        {"yoyo twice", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}, 8},
        {"yoyo three times", 3, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f}, 0},
        {"endless", -1, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 0.25f}, 0},
        {"zero plays once", 0, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1}, 4},
        {"minus five plays once", -5, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlayer player(0.25);
        Probe p;
        int completed = 0, frame = 0, completeFrame = 0;
        p.To(1, 1)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type)->OnComplete([&] {
            ++completed;
            completeFrame = frame;
        });
        for (float expected : c.values) {
            // Counted up before the step, so a completion inside the step is recorded with the
            // number of the frame being run.
            ++frame;
            player.Step();
            EXPECT_FLOAT_EQ(p.value, expected) << "frame " << frame;
        }
        EXPECT_EQ(completeFrame, c.completeFrame);
        EXPECT_LE(completed, 1);
    }
}

TEST(TweenTest, DurationThatIsNotPositiveEndsAtTheFirstStep) {
    // NaN and infinity are treated like 0. Endless loops are requested as well, to show that such
    // a tween still ends instead of looping for ever within one frame.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(duration);
        TestPlayer player(0.1);
        Probe p;
        int completed = 0;
        p.To(3, duration)->SetLoops(-1)->OnComplete([&] { ++completed; });
        player.Step();
        EXPECT_EQ(p.value, 3.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Tweens::ActiveCount(), 0u);
    }
}

TEST(TweenTest, DelayReadsTheStartValueWhenItEnds) {
    TestPlayer player(0.25);
    Probe p;
    p.To(10, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    player.Step();
    p.value = 6;  // changed during the delay: the tween starts from here
    // The delay of 0.5 s is used up exactly here, so the tween stands at its start and reads 6.
    // The next step covers a quarter of the way from 6 to 10, which is 7.
    player.Step();
    EXPECT_FLOAT_EQ(p.value, 6);
    player.Step();
    EXPECT_FLOAT_EQ(p.value, 7);
}

TEST(TweenTest, KillWithAndWithoutCompleting) {
    TestPlayer player(0.25);
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Probe p;
        int completed = 0, killed = 0;
        auto t = p.To(4, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; })->OnKill([&] { ++killed; });
        player.Step();
        EXPECT_FLOAT_EQ(p.value, 1);
        t->Kill(complete);
        EXPECT_FALSE(t->IsActive());
        EXPECT_FALSE(t->IsPlaying());
        EXPECT_FLOAT_EQ(p.value, complete ? 4.0f : 1.0f);
        EXPECT_EQ(completed, complete ? 1 : 0);
        // OnKill runs either way, while OnComplete needs the argument to be true.
        EXPECT_EQ(killed, 1);
        // Killing a dead tween does nothing: no jump to the end value and no second callback.
        t->Kill(true);
        player.Step(2);
        EXPECT_FLOAT_EQ(p.value, complete ? 4.0f : 1.0f);
        EXPECT_EQ(killed, 1);
    }
}

TEST(TweenTest, DestroyedTargetKillsTheTweenSilently) {
    TestPlayer player(0.25);
    for (bool deferred : {true, false}) {
        SCOPED_TRACE(deferred);
        GameObject* go = GameObject::Create("mover");
        int completed = 0, killed = 0, updates = 0;
        // The tween is tied to its target here, unlike one made from plain lambdas, and so can
        // notice that the target is gone.
        auto t = Tweens::MoveTo(go->transform(), Vector3(4, 0, 0), 1)
                     ->SetEase(Ease::Linear)
                     ->OnUpdate([&] { ++updates; })
                     ->OnComplete([&] { ++completed; })
                     ->OnKill([&] { ++killed; });
        player.Step();
        EXPECT_FLOAT_EQ(go->transform()->position().x, 1);
        if (deferred) {
            Object::Destroy(go);  // still there until the frame ends, but dying
        } else {
            Object::DestroyImmediate(go);
        }
        // Enough frames for the 1 s tween to have finished had it gone on. The update count of 1
        // shows that a target marked for destruction is not moved again, and neither OnComplete
        // nor OnKill is called.
        player.Step(6);
        EXPECT_FALSE(t->IsActive());
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(killed, 0);
    }
    EXPECT_TRUE(player.log().Texts(engine::LogType::Error).empty());
}

TEST(TweenTest, ThrowingOnCompleteIsLoggedAndTheTweensGoOn) {
    TestPlayer player(0.25);
    Probe a, b;
    int killed = 0;
    a.To(1, 0.5f)->OnComplete([] { throw std::runtime_error("complete failed"); })->OnKill([&] { ++killed; });
    b.To(1, 1)->SetEase(Ease::Linear);
    player.Step(2);
    EXPECT_TRUE(player.log().Contains("complete failed"));
    // OnKill also follows a natural completion, and the exception from OnComplete does not prevent
    // it.
    EXPECT_EQ(killed, 1);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    player.Step(2);
    EXPECT_FLOAT_EQ(b.value, 1);
}

TEST(TweenTest, ACallbackActsOnASnapshotOfTheFrame) {
    TestPlayer player(0.25);
    Probe a, b, c;
    int bKilled = 0;
    std::shared_ptr<Tween> later;
    // Declared before the callback that captures it and filled in afterwards, which is why the
    // callback checks it for null.
    auto tb = std::shared_ptr<Tween>();
    a.To(1, 1)->SetEase(Ease::Linear)->OnUpdate([&] {
        if (tb && tb->IsActive()) tb->Kill();
        if (!later) later = c.To(1, 1)->SetEase(Ease::Linear);
    });
    tb = b.To(1, 1)->SetEase(Ease::Linear)->OnKill([&] { ++bKilled; });
    // Tweens are updated in the order they were made, so the first one's callback runs before the
    // second has moved.
    player.Step();
    EXPECT_TRUE(b.writes.empty());  // killed before its turn in the same frame
    EXPECT_EQ(bKilled, 1);
    EXPECT_TRUE(c.writes.empty());  // made during the pass: moves from the next frame
    player.Step();
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(c.value, 0.25f);
}

TEST(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    TestPlayer player(0.25);
    engine::Time::set_timeScale(0);
    Probe scaled, unscaled;
    scaled.To(1, 1)->SetEase(Ease::Linear);
    unscaled.To(1, 1)->SetEase(Ease::Linear)->SetUnscaledTime();
    player.Step(2);
    EXPECT_FLOAT_EQ(scaled.value, 0);
    EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
}

TEST(TweenTest, RotateToTakesTheShortWayByEulerAngles) {
    TestPlayer player(0.25);
    GameObject* go = GameObject::Create("turner");
    go->transform()->set_eulerAngles(Vector3(0, 350, 0));
    Tweens::RotateTo(go->transform(), Vector3(0, 30, 0), 0.5f)->SetEase(Ease::Linear);
    player.Step();
    // From 350 the short way to 30 is +40 degrees, so halfway is 370, read back as 10. Plain
    // interpolation of the numbers would give 190.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 10, 1e-3f);
    player.Step();
    EXPECT_NEAR(go->transform()->eulerAngles().y, 30, 1e-3f);
}

TEST(TweenTest, ColorAndVectorTweens) {
    TestPlayer player(0.25);
    engine::Color c(1, 1, 1, 1);
    Vector3 v;
    Tweens::To([&] { return c; }, [&](const engine::Color& x) { c = x; }, engine::Color(1, 1, 1, 0), 0.5f)->SetEase(Ease::Linear);
    Tweens::To([&] { return v; }, [&](const Vector3& x) { v = x; }, Vector3(2, 4, 6), 0.5f)->SetEase(Ease::Linear);
    player.Step();
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(v.y, 2);
}

// ---- sequences ----

TEST(SequenceTest, MoveSetMoveLoopsByRestart) {
    TestPlayer player(0.25);
    GameObject* go = GameObject::Create("line");
    auto* t = go->transform();
    const Vector3 end(-4, 0, 0), begin(4, 0, 0);
    // The zero-length move works as a jump to the right end and adds nothing to the duration.
    auto s = Sequence::Create();
    s->Append(Tweens::LocalMoveTo(t, end, 1)->SetEase(Ease::Linear))
        ->Append(Tweens::LocalMoveTo(t, begin, 0))
        ->Append(Tweens::LocalMoveTo(t, end, 1)->SetEase(Ease::Linear))
        ->SetLoops(-1, LoopType::Restart);
    EXPECT_FLOAT_EQ(s->duration(), 2);
    // Two loops: the first move from mid, the jump to begin, the second move from begin.
    // At 1 s the set step has run and the second move stands at its start.
    const float xs[] = {-1, -2, -3, 4, 2, 0, -2, -4, -1, -2, -3, 4, 2};
    int frame = 0;
    for (float x : xs) {
        ++frame;
        player.Step();
        EXPECT_FLOAT_EQ(t->localPosition().x, x) << "frame " << frame;
    }
    EXPECT_TRUE(s->IsPlaying());
}

TEST(SequenceTest, JoinInsertIntervalAndCallbacksKeepTheirTimes) {
    TestPlayer player(0.25);
    Probe a, b, c;
    std::vector<std::string> events;
    auto s = Sequence::Create();
    // Append places a step at the current end, Join beside the step appended last, and Insert at a
    // given time. The first tween thus covers 0 to 1, the joined one 0 to 0.5, and the inserted
    // one 0.5 to 1, which lies inside the sequence and does not lengthen it. With the 0.5 s
    // interval the total is 1.5.
    s->AppendCallback([&] { events.push_back("start"); })
        ->Append(a.To(1, 1)->SetEase(Ease::Linear))
        ->Join(b.To(2, 0.5f)->SetEase(Ease::Linear))
        ->AppendInterval(0.5f)
        ->AppendCallback([&] { events.push_back("after interval"); })
        ->Insert(0.5f, c.To(1, 0.5f)->SetEase(Ease::Linear));
    s->OnComplete([&] { events.push_back("complete"); });
    EXPECT_FLOAT_EQ(s->duration(), 1.5f);
    player.Step(2);  // 0.5 s
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_FLOAT_EQ(b.value, 2);
    // The inserted tween starts at exactly 0.5 s, so it is at its start here.
    EXPECT_FLOAT_EQ(c.value, 0);
    player.Step(2);  // 1 s
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_FLOAT_EQ(c.value, 1);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    player.Step(2);  // 1.5 s
    // A callback placed on the very end still runs, and before the sequence's own OnComplete.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "after interval", "complete"}));
    EXPECT_FALSE(s->IsActive());
}

TEST(SequenceTest, YoyoPlaysBackwards) {
    TestPlayer player(0.25);
    Probe a;
    auto s = Sequence::Create();
    s->Append(a.To(1, 0.5f)->SetEase(Ease::Linear))->SetLoops(2, LoopType::Yoyo);
    // The second pass goes back through the child tween: 0.5, then its start value 0, where the
    // sequence completes.
    const float values[] = {0.5f, 1, 0.5f, 0};
    for (float v : values) {
        player.Step();
        EXPECT_FLOAT_EQ(a.value, v);
    }
    EXPECT_FALSE(s->IsActive());
}

TEST(SequenceTest, KillCompletesAndDeadTargetsEndTheSequence) {
    TestPlayer player(0.25);
    GameObject* go = GameObject::Create("mover");
    int called = 0, completed = 0, killed = 0;
    auto s = Sequence::Create();
    s->Append(Tweens::MoveTo(go->transform(), Vector3(1, 0, 0), 1))->AppendCallback([&] { ++called; });
    s->OnComplete([&] { ++completed; })->OnKill([&] { ++killed; });
    player.Step();
    // Completing by Kill runs what was still ahead: the move goes to its end and the callback at 1
    // s is called, then OnComplete and OnKill follow.
    s->Kill(true);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);

    auto again = Sequence::Create();
    again->Append(Tweens::MoveTo(go->transform(), Vector3(5, 0, 0), 1))->OnKill([&] { ++killed; });
    player.Step();
    Object::DestroyImmediate(go);
    player.Step(4);
    EXPECT_FALSE(again->IsActive());
    // Still the 1 from the first sequence. A sequence whose target was destroyed ends without
    // OnKill, as a single tween does.
    EXPECT_EQ(killed, 1);
}

TEST(SequenceTest, RefusesTweensThatCannotJoin) {
    TestPlayer player(0.25);
    Probe a;
    auto running = a.To(1, 1);
    player.Step();
    auto s = Sequence::Create();
    // A tween that has already moved, a null and the sequence itself are each refused with one
    // logged error. Append still returns the sequence, so the chain goes on.
    s->Append(running)->Append(nullptr)->Append(s);
    EXPECT_FLOAT_EQ(s->duration(), 0);
    EXPECT_EQ(player.log().Texts(engine::LogType::Error).size(), 3u);
    player.Step();
    // Two steps make half of the 1 s duration, and the default OutQuad gives 1 - 0.5² = 0.75. A
    // refused tween is left running by itself.
    EXPECT_FLOAT_EQ(a.value, 0.75f);  // still its own tween
}

}  // namespace
