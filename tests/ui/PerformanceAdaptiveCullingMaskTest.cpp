/*
 * Drives the adaptive culling mask across a change of performance level and checks that it clears
 * its own layer bits from the camera's mask and later puts back exactly those.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "render/performance/PerformanceSuggestion.h"
#include "support/TestPlayer.h"
#include "ui/camera/PerformanceAdaptiveCullingMask.h"

namespace {

using CV::Performance::PerformanceSuggestion;

TEST(PerformanceAdaptiveCullingMask, OffThenOnRestoresExactlyItsBits) {
    testing_support::TestPlayer player;
    PerformanceSuggestion::OverridePerformanceLevel(2);
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->AddComponent<engine::render::Camera>();
    auto* manager = go->AddComponent<CV::CullingMaskManager>();
    manager->set_LayerMask(0b1011'0110);
    auto* adaptive = go->AddComponent<CV::Performance::PerformanceAdaptiveCullingMask>();
    adaptive->layerMask = 0b0000'0110;
    adaptive->set_operation(CV::Performance::PerformanceAdaptiveRenderer::AdaptiveOperation::Equals);
    adaptive->set_renderingLevel(PerformanceSuggestion::PerformanceLevel::High);  // Mid: off
    // Of 1011'0110 the two bits in 0000'0110 are cleared, which leaves 1011'0000; bits outside the
    // component's mask keep their state.
    EXPECT_EQ(manager->LayerMask(), 0b1011'0000);
    PerformanceSuggestion::OverridePerformanceLevel(3);
    EXPECT_EQ(manager->LayerMask(), 0b1011'0110);
    engine::Object::DestroyImmediate(go);
    // The level override is static state and would otherwise carry over into later tests.
    PerformanceSuggestion::ResetCachedLevel();
}

}  // namespace
