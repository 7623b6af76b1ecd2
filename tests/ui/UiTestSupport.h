/*
 * Runs UI tests against a live Lua host and lets them read back, in order, the messages scripts
 * would hear. A suite registers the types, the fixture resets static UI state, and BootLua starts
 * the game manager on the recorder script. MakeRoot, MakePanel and MakeView build objects, Open
 * passes them to the UIManager, Step runs frames, and Messages returns what arrived since it was
 * last called. BootLua has to come before Messages, which otherwise returns an empty list, and
 * MakeRoot before Layer, which reads the map it fills.
 */
#pragma once
// A player with a real Lua host whose Event.dispatch records every message, and builders for
// the view stack: a root with its four layers and two masks, panels and plain views.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "lua/LuaStartup.h"
#include "lua/LuaSystem.h"
#include "lua/loader/ILuaCustomLoader.h"
#include "render/performance/PerformanceSuggestion.h"
#include "support/TestPlayer.h"
#include "ui/UiTypes.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/adapt/AspectFullFitterSettings.h"
#include "ui/adapt/ScreenAdapter.h"
#include "ui/view/UICanvasLayer.h"
#include "ui/view/UIManager.h"
#include "ui/view/UIMask.h"
#include "ui/view/UIPanel.h"
#include "ui/view/UIRoot.h"

namespace ui_testing {

using namespace CV::UISystem;
using engine::GameObject;

// Serves Lua source from memory. An unknown path gives nullopt, so a chunk that is absent differs
// from one that is empty.
class ChunkStore : public CV::Lua::ILuaCustomLoader {
public:
    std::map<std::string, std::string> chunks;
    std::optional<std::string> GetLuaData(const std::string& path) override {
        auto it = chunks.find(path);
        if (it == chunks.end()) return std::nullopt;
        return it->second;
    }
    void RemoveLuaData(const std::string& path) override { chunks.erase(path); }
};

// Every message becomes "NAME" or "NAME:viewName" in the global list `seen`.
inline const char* kRecorder = R"(
seen = {}
LoopManager = { update = function() end }
Event = { dispatch = function(name, view)
    if view ~= nil then seen[#seen + 1] = name .. ":" .. view.name else seen[#seen + 1] = name end
end }
)";

// Tests fill this with designated initialisers and name only what differs from the defaults. Such
// initialisers have to follow the declaration order, so reordering the fields can break callers.
struct PanelSpec {
    UICanvasType type = UICanvasType::Auto;
    bool transparent = true;
    UIMaskType mask = UIMaskType::Default;
    int order = 0;
};

struct LayerSpec {
    UICanvasType type;
    int baseOrder;
};

class UiFixture : public ::testing::Test {
protected:
    // GoogleTest runs this once per suite, so a run with two suites on this fixture registers
    // twice in one process. The register functions have to accept that.
    static void SetUpTestSuite() {
        CV::RegisterFrameworkTypes();
        CV::Lua::RegisterLuaTypes();
        RegisterUiTypes();
        RegisterUiLua();
    }

    UiFixture() {
        engine::Screen::SetNativeSize(1080, 1920);
        ScreenAdapter::Reset();
        AspectFullFitter::Reset();
        AspectFullFitterSettings::ResetInstance();
        CV::Performance::PerformanceSuggestion::ResetCachedLevel();
        // A static pointer to a member of this fixture: it has to be set before BootLua and
        // cleared before m_Store is destroyed.
        CV::Lua::LuaManager::luaCustomLoader = &m_Store;
    }
    ~UiFixture() override {
        if (HasFailure())
            for (auto& line : m_Player.log().lines()) std::cerr << "log: " << line.text << "\n";
        if (m_Manager) {
            engine::Object::Destroy(m_Manager->gameObject());
            // Destroy takes effect during a frame. This step carries it out while the loader still
            // points at a living store.
            m_Player.Step();
        }
        CV::Lua::LuaManager::luaCustomLoader = nullptr;
        ScreenAdapter::Reset();
        AspectFullFitter::Reset();
        AspectFullFitterSettings::ResetInstance();
        CV::Performance::PerformanceSuggestion::ResetCachedLevel();
        engine::Screen::SetNativeSize(1080, 1920);
    }

    // Boots the Lua host on the recorder (or on `main`).
    CV::Lua::LuaSystem* BootLua(const std::string& main = kRecorder) {
        // The chunk and the startup JSON have to be in place before the manager is added and the
        // first frame runs.
        m_Store.chunks["main"] = main;
        m_Player.WriteBuiltin("Startup/LuaStartup.json", R"({"$type": "CV.Lua.LuaStartup", "m_Order": 10, "m_WakeupState": "Game"})");
        m_Manager = GameObject::Create("GameManager")->AddComponent<CV::GameManager>("Startup");
        m_Player.Step();
        m_Lua = dynamic_cast<CV::Lua::LuaSystem*>(CV::Lua::LuaManager::luaSystem());
        // An ASSERT would not compile here, since it returns void from a function that has a
        // result.
        EXPECT_NE(m_Lua, nullptr);
        return m_Lua;
    }

    // The messages recorded since the last call.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        if (!m_Lua) return out;
        auto seen = m_Lua->global().Get<engine::lua::Table>("seen");
        // Lua sequences count from 1 and m_Read is the number already handed out: after two
        // messages the next read starts at index 3.
        for (lua_Integer i = m_Read + 1; i <= seen.Length(); ++i) out.push_back(seen.Get<std::string>(i));
        m_Read = seen.Length();
        return out;
    }

    static std::vector<LayerSpec> DefaultLayers() {
        // ViewStackTest relies on Auto starting at 100 when it expects the sorting orders 102 and
        // 104.
        return {{UICanvasType::Follow, 0}, {UICanvasType::Auto, 100}, {UICanvasType::Fixed, 200}, {UICanvasType::GM, 300}};
    }

    UIRoot* MakeRoot(const std::vector<LayerSpec>& layers = DefaultLayers(), bool optimize = false) {
        GameObject* go = GameObject::Create<engine::ui::RectTransform>("UIRoot");
        go->AddComponent<engine::ui::Canvas>();
        // The layers are parented before UIRoot is added, so they are in place when it wakes.
        for (const LayerSpec& wanted : layers) {
            GameObject* child = GameObject::Create<engine::ui::RectTransform>(CanvasTypeName(wanted.type));
            child->transform()->SetParent(go->transform(), false);
            auto* layer = child->AddComponent<UICanvasLayer>();
            layer->set_CanvasType(wanted.type);
            layer->set_BaseOrder(wanted.baseOrder);
            // Keyed by type: a second layer of the same type, or a second root, replaces the
            // earlier entry.
            m_Layers[wanted.type] = layer;
        }
        auto mask = [&](const char* name) {
            GameObject* child = GameObject::Create<engine::ui::RectTransform>(name);
            child->transform()->SetParent(go->transform(), false);
            child->AddComponent<engine::ui::Canvas>();
            child->AddComponent<engine::ui::CanvasGroup>()->set_alpha(0);
            child->AddComponent<engine::ui::RawImage>();
            return child->AddComponent<UIMask>();
        };
        // The root's own fields are authored before it wakes in a template; here it wakes at once.
        UIMask* dim = mask("Mask");
        UIMask* transparent = mask("TransparentMask");
        m_Root = go->AddComponent<UIRoot>();
        m_Root->m_Optimize = optimize;
        m_Root->m_Mask = dim;
        m_Root->m_TransparentMask = transparent;
        return m_Root;
    }

    // Throws std::out_of_range for a type that MakeRoot was not given, rather than inserting a
    // null entry.
    UICanvasLayer* Layer(UICanvasType type) { return m_Layers.at(type); }

    // The panel stays unopened and without a parent. Its fields are written after AddComponent, so
    // they have to be set before Open.
    UIPanel* MakePanel(const std::string& name, PanelSpec wanted = {}) {
        GameObject* go = GameObject::Create<engine::ui::RectTransform>(name);
        go->AddComponent<engine::ui::CanvasGroup>();
        go->AddComponent<engine::ui::Canvas>();
        auto* panel = go->AddComponent<UIPanel>();
        panel->m_CanvasType = wanted.type;
        panel->m_Transparent = wanted.transparent;
        panel->m_MaskType = wanted.mask;
        panel->m_Order = wanted.order;
        return panel;
    }

    // Unlike MakePanel, this adds no Canvas and leaves the canvas type at its default.
    UIView* MakeView(const std::string& name) {
        GameObject* go = GameObject::Create<engine::ui::RectTransform>(name);
        go->AddComponent<engine::ui::CanvasGroup>();
        return go->AddComponent<UIView>();
    }

    // What the pool's activation does for a view-led instance.
    template <typename... V>
    static void Open(V*... views) {
        (UIManager::OpenView(views), ...);
    }

    void Step(int frames = 1) { m_Player.Step(frames); }

    // A frame lasts 0.1 s, so a 0.5 s clip takes about five steps. Being declared first, the
    // player is destroyed after the store and the other members.
    testing_support::TestPlayer m_Player{0.1};
    ChunkStore m_Store;
    CV::GameManager* m_Manager = nullptr;
    CV::Lua::LuaSystem* m_Lua = nullptr;
    lua_Integer m_Read = 0;
    UIRoot* m_Root = nullptr;
    std::map<UICanvasType, UICanvasLayer*> m_Layers;
};

using Strings = std::vector<std::string>;

}  // namespace ui_testing
