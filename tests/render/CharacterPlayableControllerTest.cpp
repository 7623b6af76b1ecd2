// The character clip player: clip switching, cross-fades, weighted picks and the look-at job.
#include <gtest/gtest.h>

#include "render/WorldRenderSupport.h"
#include "render/character/CharacterPlayableController.h"

namespace world_render_test {
namespace {

using Corvane::StateMachine::CharacterPlayableController;
using Corvane::StateMachine::LookAtJob;
using Corvane::StateMachine::RandomState;

// Tests on this fixture build a character, set its fields and then activate it. Clip times are
// compared with ExecuteTime, the moment the next switch is due.
class CharacterTest : public WorldFixture {
protected:
    AnimationClip* Clip(float length) {
        auto* c = Own(Object::Create<AnimationClip>());
        c->set_length(length);
        return c;
    }
    // A character with an animator, a spine and a head under it.
    CharacterPlayableController* MakeCharacter(std::vector<CharacterPlayableController::ClipInfo> clips) {
        // The head hangs under the spine, so turning the spine carries the head with it. The
        // character stands at z 10, which the look-at cases use to place their targets.
        GameObject* go = Track(GameObject::Create("Hero"));
        go->transform()->set_position({0, 0, 10});
        GameObject* spine = GameObject::Create("Spine");
        spine->transform()->SetParent(go->transform(), false);
        GameObject* head = GameObject::Create("Head");
        head->transform()->SetParent(spine->transform(), false);
        go->AddComponent<engine::anim::Animator>();
        // The object goes inactive before the controller is added, because activation is what
        // builds the graph. Each field below, and each one a test changes later, must be set
        // before SetActive(true).
        go->SetActive(false);
        auto* c = go->AddComponent<CharacterPlayableController>();
        // The joints are listed child first and share the yaw in halves.
        c->m_Joints = {{ObjRef(head->transform()), 0.5f}, {ObjRef(spine->transform()), 0.5f}};
        c->m_Root = ObjRef(go->transform());
        c->m_Target = ObjRef(camera->transform());
        c->m_ClipInfos = std::move(clips);
        // The controller is handed the address of the fixture's generator, whose fixed seed makes
        // the weighted picks repeat from run to run.
        c->SetRandom(&generator);
        return c;
    }
    engine::RandomGenerator generator{11};
};

TEST_F(CharacterTest, ExitTimeClipsAreFollowedByClipZero) {
    CharacterPlayableController::ClipInfo idle;
    idle.animationClip = ObjRef(Clip(4));
    // With weight 0 against the wave's 1, the idle clip can't be picked, so the clip after it is
    // certain.
    idle.minTime = 1, idle.maxTime = 3, idle.randomWeight = 0;
    CharacterPlayableController::ClipInfo wave;
    wave.animationClip = ObjRef(Clip(2));
    wave.hasExitTime = true, wave.exitDuration = 0.5f, wave.randomWeight = 1;
    CharacterPlayableController* c = MakeCharacter({idle, wave});
    c->gameObject()->SetActive(true);
    ASSERT_TRUE(c->Graph().IsValid());
    const float start = c->ExecuteTime();
    c->Tick(start);
    EXPECT_EQ(c->Current(), 0);
    const float idleEnd = c->ExecuteTime();
    EXPECT_GE(idleEnd - start, 1);
    EXPECT_LE(idleEnd - start, 3);
    EXPECT_EQ(c->Next(), 1) << "weights 0 and 1";
    c->Tick(idleEnd);
    EXPECT_EQ(c->Current(), 1);
    // The wave is 2 s long with an exit duration of 0.5, so it hands over after 2 - 0.5 = 1.5 s.
    EXPECT_FLOAT_EQ(c->ExecuteTime() - idleEnd, 1.5f);
    EXPECT_EQ(c->Next(), 0);
    // The cross-fade away from the idle clip (length 4, no exit duration) takes 4 s.
    c->Tick(idleEnd + 1);
    EXPECT_FLOAT_EQ(c->Mixer().GetInputWeight(1), 0.25f);
    EXPECT_FLOAT_EQ(c->Mixer().GetInputWeight(0), 0.75f);
    // Ticking exactly at ExecuteTime is enough to make the switch.
    c->Tick(c->ExecuteTime());
    EXPECT_EQ(c->Current(), 0);
}

TEST_F(CharacterTest, CrossFadeFromAnExitTimeClipAndZeroLengthFades) {
    CharacterPlayableController::ClipInfo b;
    b.animationClip = ObjRef(Clip(2));
    // Equal bounds pin the random stay at 5 s, so no further switch disturbs the fade measured
    // below.
    b.minTime = b.maxTime = 5;
    CharacterPlayableController::ClipInfo a;
    a.animationClip = ObjRef(Clip(2));
    a.hasExitTime = true, a.exitDuration = 0.5f;
    CharacterPlayableController* c = MakeCharacter({b, a});
    c->m_firstClipIdx = 1;
    c->gameObject()->SetActive(true);
    // On activation ExecuteTime is the moment the first clip is due, and the later ticks are
    // offsets from it.
    const float t0 = c->ExecuteTime();
    c->Tick(t0);
    ASSERT_EQ(c->Current(), 1);
    c->Tick(t0 + 1.5f);  // a's exit time: clip 0 follows
    ASSERT_EQ(c->Current(), 0);
    // This is 0.5 s after the switch at 1.5, halfway through the 1 s fade, hence equal weights.
    c->Tick(t0 + 2.0f);
    EXPECT_NEAR(c->Mixer().GetInputWeight(0), 0.5f, 1e-5f) << "(1 - 0.5) x 2 = 1 s to fade in";
    EXPECT_NEAR(c->Mixer().GetInputWeight(1), 0.5f, 1e-5f);
    c->Tick(t0 + 2.5f);
    EXPECT_FLOAT_EQ(c->Mixer().GetInputWeight(0), 1);

    // The second character starts on a clip of length 0, so the fade away from it has no duration
    // to divide by.
    CharacterPlayableController::ClipInfo empty;
    empty.animationClip = ObjRef(Clip(0));
    empty.minTime = empty.maxTime = 1;
    CharacterPlayableController* z = MakeCharacter({empty, b});
    z->gameObject()->SetActive(true);
    z->Tick(z->ExecuteTime());
    z->Tick(z->ExecuteTime());
    // Half a second before the next switch the current clip stays in place, whether it is the 1 s
    // or the 5 s one.
    z->Tick(z->ExecuteTime() - 0.5f);
    EXPECT_FLOAT_EQ(z->Mixer().GetInputWeight(z->Current()), 1) << "a zero denominator gives weight 1";
}

TEST_F(CharacterTest, WeightedPicksFollowTheWeights) {
    std::vector<CharacterPlayableController::ClipInfo> clips(3);
    // The weights sum to 4, so the expected shares are 1/4, 0 and 3/4. The character stays
    // inactive, since the pick needs no graph.
    clips[0].randomWeight = 1, clips[1].randomWeight = 0, clips[2].randomWeight = 3;
    CharacterPlayableController* c = MakeCharacter(clips);
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i) ++counts[c->RandomNext()];
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
    // Standing overrides the weights: clip 1 has weight 0, so just the stand index can produce it.
    c->set_IsStand(true);
    c->m_standClipIdx = 1;
    EXPECT_EQ(c->RandomNext(), 1);
}

TEST_F(CharacterTest, ClipIndexOutsideTheListIsLoggedAndReadAsZero) {
    CharacterPlayableController::ClipInfo idle;
    idle.animationClip = ObjRef(Clip(1));
    idle.minTime = idle.maxTime = 1;
    CharacterPlayableController* c = MakeCharacter({idle});
    c->m_firstClipIdx = 7;
    // The capture must exist before activation, because the index is checked then.
    testing_support::LogCapture log;
    c->gameObject()->SetActive(true);
    EXPECT_EQ(c->Next(), 0);
    EXPECT_TRUE(log.Contains("clip index 7 is outside the 1 clips"));
}

TEST_F(CharacterTest, NoTargetAndNoMainCameraBuildsNoGraph) {
    CharacterPlayableController::ClipInfo idle;
    idle.animationClip = ObjRef(Clip(1));
    CharacterPlayableController* c = MakeCharacter({idle});
    c->m_Target = {};
    // This is a precondition: with a main camera present there would be something to look at in
    // place of the missing target.
    ASSERT_EQ(Camera::main(), nullptr);
    c->gameObject()->SetActive(true);
    EXPECT_FALSE(c->Graph().IsValid());
    EXPECT_FALSE(c->GetComponent<engine::anim::Animator>()->hasPlayableOverride());
}

TEST_F(CharacterTest, FadeBetweenTheAngles) {
    struct Case {
        float angle, min, max, yaw;
    };
    const Case cases[] = {
        {0, 60, 40, 0},    {30, 60, 40, 0},  {50, 60, 40, 25}, {90, 60, 40, 90}, {-90, 60, 40, -90},
        {30, 40, 60, 30},  {50, 40, 60, 25}, {70, 40, 60, 0},  {40, 40, 40, 40}, {41, 40, 40, 0},
    };
    // The yaw is kept whole at min, dropped at max and scaled linearly between them, with min
    // allowed to be the larger. For 50 with min 60 and max 40 the share is (50 - 40) / 20 = 0.5,
    // giving 25; for 30 with min 40 and max 60 it stays 30. Equal bounds give a hard cut after 40,
    // and the sign survives.
    for (const Case& c : cases) EXPECT_NEAR(LookAtJob::FadedYaw(c.angle, c.min, c.max), c.yaw, 1e-4f) << c.angle << " " << c.min;
}

TEST_F(CharacterTest, JointsFaceForwardThenTurnByTheirShareOfTheYaw) {
    CharacterPlayableController::ClipInfo look;
    look.animationClip = ObjRef(Clip(10));
    look.lookAt = true;
    // A stay of 100 s keeps this look-at clip current for the whole test.
    look.minTime = look.maxTime = 100;
    CharacterPlayableController* c = MakeCharacter({look});
    GameObject* target = Track(GameObject::Create("Target"));
    c->m_Target = ObjRef(target->transform());
    Transform* spine = c->transform()->Find("Spine");
    Transform* head = c->transform()->Find("Spine/Head");
    spine->set_localRotation(Quaternion::Euler(0, 30, 0));  // off the model's forward
    struct Case {
        Vector3 target;
        float yaw;
    };
    // Seen from the character at (0, 0, 10), the first target is straight ahead and the second is
    // directly to its right, 90 degrees.
    const Case cases[] = {{{0, 0, 20}, 0}, {{10, 0, 10}, 90}};
    for (const Case& k : cases) {
        target->transform()->set_position(k.target);
        c->gameObject()->SetActive(true);
        ASSERT_TRUE(c->Graph().IsValid());
        // Evaluating with a zero time step runs the look-at job without advancing the clip.
        c->Graph().Evaluate(0);
        for (Transform* joint : {spine, head}) {
            const Vector3 forward = joint->rotation() * Vector3::forward;
            const float angle = LookAtJob::SignedHorizontalAngle(Vector3::forward, forward);
            // Both joints end at 45 degrees in world space for a yaw of 90. The head doesn't add
            // its half to the spine's, and the spine's initial 30 degrees leave no trace.
            EXPECT_NEAR(angle, k.yaw * 0.5f, 1e-2f) << joint->name() << " yaw " << k.yaw;
        }
        // Each pass deactivates the character so that the next activation builds a fresh graph for
        // the new target position.
        c->gameObject()->SetActive(false);
    }
    EXPECT_EQ(c->Handles().size(), 0u) << "released when disabled";
}

TEST_F(CharacterTest, JointsGivenChildFirstAreHandledParentFirst) {
    CharacterPlayableController::ClipInfo look;
    look.animationClip = ObjRef(Clip(1));
    CharacterPlayableController* c = MakeCharacter({look});
    c->m_Target = ObjRef(c->transform());
    c->gameObject()->SetActive(true);
    ASSERT_EQ(c->Handles().size(), 2u);
    // The index refers back to m_Joints, where the head is 0 and the spine 1. Parents go first
    // because turning a parent afterwards would move a child that was already placed.
    EXPECT_EQ(c->Handles()[0].index, 1) << "the spine (given second) comes first";
    EXPECT_EQ(c->Handles()[1].index, 0);
}

TEST_F(CharacterTest, RandomStateFlipsItsParameterAfterTheDelay) {
    auto* controller = Own(Object::Create<engine::anim::RuntimeAnimatorController>());
    controller->parameters = {{"idleVariant", engine::anim::AnimatorControllerParameterType::Int}};
    auto state = std::make_shared<RandomState>();
    state->m_StateName = "idleVariant";
    // Equal bounds make the random delay exactly 0.5 s, so 20 steps of 1/60 s fall short of it and
    // 40 steps pass it.
    state->m_MinTime = state->m_MaxTime = 0.5f;
    controller->states = {{"Idle", {}, 1, {state}, {}}};
    GameObject* go = Track(GameObject::Create("Npc"));
    auto* animator = go->AddComponent<engine::anim::Animator>();
    animator->set_runtimeAnimatorController(controller);
    EXPECT_EQ(animator->GetInteger("idleVariant"), 0);
    Step(20);  // a third of a second
    EXPECT_EQ(animator->GetInteger("idleVariant"), 0);
    Step(20);
    EXPECT_EQ(animator->GetInteger("idleVariant"), 1);
}

}  // namespace
}  // namespace world_render_test
