#include "UITestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace ui_test {
namespace {

// An orthographic camera looking along +z with one world unit per screen pixel.
class OrthoCamera : public Component, public ICanvasCamera {
public:
    // The offsets of 400 and 300 are half the screen, so the screen's centre maps to the camera's
    // own x and y. The direction is the same for every pixel, as the projection is orthographic.
    Ray ScreenPointToRay(const Vector2& s) const override {
        const Vector3 p = transform()->position();
        return Ray(Vector3(p.x + s.x - 400, p.y + s.y - 300, p.z), Vector3::forward);
    }
    // The z returned is the depth in front of the camera, not a world z. ScreenToWorldPoint takes
    // it back in the same form, so the two undo each other.
    Vector3 WorldToScreenPoint(const Vector3& w) const override {
        const Vector3 p = transform()->position();
        return {w.x - p.x + 400, w.y - p.y + 300, w.z - p.z};
    }
    Vector3 ScreenToWorldPoint(const Vector3& s) const override {
        const Vector3 p = transform()->position();
        return {p.x + s.x - 400, p.y + s.y - 300, p.z + s.z};
    }
    float cameraDepth() const override { return 0; }
    float nearClipPlane() const override { return 0.3f; }
    float farClipPlane() const override { return 1000; }
    Transform* cameraTransform() const override { return transform(); }
};

class CameraCanvasTest : public UIFixture {
protected:
    GameObject* camGo = GameObject::Create("Camera");
    OrthoCamera* cam = camGo->AddComponent<OrthoCamera>();
    GameObject* systemGo = GameObject::Create("EventSystem");
    EventSystem* system = systemGo->AddComponent<EventSystem>();

    // Runs after the member initialisers, so the camera object already exists.
    CameraCanvasTest() { camGo->transform()->set_position({0, 0, -10}); }

    GameObject* CameraCanvas(const std::string& name, float planeDistance) {
        GameObject* go = MakeCanvas(name);
        auto* canvas = go->GetComponent<Canvas>();
        canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
        canvas->set_planeDistance(planeDistance);
        canvas->set_worldCamera(cam);
        return go;
    }
};

// The plane lies at -10 + 100 = 90. The scale stays 1 because a unit is a pixel, and the point
// (500, 250) less the centre (400, 300) gives (100, -50).
TEST_F(CameraCanvasTest, CanvasSitsAtThePlaneDistanceAndMapsScreenPoints) {
    GameObject* go = CameraCanvas("Canvas", 100);
    RectTransform* rt = Rect(go);
    EXPECT_EQ(rt->position(), Vector3(0, 0, 90));
    EXPECT_EQ(rt->rect().size(), Vector2(800, 600));
    EXPECT_EQ(rt->localScale(), Vector3(1, 1, 1));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 250}, cam, local));
    EXPECT_EQ(local, Vector2(100, -50));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {10, 10}, cam));
    // The padding of 20 shrinks the rect from the left and bottom, which leaves the point 10
    // pixels from the corner outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {10, 10}, cam, {20, 20, 0, 0}));
}

// Both images fill their canvases, so the screen's centre hits both and only the plane distance
// can order them. The far one is made first, so creation order would give it the first place. The
// near hit lies at -10 + 50 = 40.
TEST_F(CameraCanvasTest, NearerCanvasIsHitFirstAndDistancesAreReported) {
    GameObject* far = CameraCanvas("Far", 200);
    GameObject* near = CameraCanvas("Near", 50);
    MakeRect("far.image", far, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    MakeRect("near.image", near, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    PointerEventData data(system);
    data.position = {400, 300};
    std::vector<RaycastResult> results;
    system->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject->name(), "near.image");
    EXPECT_FLOAT_EQ(results[0].distance, 50);
    EXPECT_FLOAT_EQ(results[1].distance, 200);
    EXPECT_EQ(results[0].worldPosition, Vector3(0, 0, 40));
    EXPECT_EQ(data.enterEventCamera(), nullptr) << "no current raycast set on this record";
}

TEST_F(CameraCanvasTest, RectMaskGivesItsClipRectInCanvasSpace) {
    GameObject* canvas = CameraCanvas("Canvas", 100);
    GameObject* maskGo = MakeRect("Mask", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50});
    auto* mask = maskGo->AddComponent<RectMask2D>();
    auto* inside = MakeRect("Inside", maskGo)->AddComponent<Image>();
    // The mask is centred at (10, 20), so its lower corner is (10 - 50, 20 - 25) = (-40, -5).
    EXPECT_EQ(mask->canvasRect(), engine::Rect(-40, -5, 100, 50));
    EXPECT_TRUE(inside->canvasRenderer().hasRectClipping());
    EXPECT_EQ(inside->canvasRenderer().clipRect(), mask->canvasRect());
    // Disabling the mask must lift the clipping from its children at once; no frame runs before
    // the check.
    mask->set_enabled(false);
    EXPECT_FALSE(inside->canvasRenderer().hasRectClipping());
}

}  // namespace
}  // namespace ui_test
