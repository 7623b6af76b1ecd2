#include <gtest/gtest.h>

#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/TestPlayer.h"
#include "ui/UiTypes.h"
#include "ui/camera/CullingMaskManager.h"

namespace {

using engine::GameObject;

TEST(CullingMask, TheComponentsOwnSwitchDecidesTheCamerasMask) {
    testing_support::TestPlayer player;
    GameObject* go = GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<engine::render::Camera>();
    auto* manager = go->AddComponent<CV::CullingMaskManager>();
    manager->set_LayerMask(0b1010);
    EXPECT_EQ(camera->cullingMask(), 0b1010);
    manager->set_enabled(false);
    EXPECT_EQ(camera->cullingMask(), 0) << "switched off: the camera draws nothing";
    manager->set_enabled(true);
    EXPECT_EQ(camera->cullingMask(), 0b1010);
    go->SetActive(false);
    EXPECT_EQ(camera->cullingMask(), 0b1010) << "deactivating the object leaves the switch, and the mask, as they are";
}

TEST(CullingMask, TemplatesNamingTheUIsEarlierCameraLoadTheEngineCamera) {
    testing_support::TestPlayer player;
    CV::UISystem::RegisterUiTypes();
    std::string error;
    auto tpl = engine::content::GameObjectTemplate::Parse(
        R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"$type": "CV.Camera", "m_CullingMask": 6, "m_Depth": -1},
            {"$type": "CV.CullingMaskManager", "m_LayerMask": 6}]})",
        "camera", error);
    ASSERT_TRUE(tpl) << error;
    GameObject* go = engine::content::Instantiate(*tpl);
    ASSERT_TRUE(go);
    auto* camera = go->GetComponent<engine::render::Camera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->depth(), -1);
    EXPECT_EQ(engine::render::Camera::main(), camera);
    go->GetComponent<CV::CullingMaskManager>()->set_enabled(false);
    EXPECT_EQ(camera->cullingMask(), 0);
}

}  // namespace
