/*
 * Runs a Lua chunk in a table private to the component and forwards the component's lifecycle to
 * functions found there. Awake builds the table, runs the chunk and caches the handlers; the later
 * lifecycle methods call those cached handles, while ReceiveMessage looks its function up afresh
 * by name. Deserialize has to fill the script and injections before Awake, since they are read
 * there. OnDestroy drops the handlers and then the table.
 */
#include "luabind/binding/LuaBehaviour.h"

#include "engine/core/Debug.h"
#include "lua/LuaSystem.h"

namespace CV::Lua {

void LuaBehaviour::Awake() {
    engine::lua::Table table = LuaManager::NewTable();
    if (!table) throw std::runtime_error("LuaBehaviour " + name() + ": the Lua environment does not exist");
    engine::lua::Table meta = LuaManager::NewTable();
    meta.RawSet("__index", LuaManager::global());
    table.SetMetatable(meta);
    table.RawSet("self", this);
    // Injections go in after "self" and before the chunk runs, so top-level chunk code can already
    // use them. An entry with an empty name or a dead reference is left out, and of two entries
    // with the same name the later wins.
    for (const Injection& injection : m_Injections) {
        if (injection.name.empty()) continue;
        if (engine::Object* value = injection.value.Get()) table.RawSet(injection.name, value);
    }
    m_Table = std::move(table);
    if (m_LuaScript) LuaManager::DoString(m_LuaScript->text(), "LuaBehaviour", m_Table);
    // "awake" is held in a local because it runs once; the other handlers are kept for the
    // component's life. A handler that Lua code reassigns later is not picked up here.
    auto awake = m_Table.GetFunction<void()>("awake");
    m_LuaOnEnable = m_Table.GetFunction<void()>("onenable");
    m_LuaStart = m_Table.GetFunction<void()>("start");
    m_LuaUpdate = m_Table.GetFunction<void()>("update");
    m_LuaOnDisable = m_Table.GetFunction<void()>("ondisable");
    m_LuaOnDestroy = m_Table.GetFunction<void()>("ondestroy");
    Call(awake);
}

bool LuaBehaviour::ReceiveMessage(std::string_view name) {
    if (!m_Table) return false;
    // The raw read skips the __index fallback: a message "print" returns false unless the chunk
    // defines its own print, instead of calling the global one.
    engine::lua::Ref value = m_Table.RawGet(std::string(name));
    if (value.Type() != LUA_TFUNCTION) return false;
    engine::lua::Function<void()> handler(std::move(value));
    try {
        handler();
    } catch (const std::exception& e) {
        engine::Debug::LogFormat(engine::LogType::Error, "LuaBehaviour {0}: {1} failed: {2}", this->name(), std::string(name), e.what());
    }
    // True means a handler existed, even when it threw.
    return true;
}

void LuaBehaviour::OnDestroy() {
    // All handler fields are emptied before the hook runs, so a lifecycle call made from inside it
    // finds nothing to run. The table is still alive for the hook and goes last.
    Fn destroy = std::move(m_LuaOnDestroy);
    m_LuaOnEnable = {};
    m_LuaStart = {};
    m_LuaUpdate = {};
    m_LuaOnDisable = {};
    m_LuaOnDestroy = {};
    try {
        Call(destroy);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    m_Table = engine::lua::Table();
}

void LuaBehaviour::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    if (auto it = data.find("m_LuaScript"); it != data.end()) {
        if (it->is_string()) m_LuaScript = std::make_shared<engine::content::TextAsset>(it->get<std::string>());
        else engine::Debug::LogWarning("LuaBehaviour: m_LuaScript must be the chunk's text");
    }
    if (auto it = data.find("m_Injections"); it != data.end() && it->is_array()) {
        m_Injections.clear();
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                engine::Debug::LogWarning("LuaBehaviour: an injection without a name is skipped: " + entry.dump());
                continue;
            }
            Injection injection{entry["name"].get<std::string>(), {}};
            if (auto v = entry.find("value"); v != entry.end()) injection.value = resolver.Get<engine::Object>(*v);
            m_Injections.push_back(std::move(injection));
        }
    }
}

}  // namespace CV::Lua
