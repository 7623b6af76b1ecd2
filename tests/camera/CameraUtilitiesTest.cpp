// Controller lookups, overlay stacking, horizontal field of view and the culling mask owner.
#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"
#include "camera/BackCheckCtrl.h"
#include "camera/CameraUtilities.h"
#include "camera/Camera_lua.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "camera/VirtualCameraController.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "ui/camera/CullingMaskManager.h"

namespace ui_test {
namespace {

using CV::CameraExtensions;
using engine::render::CameraData;

// Gives each test one camera carrying the main camera tag and pipeline data, so code that looks
// the main camera up by tag finds it and overlay cameras have a stack to join.
class CameraUtilitiesTest : public UIFixture {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Main Camera");
        go->set_tag(render::Camera::kMainCameraTag);
        main = go->AddComponent<render::Camera>();
        data = go->AddComponent<CameraData>();
    }
    // Builds an active overlay camera. Under an inactive parent the object is inactive in the
    // hierarchy too, so components added to it do not enable until the parent is switched on; the
    // canvas cases below depend on that.
    render::Camera* Overlay(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* c = go->AddComponent<render::Camera>();
        go->AddComponent<CameraData>()->set_renderType(engine::render::CameraRenderType::Overlay);
        return c;
    }
    // Reads the stack afresh on each call and keeps its order, so the expectations check position
    // as well as membership. It goes through data, so it must not be called once that component
    // has been destroyed.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (render::Camera* c : data->stackCameras()) names.push_back(c->gameObject()->name());
        return names;
    }
    render::Camera* main = nullptr;
    CameraData* data = nullptr;
};

// The lookup goes from the camera to its brain, then to the brain's active virtual camera, then to
// a controller on that object. A gap at any of these points gives null, not a controller from some
// lower-priority camera.
TEST_F(CameraUtilitiesTest, FindControllerFollowsTheBrainsActiveVirtualCamera) {
    EXPECT_EQ(CameraExtensions::FindController(main), nullptr) << "no brain";
    EXPECT_EQ(CameraExtensions::FindController(nullptr), nullptr);
    main->gameObject()->AddComponent<engine::rig::CameraBrain>();
    GameObject* bare = GameObject::Create("Bare");
    // Priority 20 beats the 10 below, so the camera without a controller is the active one as long
    // as its object is active.
    bare->AddComponent<engine::rig::VirtualCamera>()->set_priority(20);
    GameObject* driven = GameObject::Create("Driven");
    driven->AddComponent<engine::rig::VirtualCamera>()->set_priority(10);
    auto* controller = driven->AddComponent<CV::VirtualCameraController>();
    auto* mover = driven->AddComponent<CV::VirtualCameraMoveController>();
    // The brain needs a frame to choose its active camera before the lookup can follow it.
    Step();
    EXPECT_EQ(CameraExtensions::FindController(main), nullptr) << "the active one has no controller";
    // With the priority 20 camera inactive, the driven one is the remaining candidate, and after
    // the next frame the same call returns its controller.
    bare->SetActive(false);
    Step();
    EXPECT_EQ(CameraExtensions::FindController(main), controller);
    EXPECT_EQ(CameraExtensions::FindMoveController(main), mover);
    CameraExtensions::RenderColor(main);
    EXPECT_EQ(main->clearFlags(), engine::render::CameraClearFlags::SolidColor);
    CameraExtensions::RenderSkybox(main);
    EXPECT_EQ(main->clearFlags(), engine::render::CameraClearFlags::Skybox);
}

TEST_F(CameraUtilitiesTest, OverlayCamerasJoinTheStack) {
    render::Camera* a = Overlay("A");
    render::Camera* b = Overlay("B");
    GameObject* base = GameObject::Create("Base");
    // The object stays inactive while the paths are filled in, so the attachment first enables
    // with its complete list.
    base->SetActive(false);
    base->AddComponent<render::Camera>();
    auto* baseData = base->AddComponent<CameraData>();
    auto* attach = base->AddComponent<CV::CameraAttachment>();
    // Four paths yield two stack entries: the second "A" is a duplicate and "Missing" names no
    // object. The survivors keep the order of the list.
    attach->m_Paths = {"A", "Missing", "A", "B"};
    base->SetActive(true);
    ASSERT_EQ(baseData->stackCameras().size(), 2u);
    EXPECT_EQ(baseData->stackCameras()[0], a);
    EXPECT_EQ(baseData->stackCameras()[1], b);

    // Into the main camera's stack: at its index, once, gone when disabled.
    data->AddToStack(a);
    // Leaves the main stack as A, B, the state that the later steps and each canvas case return
    // to.
    data->AddToStack(b);
    render::Camera* child = Overlay("Child");
    // With its index left at the default, the attachment puts the camera at the front of the
    // stack, before A.
    auto* first = child->gameObject()->AddComponent<CV::CameraChildAttachment>();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Child", "A", "B"}));
    auto* second = child->gameObject()->AddComponent<CV::CameraChildAttachment>();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Child", "A", "B"})) << "enabled twice, inserted once";
    // The stack is read after both attachments are off, so the test does not fix which of the two
    // disables takes the camera out.
    first->set_enabled(false);
    second->set_enabled(false);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "B"}));
    // The index is changed while the component is disabled; enabling it is what inserts. Index 1
    // in A, B lands between the two.
    second->set_index(1);
    second->set_enabled(true);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "Child", "B"}));
    second->set_enabled(false);
    second->set_index(7);
    second->set_enabled(true);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "B", "Child"})) << "an index past the end appends";
    EXPECT_TRUE(m_Player.log().Contains("index 7 is past the stack of 2"));
    // Takes Child out again, so the cases below start from A, B.
    second->set_enabled(false);

    // Before a named camera under a camera-space canvas; at the front under an overlay one.
    struct Case {
        engine::ui::RenderMode mode;
        std::string name;
        std::vector<std::string> stack;
    } cases[] = {{engine::ui::RenderMode::ScreenSpaceCamera, "B", {"A", "Before", "B"}},
                 {engine::ui::RenderMode::ScreenSpaceCamera, "Nobody", {"A", "B"}},
                 {engine::ui::RenderMode::ScreenSpaceOverlay, "B", {"Before", "A", "B"}}};
    // Each case sets up its camera under an inactive canvas and then activates the canvas, which
    // triggers the insertion. "Nobody" matches no camera in the stack, so nothing is inserted at
    // all, while the overlay canvas ignores the name and uses the front.
    for (const Case& c : cases) {
        GameObject* canvas = MakeCanvas();
        canvas->GetComponent<Canvas>()->set_renderMode(c.mode);
        canvas->SetActive(false);
        render::Camera* before = Overlay("Before", canvas);
        // The name has to be in place before the canvas is activated, because the position is
        // worked out at that moment.
        before->gameObject()->AddComponent<CV::CameraChildBeforeAttachment>()->set_cameraName(c.name);
        canvas->SetActive(true);
        EXPECT_EQ(StackNames(), c.stack) << c.name;
        // Immediate destruction takes the camera off the stack within this iteration, so no case
        // sees the one before it.
        GameObject::DestroyImmediate(canvas);
        EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "B"}));
    }
    // A camera without pipeline data has no stack to join.
    GameObject::DestroyImmediate(data);
    // There is no expectation here: the check is that enabling the attachment gets through without
    // the data. The fixture's data pointer is stale from here on.
    child->gameObject()->AddComponent<CV::CameraChildAttachment>();
}

TEST_F(CameraUtilitiesTest, HorizontalFieldOfViewHoldsAcrossScreenShapes) {
    auto* adaptor = main->gameObject()->AddComponent<CV::CameraHFovAdaptor>();
    // Read without a step in between, so the adaptor must apply itself as soon as it is added. On
    // a wide screen the vertical angle comes out smaller than the horizontal 51 degrees.
    const float landscape = main->fieldOfView();
    EXPECT_LT(landscape, 51);
    Screen::SetResolution(600, 1000);
    Step();
    EXPECT_GT(main->fieldOfView(), 51) << "portrait";
    // Half the horizontal angle is turned into a tangent, scaled by height over width, and turned
    // back. tan(25.5°) is about 0.477, times 1000/600 gives 0.795, and twice its arctangent is
    // about 77 degrees.
    const float expected = 2 * std::atan(std::tan(51 * 3.14159265f / 360) * 1000 / 600) * 180 / 3.14159265f;
    EXPECT_NEAR(main->fieldOfView(), expected, 1e-3f);
    // The limit cuts the 77 degrees down to 60. The setter just marks the adaptor dirty; the
    // camera changes on the next step.
    adaptor->set_maxFieldOfView(60);
    EXPECT_TRUE(adaptor->IsDirty());
    Step();
    EXPECT_FLOAT_EQ(main->fieldOfView(), 60);
    // A width of zero would put a division by zero into the formula, so the last good angle has to
    // stay.
    Screen::SetResolution(0, 1000);
    Step();
    EXPECT_FLOAT_EQ(main->fieldOfView(), 60) << "an empty screen is skipped";
    EXPECT_TRUE(std::isfinite(main->fieldOfView()));

    GameObject* rig = GameObject::Create("Rig");
    auto* vcam = rig->AddComponent<engine::rig::VirtualCamera>();
    // Set before the adaptor is added, so that it writes the orthographic size instead of an
    // angle. At 1000 by 1000 the height to width ratio is 1 and 51 comes through unchanged.
    vcam->m_Lens.Orthographic = true;
    Screen::SetResolution(1000, 1000);
    rig->AddComponent<CV::VirtualCameraHFovAdaptor>();
    EXPECT_NEAR(vcam->m_Lens.OrthographicSize, 51, 1e-3f) << "square: vertical equals horizontal";
}

TEST_F(CameraUtilitiesTest, CullingMaskFollowsTheOwnSwitchAndLayerIdsWrap) {
    auto* manager = main->gameObject()->AddComponent<CV::CullingMaskManager>();
    // Layer ids wrap modulo 32: 33 becomes 1 and -1 becomes 31. The cases build on one another, so
    // showing layer 1 undoes the hiding of 33 and proves that both name the same bit.
    struct Case {
        std::vector<int> ids;
        bool hide;
        std::int32_t mask;
    } cases[] = {{{33}, true, static_cast<std::int32_t>(~2u)},
                 {{1}, false, -1},
                 {{-1, 4}, true, static_cast<std::int32_t>(~((1u << 31) | (1u << 4)))},
                 {{-1, 4}, false, -1}};
    for (const Case& c : cases) {
        manager->UpdateCullingMask(c.ids, c.hide);
        EXPECT_EQ(manager->LayerMask(), c.mask);
        EXPECT_EQ(main->cullingMask(), c.mask);
    }
    main->gameObject()->SetActive(false);
    main->gameObject()->SetActive(true);
    EXPECT_EQ(main->cullingMask(), -1) << "deactivating the object keeps the mask";
    // Switching off the component itself empties the camera's mask, unlike deactivating the whole
    // object. A later update must not bring the layers back while it is off.
    manager->set_enabled(false);
    EXPECT_EQ(main->cullingMask(), 0);
    manager->UpdateCullingMask();
    EXPECT_EQ(main->cullingMask(), 0);
}

TEST_F(CameraUtilitiesTest, GroundAreaVisibility) {
    // From ten units up and ten back, a pitch of 45 degrees aims the camera at the world origin.
    main->transform()->set_position({0, 10, -10});
    main->transform()->set_eulerAngles({45, 0, 0});
    auto* check = GameObject::Create("Check")->AddComponent<BackCheck::BackCheckCtrl>();
    const Vector3 o(1, 0, 2);
    check->Init(o, 2, 3);
    // The centre comes first, then the far corners, then the near ones. The sizes 2 and 3 are half
    // extents along x and z, so the area spans 4 by 6.
    const std::array<Vector3, 5> expected = {o, o + Vector3(-2, 0, 3), o + Vector3(2, 0, 3), o + Vector3(-2, 0, -3), o + Vector3(2, 0, -3)};
    EXPECT_EQ(check->points(), expected);
    EXPECT_TRUE(check->IsPointInFrustum()) << "in front of the camera";
    check->Init({0, 0, -40}, 2, 3);
    EXPECT_FALSE(check->IsPointInFrustum()) << "all behind";
    EXPECT_EQ(check->count(), 5);
    // A half depth of 40 moves the far corners to z = 0, where the camera is looking, although the
    // centre stays behind it. One visible point is enough. Both queries are true here, so neither
    // is the negation of the other.
    check->Init({0, 0, -40}, 2, 40);
    EXPECT_TRUE(check->IsPointInFrustum()) << "one corner reaches into the view";
    EXPECT_TRUE(check->IsPosOutOfView());
    main->gameObject()->set_tag("Untagged");
    EXPECT_FALSE(check->IsPointInFrustum()) << "no main camera";

    // The camera types are registered first, since ApplyAll is what binds the registered types
    // into this environment. The script also needs the math bindings for engine.Vector3.
    CV::RegisterCameraLua();
    engine::lua::Env env;
    engine::lua::BindMath(env);
    engine::lua::Binders::ApplyAll(env);
    env.Global().Set("cam", main);
    // The camera is still untagged, so the script gets the answers for a missing main camera: not
    // in the frustum, and out of view. It has no brain either, so the null controller must arrive
    // as nil.
    env.DoString(R"(
        local c = BackCheck.BackCheckCtrl.New()
        c:Init(engine.Vector3(0, 0, 0), 1, 1)
        seen = c:IsPointInFrustum()
        out = c:IsPosOutOfView()
        found = cam:FindController()
        cam:RenderColor()
    )", "probe");
    EXPECT_FALSE(env.DoString("return seen", "s")[0].As<bool>());
    EXPECT_TRUE(env.DoString("return out", "o")[0].As<bool>());
    EXPECT_TRUE(env.DoString("return found == nil", "f")[0].As<bool>());
    EXPECT_EQ(main->clearFlags(), engine::render::CameraClearFlags::SolidColor);
}

}  // namespace
}  // namespace ui_test
