/*
 * Pins the screen to 800 by 600 while a UI test runs, so positions can be worked out by hand, with
 * a canvas centre at x 400 and y 300. A test takes a root from MakeCanvas, hangs rects under it
 * with MakeRect, and calls Step when it needs frames to pass.
 */
#pragma once
// A player with a screen of known size and helpers that build canvases and rects.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "support/TestPlayer.h"

namespace ui_test {

using namespace engine;
using namespace engine::ui;

class UIFixture : public ::testing::Test {
protected:
    // Set before any member builds a canvas.
    explicit UIFixture(double dt = 1.0 / 60) : m_Player(dt) { Screen::SetResolution(800, 600); }
    // This body runs before m_Player is destroyed, so the resolution is put back while the player
    // still exists.
    ~UIFixture() override { Screen::SetResolution(1080, 1920); }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->set_sortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        return go;
    }

    // Gives null for an object created without a RectTransform.
    static RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

    GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin = {0.5f, 0.5f},
                         Vector2 anchorMax = {0.5f, 0.5f}, Vector2 pos = {0, 0}, Vector2 size = {100, 100},
                         Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        // A null parent leaves the rect a root.
        if (parent) go->transform()->SetParent(parent->transform(), false);
        Rect(go)->SetLayout(anchorMin, anchorMax, pos, size, pivot);
        return go;
    }

    void Step(int frames = 1) { m_Player.Step(frames); }

    testing_support::TestPlayer m_Player;
};

}  // namespace ui_test
