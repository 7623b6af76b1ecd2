// The blend camera's spread input, its axis and the drift back to the first rig.
#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"
#include "camera/Camera_lua.h"
#include "camera/blend/CamrigBlendCamera.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"

namespace ui_test {
namespace {

using engine::Input;

class BlendCameraTest : public UIFixture {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(BlendCameraTest, ASpreadOfTenPixelsIsOneUnitOfInput) {
    Camrig::CamrigBlendInputProvider provider;
    Input::BeginTouch(0, {300, 300});
    Input::BeginTouch(1, {400, 300});
    Step();
    EXPECT_TRUE(provider.Evaluate()) << "pressed";
    EXPECT_EQ(provider.zoom(), 0) << "a fresh pair is only recorded";
    Input::MoveTouch(1, {410, 300});
    Step();
    EXPECT_TRUE(provider.Evaluate());
    EXPECT_NEAR(provider.zoom(), 1, 1e-5f);
    Input::EndTouch(1);
    Step();
    provider.Evaluate();
    Input::EndTouch(0);
    Step();
    EXPECT_FALSE(provider.Evaluate());
}

TEST_F(BlendCameraTest, TheBlendMovesWithTheFingersAndDriftsBack) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag(render::Camera::kMainCameraTag);
    cam->AddComponent<render::Camera>();
    cam->AddComponent<engine::rig::CameraBrain>();
    auto* a = GameObject::Create("A")->AddComponent<engine::rig::VirtualCamera>();
    auto* b = GameObject::Create("B")->AddComponent<engine::rig::VirtualCamera>();
    a->transform()->set_position({0, 10, 0});
    b->transform()->set_position({0, 30, 0});
    a->set_priority(-1);
    b->set_priority(-1);
    GameObject* go = GameObject::Create("Blend");
    go->SetActive(false);
    auto* blend = go->AddComponent<Camrig::CamrigBlendCamera>();
    blend->m_Rigs = {a, b};
    blend->set_priority(10);
    go->SetActive(true);
    Step(2);
    EXPECT_NEAR(blend->State().RawPosition.y, 10, 1e-3f) << "axis 0: the first rig";

    Vector2 p1(400, 300);
    Input::BeginTouch(0, {300, 300});
    Input::BeginTouch(1, p1);
    Step();
    for (int i = 0; i < 20; ++i) {
        p1 = p1 + Vector2(10, 0);
        Input::MoveTouch(1, p1);
        Step();
    }
    const float held = blend->m_BlendAxis.Value;
    EXPECT_GT(held, 0.3f);
    EXPECT_LE(held, 20 * 2.0f / 60 + 1e-3f) << "at most 2 per second";
    EXPECT_GT(blend->State().RawPosition.y, 10.5f);
    Input::EndTouch(1);
    Input::EndTouch(0);
    // A second's wait, then the critically damped glide with a smooth time of 2 s: after
    // those 2 s 3/e^2 (about 0.41) of the way is left, and it settles within about 5 s more.
    Step(60);
    const float start = blend->m_BlendAxis.Value;
    EXPECT_GE(start, held) << "waits a second before drifting";
    Step(120);
    EXPECT_NEAR(blend->m_BlendAxis.Value / start, 3 * std::exp(-2.0f), 0.03f);
    Step(180);
    EXPECT_LT(blend->m_BlendAxis.Value, 0.05f * start);
    EXPECT_NEAR(blend->State().RawPosition.y, 10, 1) << "back near the first rig";
}

TEST_F(BlendCameraTest, SceneDataIsValidatedWhenRead) {
    CV::RegisterCameraTypes();
    const char* json = R"({"name": "Blend", "components": [{"$type": "Camrig.CamrigBlendCamera",
        "m_BlendAxis": {"Value": 3, "m_MinValue": 0, "m_MaxValue": -1, "m_MaxSpeed": -2, "m_AccelTime": -1, "m_DecelTime": -1},
        "m_BlendRecentering": {"m_WaitTime": -1, "m_RecenteringTime": -3},
        "m_Lens": {"FieldOfView": 0, "OrthographicSize": -1, "NearClipPlane": 0, "FarClipPlane": -5}}]})";
    std::string error;
    auto tree = engine::content::GameObjectTemplate::Parse(json, "Blend", error);
    ASSERT_TRUE(tree) << error;
    auto* blend = engine::content::Instantiate(*tree)->GetComponent<Camrig::CamrigBlendCamera>();
    ASSERT_NE(blend, nullptr);
    const auto& axis = blend->m_BlendAxis;
    EXPECT_EQ(axis.m_MaxValue, 0) << "the range is not inverted";
    EXPECT_EQ(axis.Value, 0) << "the value lies in the range";
    EXPECT_EQ(axis.m_MaxSpeed, 0);
    EXPECT_EQ(axis.m_AccelTime, 0);
    EXPECT_EQ(axis.m_DecelTime, 0);
    EXPECT_EQ(blend->m_BlendRecentering.m_WaitTime, 0);
    EXPECT_EQ(blend->m_BlendRecentering.m_RecenteringTime, 0);
    const auto& lens = blend->m_Lens;
    EXPECT_EQ(lens.FieldOfView, 1);
    EXPECT_GT(lens.OrthographicSize, 0);
    EXPECT_FLOAT_EQ(lens.NearClipPlane, 0.01f);
    EXPECT_GT(lens.FarClipPlane, lens.NearClipPlane);

    // Settings in range are kept as they are.
    engine::rig::LensSettings good;
    good.FieldOfView = 40;
    good.NearClipPlane = 0.5f;
    good.FarClipPlane = 300;
    engine::rig::LensSettings checked = good;
    checked.Validate();
    EXPECT_EQ(checked.FieldOfView, 40);
    EXPECT_EQ(checked.NearClipPlane, 0.5f);
    EXPECT_EQ(checked.FarClipPlane, 300);
}

}  // namespace
}  // namespace ui_test
