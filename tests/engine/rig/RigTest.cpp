/*
 * Tests the camera rig from its arithmetic up to the whole pipeline: axis input, damping,
 * recentering, blends between cameras, stage order, orbiting and distances along a path. RigTest
 * supplies a player with a fixed step of 0.1 s, on which the expected numbers depend. BrainTest
 * adds an output camera with a brain, and its tests read the result from the brain's transform
 * after an update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/rig/AxisState.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraComponentBase.h"
#include "engine/rig/FreeLook.h"
#include "engine/rig/PathBase.h"
#include "engine/rig/VirtualCamera.h"
#include "support/TestPlayer.h"

namespace {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using namespace engine::rig;

// It answers for axis 7 alone, so an axis that asks with any other index sees no input and fails
// its case.
struct FixedProvider : IInputAxisProvider {
    float value = 0;
    float GetAxisValue(int axis) override { return axis == 7 ? value : 0; }
};

class RigTest : public ::testing::Test {
protected:
    testing_support::TestPlayer m_Player{0.1};
};

TEST_F(RigTest, AxisUpdateSteps) {
    // The largest finite float; a range from -kMax to kMax stands for an unbounded axis.
    constexpr float kMax = 3.4028235e38f;
    const float dt = 0.1f;
    struct Case {
        const char* name;
        AxisState axis;
        float input;
        float dt;
        float value;
        float speed;
    };
    // Builds an axis in gain mode, where input times gain is the change for one update. The start
    // value is set afterwards because the constructor does not take it.
    auto gain = [](float lo, float hi, bool wrap, float g, float accel, float decel, bool invert, float value) {
        AxisState a(lo, hi, wrap, g, accel, decel, "", invert, AxisState::SpeedMode::InputValueGain);
        a.Value = value;
        return a;
    };
    // The factor 4.6051702 is -ln(0.01), so 1 % of the gap is left after the full deceleration
    // time. Input 1 x gain 1 over 0.1 s asks for a speed of 10; with a time of 2 the first step
    // reaches 10 * (1 - e^-0.230), about 2.06.
    const float eased = 10 * (1 - std::exp(-4.6051702f * dt / 2));
    // Some of the sums: 175 + 10 = 185 wraps to -175, and 95 + 10 is clamped to 100. A maximum
    // speed of 300 moves 30 in 0.1 s. An acceleration time equal to the step reaches 99 % of speed
    // 10, so 9.9, and moves the value by 0.99.
    const Case cases[] = {
        {"gain adds input x gain", gain(-180, 180, true, 10, 0, 0, false, 0), 0.5f, dt, 5, 0},
        {"inverted", gain(-180, 180, true, 10, 0, 0, true, 0), 0.5f, dt, -5, 0},
        {"wraps past the top", gain(-180, 180, true, 10, 0, 0, false, 175), 1, dt, -175, 0},
        {"clamps at the end", gain(10, 100, false, 10, 0, 0, true, 95), -1, dt, 100, 0},
        {"max speed per second", AxisState(-180, 180, true, 300, 0, 0, "", false), 1, dt, 30, 0},
        {"accelerates far from the end", gain(0, 100, false, 1, 0.1f, 2, false, 0), 1, dt, 0.99f, 9.9f},
        {"within 10 % of the end eases with the deceleration time", gain(0, 100, false, 1, 0.1f, 2, false, 95), 1, dt,
         95 + eased * dt, eased},
        {"an unbounded range always eases", gain(-kMax, kMax, false, 1, 0.1f, 2, true, 0), -1, dt, eased * dt, eased},
        {"no time: neither speed nor value change", gain(0, 100, false, 1, 0.1f, 2, false, 40), 1, 0, 40, 0},
    };
    for (const Case& c : cases) {
        m_Player.Step();
        // The table is const and Update changes the axis, so each case works on a copy.
        AxisState axis = c.axis;
        FixedProvider provider;
        provider.value = c.input;
        // The axis gets a pointer to a local provider, which is declared after it but lives
        // through both updates.
        axis.SetInputAxisProvider(7, &provider);
        axis.Update(c.dt);
        EXPECT_NEAR(axis.Value, c.value, 1e-4f) << c.name;
        EXPECT_NEAR(axis.currentSpeed(), c.speed, 1e-4f) << c.name;
        // A second update in the same frame does nothing and returns false, even though the input
        // is still there.
        EXPECT_FALSE(axis.Update(c.dt)) << c.name << ": once per frame";
    }
}

TEST_F(RigTest, DamperLeavesOnePercentAfterItsTime) {
    // Damp returns the part of the distance to cover in this step. After the whole damp time that
    // is 9.9 of 10.
    EXPECT_NEAR(10 - Damper::Damp(10, 0.5f, 0.5f), 0.1f, 1e-5f);
    // A negligible damp time covers the full distance at once, and a zero time step covers none of
    // it.
    EXPECT_EQ(Damper::Damp(10, 0.00001f, 0.1f), 10);
    EXPECT_EQ(Damper::Damp(10, 0.5f, 0), 0);
}

TEST_F(RigTest, RecenteringSmoothDampsTheShortWayRound) {
    AxisState axis(-180, 180, true, 10, 0, 0, "", false, AxisState::SpeedMode::InputValueGain);
    // From 170 to -170 the short way is 20 up across the seam at 180, not 340 down.
    axis.Value = 170;
    AxisState::Recentering recenter(true, 0, 0.2f);
    // This restarts the waiting time. With a wait of 0 the glide begins on the following frame.
    recenter.CancelRecentering();
    // The same glide unwrapped: from 170 toward 190 (= -170).
    float expected = 170, velocity = 0;
    for (int i = 0; i < 10; ++i) {
        m_Player.Step();
        recenter.DoRecentering(axis, 0.1f, -170);
        expected = Mathf::SmoothDamp(expected, 190, velocity, 0.2f, 9999, 0.1f);
        // The reference runs on past 180 and is folded back for the comparison: 185 becomes -175.
        const float wrapped = expected >= 180 ? expected - 360 : expected;
        ASSERT_NEAR(axis.Value, wrapped, 1e-3f) << i;
    }
    EXPECT_NEAR(axis.Value, -170, 0.05f);

    // The wait counts from the last input; a time below 0.001 jumps.
    AxisState::Recentering waiting(true, 1, 0.0001f);
    waiting.CancelRecentering();
    m_Player.Step();
    waiting.DoRecentering(axis, 0.1f, 50);
    // Only 0.1 s of the 1 s wait has passed, so the axis has not moved. The ten steps that follow
    // bring it to 1.1 s.
    EXPECT_NEAR(axis.Value, -170, 0.05f);
    m_Player.Step(10);
    waiting.DoRecentering(axis, 0.1f, 500);  // brought into range first: 500 wraps to 140
    EXPECT_FLOAT_EQ(axis.Value, 140);
}

// Records the order of the pipeline hooks.
class StageRecorder : public CameraExtension {
public:
    std::vector<int> stages;
    int pre = 0;
    void PrePipelineMutateCameraState(VirtualCameraBase&, CameraState&, float) override { ++pre; }
    void PostPipelineStageCallback(VirtualCameraBase&, PipelineStage stage, CameraState& state, float) override {
        stages.push_back(static_cast<int>(stage));
        // The correction is written in the last stage, so the test can see it in the brain's final
        // position while the raw position stays unchanged.
        if (stage == PipelineStage::Finalize) state.PositionCorrection = Vector3(0, 1, 0);
    }
};

class BrainTest : public RigTest {
protected:
    BrainTest() {
        auto* go = GameObject::Create("Main Camera");
        m_Camera = go->AddComponent<engine::render::Camera>();
        m_Brain = go->AddComponent<CameraBrain>();
    }
    VirtualCamera* Make(const std::string& name, int priority, const Vector3& at) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(at);
        auto* camera = go->AddComponent<VirtualCamera>();
        camera->set_priority(priority);
        return camera;
    }
    engine::render::Camera* m_Camera = nullptr;
    CameraBrain* m_Brain = nullptr;
};

TEST_F(BrainTest, BlendsFromTheOutgoingStateWithEaseInOut) {
    // One second is ten frames of the player, so the fifth frame after the switch is the middle of
    // the blend.
    m_Brain->m_DefaultBlend = {BlendDefinition::Style::EaseInOut, 1};
    Make("a", 10, {0, 0, 0});
    VirtualCamera* b = Make("b", 5, {10, 0, 0});
    b->m_Lens.FieldOfView = 30;
    m_Player.Step();
    EXPECT_EQ(m_Brain->transform()->position().x, 0);
    b->set_priority(20);
    m_Player.Step();  // the switch frame shows the outgoing state
    EXPECT_TRUE(m_Brain->IsBlending());
    EXPECT_NEAR(m_Brain->transform()->position().x, 0, 1e-5f);
    m_Player.Step(5);  // half way: ease in-out is 0.5 there
    EXPECT_NEAR(m_Brain->transform()->position().x, 5, 1e-4f);
    // The lens blends with the position: halfway between 60 and 30 is 45.
    EXPECT_NEAR(m_Camera->fieldOfView(), 45, 1e-3f);
    m_Player.Step(5);
    EXPECT_FALSE(m_Brain->IsBlending());
    EXPECT_FLOAT_EQ(m_Brain->transform()->position().x, 10);
    EXPECT_FLOAT_EQ(m_Camera->fieldOfView(), 30);

    // A cut ignores the time of 1 in its definition, and the camera arrives in the same frame.
    m_Brain->m_DefaultBlend = {BlendDefinition::Style::Cut, 1};
    b->set_priority(0);
    m_Player.Step();
    EXPECT_FALSE(m_Brain->IsBlending());
    EXPECT_FLOAT_EQ(m_Brain->transform()->position().x, 0);
}

TEST_F(BrainTest, ATimelineShotWinsOverPriorityWhileSet) {
    m_Brain->m_DefaultBlend = {BlendDefinition::Style::Cut, 0};
    VirtualCamera* high = Make("high", 50, {1, 0, 0});
    VirtualCamera* shot = Make("shot", 1, {2, 0, 0});
    // Passing -1 asks for a new override. The returned id is needed to release it, after which
    // priority decides again.
    const int id = m_Brain->SetCameraOverride(-1, shot);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), shot);
    m_Brain->ReleaseCameraOverride(id);
    m_Brain->ManualUpdate();
    EXPECT_EQ(m_Brain->ActiveVirtualCamera(), high);
}

TEST_F(BrainTest, TheCameraUpdatedEventComesAfterThePlacement) {
    Make("a", 10, {3, 0, 0});
    float seen = -1;
    // The handler is kept in a variable so that the same delegate can be given to Remove. It
    // refers to a local and the event is static, so it must not stay subscribed.
    const engine::Delegate<void(CameraBrain*)> handler([&](CameraBrain* brain) { seen = brain->transform()->position().x; });
    CameraBrain::CameraUpdatedEvent().Add(handler);
    m_Brain->ManualUpdate();
    CameraBrain::CameraUpdatedEvent().Remove(handler);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(CameraBrain::FindPotentialTargetBrain(m_Brain->ActiveVirtualCamera()), m_Brain);
    // With an empty mask the output camera draws no layer, so the brain is not a target for the
    // new camera.
    m_Camera->set_cullingMask(0);
    EXPECT_EQ(CameraBrain::FindPotentialTargetBrain(Make("b", 1, {})), nullptr) << "a camera it does not draw";
}

TEST_F(BrainTest, PipelineStagesRunInOrderWithTheExtensionHooks) {
    VirtualCamera* vcam = Make("v", 10, {0, 0, 0});
    auto* target = GameObject::Create("target");
    target->transform()->set_position({0, 0, 10});
    vcam->set_Follow(target->transform());
    vcam->set_LookAt(target->transform());
    // A yaw of 90 degrees turns forward from +z to +x. The body stage uses this rotation to decide
    // where behind the target to stand.
    vcam->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    // The aim component is added before the body component on purpose: stages run in pipeline
    // order, not in the order of adding.
    vcam->AddCinemachineComponent<HardLookAt>();
    auto* body = vcam->AddCinemachineComponent<FramingTransposer>();
    body->m_CameraDistance = 4;
    auto* recorder = vcam->gameObject()->AddComponent<StageRecorder>();
    // The pipeline components live on a child object named "cm", which is hidden in the hierarchy.
    ASSERT_EQ(vcam->transform()->Find("cm")->gameObject()->hideFlags(), engine::HideFlags::HideInHierarchy);
    m_Brain->ManualUpdate();
    EXPECT_EQ(recorder->pre, 1);
    // The extension is called once after each stage, in rising order, and once before the pipeline
    // starts.
    EXPECT_EQ(recorder->stages, (std::vector<int>{0, 1, 2, 3}));
    // Body: 4 behind the target along the camera's forward (+x); aim: turned at the target.
    const CameraState& s = vcam->State();
    // The target is at (0, 0, 10), and four units back along +x is (-4, 0, 10). From there the
    // target lies straight along +x, so aiming gives (1, 0, 0).
    EXPECT_NEAR((s.RawPosition - Vector3(-4, 0, 10)).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(((s.RawOrientation * Vector3::forward) - Vector3(1, 0, 0)).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(m_Brain->transform()->position().y, 1, 1e-5f) << "the final position carries the correction";
    EXPECT_FALSE(s.BlendHint & CameraState::IgnoreLookAtTarget);
    // With the aim component gone, nothing points the camera at its target, and the state says so
    // through the blend hint.
    engine::Object::DestroyImmediate(vcam->GetCinemachineComponent<HardLookAt>());
    m_Brain->ManualUpdate();
    EXPECT_TRUE(vcam->State().BlendHint & CameraState::IgnoreLookAtTarget) << "no aim stage";
}

TEST_F(BrainTest, FreeLookOrbitsItsTarget) {
    auto* go = GameObject::Create("free");
    auto* look = go->AddComponent<FreeLook>();
    auto* target = GameObject::Create("t");
    look->set_Follow(target->transform());
    look->set_LookAt(target->transform());
    // Without an input name neither axis reads input, so the values set below stay put.
    // Recentering is turned off on the vertical axis for the same reason.
    look->m_XAxis.m_InputAxisName.clear();
    look->m_YAxis.m_InputAxisName.clear();
    look->m_YAxis.Value = 1;
    look->m_YAxisRecentering.m_enabled = false;
    look->m_XAxis.Value = 90;
    m_Brain->ManualUpdate();
    // A vertical value of 1 selects the top orbit, with height 4.5 and radius 1.75. At a heading
    // of 0 the camera would be at z = -1.75; turning by 90 degrees moves it to x = -1.75.
    EXPECT_NEAR((m_Brain->transform()->position() - Vector3(-1.75f, 4.5f, 0)).magnitude(), 0, 1e-4f);
}

// A path with two straight segments of different length, so equal steps in path units are not
// equal distances. That makes a mix-up of the two units visible.
class LinePath : public PathBase {
public:
    float MinPos() const override { return 0; }
    float MaxPos() const override { return 2; }
    bool Looped() const override { return false; }
    // Two segments: 3 along x, then 4 along z.
    Vector3 EvaluatePosition(float pos) const override {
        // Positions outside 0 to 2 are brought into range first, as the path is not looped.
        pos = StandardizePos(pos);
        return pos <= 1 ? Vector3(3 * pos, 0, 0) : Vector3(3, 0, 4 * (pos - 1));
    }
    Vector3 EvaluateTangent(float) const override { return Vector3::zero; }
    Quaternion EvaluateOrientation(float) const override { return Quaternion::identity; }
    // Distances are summed over samples. The segments are straight and the samples include their
    // shared corner, so four steps per segment already give the exact length.
    int DistanceCacheSampleStepsPerSegment() const override { return 4; }
};

TEST_F(RigTest, PathDistanceCacheConvertsBothWays) {
    auto* path = GameObject::Create("path")->AddComponent<LinePath>();
    EXPECT_NEAR(path->PathLength(), 7, 1e-5f);
    // Position 1.5 is the whole first segment plus half the second: 3 + 0.5 * 4 = 5. The next line
    // takes the same pair backwards.
    EXPECT_NEAR(path->FromPathNativeUnits(1.5f), 5, 1e-5f);
    EXPECT_NEAR(path->ToNativePathUnits(5), 1.5f, 1e-5f);
    // A distance beyond the length of 7 ends at the last position, 2, and a position below the
    // start counts as distance 0.
    EXPECT_NEAR(path->ToNativePathUnits(99), 2, 1e-5f);
    EXPECT_NEAR(path->FromPathNativeUnits(-3), 0, 1e-5f);
}

}  // namespace
