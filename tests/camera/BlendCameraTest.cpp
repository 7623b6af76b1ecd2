// The blend camera's spread input, its axis and the drift back to the first rig.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "camera/blend/CamrigBlendCamera.h"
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
    Step(30);
    EXPECT_GT(blend->m_BlendAxis.Value, 0) << "waits a second before drifting";
    Step(60 * 4);
    EXPECT_LT(blend->m_BlendAxis.Value, held / 4) << "drifted back toward the first rig";
}

}  // namespace
}  // namespace ui_test
