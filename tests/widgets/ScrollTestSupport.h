#pragma once
// Scroll views on a screen-space canvas, driven by touches through the scene's pointer-input
// module. Frames are 1/64 s, so times and their differences are exact in floats.
#include <cmath>
#include <string>
#include <vector>

#include "camera/input/StandaloneFallbackInputModule.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITestSupport.h"

namespace scroll_test {

using namespace ui_test;

constexpr double kDt = 1.0 / 64;

class ScrollFixture : public UIFixture {
protected:
    ScrollFixture() : UIFixture(kDt) {
        engine::Input::Reset();
        engine::Input::SetSimulateMouseWithTouches(false);
        GameObject* systemGo = GameObject::Create("EventSystem");
        auto* system = systemGo->AddComponent<EventSystem>();
        system->set_input(&m_Input);
        systemGo->AddComponent<CV::StandaloneFallbackInputModule>();
        m_Canvas = MakeCanvas();
    }
    ~ScrollFixture() override {
        engine::Input::Reset();
        engine::Time::set_timeScale(1);
    }

    // A view whose lower-left corner is at `pos` on the screen, hit by the pointer, with a
    // content hanging from its top-left corner (or centred on it, when `centred`).
    template <typename T>
    T* MakeView(const std::string& name, Vector2 pos, Vector2 viewSize, Vector2 contentSize, bool horizontal, bool vertical,
                GameObject* parent = nullptr, bool centred = false) {
        GameObject* go = MakeRect(name, parent ? parent : m_Canvas, {0, 0}, {0, 0}, pos, viewSize, centred ? Vector2(0.5f, 0.5f) : Vector2(0, 0));
        go->AddComponent<Image>();
        GameObject* content = centred ? MakeRect(name + "Content", go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, contentSize, {0.5f, 0.5f})
                                      : MakeRect(name + "Content", go, {0, 1}, {0, 1}, {0, 0}, contentSize, {0, 1});
        T* view = go->template AddComponent<T>();
        view->set_content(Rect(content));
        view->set_horizontal(horizontal);
        view->set_vertical(vertical);
        return view;
    }
    static Vector2 ContentPos(engine::ui::ScrollRect* view) { return view->content()->anchoredPosition(); }

    void Press(Vector2 p, int id = 0) {
        engine::Input::BeginTouch(id, p);
        Step();
    }
    void MoveTo(Vector2 p, int id = 0) {
        engine::Input::MoveTouch(id, p);
        Step();
    }
    void Release(int id = 0) {
        engine::Input::EndTouch(id);
        Step();
    }
    // Press at the first point, one frame per further point, then release.
    void Stroke(const std::vector<Vector2>& points, bool release = true) {
        Press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) MoveTo(points[i]);
        if (release) Release();
    }
    // Points from `from` along `degrees` (0 = right, 90 = up) at the given distances.
    static std::vector<Vector2> Ray(Vector2 from, float degrees, std::vector<float> distances) {
        const float r = degrees * 3.14159265f / 180;
        std::vector<Vector2> out{from};
        for (float d : distances) out.push_back(from + Vector2(std::cos(r), std::sin(r)) * d);
        return out;
    }

    BaseInput m_Input;
    GameObject* m_Canvas = nullptr;
};

}  // namespace scroll_test
