/*
 * Loads Lua modules by path and wraps each returned class table together with its four lifecycle
 * hooks. LoadIndexedTable looks in the pool first and goes through Require only on a miss, so a
 * pooled path runs no Lua. References it returns stay valid until Clear destroys the entries.
 */
#include "luabind/binding/LuaBindingPool.h"

#include "engine/lua/Env.h"
#include "lua/LuaSystem.h"
#include "luabind/Errors.h"

namespace CV::Lua {

namespace {

template <typename Sig>
engine::lua::Function<Sig> Hook(const LuaTable& table, const char* name) {
    return table.GetFunction<Sig>(name);
}

// The module path goes to require as an argument; it is never part of any source text.
engine::lua::Ref Require(const std::string& path) {
    ILuaSystem* system = LuaManager::luaSystem();
    engine::lua::Env* env = system ? system->luaEnv() : nullptr;
    if (!env || !env->Alive()) throw std::runtime_error("the Lua environment does not exist");
    auto chunk = env->Load<void>("return require(...)", "LuaBinding");
    engine::lua::Function<engine::lua::Ref(const std::string&)> call(chunk.ref().Clone());
    return call(path);
}

}  // namespace

LuaBindingPool::IndexedTableData::IndexedTableData(LuaTable table) : m_Table(std::move(table)) {
    OnCtor = Hook<void(const LuaTable&)>(m_Table, "ctor");
    OnInit = Hook<void(const LuaTable&)>(m_Table, "__onInit");
    OnActiveChanged = Hook<void(const LuaTable&, bool)>(m_Table, "__onActiveChanged");
    OnDestroy = Hook<void(const LuaTable&)>(m_Table, "__onDestroy");
}

void LuaBindingPool::IndexedTableData::Dispose() {
    // Every handle into Lua is dropped here, the table last. The destructor calls this again after
    // Clear has done so, hence each step must tolerate members that are already empty.
    m_DynamicDelegates.reset();
    OnCtor = {};
    OnInit = {};
    OnActiveChanged = {};
    OnDestroy = {};
    m_Table = LuaTable();
}

LuaBindingPool::IndexedTableData& LuaBindingPool::LoadIndexedTable(const std::string& path) {
    if (auto it = s_IndexedTablePool.find(path); it != s_IndexedTablePool.end()) return *it->second;
    engine::lua::Ref result = Require(path);
    if (result.Type() != LUA_TTABLE) throw NullReferenceError("Lua module " + path + " did not return a class table.");
    // The entry is complete before the map gets a slot for it. If the constructor threw after the
    // slot existed, a null entry would stay behind and the lookup above would dereference it.
    auto entry = std::make_unique<IndexedTableData>(LuaTable(std::move(result)));
    auto& slot = s_IndexedTablePool[path];
    slot = std::move(entry);
    return *slot;
}

void LuaBindingPool::Clear() {
    for (auto& [path, entry] : s_IndexedTablePool) entry->Dispose();
    s_IndexedTablePool.clear();
}

}  // namespace CV::Lua
