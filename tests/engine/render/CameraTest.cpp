/*
 * Checks camera geometry against points worked out by hand for a 1080 x 1920 portrait screen, then
 * the cached conversions, rays, main camera choice, frustum planes, template loading and canvas
 * raycasts. With a 60 degree field of view the visible half height at depth d is tan(30°) * d, and
 * the half width is that times 1080 / 1920; most expected numbers follow from these two. Screen
 * size and the list of cameras are reached through static calls and so are shared state. Tests
 * that change the resolution set it back to 1080 x 1920, and loops that build cameras destroy them
 * before the next pass.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace render_test {
namespace {

using CameraTest = RenderFixture;

// One pair of matching points, checked in both directions. In both vectors z is the depth along
// the camera's forward axis, so a world z of 10 seen from the origin must come back as a screen z
// of 10.
struct ConversionCase {
    const char* name;
    bool orthographic;
    Rect rect;
    Vector3 world;
    Vector3 screen;  // expected WorldToScreenPoint
};

TEST_F(CameraTest, ConversionsMatchHandComputedPointsAndRoundTrip) {
    // Half of the 60 degree field of view set below. At depth 10 the right edge is at x = 0.577 *
    // 0.5625 * 10, about 3.25, which must land on pixel column 1080.
    const float tan30 = std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 1080.0f / 1920.0f;
    // The sub-rect cases start at pixel (540, 0) and span 540 x 960, so their centre is (540 +
    // 270, 480) = (810, 480). That area has the same 0.5625 aspect as the full screen, which is
    // why the same world x reaches the right edge in both.
    const ConversionCase cases[] = {
        {"perspective centre", false, Rect(0, 0, 1, 1), {0, 0, 10}, {540, 960, 10}},
        {"perspective right edge", false, Rect(0, 0, 1, 1), {tan30 * aspect * 10, 0, 10}, {1080, 960, 10}},
        {"perspective top edge", false, Rect(0, 0, 1, 1), {0, tan30 * 4, 4}, {540, 1920, 4}},
        {"orthographic corner", true, Rect(0, 0, 1, 1), {5 * aspect, 5, 3}, {1080, 1920, 3}},
        {"orthographic centre far away", true, Rect(0, 0, 1, 1), {0, 0, 500}, {540, 960, 500}},
        // The right half of the lower half of a 1080 x 1920 screen: 540 x 960 pixels.
        {"sub-rect centre", false, Rect(0.5f, 0, 0.5f, 0.5f), {0, 0, 10}, {810, 480, 10}},
        {"sub-rect edge", false, Rect(0.5f, 0, 0.5f, 0.5f), {tan30 * aspect * 10, 0, 10}, {1080, 480, 10}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.name, 0, -1);
        camera->set_orthographic(c.orthographic);
        // Half the visible height in world units: y = 5 is the top row and x = 5 * aspect the
        // right column, at whatever depth. The perspective cases get the value too, and their
        // expected points do not depend on it.
        camera->set_orthographicSize(5);
        camera->set_fieldOfView(60);
        camera->set_rect(c.rect);
        // The tolerance is in pixels here but in world units for the way back, hence 0.05 against
        // 0.001.
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen, 0.05f)) << camera->WorldToScreenPoint(c.world).ToString();
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(c.screen), c.world, 1e-3f)) << camera->ScreenToWorldPoint(c.screen).ToString();
        // The viewport point goes both back to the world and on to the screen, so an error in the
        // viewport step shows even if the direct conversions agree with each other.
        const Vector3 viewport = camera->WorldToViewportPoint(c.world);
        EXPECT_TRUE(Near(camera->ViewportToWorldPoint(viewport), c.world));
        EXPECT_TRUE(Near(camera->ViewportToScreenPoint(viewport), c.screen, 0.05f));
        // Moved and turned, the round trips still hold.
        camera->transform()->set_position({3, -2, 7});
        camera->transform()->set_rotation(Quaternion::Euler(10, 35, 0));
        // The expected screen point no longer applies after the move, so only the return trip is
        // compared. The top edge point at z = 4 now lies behind the camera at z = 7, so a negative
        // depth has to survive the trip as well.
        const Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(s), c.world, 2e-3f));
        Object::DestroyImmediate(camera->gameObject());
    }
}

// The camera keeps what its conversions need between calls: each thing they depend on, changed
// between two frames, must give what a camera that never cached anything gives.
TEST_F(CameraTest, EveryChangeBetweenFramesReachesTheCachedConversions) {
    // A named change to one input of the conversions. The lambdas capture nothing, which lets them
    // convert to a plain function pointer; what they need comes in as the camera and its parent's
    // transform.
    struct Case {
        const char* name;
        void (*change)(Camera&, Transform& rig);
    };
    const Case cases[] = {
        {"position", [](Camera& c, Transform&) { c.transform()->set_position({1, 2, -3}); }},
        {"rotation", [](Camera& c, Transform&) { c.transform()->set_rotation(Quaternion::Euler(5, -20, 3)); }},
        {"parent moved", [](Camera&, Transform& rig) { rig.set_position({0, 4, 0}); }},
        {"parent turned", [](Camera&, Transform& rig) { rig.set_rotation(Quaternion::Euler(0, 30, 0)); }},
        {"field of view", [](Camera& c, Transform&) { c.set_fieldOfView(35); }},
        {"orthographic", [](Camera& c, Transform&) { c.set_orthographic(true); }},
        {"orthographic size", [](Camera& c, Transform&) {
             // The size only shapes an orthographic projection, so the mode is switched first; in
             // perspective the new size would leave the results as they were.
             c.set_orthographic(true);
             c.set_orthographicSize(9);
         }},
        {"near plane", [](Camera& c, Transform&) { c.set_nearClipPlane(2); }},
        {"far plane", [](Camera& c, Transform&) { c.set_farClipPlane(50); }},
        {"viewport rect", [](Camera& c, Transform&) { c.set_rect(Rect(0.25f, 0, 0.5f, 1)); }},
        {"aspect", [](Camera& c, Transform&) { c.set_aspect(2); }},
        {"screen size", [](Camera&, Transform&) { Screen::SetResolution(1920, 1080); }},
    };
    // Exact equality instead of Near: both cameras should run the same arithmetic on the same
    // inputs, so even a last-digit difference means that one of them used something else.
    const auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // Compares the forward conversion, the inverse, the ray and the raw matrices, since a stale
    // value could sit behind one of them while the others are up to date.
    const auto expectSame = [&](const Camera& cached, const Camera& fresh) {
        const Vector3 world(1.5f, -2, 12), screen(300, 700, 9);
        const Vector3 a = cached.WorldToScreenPoint(world), b = fresh.WorldToScreenPoint(world);
        EXPECT_TRUE(same(a, b)) << a.ToString() << " against " << b.ToString();
        const Vector3 c = cached.ScreenToWorldPoint(screen), d = fresh.ScreenToWorldPoint(screen);
        EXPECT_TRUE(same(c, d)) << c.ToString() << " against " << d.ToString();
        const Ray r = cached.ScreenPointToRay(Vector2(200, 100)), q = fresh.ScreenPointToRay(Vector2(200, 100));
        EXPECT_TRUE(same(r.origin(), q.origin()) && same(r.direction(), q.direction())) << r.ToString() << " against " << q.ToString();
        const Matrix4x4 m = cached.projectionMatrix() * cached.worldToCameraMatrix();
        const Matrix4x4 n = fresh.projectionMatrix() * fresh.worldToCameraMatrix();
        // Comparing the product of projection and view covers both matrices at once, without a
        // point that might hide a wrong element.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], n[i]) << "matrix element " << i;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A parent is needed so that the camera's world place can change without its own transform
        // being touched, as in the two parent cases.
        GameObject* rig = GameObject::Create("Rig");
        Camera* cached = MakeCamera("Cached", 0, -1, {0, 1, -10});
        cached->transform()->SetParent(rig->transform(), true);
        expectSame(*cached, *cached);  // fills the cache
        // A frame passes before the change and another after it, so the values cached above are
        // old by the time they are compared.
        Step();
        c.change(*cached, *rig->transform());
        Step();
        // Built after the change, with the same settings and the same place under the rig.
        Camera* fresh = MakeCamera("Fresh", 0, -1);
        // The rig may have moved or turned by now, so the new camera goes under the same parent
        // and takes over the local place and rotation. Copying the local values gives both cameras
        // the same chain of transforms, which the exact comparison needs.
        fresh->transform()->SetParent(rig->transform(), false);
        fresh->transform()->set_localPosition(cached->transform()->localPosition());
        fresh->transform()->set_localRotation(cached->transform()->localRotation());
        // The settings are copied from the changed camera and not listed again per case, so a new
        // case that alters one of these needs no change here. A case for a setting not in this
        // list needs a line of its own.
        fresh->set_orthographic(cached->orthographic());
        fresh->set_orthographicSize(cached->orthographicSize());
        fresh->set_fieldOfView(cached->fieldOfView());
        fresh->set_nearClipPlane(cached->nearClipPlane());
        fresh->set_farClipPlane(cached->farClipPlane());
        fresh->set_rect(cached->rect());
        fresh->set_aspect(cached->aspect());
        expectSame(*cached, *fresh);
        // Both cameras are parented to the rig, so destroying it is the only cleanup done for
        // them.
        Object::DestroyImmediate(rig);
        // Undoes the screen size case, which turned the aspect from 0.5625 to 1.78. Without it a
        // case added after that one would start from a landscape screen.
        Screen::SetResolution(1080, 1920);
    }
}

// A turn of 90 degrees about y sends the forward axis away from +z, so a ray that ignored the
// camera's rotation would fail. The position (1, 2, 3) does the same for the origin.
TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongTheForwardAxis) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* camera = MakeCamera("Camera", 0, -1, {1, 2, 3});
        camera->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        camera->set_orthographic(ortho);
        const Ray ray = camera->ScreenPointToRay(Vector2(540, 960));
        EXPECT_TRUE(Near(ray.direction(), camera->transform()->forward()));
        // Rays start on the near plane, not at the camera's position, in both projection modes.
        EXPECT_TRUE(Near(ray.origin(), Vector3(1, 2, 3) + camera->transform()->forward() * camera->nearClipPlane()));
        // Viewport (0.5, 0.5) and pixel (540, 960) are the same spot on a 1080 x 1920 screen.
        const Ray viewportRay = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
        EXPECT_TRUE(Near(viewportRay.direction(), ray.direction()));
        Object::DestroyImmediate(camera->gameObject());
    }
    // Focal length is half the sensor size over the tangent of half the angle: 12 / tan(30°),
    // about 20.78 for a sensor of 24. The next line goes there and back with other numbers, 40
    // degrees and a sensor of 36.
    EXPECT_NEAR(Camera::FieldOfViewToFocalLength(60, 24), 12.0f / std::tan(30.0f * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(Camera::FocalLengthToFieldOfView(Camera::FieldOfViewToFocalLength(40, 36), 36), 40, 1e-3f);
}

// Only finiteness is asked for, not particular values. A rect of zero width makes the pixel width
// zero, and equal near and far planes make far - near zero; both are divisors in the usual
// projection formulas, so a plain division would give infinity or NaN.
TEST_F(CameraTest, DegenerateCamerasGiveFiniteValues) {
    Camera* flat = MakeCamera("ZeroWidth", 0, -1);
    flat->set_rect(Rect(0.2f, 0, 0, 1));
    Camera* thin = MakeCamera("EqualPlanes", 0, -1);
    thin->set_nearClipPlane(5);
    thin->set_farClipPlane(5);
    for (Camera* camera : {flat, thin}) {
        SCOPED_TRACE(camera->gameObject()->name());
        // The world point (0, 0, 0) coincides with the camera, which stands at the origin by
        // default, so its depth is zero and a perspective divide has nothing to divide by.
        for (const Vector3& v : {camera->WorldToScreenPoint({1, 2, 3}), camera->ScreenToWorldPoint({10, 10, 4}),
                                 camera->WorldToViewportPoint({0, 0, 0}), camera->ScreenPointToRay(Vector2(3, 4)).direction(),
                                 camera->ScreenPointToRay(Vector2(3, 4)).origin()})
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << v.ToString();
        EXPECT_TRUE(std::isfinite(camera->aspect()));
    }
}

// The order in which cameras were enabled decides between several tagged ones. The untagged camera
// stays enabled throughout and must never be chosen, not even when it is the only one left.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* untagged = MakeCamera("Untagged", 0, -1);
    Camera* disabled = MakeCamera("Disabled", 0, -1);
    disabled->gameObject()->set_tag(Camera::kMainCameraTag);
    disabled->set_enabled(false);
    Camera* first = MakeCamera("First", 0, -1);
    first->gameObject()->set_tag(Camera::kMainCameraTag);
    Camera* second = MakeCamera("Second", 0, -1);
    second->gameObject()->set_tag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), first);
    // Untagged, first and second count; the disabled one does not.
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    first->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabling puts the camera at the end of the order, although it was created before the other
    // tagged ones.
    disabled->set_enabled(true);
    EXPECT_EQ(Camera::main(), second) << "enabled later, so it comes after";
    // Deactivating the object takes its camera out of the choice just as disabling the component
    // does.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), disabled);
    Object::DestroyImmediate(disabled->gameObject());
    // First is still disabled and second inactive, so no tagged camera remains and the result is
    // null.
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

// A box counts as inside when any part of it may be in view, so boxes cut by a plane must pass and
// only those wholly beyond one are refused.
TEST_F(CameraTest, FrustumPlanesAgainstBoxes) {
    Camera* camera = MakeCamera("Camera", 0, -1);
    camera->set_farClipPlane(100);
    Plane planes[6];
    camera->CalculateFrustumPlanes(planes);
    // About 3.25. It relies on the camera starting out in perspective with a 60 degree field of
    // view, as this test sets only the far plane.
    const float edge = std::tan(30.0f * Mathf::Deg2Rad) * (1080.0f / 1920.0f) * 10;  // x of the right plane at z = 10
    struct Case {
        const char* name;
        Bounds box;
        bool inside;
    } cases[] = {
        {"inside", Bounds({0, 0, 10}, {1, 1, 1}), true},
        {"behind", Bounds({0, 0, -10}, {1, 1, 1}), false},
        {"past the far plane", Bounds({0, 0, 200}, {1, 1, 1}), false},
        {"straddling the near plane", Bounds({0, 0, 0}, {2, 2, 2}), true},
        {"straddling the far plane", Bounds({0, 0, 100}, {2, 2, 2}), true},
        {"beside", Bounds({edge + 2, 0, 10}, {1, 1, 1}), false},
        {"straddling the right plane", Bounds({edge + 0.4f, 0, 10}, {1, 1, 1}), true},
        {"above", Bounds({0, 50, 10}, {1, 1, 1}), false},
    };
    // In the right plane case the box's centre is 0.4 outside while its side still reaches back
    // in, so a test of the centre alone would give the wrong answer.
    for (const Case& c : cases) EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.inside) << c.name;
    // Normals face inside: the camera's axis point is on the positive side of every plane.
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint({0, 0, 50}), 0);
}

// Three children name the camera type in three ways and must all end up as the same Camera class.
// Only the last one has a CameraData component next to its camera.
TEST_F(CameraTest, TemplatesNamingTheOldCameraTypesLoad) {
    RegisterRenderTypes();
    // The extra name has to be registered before the template is used, so that the second child's
    // type can be resolved.
    RegisterCameraTypeAs("older.Camera");
    const std::string json = R"({"name": "Cameras", "children": [
        {"name": "Rig", "components": [{"$type": "engine.Camera", "m_CullingMask": 5}]},
        {"name": "Ui", "components": [{"$type": "older.Camera", "m_Depth": 2, "m_CullingMask": 32}]},
        {"name": "New", "components": [{"$type": "engine.render.Camera", "m_Orthographic": true, "m_OrthographicSize": 7,
                                        "m_Rect": [0, 0, 0.5, 1], "m_ClearFlags": "SolidColor"},
                                       {"$type": "engine.render.CameraData", "m_RenderType": "Overlay"}]}]})";
    std::string error;
    auto tpl = content::GameObjectTemplate::Parse(json, "cameras", error);
    ASSERT_TRUE(tpl) << error;
    GameObject* root = content::Instantiate(*tpl);
    ASSERT_TRUE(root);
    auto cameras = root->GetComponentsInChildren<Camera>();
    // The count is asserted so that the indexes below are valid; they follow the order of the
    // children in the JSON.
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[0]->cullingMask(), 5);
    EXPECT_EQ(cameras[1]->depth(), 2);
    EXPECT_EQ(cameras[1]->cullingMask(), 32);
    EXPECT_TRUE(cameras[2]->orthographic());
    EXPECT_EQ(cameras[2]->orthographicSize(), 7);
    // The rect is given as fractions of the screen: a width of 0.5 on 1080 pixels gives 540.
    EXPECT_EQ(cameras[2]->pixelRect().width(), 540);
    EXPECT_EQ(cameras[2]->clearFlags(), CameraClearFlags::SolidColor);
    // Asserted, not just expected, because the next line goes through the pointer.
    ASSERT_TRUE(cameras[2]->pipelineData());
    EXPECT_EQ(cameras[2]->pipelineData()->renderType(), CameraRenderType::Overlay);
    EXPECT_EQ(cameras[0]->pipelineData(), nullptr) << "a camera without pipeline data says so";
}

// Joins the camera to the UI: the event system asks the canvas's raycaster, which turns the
// pointer position into a ray by means of the camera.
TEST_F(CameraTest, CanvasRaycastsThroughTheCameraAsItsCanvasCamera) {
    Screen::SetResolution(800, 600);
    Camera* camera = MakeCamera("UICamera", 0, -1, {0, 0, -10});
    GameObject* es = GameObject::Create("EventSystem");
    auto* system = es->AddComponent<ui::EventSystem>();
    GameObject* canvasGo = GameObject::Create<ui::RectTransform>("Canvas");
    auto* canvas = canvasGo->AddComponent<ui::Canvas>();
    canvasGo->AddComponent<ui::GraphicRaycaster>();
    canvas->set_renderMode(ui::RenderMode::ScreenSpaceCamera);
    canvas->set_planeDistance(100);
    canvas->set_worldCamera(camera);
    // The canvas knows the camera only as an ICanvasCamera. The cast makes the comparison use the
    // address of that base part, which need not equal the address of the Camera itself.
    EXPECT_EQ(canvas->worldCamera(), static_cast<ui::ICanvasCamera*>(camera));
    GameObject* imageGo = GameObject::Create<ui::RectTransform>("Button");
    imageGo->transform()->SetParent(canvasGo->transform(), false);
    // Centred on the 800 x 600 screen, the 100 x 100 button covers x from 350 to 450 and y from
    // 250 to 350. So (440, 340) hits near a corner and (460, 300) misses by ten pixels.
    dynamic_cast<ui::RectTransform*>(imageGo->transform())->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f});
    imageGo->AddComponent<ui::Image>();
    Step();

    struct Case {
        Vector2 point;
        bool hit;
    } cases[] = {{{400, 300}, true}, {{440, 340}, true}, {{460, 300}, false}, {{10, 10}, false}};
    for (const Case& c : cases) {
        ui::PointerEventData data(system);
        data.position = c.point;
        std::vector<ui::RaycastResult> results;
        system->RaycastAll(data, results);
        EXPECT_EQ(!results.empty(), c.hit) << c.point.ToString();
        if (!results.empty()) {
            EXPECT_EQ(results[0].gameObject, imageGo);
            // Measured from the ray's origin on the near plane.
            if (c.point == Vector2(400, 300)) {
                // Checked for the centre only: that ray runs straight along the axis. Under a
                // perspective camera the ray through (440, 340) slants and travels further to
                // reach the same plane.
                EXPECT_NEAR(results[0].distance, 100 - camera->nearClipPlane(), 0.01f);
            }
        }
    }
    Screen::SetResolution(1080, 1920);
}

}  // namespace
}  // namespace render_test
