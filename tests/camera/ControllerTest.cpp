// The scripts' controller of the strategy camera, in a scene with UI, a brain and the rig.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "camera/CameraController2.h"
#include "camera/Camera_lua.h"
#include "camera/input/StandaloneFallbackInputModule.h"
#include "camera/rts/CamrigRTSFreeLook.h"
#include "camera/rts/CamrigRTSPickableProvider.h"
#include "camera/rts/CamrigRTSTransposer.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/ui/Image.h"

namespace ui_test {
namespace {

using namespace Camrig::RTS;
using CV::CameraController2;
using engine::rig::BlendDefinition;
using engine::rig::CameraBrain;

// The empty handler is enough: implementing the drag interface is what makes the panel count as
// draggable.
class Draggable : public UIBehaviour, public IDragHandler {
public:
    void OnDrag(PointerEventData&) override {}
};

// Sets up a tagged camera with a brain, and a rig whose object also carries the controller under
// test. Tests reach the rig's axes through body and its look point through look.
class ControllerTest : public UIFixture {
protected:
    void SetUp() override {
        engine::Input::Reset();
        // Keeps simulated touches from also arriving as mouse input, so a touch test drives one
        // kind of pointer.
        engine::Input::SetSimulateMouseWithTouches(false);
        engine::Input::SetMousePosition({400, 300});
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag(render::Camera::kMainCameraTag);
        camera = cam->AddComponent<render::Camera>();
        brain = cam->AddComponent<CameraBrain>();
        // A cut of zero length makes the camera take the rig's pose without a blend that would
        // spread its movement over several frames.
        brain->m_DefaultBlend = {BlendDefinition::Style::Cut, 0};
        look = MakeRig("RTS");
        // The transposer has to be the first component in the pipeline; otherwise the cast gives
        // null and the tests that use body cannot run.
        body = dynamic_cast<CamrigRTSTransposer*>(look->GetComponentPipeline().front());
        controller = look->gameObject()->AddComponent<CameraController2>();
        // One frame runs before the controller is handed its brain, so the brain has already
        // updated with the rig in the scene.
        Step();
        controller->set_brain(brain);
    }
    // ForceMovable and the input state are static and outlive the scene, so a value left set would
    // change how the next test pans.
    void TearDown() override {
        CameraController2::set_ForceMovable(false);
        engine::Input::Reset();
    }
    // Fixes zoom at 30 and the Y roll at 45, giving each rig the same known start. The pipeline is
    // already there right after the rig component is added.
    CamrigRTSFreeLook* MakeRig(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<CamrigRTSForceMovableProvider>();
        auto* rig = go->AddComponent<CamrigRTSFreeLook>();
        auto* transposer = dynamic_cast<CamrigRTSTransposer*>(rig->GetComponentPipeline().front());
        transposer->m_ZoomAxis.Value = 30;
        transposer->m_RollYAxis.Value = 45;
        return rig;
    }
    // The panel covers x from 0 to 200 over the full height of 600, so a pointer at x = 100 is on
    // it and one at x = 600 is off it. The closing step lets the event system and its module start
    // up.
    void UiWithDraggable() {
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>()->set_input(&input);
        es->AddComponent<CV::StandaloneFallbackInputModule>();
        GameObject* canvas = MakeCanvas();
        GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {200, 600}, {0, 0});
        panel->AddComponent<Image>();
        panel->AddComponent<Draggable>();
        Step();
    }

    // The event systems keep a pointer to this object, so it belongs to the fixture and not to a
    // single test.
    BaseInput input;
    render::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    CamrigRTSFreeLook* look = nullptr;
    CamrigRTSTransposer* body = nullptr;
    CameraController2* controller = nullptr;
};

TEST_F(ControllerTest, InstanceIsTheFirstEnabledUnlessALaterOneHasAHigherPriority) {
    CamrigRTSFreeLook* other = MakeRig("Other");
    other->gameObject()->AddComponent<CameraController2>();
    EXPECT_EQ(CameraController2::Instance(), controller) << "equal priorities: the one enabled first";
    // Raises the second rig above the untouched priority of the first, which then outweighs the
    // order of enabling.
    other->set_priority(11);
    EXPECT_EQ(CameraController2::Instance(), other->GetComponent<CameraController2>());
    // The virtual camera and the controller are both switched off, and the choice falls back to
    // the first controller.
    other->set_enabled(false);
    other->GetComponent<CameraController2>()->set_enabled(false);
    EXPECT_EQ(CameraController2::Instance(), controller);
}

TEST_F(ControllerTest, TurningRaisesOnlyTheRotationEventAndTinyMovesNothing) {
    // Under manual update the brain does not reposition the camera by itself, so the changes made
    // below are the ones that get compared.
    brain->m_UpdateMethod = CameraBrain::UpdateMethod::ManualUpdate;
    int moved = 0, turned = 0;
    controller->onTranslationChanged.Add([&] { ++moved; });
    controller->onRotationChanged.Add([&] { ++turned; });
    // Stands in for a brain update by raising its static event, which the controller compares
    // camera poses on.
    auto raise = [&] { CameraBrain::CameraUpdatedEvent().Invoke(brain); };
    // The first raise records the current pose as the baseline. Whatever it reports about the
    // setup is discarded by zeroing both counters.
    raise();
    moved = turned = 0;
    Transform* t = camera->transform();
    t->set_rotation(t->rotation() * Quaternion::Euler(0, 1, 0));
    raise();
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(turned, 1);
    // Half of the 0.0001 threshold, so no event is raised. The later shift of 0.001 is ten times
    // the threshold and counts once, without touching the rotation count.
    t->set_position(t->position() + Vector3(0.00005f, 0, 0));
    raise();
    EXPECT_EQ(moved, 0) << "below 0.0001";
    t->set_position(t->position() + Vector3(0.001f, 0, 0));
    raise();
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(turned, 1);
}

TEST_F(ControllerTest, MoveToCallbacks) {
    std::vector<std::string> fired;
    controller->MoveTo({20, 0, 0}, true, [&] { fired.push_back("first"); });
    Step(2);
    // Starting another glide ends the one in progress. Its callback runs inside this call, before
    // any further step, so a caller waiting for the first move is never left hanging.
    controller->MoveTo({-20, 0, 0}, true, [&] { fired.push_back("second"); });
    EXPECT_EQ(fired, std::vector<std::string>{"first"}) << "the first fires at once";
    Step(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
    EXPECT_NEAR(look->LookPoint().x, -20, 0.1f);

    // A callback that starts a new glide keeps it: the pending one is taken before it runs.
    controller->MoveTo({5, 0, 5}, true, [&] {
        fired.push_back("chain");
        // If the pending callback were cleared after it had run instead of before, this new one
        // would be wiped and "end" would never be recorded.
        controller->MoveTo({0, 0, 0}, true, [&] { fired.push_back("end"); });
    });
    Step(120);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "chain", "end"}));

    // Immediately: the look point, the initial rolls, the callback, then a pending one.
    body->m_RollXAxis.Value = 33;
    controller->MoveTo({1, 0, 2}, true, [&] { fired.push_back("pending"); });
    // Moving without a glide still settles the one in progress: its callback runs first, then the
    // new one, both before the call returns. The X roll goes from 33 back to 0.
    controller->MoveTo({7, 0, 8}, false, [&] { fired.push_back("now"); });
    EXPECT_EQ(look->LookPoint(), Vector3(7, 0, 8));
    EXPECT_EQ(body->m_RollXAxis.Value, 0);
    // The manual brain update hears the glide has ended before the caller's callback runs.
    EXPECT_EQ(fired.back(), "now");
    EXPECT_EQ(fired[fired.size() - 2], "pending");
}

TEST_F(ControllerTest, ZoomLimitsAndTheBodysCallback) {
    // The arguments are the value, the minimum and the maximum, so 40 sits within 20 to 60.
    controller->SetZoomParams(40, 20, 60);
    EXPECT_EQ(controller->GetZoom(), 40);
    EXPECT_EQ(controller->GetZoomMinValue(), 20);
    EXPECT_EQ(controller->GetZoomMaxValue(), 60);
    bool arrived = false;
    // The float as second argument selects the overload that glides to a zoom as well; a bool
    // there chooses between gliding and jumping.
    controller->MoveTo({3, 0, 3}, 55.0f, [&] { arrived = true; });
    Step(60);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(controller->GetZoom(), 55, 0.1f);
    controller->EnableRotation(false);
    EXPECT_EQ(body->m_RollXAxis.m_MaxSpeed, 0);
    // Turning rotation off works by setting the axis speed to zero, so turning it back on needs
    // the remembered initial speeds, 10 for the Y roll.
    controller->SetTransposerSpeedToInitValue();
    EXPECT_EQ(body->m_RollYAxis.m_MaxSpeed, 10);
}

TEST_F(ControllerTest, PointerOverDraggableUiIsCachedPerFrameAndStopsPans) {
    UiWithDraggable();
    engine::Input::SetMousePosition({100, 300});
    Step();  // the rig's rollable check asks during the frame
    EXPECT_TRUE(CameraController2::IsPointerOverUIDraggable(false));
    // The pointer leaves the panel without a step, so the frame is still the same. Passing false
    // accepts the stored answer, while true casts again and sees the change.
    engine::Input::SetMousePosition({600, 300});
    EXPECT_TRUE(CameraController2::IsPointerOverUIDraggable(false)) << "the same frame keeps its answer";
    EXPECT_FALSE(CameraController2::IsPointerOverUIDraggable(true));
    // Another event system takes over: the check's record is made again for it.
    EventSystem* first = EventSystem::current();
    // The stored record belongs to the event system it was made for, and using it with another one
    // would ask the wrong system.
    ASSERT_EQ(CameraController2::CachedEventData()->eventSystem(), first);
    GameObject* next = GameObject::Create("EventSystem2");
    auto* second = next->AddComponent<EventSystem>();
    second->set_input(&input);
    next->AddComponent<CV::StandaloneFallbackInputModule>();
    EventSystem::set_current(second);
    Step();
    engine::Input::SetMousePosition({100, 300});
    EXPECT_TRUE(CameraController2::IsPointerOverUIDraggable(true));
    EXPECT_EQ(CameraController2::CachedEventData()->eventSystem(), second);

    // A press on the panel does not pan; with ForceMovable it does.
    for (const bool force : {false, true}) {
        CameraController2::set_ForceMovable(force);
        // Starting each round from zero means that any other look point comes from this round's
        // drag.
        look->SetLookPoint(Vector3::zero);
        engine::Input::BeginTouch(0, {100, 300});
        Step();
        // The finger moves 50 pixels and ends at x = 150, still on the panel, so the whole gesture
        // belongs to the UI unless panning is forced.
        engine::Input::MoveTouch(0, {150, 300});
        Step();
        EXPECT_EQ(look->LookPoint() != Vector3::zero, force) << force;
        // The touch is released and stepped through, so the second round begins with a fresh
        // press.
        engine::Input::EndTouch(0);
        Step();
    }
}

TEST_F(ControllerTest, ScriptsDriveTheControllerAndHearItsEvents) {
    CV::RegisterCameraLua();
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    // The jump and the zoom take effect at once, so zoom already reads 20 in the same script.
    // TweenTo starts a glide instead, which Recentering shows before any frame has run.
    env.DoString(R"(
        local c = CV.CameraController2.Instance
        moves = 0
        c.onTranslationChanged:Add(function() moves = moves + 1 end)
        c:MoveTo(engine.Vector3(10, 0, 4), false)
        c:ZoomTo(20, false)
        zoom = c:GetZoom()
        c:TweenTo(engine.Vector3(0, 0, 0), 0, 45, 30)
        gliding = c.vcam.Recentering
        c:SetMovable(false, true)
        movable = c.vcam.gameObject ~= nil
    )", "probe");
    // The count is read after a few frames, so the brain's updates have had the chance to report
    // the movement to the script.
    Step(3);
    EXPECT_EQ(env.DoString("return zoom", "z")[0].As<double>(), 20);
    EXPECT_TRUE(env.DoString("return gliding", "g")[0].As<bool>());
    EXPECT_GT(env.DoString("return moves", "m")[0].As<double>(), 0);
    // SetMovable(false, true) stops dragging through the rig's provider and also sets the scroll
    // multiplier to zero, so the wheel no longer zooms.
    EXPECT_FALSE(look->GetComponent<CamrigRTSForceMovableProvider>()->movable);
    EXPECT_EQ(look->InputProvider().m_ScrollMultiplier, 0);
    // A string in place of a vector must surface as an exception in the calling C++ code and not
    // be converted silently.
    EXPECT_THROW(env.DoString("CV.CameraController2.Instance:MoveTo('x')", "bad"), std::exception);
}

}  // namespace
}  // namespace ui_test
