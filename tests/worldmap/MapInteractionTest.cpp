// The map camera's drag, glide, zoom and tap, with a real camera stepped frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "support/TestPlayer.h"
#include "worldmap/landmap/MapInteractableController.h"

namespace {

using CV::LandMap::MapInteractableController;
using engine::Vector3;

// Places a real camera so that it looks at the origin from a distance of sqrt(800), inside the
// zoom range. The controller is not initialised here, because one test needs it before Init.
class MapInteraction : public ::testing::Test {
protected:
    MapInteraction() {
        engine::Screen::SetResolution(800, 600);
        m_Object = engine::GameObject::Create("Map Camera");
        m_Camera = m_Object->AddComponent<engine::render::Camera>();
        m_Object->transform()->set_position(Vector3(0, 20, -20));
        m_Object->transform()->set_eulerAngles(Vector3(45, 0, 0));
        m_Map = m_Object->AddComponent<MapInteractableController>();
        m_Map->SetSceneCamera(m_Camera);
        m_Map->m_CameraZoomRange = {10, 40};
        m_Map->m_DefaultCameraZoom = std::sqrt(800.0f);
    }
    ~MapInteraction() override {
        // The button state is shared input, and a test may end with the button still held, as the
        // drag test does.
        engine::Input::SetMouseButton(0, false);
        engine::Object::DestroyImmediate(m_Object);
    }
    // Bounds takes the full size, hence the doubling: the default of 10 allows the look point from
    // -10 to 10 on x and z.
    void Init(float halfSize = 10) {
        m_Map->Init(Vector3(0, 0, 0), Vector3(0, 1, 0), engine::Bounds(Vector3(0, 0, 0), Vector3(2 * halfSize, 0, 2 * halfSize)));
    }
    // The zoom is the distance along the view line to the map plane, so following forward by that
    // length gives the point being looked at. This needs Init and a camera that faces the plane.
    Vector3 Look() {
        const float z = m_Map->GetCurrentCameraZoom();
        return m_Object->transform()->position() + m_Object->transform()->forward() * z;
    }
    engine::ui::PointerEventData Pointer(float x, float y) {
        engine::ui::PointerEventData e(nullptr);
        e.position = {x, y};
        return e;
    }

    testing_support::TestPlayer m_Player{1.0 / 60};
    engine::GameObject* m_Object = nullptr;
    engine::render::Camera* m_Camera = nullptr;
    MapInteractableController* m_Map = nullptr;
};

TEST_F(MapInteraction, ZoomRequestsClampToTheRangeExceptNoClamp) {
    Init();
    EXPECT_NEAR(m_Map->GetCurrentCameraZoom(), std::sqrt(800.0f), 1e-3f);
    struct Case {
        float range0, range1;
        int op;  // 0 SetCameraZoom, 1 NoClamp, 2 SetZoomMax
        float ask, expect;
    };
    // Shows both ends of the clamp, a value inside it, and 50 getting past it without clamping.
    // The range may also be given the wrong way round: (40, 10) still means a minimum of 10 and a
    // maximum of 40.
    const Case cases[] = {
        {10, 40, 0, 5, 10}, {10, 40, 0, 50, 40}, {10, 40, 0, 25, 25}, {10, 40, 1, 50, 50}, {40, 10, 2, 0, 40}, {40, 10, 0, 5, 10},
    };
    for (const auto& c : cases) {
        m_Map->m_CameraZoomRange = {c.range0, c.range1};
        if (c.op == 0) m_Map->SetCameraZoom(c.ask);
        if (c.op == 1) m_Map->SetCameraZoomNoClamp(c.ask);
        if (c.op == 2) m_Map->SetZoomMax();
        EXPECT_NEAR(m_Map->GetCurrentCameraZoom(), c.expect, 1e-3f) << c.op << " " << c.ask;
        // Zooming moves the camera along its view line, so the look point has to stay at the
        // origin.
        EXPECT_NEAR(Look().x, 0.0f, 1e-3f);
        EXPECT_NEAR(Look().z, 0.0f, 1e-3f);
    }
    // The wheel: forward zooms in, by the sensitivity.
    m_Map->m_CameraZoomRange = {10, 40};
    m_Map->SetCameraZoom(30);
    int scaleEnds = 0;
    m_Map->OnMapScaleEndEvent().Add([&] { ++scaleEnds; });
    auto wheel = Pointer(0, 0);
    wheel.scrollDelta = {0, 4};
    // A scroll of 4 takes the zoom from 30 to 26, and the single step also counts as a finished
    // scaling.
    m_Map->OnScroll(wheel);
    EXPECT_NEAR(m_Map->GetCurrentCameraZoom(), 26.0f, 1e-3f);
    EXPECT_NEAR(m_Map->ScaleDistance(), 26.0f, 1e-3f);
    EXPECT_EQ(scaleEnds, 1);

    // Looking away from the plane: neither a zoom step nor a measure changes anything.
    m_Object->transform()->set_eulerAngles(Vector3(-30, 0, 0));
    // Pitched up by 30 degrees, the view line never meets the plane, so there is no distance to
    // work with. The camera stays put and the last measured zoom, 26, is still reported.
    const Vector3 before = m_Object->transform()->position();
    m_Map->Zoom(5);
    m_Map->SetCameraZoom(12);
    EXPECT_EQ(m_Object->transform()->position(), before);
    EXPECT_NEAR(m_Map->GetCurrentCameraZoom(), 26.0f, 1e-3f);
}

TEST_F(MapInteraction, DragStopsAtTheBoundOnOneAxisAndTheOtherStillMoves) {
    Init();
    // The 100 on x is cut at the bound of 10. The 3 on z is applied along a view pitched by 45
    // degrees, so only 3 * sqrt(0.5), about 2.12, is left on the ground, and the height does not
    // change.
    m_Map->SetCameraMoveDelta(Vector3(100, 0, 3));
    EXPECT_NEAR(Look().x, 10.0f, 1e-3f);
    EXPECT_NEAR(Look().z, 3.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(m_Object->transform()->position().y, 20.0f, 1e-4f);

    // A drag to the right moves the camera left.
    auto down = Pointer(400, 300);
    // The button has to be held in the input state as well as in the event, because a frame that
    // finds it up ends the drag.
    engine::Input::SetMouseButton(0, true);
    m_Map->OnBeginDrag(down);
    EXPECT_TRUE(m_Map->Dragging);
    m_Map->m_DragSensitivity = 0.01f;
    auto moved = Pointer(500, 300);
    m_Map->OnDrag(moved);
    // 100 pixels times the sensitivity 0.01 times the aspect ratio 800 / 600 is about 1.33, so the
    // look point moves from 10 to about 8.67.
    EXPECT_NEAR(Look().x, 10.0f - 800.0f / 600.0f * 100 * 0.01f, 1e-3f);
}

TEST_F(MapInteraction, GlideDampsPerSecondAndAReleasedFingerEndsTheDrag) {
    Init(1000);
    m_Player.Step();
    m_Map->m_Velocity = Vector3(1, 0, 0);
    m_Player.Step(60);
    // 60 steps of 1/60 second make one second, after which about 13.5 percent of the speed is
    // left.
    EXPECT_NEAR(m_Map->Velocity().x, 0.135f, 2e-3f);
    EXPECT_TRUE(m_Map->Moving);
    m_Player.Step(120);
    // After three seconds 0.135 cubed, about 0.0025, would remain; the speed is expected to be
    // exactly zero by then, so the glide really ends. Moving is checked one frame later.
    EXPECT_EQ(m_Map->Velocity(), Vector3(0, 0, 0));
    m_Player.Step();
    EXPECT_FALSE(m_Map->Moving);

    engine::Input::SetMouseButton(0, true);
    auto down = Pointer(400, 300);
    m_Map->OnBeginDrag(down);
    m_Player.Step();
    // No end-drag event is sent. The controller has to notice the raised button by itself in the
    // next frame.
    engine::Input::SetMouseButton(0, false);
    m_Player.Step();
    EXPECT_FALSE(m_Map->Dragging);

    // Only a left-button drag counts.
    auto right = Pointer(400, 300);
    right.button = engine::ui::PointerEventData::InputButton::Right;
    m_Map->OnBeginDrag(right);
    EXPECT_FALSE(m_Map->Dragging);
}

TEST_F(MapInteraction, TapFindsTheMapPointButNotInThePinchEndFrameNorOutsideTheBounds) {
    std::vector<Vector3> clicks;
    m_Map->OnMapClickEvent().Add([&](Vector3 p) { clicks.push_back(p); });
    m_Player.Step();  // past frame 0, which no pinch ended in
    auto centre = Pointer(400, 300);
    // Without Init there is no map plane to hit, so a tap must be dropped.
    m_Map->OnPointerClick(centre);  // before Init: nothing
    EXPECT_TRUE(clicks.empty());
    Init();
    m_Map->OnPointerClick(centre);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].x, 0.0f, 1e-2f);
    EXPECT_NEAR(clicks[0].y, 0.0f, 1e-2f);
    EXPECT_NEAR(clicks[0].z, 0.0f, 1e-2f);

    auto upper = Pointer(400, 350);
    m_Map->OnPointerClick(upper);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NEAR(clicks[1].y, 0.0f, 1e-2f);
    // Screen y grows upwards, so a tap above the middle meets the plane further away, at a
    // positive z.
    EXPECT_GT(clicks[1].z, 0.0f);

    // Set by hand so that OnEndPinch has a pinch to end. Lifting the fingers may also arrive as a
    // tap, so a tap in that same frame is ignored and the next frame accepts one again.
    m_Map->Pinching = true;
    auto pinch = CV::PinchEventData(nullptr);
    m_Map->OnEndPinch(pinch);
    m_Map->OnPointerClick(centre);
    EXPECT_EQ(clicks.size(), 2u);
    m_Player.Step();
    m_Map->OnPointerClick(centre);
    EXPECT_EQ(clicks.size(), 3u);

    // The far top of the screen lies outside the 20 x 20 bounds.
    auto top = Pointer(400, 599);
    m_Map->OnPointerClick(top);
    EXPECT_EQ(clicks.size(), 3u);
}

}  // namespace
