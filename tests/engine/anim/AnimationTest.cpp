/*
 * Plays clips through an Animation component on a UI panel and reads the results back from the
 * CanvasGroup and the transform that the curves write to. The fixture builds two clips, one fading
 * in over 0.5 s and one fading out over 0.25 s, and the tests move time with Step, whose expected
 * values correspond to 60 frames a second. Play picks a clip, and Sample or a step applies it. The
 * last tests cover curve evaluation by itself and the hook that sampling calls on the object's
 * behaviours.
 */
#include <stdexcept>

#include "engine/ui/UITestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/ui/CanvasGroup.h"

namespace ui_test {
namespace {

class AnimationTest : public UIFixture {
protected:
    void SetUp() override {
        go = MakeRect("Panel", MakeCanvas());
        group = go->AddComponent<CanvasGroup>();
        anim = go->AddComponent<Animation>();
        open = Object::Create<AnimationClip>();
        open->set_name("Open");
        open->SetCurve("", "CanvasGroup", "m_Alpha", AnimationCurve::Linear(0, 0, 0.5f, 1));
        open->SetCurve("", "RectTransform", "m_LocalScale.x", AnimationCurve::Linear(0, 0.5f, 0.5f, 1));
        close = Object::Create<AnimationClip>();
        close->SetCurve("", "CanvasGroup", "m_Alpha", AnimationCurve::Linear(0, 1, 0.25f, 0));
        // The name passed here is the key for Play and GetState. The second clip gets no name of
        // its own and is still found as "Close".
        anim->AddClip(open, "Open");
        anim->AddClip(close, "Close");
    }
    void TearDown() override {
        Object::DestroyImmediate(open);
        Object::DestroyImmediate(close);
    }
    GameObject* go = nullptr;
    CanvasGroup* group = nullptr;
    Animation* anim = nullptr;
    AnimationClip* open = nullptr;
    AnimationClip* close = nullptr;
};

TEST_F(AnimationTest, PlaySampleAdvanceAndFinish) {
    EXPECT_FLOAT_EQ(open->length(), 0.5f);
    ASSERT_TRUE(anim->Play("Open"));
    anim->Sample();
    EXPECT_FLOAT_EQ(group->alpha(), 0) << "sampling applies the first frame at once";
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.5f);
    // 15 frames are 0.25 s, half of the 0.5 s clip, so alpha and normalized time both read 0.5.
    Step(15);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
    EXPECT_NEAR(anim->GetState("Open")->normalizedTime(), 0.5f, 1e-4);
    EXPECT_TRUE(anim->IsPlaying("Open"));
    Step(15);
    EXPECT_FALSE(anim->isPlaying()) << "a clip played once ends at its length";
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "and leaves its last frame applied";
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(anim->GetState("Open")->time(), 0);
}

TEST_F(AnimationTest, PlayStopsTheOthersAndStopRewinds) {
    anim->Play("Open");
    Step(6);
    anim->Play("Close");
    EXPECT_FALSE(anim->IsPlaying("Open"));
    EXPECT_FLOAT_EQ(anim->GetState("Open")->time(), 0);
    Step(3);
    // 3 frames are 0.05 s of the 0.25 s fade from 1 to 0, which leaves alpha at 0.8.
    EXPECT_NEAR(group->alpha(), 1 - 0.05f / 0.25f, 1e-4);
    const float before = anim->GetState("Close")->time();
    anim->Play("Close");
    EXPECT_FLOAT_EQ(anim->GetState("Close")->time(), before) << "playing a playing clip does not rewind";
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->GetState("Close")->time(), 0);
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(AnimationTest, LoopAndClampForeverKeepPlaying) {
    open->set_wrapMode(WrapMode::Loop);
    anim->AddClip(open, "Loop");
    anim->Play("Loop");
    // 36 frames are 0.6 s, so 0.1 s of the second pass has run, and 0.1 / 0.5 gives alpha 0.2.
    Step(36);
    EXPECT_TRUE(anim->IsPlaying("Loop"));
    EXPECT_NEAR(group->alpha(), 0.2f, 1e-3) << "0.6 s into a 0.5 s loop";
    close->set_wrapMode(WrapMode::ClampForever);
    anim->AddClip(close, "Hold");
    anim->Play("Hold");
    // 60 frames run far past the 0.25 s length. The last value is held and the state still counts
    // as playing, unlike a clip played once.
    Step(60);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

TEST_F(AnimationTest, StateTimeCanBeSetAndSampled) {
    anim->Play("Open");
    anim->GetState("Open")->set_normalizedTime(0.8f);
    anim->Sample();
    EXPECT_NEAR(group->alpha(), 0.8f, 1e-5);
    anim->set_enabled(false);
    Step(10);
    EXPECT_NEAR(group->alpha(), 0.8f, 1e-5) << "a disabled component does not advance";
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 30);
    EXPECT_FLOAT_EQ(linear.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(2), 20);
    EXPECT_FLOAT_EQ(linear.Evaluate(5), 30);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // The eased curve follows 3t² - 2t³ here: 0.1875 - 0.03125 = 0.15625, where a straight line
    // would give 0.25.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

// Counts the animation hook, as any behaviour may.
struct HookCounter : Behaviour {
    int calls = 0;
    void OnDidApplyAnimationProperties() override { ++calls; }
};
struct UiHookCounter : UIBehaviour {
    int calls = 0;

protected:
    void OnDidApplyAnimationProperties() override { ++calls; }
};
struct ThrowingHook : Behaviour {
    void OnDidApplyAnimationProperties() override { throw std::runtime_error("hook failed"); }
};

TEST_F(AnimationTest, SampledClipsCallTheHookOfEveryBehaviourOnTheObject) {
    auto* plain = go->AddComponent<HookCounter>();
    // Added between the two counters, so its exception must be caught per behaviour for the later
    // counter to be reached.
    go->AddComponent<ThrowingHook>();
    auto* ui = go->AddComponent<UiHookCounter>();
    anim->Play("Open");
    anim->Sample();
    EXPECT_EQ(plain->calls, 1);
    EXPECT_EQ(ui->calls, 1) << "a UI override is reached through the behaviour's hook";
    EXPECT_TRUE(m_Player.log().Contains("hook failed"));
    Behaviour::SendDidApplyAnimationProperties(go);
    EXPECT_EQ(plain->calls, 2);
    EXPECT_EQ(ui->calls, 2);
}

}  // namespace
}  // namespace ui_test
