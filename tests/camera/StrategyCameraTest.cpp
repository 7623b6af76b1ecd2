// A scene with a real brain and output camera, the strategy free-look and scripted touches.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraController2.h"
#include "camera/Camera_lua.h"
#include "engine/content/GameObjectTemplate.h"
#include "camera/rts/CamrigRTSFreeLook.h"
#include "camera/rts/CamrigRTSPickableProvider.h"
#include "camera/rts/CamrigRTSTransposer.h"
#include "camera/rts/CamrigSwirlPath.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "support/TestPlayer.h"

namespace {

using namespace engine;
using namespace Camrig::RTS;
using engine::rig::BlendDefinition;
using engine::rig::CameraBrain;

// Scripts touches, mouse and wheel through the static Input, advances frames with the player and
// looks at the result in the rig's look point, the body's zoom and roll axes, and the output
// camera. The camera's rays turn screen positions into ground points and back, which lets the
// tests state panning in world terms. Input set between steps takes effect on the next Step, so a
// press, a move and a release each need a frame of their own. The last two tests need no fixture:
// one evaluates a swirl path, the other loads a rig from JSON.
class StrategyCameraTest : public ::testing::Test {
protected:
    // The mouse rests in the screen's centre, away from the edge scrolling margin, and touches do
    // not simulate it, so only scripted input moves the rig. The cut blend puts the output camera
    // on the rig's pose without a transition. Zoom and elevation get known values, and the final
    // Step poses the camera, which the ray helpers depend on.
    void SetUp() override {
        Screen::SetResolution(800, 600);
        Input::Reset();
        Input::SetSimulateMouseWithTouches(false);
        Input::SetMousePosition({400, 300});
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag(render::Camera::kMainCameraTag);
        camera = cam->AddComponent<render::Camera>();
        brain = cam->AddComponent<CameraBrain>();
        brain->m_DefaultBlend = {BlendDefinition::Style::Cut, 0};
        look = GameObject::Create("RTS")->AddComponent<CamrigRTSFreeLook>();
        // The body is expected at the front of the pipeline; a failed cast ends SetUp before the
        // null pointer is used.
        body = dynamic_cast<CamrigRTSTransposer*>(look->GetComponentPipeline().front());
        ASSERT_NE(body, nullptr);
        body->m_ZoomAxis.Value = 30;
        body->m_RollYAxis.Value = 45;
        Step();
    }
    // Screen size and input are static, so they are put back for whichever test runs next.
    void TearDown() override {
        Input::Reset();
        Screen::SetResolution(1080, 1920);
    }
    void Step(int frames = 1) { m_Player.Step(frames); }
    // Intersects the pixel's ray with the plane y = 0. The ray has to meet that plane in front of
    // the camera for the result to be a ground point.
    Vector3 GroundUnder(Vector2 p) const {
        const Ray ray = camera->ScreenPointToRay(p);
        float enter = 0;
        Plane(Vector3::up, Vector3::zero).Raycast(ray, enter);
        return ray.GetPoint(enter);
    }
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // One frame lasts 1/60 s, which the hold timing in the picking test relies on. As a member it
    // is constructed before SetUp creates any object.
    testing_support::TestPlayer m_Player{1.0 / 60};
    render::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    CamrigRTSFreeLook* look = nullptr;
    CamrigRTSTransposer* body = nullptr;
};

TEST_F(StrategyCameraTest, TheGrabbedGroundPointStaysUnderTheFinger) {
    Vector2 p(400, 300);
    const Vector3 grabbed = GroundUnder(p);
    Input::BeginTouch(0, p);
    Step();
    for (int i = 0; i < 30; ++i) {
        p = p + Vector2(7, 4);
        Input::MoveTouch(0, p);
        Step();
        // Checked on every frame rather than once at the end, so a lag of one frame or a slowly
        // growing drift fails where it starts.
        ASSERT_NEAR((GroundUnder(p) - grabbed).magnitude(), 0, 1e-3f) << "frame " << i;
    }
    EXPECT_GT((look->LookPoint() - Vector3::zero).magnitude(), 5) << "the look point moved";
    Input::EndTouch(0);
    Step();
    // A new press grabs a new point.
    const Vector2 q(200, 200);
    // Measured before the press, while the camera still has the pose from which the new grab is
    // taken.
    const Vector3 second = GroundUnder(q);
    Input::BeginTouch(1, q);
    Step();
    Input::MoveTouch(1, {260, 240});
    Step();
    EXPECT_NEAR((GroundUnder({260, 240}) - second).magnitude(), 0, 1e-3f);
}

TEST_F(StrategyCameraTest, ASecondFingerEndsThePanAndTheRemainingOneGrabsAnew) {
    Input::BeginTouch(0, {400, 300});
    Step();
    Input::MoveTouch(0, {420, 300});
    Step();
    Input::BeginTouch(1, {600, 300});
    Step();
    const Vector3 held = look->LookPoint();
    Input::MoveTouch(0, {440, 310});
    Step(2);
    // Compares look points rather than ground points, because moving one of two fingers can still
    // turn or zoom the view and so change what lies under a pixel.
    EXPECT_NEAR((look->LookPoint() - held).magnitude(), 0, 1e-5f) << "two fingers do not pan";
    Input::EndTouch(1);
    // The first frame handles the lifted finger and the second makes the new grab. The reference
    // point is taken only after both; otherwise the pan would be measured from a point that was
    // never grabbed.
    Step();
    Step();  // the remaining finger grabs where it is
    const Vector3 grabbed = GroundUnder({440, 310});
    Input::MoveTouch(0, {470, 330});
    Step();
    EXPECT_NEAR((GroundUnder({470, 330}) - grabbed).magnitude(), 0, 1e-3f);
}

TEST_F(StrategyCameraTest, ThePolygonBoundsTheLookPointButNotARecentering) {
    CamrigRTSMoveInputProvider& provider = look->InputProvider();
    provider.m_BoundsPoints = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
    // The edge data is derived from the points, so it has to be rebuilt after they are assigned.
    // The second coordinate of each point is world z.
    provider.UpdateBoundsVectors();
    EXPECT_NEAR((provider.Clamp({-30, 0, 5}) - Vector3(-10, 0, 5)).magnitude(), 0, 1e-4f) << "onto the first edge it is outside";
    EXPECT_EQ(provider.Clamp({3, 0, 4}), Vector3(3, 0, 4));
    Vector2 p(400, 300);
    Input::BeginTouch(0, p);
    Step();
    // The finger travels 600 pixels in total, enough to push the look point out of the 20 x 20
    // square if nothing held it back.
    for (int i = 0; i < 20; ++i) {
        p = p + Vector2(30, 0);
        Input::MoveTouch(0, p);
        Step();
    }
    const Vector3 at = look->LookPoint();
    EXPECT_LE(std::fabs(at.x), 10 + 1e-3f);
    EXPECT_LE(std::fabs(at.z), 10 + 1e-3f);
    Input::EndTouch(0);
    Step();
    look->DoRecentering({50, 0, 0});
    Step(20);
    EXPECT_GT(look->LookPoint().x, 20) << "recentering goals are not clamped";
}

TEST_F(StrategyCameraTest, EdgeScrollingMovesTheLookPointTowardTheEdgeByItsDepth) {
    // Each run starts from the origin with both axes reset, so speed left over from the run before
    // cannot add to the distance.
    auto scrolled = [&](float x) {
        look->SetLookPoint(Vector3::zero);
        look->m_XAxis.Reset();
        look->m_ZAxis.Reset();
        Input::SetMousePosition({x, 300});
        Step(10);
        return look->LookPoint();
    };
    const Vector3 shallow = scrolled(60);  // 7.5 % of the width: 2.5 % deep in the 10 % margin
    // At 10 pixels the pointer is 1.25 % from the edge and so 8.75 % deep in the margin, 3.5 times
    // the 2.5 % of the shallow run. The check asks only for more than double.
    const Vector3 deep = scrolled(10);
    const Vector3 right = camera->transform()->rotation() * Vector3::right;
    EXPECT_LT(Vector3::Dot(shallow, right), 0) << "toward the left of the screen";
    EXPECT_GT(deep.magnitude(), shallow.magnitude() * 2);
    EXPECT_NEAR(deep.y, 0, 1e-5f) << "along the plane";
    // An exact zero also shows that the resets removed all motion left from the deep run.
    EXPECT_EQ(scrolled(400), Vector3::zero) << "no scrolling away from the edges";
}

// A ray parallel to the ground never hits it, so the provider goes along the ray by the distance
// of its last hit. That gives (10, 5, 0) at first and, after a downward ray has hit from a height
// of 4, (4, 5, 0).
TEST_F(StrategyCameraTest, ARayAlongThePlaneKeepsTheLastDistanceAndAWeakFollowEndsAtThePan) {
    CamrigRTSMoveInputProvider fresh;
    const Ray along(Vector3(0, 5, 0), Vector3::right);
    EXPECT_EQ(fresh.GetWorldPosition(along), Vector3(10, 5, 0)) << "10 before any hit";
    fresh.GetWorldPosition(Ray(Vector3(0, 4, 0), Vector3::down));
    EXPECT_EQ(fresh.GetWorldPosition(along), Vector3(4, 5, 0));

    GameObject* ship = GameObject::Create("Ship");
    ship->transform()->set_position({30, 0, 0});
    look->set_Follow(ship->transform());
    look->set_IsWeakFollow(true);
    Step();
    // With the azimuth at 0 the camera is offset from the followed object only in y and z, so its
    // x equals the ship's.
    EXPECT_NEAR(camera->transform()->position().x, 30, 1e-3f) << "the body orbits the followed object";
    Input::BeginTouch(0, {400, 300});
    Step();
    // The frame after the press only grabs; this movement starts the pan, which clears both the
    // follow target and the weak flag.
    Input::MoveTouch(0, {420, 300});
    Step();
    EXPECT_EQ(look->Target(), nullptr);
    EXPECT_FALSE(look->IsWeakFollow());
}

// The drag is an ordinary one-finger pan of 100 pixels. With the mask at 0 neither the look point
// nor the camera may change at all, hence the exact comparisons.
TEST_F(StrategyCameraTest, ACullingMaskOfZeroFreezesTheCamera) {
    camera->set_cullingMask(0);
    const Vector3 before = camera->transform()->position();
    Input::BeginTouch(0, {400, 300});
    Step();
    Input::MoveTouch(0, {500, 300});
    Step();
    EXPECT_EQ(look->LookPoint(), Vector3::zero);
    EXPECT_EQ(camera->transform()->position(), before);
}

TEST_F(StrategyCameraTest, PickProviderHoldAndTap) {
    GameObject* house = GameObject::Create("House");
    house->AddComponent<BoxCollider>()->set_size({4, 4, 4});
    auto* pickable = house->AddComponent<CamrigRTSPickable>();
    auto* picker = look->gameObject()->AddComponent<CamrigRTSPickableProvider>();
    // The picker was added after the rig was set up, so the rig is told to look up its providers
    // again.
    look->UpdateInputAxisProvider();
    const Vector2 on = ScreenOf(Vector3::zero);

    Input::BeginTouch(0, on);
    // 40 frames make 0.667 s, just short of the 0.7 s hold; four more bring it to 0.733 s.
    Step(40);  // 0.67 s
    EXPECT_EQ(picker->current.Get(), nullptr);
    Step(4);
    EXPECT_EQ(picker->current.Get(), pickable) << "held still for 0.7 s";
    Input::MoveTouch(0, on + Vector2(40, 0));
    Step();
    EXPECT_EQ(look->LookPoint(), Vector3::zero) << "a finger on the picked object does not pan";
    EXPECT_TRUE(look->InputProvider().m_Scrolling);
    Input::EndTouch(0);
    Step();

    // Pressing and releasing on consecutive frames counts as a tap. This one also clears the
    // earlier pick, so the final check can only pass through the tap on the house.
    Input::BeginTouch(1, {700, 100});
    Step();
    Input::EndTouch(1);
    Step();
    EXPECT_EQ(picker->current.Get(), nullptr) << "a tap elsewhere picks nothing";
    Input::BeginTouch(2, on);
    Step();
    Input::EndTouch(2);
    Step();
    EXPECT_EQ(picker->current.Get(), pickable) << "a tap on it picks it";
}

// Vetoes orbit and zoom.
class NoRoll : public Behaviour, public ICamrigRTSRollableProvider {
public:
    // Refuses whatever the state of the press is, so no phase of a gesture gets through.
    bool IsRollable(FramePressState) override { return false; }
};

TEST_F(StrategyCameraTest, TwoFingerSwipeTwistAndSpread) {
    Input::BeginTouch(0, {300, 300});
    Input::BeginTouch(1, {500, 300});
    Step();
    const float azimuth = body->m_RollXAxis.Value, elevation = body->m_RollYAxis.Value;
    EXPECT_EQ(azimuth, 0) << "a fresh pair only records its positions";
    // The fingers rise by 5 and 3 pixels. The smaller one counts, so 3 x 0.1 x 10 lowers the
    // elevation by 3, from 45 to 42.
    Input::MoveTouch(0, {300, 305});
    Input::MoveTouch(1, {500, 303});
    Step();
    EXPECT_NEAR(body->m_RollYAxis.Value, elevation - 3, 1e-4f) << "the smaller upward movement, x 0.1 x gain 10";
    const float zoom = body->m_ZoomAxis.Value;
    // Now they rise by 2 and 1, too little for a swipe. The gap between them still grows, from
    // (200, -2) to (200, -3), and that small change in length is taken as zoom.
    Input::MoveTouch(0, {300, 307});
    Input::MoveTouch(1, {500, 304});
    Step();
    EXPECT_NEAR(body->m_RollYAxis.Value, elevation - 3, 1e-4f) << "below the roll threshold it is no swipe";
    EXPECT_NE(body->m_ZoomAxis.Value, zoom) << "but a spread";

    // A 15 degree twist about the midpoint turns the azimuth by 15 and wraps past 180.
    body->m_RollXAxis.Value = 170;
    // Midpoint and half gap match the fingers' current positions, (300, 307) and (500, 304).
    // Rotating the half gap keeps the midpoint and the spread, so the azimuth gets a pure twist:
    // 170 + 15 = 185, stored as -175.
    const Vector2 mid(400, 305.5f), half(100, -1.5f);
    const Vector2 turned = Vector2(half.x * std::cos(15 * Mathf::Deg2Rad) - half.y * std::sin(15 * Mathf::Deg2Rad),
                                   half.x * std::sin(15 * Mathf::Deg2Rad) + half.y * std::cos(15 * Mathf::Deg2Rad));
    Input::MoveTouch(0, mid - turned);
    Input::MoveTouch(1, mid + turned);
    Step();
    EXPECT_NEAR(body->m_RollXAxis.Value, -175, 1e-2f);

    Input::MoveTouch(0, {0, 300});
    Input::MoveTouch(1, {800, 300});
    Step();
    EXPECT_EQ(body->m_ZoomAxis.Value, 10) << "spreading stops at the near limit";
    Input::MoveTouch(0, {399, 300});
    Input::MoveTouch(1, {401, 300});
    Step();
    EXPECT_EQ(body->m_ZoomAxis.Value, 100) << "pinching in stops at the far limit";
}

TEST_F(StrategyCameraTest, WheelZoomsUnlessVetoedAndAForcedPlacementBelowIsClamped) {
    const float zoom = body->m_ZoomAxis.Value;
    Input::SetScrollDelta({0, 1});
    Step();
    EXPECT_FLOAT_EQ(body->m_ZoomAxis.Value, zoom - 10);
    look->gameObject()->AddComponent<NoRoll>();
    // The wheel is turned again so that there is something to veto; the zoom staying 10 below its
    // start means this second turn had no effect.
    Input::SetScrollDelta({0, 1});
    Step();
    EXPECT_FLOAT_EQ(body->m_ZoomAxis.Value, zoom - 10) << "the veto stops the wheel too";

    // Below the look point, looking up at it.
    look->ForceCameraPosition({0, -1, 20}, Quaternion::LookRotation(Vector3(0, 1, -20)));
    EXPECT_NEAR(look->LookPoint().magnitude(), 0, 1e-3f);
    EXPECT_GT(body->m_RollYAxis.Value, 0);
    EXPECT_LT(body->m_RollYAxis.Value, 10);
    Step();
    EXPECT_EQ(body->m_RollYAxis.Value, 10);
}

TEST(SwirlPath, HalfWayIsHalfATurnAtTheMeanDistanceAndHeight) {
    testing_support::TestPlayer player;
    auto* path = GameObject::Create("swirl")->AddComponent<Camrig::CamrigSwirlPath>();
    path->transform()->set_position({100, 100, 100});
    EXPECT_NEAR((path->EvaluatePosition(0.5f) - Vector3(0, 1, -1.5f)).magnitude(), 0, 1e-5f);
    path->reverse = true;
    EXPECT_NEAR((path->EvaluatePosition(0.25f) - Vector3(-1.25f, 0.5f, 0)).magnitude(), 0, 1e-5f);
    EXPECT_NEAR((path->EvaluatePosition(7) - Vector3(0, 2, 2)).magnitude(), 0, 1e-5f) << "clamped to 1";
}

}  // namespace

namespace {

TEST(CameraTemplates, TheRigAndItsProvidersReadTheirFields) {
    testing_support::TestPlayer player;
    // The types are registered before parsing so that the $type names in the JSON can be resolved.
    CV::RegisterCameraTypes();
    const char* json = R"({"name": "City", "components": [
        {"$type": "Camrig.RTS.CamrigRTSForceMovableProvider", "m_DragThreshold": 4},
        {"$type": "Camrig.RTS.CamrigRTSFreeLook", "m_Priority": 7, "m_RecenteringBlock": true,
         "m_XAxis": {"Value": 3}, "m_ZAxisRecentering": {"m_RecenteringTime": 0.5},
         "m_InputProvider": {"m_ScrollMultiplier": 5, "m_BoundsPoints": [[-1, -1], [-1, 1], [1, 1], [1, -1]]}},
        {"$type": "CV.CameraController2"}],
      "children": [{"name": "cm", "components": [
        {"$type": "Camrig.RTS.CamrigRTSTransposer", "m_ZoomAxis": {"Value": 40, "m_MaxValue": 60}}]}]})";
    std::string error;
    auto tree = engine::content::GameObjectTemplate::Parse(json, "City", error);
    ASSERT_TRUE(tree) << error;
    GameObject* city = engine::content::Instantiate(*tree);
    auto* rig = city->GetComponent<CamrigRTSFreeLook>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->priority(), 7);
    EXPECT_TRUE(rig->m_RecenteringBlock);
    EXPECT_EQ(rig->m_ZAxisRecentering.m_RecenteringTime, 0.5f);
    EXPECT_EQ(rig->InputProvider().m_ScrollMultiplier, 5);
    // The test never calls UpdateBoundsVectors, so x = 5 being pulled back to 1 shows that loading
    // has already prepared the edges.
    EXPECT_EQ(rig->InputProvider().Clamp({5, 0, 0}), Vector3(1, 0, 0)) << "the bounds are wired";
    EXPECT_EQ(city->GetComponent<CamrigRTSForceMovableProvider>()->m_DragThreshold, 4);
    const auto& pipeline = rig->GetComponentPipeline();
    ASSERT_EQ(pipeline.size(), 2u) << "the template's body and the added aim";
    auto* transposer = dynamic_cast<CamrigRTSTransposer*>(pipeline.front());
    ASSERT_NE(transposer, nullptr);
    EXPECT_EQ(transposer->m_ZoomAxis.Value, 40);
    EXPECT_EQ(transposer->m_ZoomAxis.m_MaxValue, 60);
    // The controller reports the zoom of the rig on its own object: 40 comes from the transposer
    // on the child.
    EXPECT_EQ(city->GetComponent<CV::CameraController2>()->GetZoom(), 40);
}

}  // namespace
