/*
 * Builds a small touch screen and plays scripted fingers on it, one list of operations per frame.
 * A test boots Lua, calls MakeScreen, places boxes and then passes frames to Frames, which feeds
 * each operation to the input and steps the player. MakeScreen must come before a Box without a
 * parent, because such a box hangs under the canvas made there. Input and screen size are global
 * state, so the fixture sets them up on construction and puts them back on destruction.
 */
#pragma once
// A booted Lua host, an event system driven by the pinch-aware fallback module and helpers
// that build screen-space rects; pointer frames are scripted through engine::Input.
#include <string>
#include <vector>

#include "camera/input/StandaloneFallbackInputModule.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/BaseInput.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"
#include "luabind/BindingTestSupport.h"
#include "luaui/trigger/LuaEventTriggerTypes.h"

namespace luaevents_testing {

using namespace binding_testing;
using namespace engine;
using namespace engine::ui;

struct Op {
    char kind;  // b/m/e: touch begin, move, end
    int id;
    float x, y;
};
inline Op Begin(int id, float x, float y) { return {'b', id, x, y}; }
inline Op Move(int id, float x, float y) { return {'m', id, x, y}; }
// The position is a filler, as Frame does not read it for an end.
inline Op End(int id) { return {'e', id, 0, 0}; }

class LuaEventsFixture : public BindingFixture {
protected:
    LuaEventsFixture() {
        engine::ui::RegisterUiComponentTypes();
        CV::Lua::RegisterLuaEventTriggerTypes();
        CV::Lua::RegisterLuaEventTriggerLua();
        Screen::SetResolution(800, 600);
        Input::Reset();
        // Otherwise a scripted touch could also show up as a mouse and be handled twice.
        Input::SetSimulateMouseWithTouches(false);
    }
    ~LuaEventsFixture() override {
        Input::Reset();
        Screen::SetResolution(1080, 1920);
    }

    // The event system, its module and a screen-space canvas.
    void MakeScreen() {
        GameObject* systemGo = GameObject::Create("EventSystem");
        auto* system = systemGo->AddComponent<EventSystem>();
        // The event system keeps using this fixture member, so its input lives as long as the
        // test.
        system->set_input(&m_Input);
        systemGo->AddComponent<CV::StandaloneFallbackInputModule>();
        m_Canvas = GameObject::Create<RectTransform>("Canvas");
        m_Canvas->AddComponent<Canvas>();
        m_Canvas->AddComponent<GraphicRaycaster>();
    }
    // A rect with its lower-left corner at `pos` (parent's lower-left), hit by the pointer.
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size = {100, 100}) {
        GameObject* go = GameObject::Create<RectTransform>(name);
        go->transform()->SetParent((parent ? parent : m_Canvas)->transform(), false);
        static_cast<RectTransform*>(go->transform())->SetLayout({0, 0}, {0, 0}, pos, size, {0, 0});
        // The raycaster finds graphics, so without an Image the pointer would pass through the
        // rect.
        go->AddComponent<Image>();
        return go;
    }
    // All operations of one list are applied before the single step, so they fall into the same
    // frame. An empty list just lets a frame pass.
    void Frame(const std::vector<Op>& ops) {
        for (const Op& op : ops) {
            switch (op.kind) {
                case 'b': Input::BeginTouch(op.id, {op.x, op.y}); break;
                case 'm': Input::MoveTouch(op.id, {op.x, op.y}); break;
                case 'e': Input::EndTouch(op.id); break;
            }
        }
        m_Player.Step();
    }
    void Frames(const std::vector<std::vector<Op>>& frames) {
        for (const auto& f : frames) Frame(f);
    }
    template <typename T>
    void SetGlobal(const char* name, T* value) {
        m_System->luaEnv()->Global().Set(name, value);
    }

    BaseInput m_Input;
    GameObject* m_Canvas = nullptr;
};

}  // namespace luaevents_testing
