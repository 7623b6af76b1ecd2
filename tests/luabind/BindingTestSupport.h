#pragma once
// A content system with the pooled-instance provider and a bundle of templates written in
// the test, and a real Lua host booted through the GameManager with modules from a map
// store. Frames are stepped by hand.
#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

#include "engine/content/ComponentTypes.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "lua/LuaStartup.h"
#include "lua/LuaSystem.h"
#include "lua/loader/ILuaCustomLoader.h"
#include "luabind/BindingTypes.h"
#include "startup/ContentTestSupport.h"
#include "startup/pool/PooledInstanceProvider.h"
#include "startup/pool/PooledInstanceTypes.h"

namespace binding_testing {

using Asset = std::tuple<std::string, std::string, std::string>;

class MapStore : public CV::Lua::ILuaCustomLoader {
public:
    std::map<std::string, std::string> chunks;
    std::optional<std::string> GetLuaData(const std::string& path) override {
        auto it = chunks.find(path);
        if (it == chunks.end()) return std::nullopt;
        return it->second;
    }
    void RemoveLuaData(const std::string&) override {}  // modules stay for the next boot
};

// Records calls in the global list `calls`; C++ reads them joined by ",".
inline const char* kMainPrelude = R"(
calls = {}
function log(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
    calls[#calls + 1] = table.concat(parts, ' ')
end
LoopManager = { update = function() end }
)";

class BindingFixture : public startup_testing::ContentFixture {
protected:
    BindingFixture() {
        CV::RegisterFrameworkTypes();
        CV::Lua::RegisterLuaTypes();
        CV::Lua::RegisterBindingTypes();
        CV::Lua::RegisterBindingLua();
        Corvane::Addressable::RegisterPooledInstanceTypes();
        using engine::content::ComponentTypes;
        // Engine UI parts the test templates use.
        ComponentTypes::Register<engine::ui::RectTransform>("engine.ui.RectTransform");
        ComponentTypes::Register<engine::ui::CanvasGroup>("engine.ui.CanvasGroup");
        ComponentTypes::Register<engine::ui::RawImage>("engine.ui.RawImage");
        CV::Lua::LuaManager::luaCustomLoader = &m_Store;
    }
    ~BindingFixture() override {
        if (::testing::Test::HasFailure() || std::getenv("CV_SHOW_LOG"))
            for (auto& line : m_Player.log().lines()) std::cerr << "log: " << line.text << "\n";
        // Instances go while the content system and Lua still live.
        m_Player.player().Shutdown();
        CV::Lua::LuaManager::luaCustomLoader = nullptr;
    }

    // Boots Lua with the prelude, `main` and the given modules.
    CV::Lua::LuaSystem* Boot(const std::string& main, std::map<std::string, std::string> modules = {}) {
        m_Store.chunks = std::move(modules);
        m_Store.chunks["main"] = std::string(kMainPrelude) + main;
        m_Player.WriteBuiltin("Startup/LuaStartup.json", R"({"$type": "CV.Lua.LuaStartup", "m_Order": 10, "m_WakeupState": "Game"})");
        m_Manager = engine::GameObject::Create("GameManager")->AddComponent<CV::GameManager>("Startup");
        m_Player.Step();
        m_System = dynamic_cast<CV::Lua::LuaSystem*>(CV::Lua::LuaManager::luaSystem());
        return m_System;
    }

    // The content system with the pooled provider and one bundle holding `assets`.
    void StartContent(const std::vector<Asset>& assets) {
        using namespace engine::content;
        RuntimeSettings settings;
        std::string error;
        ASSERT_TRUE(RuntimeSettings::Parse(R"({"instanceProvider": {"type": "Corvane.Addressable.PooledInstanceProvider"}})", settings, error))
            << error;
        auto init = Content::InitializeAsync(settings);
        ASSERT_TRUE(Step([&] { return init.IsDone(); }));
        init.Release();
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "ui.bundle", BuildBundle("ui", assets));
        nlohmann::json catalog = {{"m_LocatorId", "Main"},
                                  {"bundles", {{{"key", "ui.bundle"}, {"internalId", "{ContentPath}/ui.bundle"},
                                                {"provider", "engine.content.AssetBundleProvider"}, {"options", nlohmann::json::object()}}}},
                                  {"assets", nlohmann::json::array()}};
        for (const auto& [name, type, bytes] : assets)
            catalog["assets"].push_back(
                {{"keys", {name}}, {"type", type}, {"bundle", "ui.bundle"}, {"provider", "engine.content.BundledAssetProvider"}});
        ContentCatalogData data;
        data.Read(catalog);
        Content::AddResourceLocator(data.CreateLocator());
        m_Provider = dynamic_cast<Corvane::Addressable::PooledInstanceProvider*>(&Content::GetInstanceProvider());
        ASSERT_NE(m_Provider, nullptr);
    }

    // Local bundles complete on the main thread within a few frames.
    template <typename Done>
    bool Step(Done done, int frames = 30) {
        for (int i = 0; i < frames && !done(); ++i) m_Player.Step();
        return done();
    }

    void Run(const std::string& code) { m_System->DoString(code, "test", engine::lua::Table()); }
    template <typename T = std::string>
    T Eval(const std::string& expr) {
        auto results = m_System->DoString("return " + expr, "probe", engine::lua::Table());
        return results.empty() ? T{} : results[0].As<T>();
    }
    std::string Calls() { return Eval("table.concat(calls, ',')"); }
    void ClearCalls() { Run("calls = {}"); }

    MapStore m_Store;
    CV::GameManager* m_Manager = nullptr;
    CV::Lua::LuaSystem* m_System = nullptr;
    Corvane::Addressable::PooledInstanceProvider* m_Provider = nullptr;
};

// A template root with a binding of `script`, extra components and children (JSON text).
inline std::string BoundTemplate(const std::string& name, const std::string& script, const std::string& extraComponents = "",
                                 const std::string& children = "", const std::string& bindingFields = "") {
    std::string components = R"({"$type": "CV.Lua.LuaBinding", "m_LuaScriptPath": ")" + script + "\"" + bindingFields + "}";
    if (!extraComponents.empty()) components = extraComponents + "," + components;
    std::string text = R"({"name": ")" + name + R"(", "components": [)" + components + "]";
    if (!children.empty()) text += R"(, "children": [)" + children + "]";
    return text + "}";
}

}  // namespace binding_testing
