// Animation playables: clips sampled into a stream, blended by the mixer's weights, jobs run on
// their input, the pose written to the animator's transforms; and the controller asset.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayables.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "support/TestPlayer.h"

namespace engine::anim {
namespace {

// Runs a small playable graph for one frame and checks the pose that reaches a child transform,
// then loads a state machine from JSON and fires its trigger. The job here sits between a clip and
// the mixer: it overwrites only y in the pose it receives, so the clip's x passes through. An
// invalid handle leaves the pose untouched.
struct RaiseY : IAnimationJob {
    TransformStreamHandle handle;
    void ProcessAnimation(AnimationStream& stream) override {
        if (handle.IsValid(stream)) stream.pose(handle.index).localPosition.y = 5;
    }
};

TEST(AnimationPlayablesTest, MixerBlendsClipsAndScriptJobsRunOnTheirInput) {
    testing_support::TestPlayer player{0.1};
    GameObject* go = GameObject::Create("Unit");
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(go->transform(), false);
    auto* animator = go->AddComponent<Animator>();
    AnimationClip* left = Object::Create<AnimationClip>();
    // The curve is bound by the child's path below the animator's object. Being constant, it gives
    // the same value at whatever time the frame samples it.
    left->SetCurve("Arm", "Transform", "m_LocalPosition.x", AnimationCurve::Constant(0, 1, 0));
    AnimationClip* right = Object::Create<AnimationClip>();
    right->SetCurve("Arm", "Transform", "m_LocalPosition.x", AnimationCurve::Constant(0, 1, 10));

    PlayableGraph graph = PlayableGraph::Create("Blend");
    PlayableOutput output = AnimationPlayableOutput::Create(graph, "output", animator);
    Playable mixer = AnimationMixerPlayable::Create(graph, 2);
    RaiseY job;
    // The handle is bound before the job is given to the script playable, since the job can change
    // nothing without a valid one.
    job.handle = BindStreamTransform(*animator, arm->transform());
    Playable script = AnimationScriptPlayable::Create(graph, job, 1);
    script.ConnectInput(0, AnimationClipPlayable::Create(graph, right), 1);
    mixer.ConnectInput(0, AnimationClipPlayable::Create(graph, left), 0.75f);
    mixer.ConnectInput(1, script, 0.25f);
    output.SetSourcePlayable(mixer);
    // Setting the source is enough to take over the animator; the graph is not playing yet.
    EXPECT_TRUE(animator->hasPlayableOverride());
    graph.Play();
    player.Step();
    // x is 0.75 x 0 + 0.25 x 10 = 2.5. The job sets y to 5 on its branch only, so 0.25 x 5 = 1.25
    // remains after mixing.
    EXPECT_NEAR(arm->transform()->localPosition().x, 2.5f, 1e-5f);
    EXPECT_NEAR(arm->transform()->localPosition().y, 1.25f, 1e-5f) << "the job's pose at its weight";
    // The graph goes first, while the animator and the clips it refers to still exist.
    graph.Destroy();
    EXPECT_FALSE(animator->hasPlayableOverride()) << "the states take over again";
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(left);
    Object::DestroyImmediate(right);
}

TEST(AnimationPlayablesTest, ControllerAssetReadsParametersStatesAndTransitions) {
    testing_support::TestPlayer player{0.1};
    auto* controller = Object::Create<RuntimeAnimatorController>();
    // The default state is listed second, so the start state must be found by name and not by
    // position. The bare string among the states is skipped, which leaves two.
    controller->Deserialize(nlohmann::json::parse(R"({"defaultState": "Idle",
        "parameters": [{"name": "run", "type": "Trigger"}, {"name": "walkSpeed", "type": "Float", "default": 1.5}],
        "states": [{"name": "Run"}, {"name": "Idle", "transitions": [{"destination": "Run",
                    "conditions": [{"mode": "If", "parameter": "run"}]}]}, "not a state"]})"));
    ASSERT_EQ(controller->states.size(), 2u);
    GameObject* go = GameObject::Create("Unit");
    auto* animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(controller);
    // Idle is already current before any frame has run.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("walkSpeed"), 1.5f);
    animator->SetTrigger("run");
    // One frame is enough: the transition gives no duration or exit time, and the trigger is its
    // only condition.
    player.Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Run"));
    Object::DestroyImmediate(go);
    Object::DestroyImmediate(controller);
}

}  // namespace
}  // namespace engine::anim
