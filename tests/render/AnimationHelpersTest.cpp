// The scripts' helpers over the legacy clip player and the animator.
#include <gtest/gtest.h>

#include "render/WorldRenderSupport.h"
#include "engine/anim/Animation.h"
#include "render/animation/AnimationHelpers.h"

namespace world_render_test {
namespace {

using engine::anim::Animator;
using engine::anim::AnimatorControllerParameterType;
using engine::anim::RuntimeAnimatorController;
using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimationEvent;

// Gives each test a Unit object whose Animator runs a small controller with two triggers, a
// walkSpeed float and two states. The helper components are added by the tests themselves, since
// they are what is being tested.
class AnimationHelpersTest : public WorldFixture {
protected:
    AnimationHelpersTest() {
        clip = Own(Object::Create<AnimationClip>());
        clip->set_name("Run");
        clip->set_length(2);
        controller = Own(Object::Create<RuntimeAnimatorController>());
        controller->parameters = {{"jump", AnimatorControllerParameterType::Trigger},
                                  {"attack", AnimatorControllerParameterType::Trigger},
                                  {"walkSpeed", AnimatorControllerParameterType::Float}};
        // The "Run" state holds the very clip the fixture keeps, so an event added through the
        // controller can be seen on clip.
        controller->states = {{"Idle", {}, 1, {}, {}}, {"Run", ObjRef(clip), 1, {}, {}}};
        unit = Track(GameObject::Create("Unit"));
        animator = unit->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(controller);
    }
    AnimationClip* clip = nullptr;
    RuntimeAnimatorController* controller = nullptr;
    GameObject* unit = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimationHelpersTest, SetAnimLeavesOnlyTheNewTriggerPending) {
    auto* c = unit->AddComponent<CV::AnimatorController>();
    EXPECT_EQ(c->Animator(), animator) << "found on first use";
    // No frame runs between the two calls, so nothing consumes "jump"; it is no longer pending
    // because the second SetAnim clears it. Left set, it could fire a transition later on. The 3.5
    // of the second call ends up in the walkSpeed parameter.
    c->SetAnim("jump");
    c->SetAnim("attack", 3.5f);
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("jump")));
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("attack")));
    EXPECT_FLOAT_EQ(animator->GetFloat(CV::AnimatorController::WalkSpeed), 3.5f);
    c->SetAnimSpeed(0.5f);
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    c->SetAnimatorIsEnable(false);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(AnimationHelpersTest, AddAnimationEventAtTheEndOnceEachCall) {
    auto* c = unit->AddComponent<CV::AnimatorController>();
    // A time of -1 stands for the end of the clip, so with a length of 2 the event sits at 2. The
    // same call made twice adds two events, as duplicates are not filtered, and an unknown clip
    // name adds nothing.
    c->AddAnimationEvent("Run", "OnDone", -1);
    c->AddAnimationEvent("Run", "OnDone", -1);
    c->AddAnimationEvent("Missing", "OnDone", 1);
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_FLOAT_EQ(clip->events()[0].time, 2);
    EXPECT_EQ(clip->events()[0].functionName, "OnDone");
}

TEST_F(AnimationHelpersTest, AnimatorSpeedFollowsItsAnimatedField) {
    // Must come before the sampling below, which finds the field by the names "AnimatorSpeed" and
    // "m_Speed".
    CV::RegisterAnimationHelperTypes();  // the animated field
    auto* s = unit->AddComponent<CV::AnimatorSpeed>();
    s->set_Speed(2);
    EXPECT_FLOAT_EQ(animator->speed(), 2);
    AnimationClip* speedClip = Own(Object::Create<AnimationClip>());
    speedClip->SetCurve("", "AnimatorSpeed", "m_Speed", AnimationCurve::Constant(0, 1, 0.25f));
    // Sampling writes m_Speed directly and does not go through set_Speed, yet the animator must
    // still follow. The curve is a constant 0.25 from 0 to 1, so any time in that range, such as
    // 0.5, gives the same value.
    speedClip->SampleAnimation(unit, 0.5f);
    EXPECT_FLOAT_EQ(animator->speed(), 0.25f);
}

TEST_F(AnimationHelpersTest, EventDispatchRaisesTheHubThenTheComponent) {
    GameObject* go = Track(GameObject::Create("Clip"));
    auto* legacy = go->AddComponent<Animation>();
    auto* c = go->AddComponent<CV::AnimationController>();
    c->set_animation(legacy);
    std::vector<std::string> order;
    // The handlers are kept in variables because Remove needs the same handler that was added.
    engine::ConcurrentEvent<std::string>::Handler hub([&order](std::string n) { order.push_back("hub " + n); });
    engine::ConcurrentEvent<std::string>::Handler own([&order](std::string n) { order.push_back("own " + n); });
    // With neither event having a listener, the call must simply do nothing; order stays empty, as
    // the comparison further down confirms.
    c->EventDispatch("nobody listens");
    CV::AnimationManager::EventLister.Add(hub);
    c->animationClipEvent.Add(own);
    AnimationEvent e;
    e.functionName = "EventDispatch";
    e.stringParameter = "hit";
    // The message carries a whole AnimationEvent, and the listeners receive its stringParameter,
    // "hit".
    go->SendMessage("EventDispatch", e);
    // The hub is static and its handler refers to the local order, so it is removed before the
    // test returns.
    CV::AnimationManager::EventLister.Remove(hub);
    EXPECT_EQ(order, (std::vector<std::string>{"hub hit", "own hit"}));

    legacy->AddClip(clip, "Run");
    // A name without a clip is ignored; "Run" has only just been added to the player.
    c->PauseAnimation("Nope");
    // The clip stays in the playing state but with speed 0, which holds it at its start. Pausing
    // and resuming work the same way, switching the speed between 0 and 1 without stopping the
    // clip.
    c->ResetToFirst("Run", true);
    EXPECT_TRUE(legacy->IsPlaying("Run"));
    EXPECT_FLOAT_EQ(legacy->GetState("Run")->speed(), 0);
    c->ResumeAnimation("Run");
    EXPECT_FLOAT_EQ(legacy->GetState("Run")->speed(), 1);
    c->PauseAnimation("Run");
    EXPECT_FLOAT_EQ(legacy->GetState("Run")->speed(), 0);
}

}  // namespace
}  // namespace world_render_test
