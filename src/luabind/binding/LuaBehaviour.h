#pragma once
// A scene component whose behaviour is a Lua chunk run in a table of its own (falling back
// to the global table), with "self" and the injected objects in it; the chunk's functions
// "awake", "onenable", "start", "update", "ondisable" and "ondestroy" follow the component.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Messages.h"
#include "engine/lua/Table.h"

namespace CV::Lua {

class LuaBehaviour : public engine::Behaviour, public engine::IMessageReceiver {
public:
    static constexpr const char* kTypeName = "CV.Lua.LuaBehaviour";
    const char* GetTypeName() const override { return kTypeName; }

    struct Injection {
        std::string name;
        engine::ObjRef<engine::Object> value;
    };

    std::shared_ptr<engine::content::TextAsset> m_LuaScript;
    std::vector<Injection> m_Injections;

    const engine::lua::Table& table() const { return m_Table; }

    // "m_LuaScript": the chunk's source; "m_Injections": [{"name", "value": {"$ref": ID}}].
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    // A message runs the chunk's function of that name (its own, not a global one); an error
    // in it is logged.
    bool ReceiveMessage(std::string_view name) override;

protected:
    void Awake() override;
    void OnEnable() override { Call(m_LuaOnEnable); }
    void Start() override { Call(m_LuaStart); }
    void Update() override { Call(m_LuaUpdate); }
    void OnDisable() override { Call(m_LuaOnDisable); }
    void OnDestroy() override;

private:
    using Fn = engine::lua::Function<void()>;
    static void Call(const Fn& fn) {
        if (fn) fn();
    }

    engine::lua::Table m_Table;
    Fn m_LuaOnEnable, m_LuaStart, m_LuaUpdate, m_LuaOnDisable, m_LuaOnDestroy;
};

}  // namespace CV::Lua
