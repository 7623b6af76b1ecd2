#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/TestPlayer.h"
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

}  // namespace
