// The orthographic virtual-camera controller and its glide mover, on a rig with a brain.
#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"
#include "camera/Camera_lua.h"
#include "camera/VirtualCameraController.h"
#include "engine/core/Time.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraComponentBase.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "ui/adapt/ScreenAdapter.h"
#include "widgets/camera/CameraViewportUIController.h"
#include "widgets/mesh/LineMeshModifier.h"

namespace ui_test {
namespace {

using CV::VirtualCameraController;
using CV::VirtualCameraMoveController;

// Calls the controller's scroll, drag and pinch handlers directly with hand-made event data, then
// reads the outcome from the target's position and the lens size, which is half the view's height
// in world units. The glide mover moves the same target, so a drag and a glide can compete for it.
// On the 800 x 600 screen at size 5 the view reaches 6.667 sideways and 5 upwards from the target,
// inside a limit box that reaches 20 and 10. Results that take time, such as settling, coasting
// and gliding, need Step between the calls.
class OrthographicControllerTest : public UIFixture {
protected:
    // The target and limit box are assigned before the object is activated again, so the
    // controller's first enable already sees both. The closing Step runs one frame with the brain
    // and the virtual camera in place, before a test reads anything.
    void SetUp() override {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag(render::Camera::kMainCameraTag);
        cam->AddComponent<render::Camera>();
        cam->AddComponent<engine::rig::CameraBrain>();
        target = GameObject::Create("Target")->transform();
        GameObject* go = GameObject::Create("VCam");
        vcam = go->AddComponent<engine::rig::VirtualCamera>();
        vcam->m_Lens.Orthographic = true;
        vcam->m_Lens.OrthographicSize = 5;
        vcam->AddCinemachineComponent<engine::rig::FramingTransposer>();
        vcam->set_Follow(target);
        // Configured while inactive, as a scene would have it before its first enable.
        go->SetActive(false);
        controller = go->AddComponent<VirtualCameraController>();
        controller->m_Target = target;
        controller->m_LimitBounds = engine::Bounds(Vector3::zero, Vector3(40, 20, 200));
        mover = go->AddComponent<VirtualCameraMoveController>();
        go->SetActive(true);
        Step();
    }
    // Time scale and screen ratio are static state that outlives the fixture; a test that leaves
    // them changed would otherwise affect the next one.
    void TearDown() override {
        engine::Time::set_timeScale(1);
        CV::UISystem::ScreenAdapter::Reset();
    }
    float Size() const { return vcam->m_Lens.OrthographicSize; }
    static float Aspect() { return 800.0f / 600.0f; }
    PointerEventData Pointer(Vector2 position) {
        PointerEventData e(nullptr);
        e.position = position;
        e.pressPosition = position;
        return e;
    }
    // Follows the handler order of a real drag and steps after each move, so that time passes
    // between positions and a velocity can be measured. The last iteration has i equal to frames
    // and lands exactly on the end point. OnEndDrag is left to the caller, so the finger still
    // counts as down on return.
    void Drag(Vector2 from, Vector2 to, int frames) {
        PointerEventData e = Pointer(from);
        controller->OnInitializePotentialDrag(e);
        controller->OnBeginDrag(e);
        for (int i = 1; i <= frames; ++i) {
            e.position = from + (to - from) * (static_cast<float>(i) / frames);
            controller->OnDrag(e);
            Step();
        }
    }

    Transform* target = nullptr;
    engine::rig::VirtualCamera* vcam = nullptr;
    VirtualCameraController* controller = nullptr;
    VirtualCameraMoveController* mover = nullptr;
};

TEST_F(OrthographicControllerTest, LimitsFitTheBoxAndARatioChangeFitsThemAgain) {
    // The limit is the smaller of the two fits: the height allows 10, the width 20 / 1.333 = 15.
    EXPECT_FLOAT_EQ(controller->AdjustMaximumOrthoSize(), 10) << "the box's height";
    EXPECT_TRUE(VirtualCameraController::Usable(controller));
    // At size 5 the right edge would lie at 15 + 6.667 = 21.667, past the box's 20, so the refit
    // after the ratio change has something to correct.
    target->set_position({15, 0, 0});
    controller->m_SoftOrthoSize = 3;
    CV::UISystem::ScreenAdapter::set_ScreenRatio(4);
    EXPECT_FLOAT_EQ(controller->AdjustMaximumOrthoSize(), 5) << "20 wide / ratio 4";
    // The requested 3 is cut down: 1.999 is (5 - 1) / 2 - 0.001, a range that runs from 1 up to
    // the new maximum of 5.
    EXPECT_FLOAT_EQ(controller->AdjustSoftOrthoSize(), 1.999f) << "half the range less 0.001";
    EXPECT_NEAR(target->position().x + Aspect() * Size(), 20, 1e-3f) << "clamped again";
}

TEST_F(OrthographicControllerTest, ABoxNarrowerOrLowerThanTheViewCentresAndFits) {
    // The expected size is the smaller of extents.y and extents.x / 1.333. For {3, 2} that is
    // min(2.25, 2) = 2, limited by height; for {1.5, 2} it is min(1.125, 2) = 1.125, limited by
    // width.
    struct Case {
        Vector3 extents;
        float size;
    } cases[] = {{{3, 10, 100}, 3 / (800.0f / 600.0f)}, {{10, 2, 100}, 2}, {{3, 2, 100}, 2}, {{1.5f, 2, 100}, 1.5f / (800.0f / 600.0f)}};
    for (const Case& c : cases) {
        // The size has to be put back each time, because the previous case shrank it and a small
        // view would fit the next box without any adjustment.
        vcam->m_Lens.OrthographicSize = 5;
        // Bounds takes a full size, hence the doubling of the extents.
        controller->m_LimitBounds = engine::Bounds(Vector3(1, 1, 0), c.extents * 2);
        controller->SetTargetPosition({1, 1, 0});
        EXPECT_NEAR(Size(), c.size, 1e-3f) << c.extents.ToString();
        EXPECT_LE(Aspect() * Size(), c.extents.x + 1e-3f);
        EXPECT_LE(Size(), c.extents.y + 1e-3f);
    }
}

// One scroll unit takes the size from 5 to 4, so the half view shrinks from (6.667, 5) to (5.333,
// 4). The top right corner stays in place only if the target moves by the difference, (1.333, 1).
TEST_F(OrthographicControllerTest, ScrollingAtACornerZoomsAboutThatCorner) {
    const Vector3 corner = target->position() + Vector3(Aspect() * Size(), Size(), 0);
    PointerEventData e = Pointer({800, 600});
    e.scrollDelta = {0, 1};
    controller->OnScroll(e);
    EXPECT_FLOAT_EQ(Size(), 4);
    EXPECT_NEAR((target->position() + Vector3(Aspect() * Size(), Size(), 0) - corner).magnitude(), 0, 1e-4f);
}

// While the fingers are down the size may pass the soft maximum of 9: a spread going from 100 to
// 95 gives 9 x 100 / 95 = 9.474. The pull back to 9 happens over the frames after OnEndPinch.
TEST_F(OrthographicControllerTest, APinchPastTheSoftMaximumSettlesThere) {
    vcam->m_Lens.OrthographicSize = 9;
    CV::PinchEventData pinch(nullptr);
    controller->OnBeginPinch(pinch);
    pinch.lastPinchDelta = {100, 0};
    pinch.pinchDelta = {95, 0};
    controller->OnPinch(pinch);
    EXPECT_NEAR(Size(), 9 * 100 / 95.0f, 1e-4f) << "follows the fingers, unclamped";
    controller->OnEndPinch(pinch);
    Step(120);
    EXPECT_NEAR(Size(), controller->SoftMaximumOrthoSize(), 1e-3f);
    EXPECT_FLOAT_EQ(controller->SoftMaximumOrthoSize(), 9);

    // Spreads that cannot be measured keep the size.
    const Vector2 bad[][2] = {{{0, 0}, {50, 0}}, {{1e-6f, 0}, {50, 0}}, {{100, 0}, {-80, 0}}, {{100, 0}, {0, 60}}};
    controller->OnBeginPinch(pinch);
    // The pairs are a zero old spread, one too close to zero to divide by, a reversed direction
    // and a perpendicular one. No Step runs inside the loop, so any change in size would come from
    // OnPinch itself.
    for (const auto& b : bad) {
        pinch.lastPinchDelta = b[0];
        pinch.pinchDelta = b[1];
        const float before = Size();
        controller->OnPinch(pinch);
        EXPECT_EQ(Size(), before) << b[0].ToString() << " " << b[1].ToString();
        EXPECT_TRUE(std::isfinite(Size()));
    }
    controller->OnEndPinch(pinch);
}

TEST_F(OrthographicControllerTest, DraggingCancelsAGlideThenCoasts) {
    mover->MoveTo({5, 5, 0});
    Step(2);
    ASSERT_TRUE(mover->Moving);
    // Taken after two frames of gliding, so the distance checked below belongs to the drag alone.
    // At size 5 the view is 13.333 wide and 100 of 800 pixels make 1.667 units.
    const Vector3 start = target->position();
    Drag({400, 300}, {300, 300}, 5);
    EXPECT_FALSE(mover->Moving) << "cancelled, not paused";
    // 100 px left moves the content left: the target goes right by its world width.
    EXPECT_NEAR(target->position().x - start.x, Aspect() * Size() * 100 / 800 * 2, 1e-3f);
    PointerEventData e = Pointer({300, 300});
    controller->OnEndDrag(e);
    const Vector3 released = target->position();
    Step();
    EXPECT_GT(target->position().x, released.x) << "coasts";
    EXPECT_GT(controller->Velocity().x, 0);
}

// The goal at x = 100 cannot be reached, since the view's edge meets the box when the target is at
// 20 - 6.667 = 13.333. The glide has to notice that it no longer gets closer, or Moving would stay
// true.
TEST_F(OrthographicControllerTest, AGlideBlockedByTheBoxEnds) {
    mover->MoveTo({100, 0, 0});
    Step(300);
    EXPECT_FALSE(mover->Moving);
    EXPECT_NEAR(target->position().x, 20 - Aspect() * Size(), 1e-3f);
}

TEST_F(OrthographicControllerTest, AFrameWithoutTimeKeepsTheDragVelocity) {
    Drag({400, 300}, {350, 300}, 3);
    const Vector3 v = controller->Velocity();
    ASSERT_GT(v.magnitude(), 0);
    // With no time passing, a velocity computed as distance over time would divide by zero. The
    // last measured value must survive both the drag event and the frame.
    engine::Time::set_timeScale(0);
    PointerEventData e = Pointer({350, 300});
    e.position = {340, 300};
    controller->OnDrag(e);
    Step();
    EXPECT_EQ(controller->Velocity(), v);
}

// Scroll, drag and glide are all sent through with a null target. The fixture's own pointer still
// refers to the object, which is how the test can tell that it was not moved.
TEST_F(OrthographicControllerTest, WithoutATargetNothingHappens) {
    controller->m_Target = nullptr;
    PointerEventData e = Pointer({800, 600});
    e.scrollDelta = {0, 1};
    controller->OnScroll(e);
    Drag({400, 300}, {300, 300}, 2);
    mover->MoveTo({3, 3, 0});
    Step(3);
    EXPECT_FLOAT_EQ(Size(), 5);
    EXPECT_EQ(target->position(), Vector3::zero);
}

TEST_F(OrthographicControllerTest, ScriptsGlideTheTarget) {
    CV::RegisterCameraLua();
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    env.Global().Set("mover", mover);
    // The script reads Speed back after setting 0, which shows the setter's floor of 0.001. It
    // also stores Moving in a global straight after MoveTo, because by the time of the later steps
    // the glide will have ended.
    env.DoString(R"(
        mover.Speed = 0
        slow = mover.Speed
        mover.Speed = 5
        mover:MoveTo(engine.Vector3(2, 1, 0))
        moving = mover.Moving
        found = mover.CameraController ~= nil
    )", "probe");
    EXPECT_NEAR(env.DoString("return slow", "s")[0].As<double>(), 0.001, 1e-6);
    EXPECT_TRUE(env.DoString("return moving", "m")[0].As<bool>());
    EXPECT_TRUE(env.DoString("return found", "f")[0].As<bool>());
    Step(120);
    EXPECT_FALSE(mover->Moving);
    EXPECT_NEAR((target->position() - Vector3(2, 1, 0)).magnitude(), 0, 2e-3f);
}

// The minimap frame: the view's corners scaled from the limit box (40 x 20 around the
// origin) into a 160 x 80 element, so one world unit is four element units.
TEST_F(OrthographicControllerTest, TheMinimapFrameFollowsTheView) {
    controller->SetTargetPosition({0, 0, 0});
    GameObject* canvas = MakeCanvas();
    GameObject* frame = MakeRect("Minimap", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 80});
    frame->AddComponent<Image>();
    auto* line = frame->AddComponent<::LineMeshModifier>();
    auto* minimap = frame->AddComponent<CV::CameraViewportUIController>();
    EXPECT_EQ(minimap->CameraController(), controller) << "found through the main camera's brain";
    EXPECT_EQ(minimap->LimitRect(), engine::Rect(-20, -10, 40, 20));
    EXPECT_EQ(minimap->ScaleRatio(), Vector2(4, 4));
    const float w = Aspect() * 5;  // the view's half width at size 5
    auto corners = [&](float cx, float cy) {
        return std::vector<Vector3>{{(cx - w + 20) * 4, (cy - 5 + 10) * 4, 0},
                                    {(cx - w + 20) * 4, (cy + 5 + 10) * 4, 0},
                                    {(cx + w + 20) * 4, (cy + 5 + 10) * 4, 0},
                                    {(cx + w + 20) * 4, (cy - 5 + 10) * 4, 0}};
    };
    // The size check is an ASSERT, so a wrong count returns from the lambda before the loop can
    // index past the end of the expected corners.
    auto expectNear = [](const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LT((got[i] - want[i]).magnitude(), 1e-3f) << "corner " << i;
    };
    // Corners run lower left, upper left, upper right, lower right. The first one is ((0 - 6.667 +
    // 20) x 4, (0 - 5 + 10) x 4) = (53.333, 20).
    expectNear(line->Positions(), corners(0, 0));

    // At (10, 4) the view reaches 16.667 and 9, still inside the box, so the target is not
    // clamped. The line is compared without a Step, so the update has to happen within the call.
    controller->SetTargetPosition({10, 4, 0});
    expectNear(line->Positions(), corners(10, 4));
    Step();
    EXPECT_FALSE(frame->GetComponent<Image>()->mesh().vertices.empty()) << "the outline is drawn";

    // Disabled, it no longer listens; destroyed, the controller's event reaches nothing.
    minimap->set_enabled(false);
    controller->SetTargetPosition({-10, 0, 0});
    expectNear(line->Positions(), corners(10, 4));
    // Enabling must refresh the outline by itself: the target moved while nothing was listening,
    // and no new event follows before the check.
    minimap->set_enabled(true);
    expectNear(line->Positions(), corners(-10, 0));
    engine::Object::DestroyImmediate(frame);
    controller->SetTargetPosition({0, 0, 0});
    EXPECT_TRUE(controller->m_OnViewportChanged.empty());
}

}  // namespace
}  // namespace ui_test
