// World-following UI: elements over moving world targets and UI targets, their scale, and
// the drawing order their sorter keeps.
#include <cmath>

#include "InteractionTestSupport.h"
#include "engine/render/Camera.h"
#include "ui/follow/UIFollow.h"
#include "ui/follow/UIFollowSorter.h"
#include "ui/follow/UIFollowTracker.h"

namespace ui_testing {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::render::Camera;
using engine::ui::RectTransform;

RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

// Sets up a camera, an overlay canvas with a screen-sized parent for the followers, and a ship 20
// units ahead of the camera and outside the canvas. Tests move the ship, call Step and then read
// the element, because placing happens as the frame's canvases are about to render.
class FollowTest : public InteractionFixture {
protected:
    void SetUp() override {
        GameObject* camGo = GameObject::Create("Main Camera");
        // The tag makes this camera the fallback: no test sets a camera on its UIFollow, and
        // Camera() must still return this one.
        camGo->set_tag(Camera::kMainCameraTag);
        camera = camGo->AddComponent<Camera>();
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        parent = MakeRect("Plates", canvas, {0.5f, 0.5f});
        ship = GameObject::Create("Ship");
        ship->transform()->set_position({0, 0, 20});
    }

    GameObject* MakeRect(const std::string& name, GameObject* under, Vector2 pivot, Vector2 size = {1080, 1920}) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent(under->transform(), false);
        Rect(go)->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, pivot);
        return go;
    }

    UIFollow* MakeFollow(const std::string& name, GameObject* under, engine::Transform* target) {
        GameObject* go = MakeRect(name, under, {0.5f, 0.5f}, {100, 40});
        auto* follow = go->AddComponent<UIFollow>();
        // The order of MakeFollow calls is also the order in which the elements are tracked, on
        // which the carried-parent test relies.
        follow->set_Target(target);
        return follow;
    }

    // Where an element over the world point sits in a centred parent of screen size.
    Vector2 Expected(const Vector3& world) const {
        // Screen points count from the bottom left corner and anchoredPosition from the centre, so
        // half of 1080 by 1920 comes off: screen (600, 1000) becomes (60, 40).
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x - 540, screen.y - 960};
    }

    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* parent = nullptr;
    GameObject* ship = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(FollowTest, IntervalOneSitsOnAMovingShipAndAQuarterClosesAQuarterPerRender) {
    UIFollow* plate = MakeFollow("Plate", parent, ship->transform());
    plate->set_Offset({0, 2});
    for (int frame = 0; frame < 4; ++frame) {
        ship->transform()->set_position({1.5f * static_cast<float>(frame), 0.5f, 20});
        Step();
        // The offset turns with the camera (none here) and grows with the target's scale (one).
        ExpectNear(plate->RectTransform()->anchoredPosition(), Expected(ship->transform()->position() + Vector3(0, 2, 0)));
        EXPECT_TRUE(plate->HasChanged());
    }
    Step();
    EXPECT_FALSE(plate->HasChanged()) << "nothing moved: only the cached poses were compared";

    plate->set_Interval(0.25f);
    ship->transform()->set_position({-4, 0, 20});
    const Vector2 goal = Expected(ship->transform()->position() + Vector3(0, 2, 0));
    // The gap is taken before the first eased frame, while the plate still sits over the ship's
    // old place. The goal stays put during the loop, so after three frames 0.75 cubed, about 0.42
    // of the gap, is left.
    Vector2 gap = goal - plate->RectTransform()->anchoredPosition();
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        gap = gap * 0.75f;
        ExpectNear(plate->RectTransform()->anchoredPosition(), goal - gap);
    }
}

TEST_F(FollowTest, DistanceScaleAtSixtyDegreesAndTwentyUnitsAndWithTheTargetsScale) {
    UIFollow* plate = MakeFollow("Plate", parent, ship->transform());
    plate->set_Offset({10, 0});
    Step();
    // The offset moves the plate 10 units sideways, yet the distance is still the ship's depth of
    // 20; a straight line to the offset point would give about 22.4.
    EXPECT_NEAR(plate->Distance(), 20, 1e-4);
    // Half of the 60 degree view is 30, and twice its tangent is 1.1547. Divided by the depth of
    // 20 that gives 0.0577.
    const float scale = 1 / (20 / (2 * std::tan(engine::Mathf::Deg2Rad * 30)));
    EXPECT_NEAR(scale, 0.0577f, 1e-4);
    EXPECT_NEAR(plate->transform()->localScale().x, scale, 1e-6);

    ship->transform()->set_localScale({2, 2, 2});
    Step();
    EXPECT_NEAR(plate->transform()->localScale().x, 2 * scale, 1e-6);
    // The ship's scale of 2 also stretches the offset, from 10 to 20 world units.
    ExpectNear(plate->RectTransform()->anchoredPosition(), Expected(ship->transform()->position() + Vector3(20, 0, 0)));

    plate->set_ScaleWithTarget(false);
    Step();
    EXPECT_NEAR(plate->transform()->localScale().x, scale, 1e-6);
}

TEST_F(FollowTest, UiTargetUsesItsOverlayCanvasWithoutDistanceScaleOrRotation) {
    // Turned by 90 degrees, the camera would swing the offset (10, 5) to (-5, 10) if its rotation
    // were applied. The expected (110, -195) is the plain sum of the icon's position and the
    // offset.
    camera->transform()->set_rotation(engine::Quaternion::Euler({0, 0, 90}));
    GameObject* hud = GameObject::Create<RectTransform>("Hud");
    hud->AddComponent<engine::ui::Canvas>();
    GameObject* icon = MakeRect("Icon", hud, {0.5f, 0.5f}, {50, 50});
    Rect(icon)->set_anchoredPosition({100, -200});
    UIFollow* tip = MakeFollow("Tip", parent, icon->transform());
    tip->set_Offset({10, 5});
    Step();
    ExpectNear(tip->RectTransform()->anchoredPosition(), {110, -195});
    // Scaling by distance is left on here, so a scale of one shows that a UI target bypasses it.
    EXPECT_EQ(tip->transform()->localScale(), Vector3::one);
}

TEST_F(FollowTest, AParentWithPivotAtItsCornerStillPutsTheElementOnItsTarget) {
    // The pivot puts the parent's local origin in its lower left corner, 540 and 960 units from
    // the centre anchors. World positions are compared below because they do not depend on that
    // origin.
    GameObject* corner = MakeRect("Corner", canvas, {0, 0});
    UIFollow* plate = MakeFollow("Plate", corner, ship->transform());
    plate->set_ScaleByDistance(false);
    ship->transform()->set_position({3, -2, 20});
    Step();
    const Vector3 screen = camera->WorldToScreenPoint(ship->transform()->position());
    // On an overlay canvas world units are screen pixels.
    EXPECT_NEAR(plate->transform()->position().x, screen.x, 1e-2);
    EXPECT_NEAR(plate->transform()->position().y, screen.y, 1e-2);
}

// Elements share what one pass looked up; one that eases along carries the parent of a later
// one, and the later one must project into where that parent is now.
TEST_F(FollowTest, AnElementMovedEarlierInThePassCarriesALaterOnesParent) {
    GameObject* leader = GameObject::Create("Leader ship");
    leader->transform()->set_position({4, -1, 20});
    GameObject* carrierGo = MakeRect("Carrier", parent, {0.5f, 0.5f}, {100, 40});
    GameObject* group = MakeRect("Group", carrierGo, {0.5f, 0.5f}, {200, 200});
    // Tracked first, so it looks up the group's plane before the carrier moves the group.
    MakeFollow("Earlier", group, ship->transform());
    auto* carrier = carrierGo->AddComponent<UIFollow>();
    carrier->set_Target(leader->transform());
    carrier->set_ScaleByDistance(false);
    // Halving the way per frame keeps the carrier moving through all four frames, with 1/2, 1/4,
    // 1/8 and 1/16 of it left. An interval of 1 would bring it to rest after the first, and the
    // group would stop moving.
    carrier->set_Interval(0.5f);
    // Tracked last, after the carrier has moved the shared group. If it projected with the plane
    // looked up for Earlier, it would be off by the carrier's move in that frame.
    UIFollow* later = MakeFollow("Later", group, ship->transform());
    later->set_ScaleByDistance(false);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        ship->transform()->set_position({static_cast<float>(frame) - 2, 1, 25});
        Step();
        const Vector3 screen = camera->WorldToScreenPoint(ship->transform()->position());
        // On an overlay canvas world units are screen pixels.
        EXPECT_NEAR(later->transform()->position().x, screen.x, 1e-2);
        EXPECT_NEAR(later->transform()->position().y, screen.y, 1e-2);
    }
}

TEST_F(FollowTest, AnAnimatedScaleIsRestoredAndNoNaNReachesTheElement) {
    UIFollow* plate = MakeFollow("Plate", parent, ship->transform());
    plate->set_ScaleByDistance(false);
    Step();
    // Stands in for an animation writing the scale. Neither ship nor camera moves before the next
    // frame, so the element has to notice the foreign scale by itself.
    plate->transform()->set_localScale({3, 3, 3});
    Step();
    EXPECT_EQ(plate->transform()->localScale(), Vector3::one);

    // In the camera's plane the distance is 0, and a scale of 0 over a focal length of 0 gives
    // the smallest scale.
    plate->set_Scale(0);
    plate->m_MinScale = 0.25f;
    plate->set_ScaleByDistance(true);
    // These two are called directly and in this order, since the scale is worked out from the
    // distance stored first. The point (5, 0, 0) lies beside the camera at depth 0, and 0 / 0 is
    // NaN in floating point, so the lower limit has to win over it.
    plate->UpdateDistance(camera, {5, 0, 0});
    EXPECT_EQ(plate->Distance(), 0);
    plate->CalculateDistanceScale(camera, false);
    EXPECT_FLOAT_EQ(plate->LocalScale(), 0.25f);

    // Without any camera the point is a screen point; one that is not a number leaves the element.
    plate->set_Scale(1);
    engine::Object::DestroyImmediate(camera->gameObject());
    const Vector2 before = plate->RectTransform()->anchoredPosition();
    plate->SetPositionWithFloat(std::nanf(""), 100, 0);
    Step();
    EXPECT_EQ(plate->RectTransform()->anchoredPosition(), before);
    EXPECT_TRUE(std::isfinite(plate->transform()->localScale().x));
    plate->SetPositionWithFloat(600, 1000, 0);
    Step();
    ExpectNear(plate->RectTransform()->anchoredPosition(), {60, 40});
}

TEST_F(FollowTest, TargetSwitchesBackToTransformModeAndCameraFallsBackToTheMainOne) {
    UIFollow* plate = MakeFollow("Plate", parent, ship->transform());
    plate->SetPositionWithFloat(1, 2, 3);
    EXPECT_EQ(plate->Mode(), UIFollowMode::Position);
    // The target is the same ship as before, so setting an unchanged target must still leave
    // Position mode.
    plate->set_Target(ship->transform());
    EXPECT_EQ(plate->Mode(), UIFollowMode::Transform);
    EXPECT_EQ(plate->Camera(), camera);
    Step();
    plate->set_Target(nullptr);
    Step();
    EXPECT_EQ(UIFollowTracker::TrackedCount(), 1u) << "no target: it stays tracked and still";
}

TEST_F(FollowTest, EqualOrdersOnAxisZDrawTheNearerOneOnTop) {
    auto* sorter = parent->AddComponent<UIFollowSorter>();
    GameObject* far = GameObject::Create("Far");
    far->transform()->set_position({0, 0, 50});
    UIFollow* near = MakeFollow("Near", parent, ship->transform());
    UIFollow* distant = MakeFollow("Distant", parent, far->transform());
    Step();
    EXPECT_EQ(sorter->Follows().size(), 2u);
    // A higher sibling index is drawn later, so the ship's plate at depth 20 covers the one at 50.
    EXPECT_LT(distant->transform()->GetSiblingIndex(), near->transform()->GetSiblingIndex());

    far->transform()->set_position({0, 0, 5});
    Step();
    EXPECT_LT(near->transform()->GetSiblingIndex(), distant->transform()->GetSiblingIndex());

    // The element named distant is by now the nearer one, at 5 against 20, so only its lower order
    // can send it underneath.
    distant->set_SortingOrder(-1);
    Step();
    EXPECT_LT(distant->transform()->GetSiblingIndex(), near->transform()->GetSiblingIndex()) << "the order comes first";
}

TEST_F(FollowTest, ASorterEnabledAfterItsChildrenListsEachOnceAndTheLastElementUnhooks) {
    auto* sorter = parent->AddComponent<UIFollowSorter>();
    // Disabled before the elements exist, the sorter cannot list them as they come; enabling it
    // has to collect the children already there.
    sorter->set_enabled(false);
    UIFollow* a = MakeFollow("A", parent, ship->transform());
    UIFollow* b = MakeFollow("B", parent, ship->transform());
    sorter->set_enabled(true);
    EXPECT_EQ(sorter->Follows().size(), 2u);

    auto* inner = MakeRect("Inner", parent, {0.5f, 0.5f})->AddComponent<UIFollowSorter>();
    // Inner is itself a child of the outer sorter's object, so after the move both sorters are
    // above A, and the nearest one takes it out of the other's list.
    a->transform()->SetParent(inner->transform(), false);
    EXPECT_EQ(sorter->Follows().size(), 1u) << "an element is in one sorter's list";
    EXPECT_EQ(inner->Follows().size(), 1u);

    EXPECT_TRUE(UIFollowTracker::IsHooked());
    // One element leaves by its component being disabled, the other by its object being
    // deactivated. The hook goes with the last of them, and the first to return sets it again.
    a->set_enabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(UIFollowTracker::IsHooked());
    EXPECT_EQ(engine::ui::Canvas::willRenderCanvases.size(), 0u);
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(UIFollowTracker::IsHooked());
}

TEST_F(FollowTest, ScriptsDriveTheElementThroughItsFace) {
    BootLua();
    UIFollow* plate = MakeFollow("Plate", parent, ship->transform());
    m_Lua->global().Set("plate", plate);
    m_Lua->DoString(R"(
        plate.Interval = 0.5
        plate.Offset = engine.Vector2(3, 4)
        plate:SetPositionWithFloat(1, 2, 30)
        plate.SortingOrder = 7
    )", "probe", engine::lua::Table());
    EXPECT_FLOAT_EQ(plate->Interval(), 0.5f);
    EXPECT_EQ(plate->Offset(), Vector2(3, 4));
    EXPECT_EQ(plate->Mode(), UIFollowMode::Position);
    EXPECT_EQ(plate->SortingOrder(), 7);
    Step();
    // The mode is compared inside Lua, so the property's value and the enum member must be equal
    // there too, not merely after conversion to C++.
    auto results = m_Lua->DoString("return plate.Distance, plate.Mode == CV.UISystem.UIFollowMode.Position, plate.Camera ~= nil",
                                   "probe", engine::lua::Table());
    ASSERT_EQ(results.size(), 3u);
    // Depth again, not length: the point (1, 2, 30) is about 30.08 away from the camera.
    EXPECT_NEAR(results[0].As<float>(), 30, 1e-4);
    EXPECT_TRUE(results[1].As<bool>());
    EXPECT_TRUE(results[2].As<bool>());
}

}  // namespace
}  // namespace ui_testing
