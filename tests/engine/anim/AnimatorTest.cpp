// The animator's parameters, transitions, state behaviours, clip events and keep-state option,
// and messages with an argument.
#include <gtest/gtest.h>

#include <any>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "support/LogCapture.h"
#include "support/TestPlayer.h"

namespace engine::anim {
namespace {

class Receiver : public Behaviour, public IMessageReceiver {
public:
    bool ReceiveMessage(std::string_view) override { return false; }
    // Answers true for OnHit alone, since the return value tells the sender whether the message
    // found a receiver.
    bool ReceiveMessageWith(std::string_view name, const std::any& argument) override {
        if (name != "OnHit") return false;
        // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
        // argument is recorded as "?".
        const auto* e = std::any_cast<AnimationEvent>(&argument);
        got.push_back(e ? e->stringParameter : "?");
        return true;
    }
    std::vector<std::string> got;
};

// Attached to the Idle state and not to Walk, so its log holds Idle's entries and exits and
// nothing of Walk.
class Recorder : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& i, int) override { log.push_back("enter " + std::to_string(i.shortNameHash)); }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { log.push_back("exit"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    std::vector<std::string> log;
    int updates = 0;
};

class AnimatorTest : public ::testing::Test {
protected:
    // Builds a two-state machine. Idle comes first in the list and is the state the animator
    // starts in. The clip, controller and object are raw pointers owned by the fixture, which
    // destroys them in its destructor, the object with the animator before the controller and clip
    // it uses.
    AnimatorTest() {
        clip = Object::Create<AnimationClip>();
        clip->set_name("Walk");
        clip->set_length(2);
        clip->set_wrapMode(WrapMode::Loop);
        controller = Object::Create<RuntimeAnimatorController>();
        controller->parameters = {{"go", AnimatorControllerParameterType::Trigger},
                                  {"stop", AnimatorControllerParameterType::Trigger},
                                  {"walkSpeed", AnimatorControllerParameterType::Float},
                                  {"level", AnimatorControllerParameterType::Int},
                                  {"on", AnimatorControllerParameterType::Bool}};
        // The behaviour is held by shared_ptr, so the copies of this state made below still write
        // to the recorder that the tests read.
        AnimatorState idle{"Idle", {}, 1, {recorder}, {}};
        idle.transitions.push_back({"Walk", {{AnimatorConditionMode::If, "go", 0}}, false, 1});
        // A second way out of Idle beside the trigger; either one is enough. Greater is strict:
        // level 3 fires it, level 2 would not.
        idle.transitions.push_back({"Walk", {{AnimatorConditionMode::Greater, "level", 2}}, false, 1});
        AnimatorState walk{"Walk", ObjRef(clip), 1, {}, {}};
        walk.transitions.push_back({"Idle", {{AnimatorConditionMode::If, "stop", 0}}, false, 1});
        controller->states = {idle, walk};
        go = GameObject::Create("Unit");
        receiver = go->AddComponent<Receiver>();
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(controller);
    }
    ~AnimatorTest() override {
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(controller);
        Object::DestroyImmediate(clip);
    }
    // Hash of the current state's short name, to be compared with StringToHash of the expected
    // name.
    int State() const { return animator->GetCurrentAnimatorStateInfo().shortNameHash; }

    // Declared first, so it exists before the constructor body creates objects and outlives their
    // destruction. A step is 0.1 s.
    testing_support::TestPlayer player{0.1};
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    AnimationClip* clip = nullptr;
    RuntimeAnimatorController* controller = nullptr;
    GameObject* go = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersAreUsedUpByTheTransitionTheyFire) {
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));
    animator->SetTrigger("go");
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("go")));
    player.Step();
    EXPECT_EQ(State(), Animator::StringToHash("Walk"));
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("go")));
    animator->SetTrigger("stop");
    // Resetting before the step matters: conditions are looked at during the step, so the trigger
    // is gone by then.
    animator->ResetTrigger("stop");
    player.Step();
    EXPECT_EQ(State(), Animator::StringToHash("Walk")) << "a reset trigger fires nothing";
    animator->SetTrigger("stop");
    player.Step();
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));
    EXPECT_GE(recorder->updates, 1);
    // The entries are the first entry to Idle, the exit when "go" fired, and the entry after
    // "stop", so index 1 is the exit.
    ASSERT_GE(recorder->log.size(), 3u);
    EXPECT_EQ(recorder->log[1], "exit");
}

TEST_F(AnimatorTest, ValuesByNameAndIdWithTypeChecks) {
    animator->SetFloat("walkSpeed", 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("walkSpeed")), 2.5f);
    animator->SetInteger("level", 3);
    animator->SetBool("on", true);
    EXPECT_TRUE(animator->GetBool("on"));
    testing_support::LogCapture log;
    // A setter of the wrong type logs and leaves the value alone, so level stays 3 and can still
    // fire the transition below. An unknown name logs as well and does not throw.
    animator->SetFloat("level", 1);
    animator->SetTrigger("missing");
    EXPECT_EQ(animator->GetInteger("level"), 3);
    EXPECT_TRUE(log.Contains("has another type"));
    EXPECT_TRUE(log.Contains("has no parameter"));
    player.Step();
    EXPECT_EQ(State(), Animator::StringToHash("Walk")) << "level > 2";
}

TEST_F(AnimatorTest, ClipEventsReachTheObjectOncePerPass) {
    clip->AddEvent({"OnHit", 0.15f, 0, 0, "first", {}});
    clip->AddEvent({"OnHit", 1.0f, 0, 0, "second", {}});
    animator->Play("Walk");
    // Two steps reach 0.2 s, past the event at 0.15 s and short of the one at 1.0 s.
    player.Step(2);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"first"}));
    // The clip is 2 s long and loops, so 2.2 s is 0.2 s into the second pass. That passes 0.15
    // again, while the second event is not due again until 3.0 s.
    player.Step(20);  // to 2.2 s: into the second pass
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(AnimatorTest, KeepStateOnDisableDecidesWhatEnablingFinds) {
    animator->Play("Walk");
    // A value other than the default, so the read after enabling shows that parameters are reset
    // along with the state.
    animator->SetInteger("level", 1);
    animator->set_enabled(false);
    animator->set_enabled(true);
    EXPECT_EQ(State(), Animator::StringToHash("Idle")) << "starts over";
    EXPECT_EQ(animator->GetInteger("level"), 0);
    animator->set_keepAnimatorStateOnDisable(true);
    animator->Play("Walk");
    animator->set_enabled(false);
    animator->set_enabled(true);
    EXPECT_EQ(State(), Animator::StringToHash("Walk"));
}

TEST_F(AnimatorTest, PlayableOverrideHoldsTheStates) {
    // The address serves as the key of whoever holds the override, and the same key is given to
    // release it.
    animator->SetPlayableOverride(this);
    animator->SetTrigger("go");
    player.Step();
    EXPECT_EQ(State(), Animator::StringToHash("Idle"));
    animator->ClearPlayableOverride(this);
    // The trigger was not used up while the states were held, so it fires in the first step after
    // the release.
    player.Step();
    EXPECT_EQ(State(), Animator::StringToHash("Walk"));
}

TEST_F(AnimatorTest, MessagesWithoutAReceiverAreLogged) {
    testing_support::LogCapture log;
    // The receiver on the object does hear this message but returns false for the name, which
    // counts the same as having no receiver.
    EXPECT_FALSE(go->SendMessage("Nobody", std::string("x")));
    EXPECT_TRUE(log.Contains("SendMessage Nobody has no receiver on Unit"));
    EXPECT_TRUE(go->SendMessage("OnHit", AnimationEvent{"OnHit", 0, 0, 0, "direct", {}}));
    EXPECT_EQ(receiver->got.back(), "direct");
}

}  // namespace
}  // namespace engine::anim
