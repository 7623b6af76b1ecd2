/*
 * Reads the three injection lists from template JSON, carries them over to a clone and writes them
 * into a Lua table. Read resolves references into object handles, CopyFrom swaps those handles for
 * the clone's, and InjectAll pushes the result to Lua. Single values, array elements and map
 * members all end in Store, which decides what form an object takes in Lua.
 */
#include "luabind/binding/LuaInjection.h"

#include "engine/core/Debug.h"
#include "lua/LuaSystem.h"
#include "luabind/binding/LuaBinding.h"

namespace CV::Lua {

namespace {

LuaTable NewLuaTable() {
    LuaTable table = LuaManager::NewTable();
    if (!table) throw std::runtime_error("the Lua environment does not exist");
    return table;
}

// A binding whose instance table does not exist yet is stored as the plain object, so the tables
// of bindings that refer to each other must be created before injection if scripts are to see
// tables.
template <typename K>
void Store(LuaTable& table, const K& key, engine::Object* value) {
    if (auto* binding = dynamic_cast<LuaBinding*>(value)) {
        const LuaTable& instance = binding->Table();
        if (instance) {
            table.RawSet(key, instance);
            return;
        }
    }
    if (value) table.RawSet(key, value);
    else table.RawSet(key, nullptr);
}

void Warn(const char* what, const nlohmann::json& value) {
    engine::Debug::LogFormat(engine::LogType::Warning, "LuaBinding injections: {0} is malformed: {1}", what, value.dump());
}

std::string NameOf(const nlohmann::json& entry) {
    auto it = entry.find("m_Name");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Fails only when the entry is not a JSON object. A missing or non-text m_Name gives an empty
// name, which Inject later skips, and a missing m_Value leaves the reference empty.
template <typename T>
bool ReadSingle(const nlohmann::json& entry, const engine::content::TemplateResolver& resolver, LuaInjection<T>& out) {
    if (!entry.is_object()) return false;
    out.set_Name(NameOf(entry));
    if (auto it = entry.find("m_Value"); it != entry.end()) out.m_Value = resolver.Get<T>(*it);
    return true;
}

}  // namespace

void LuaInjection<void>::Inject(LuaTable& table, lua_Integer key, engine::Object* value) { Store(table, key, value); }
void LuaInjection<void>::Inject(LuaTable& table, const std::string& key, engine::Object* value) {
    if (key.empty()) return;  // a nameless injection has nowhere to go
    Store(table, key, value);
}

template <typename T>
void LuaArrayInjection<T>::Inject(LuaTable& target) const {
    if (m_Name.empty()) return;
    LuaTable sequence = NewLuaTable();
    // Lua sequences start at 1, so element 0 goes to key 1. An empty reference still uses up its
    // position: for {a, null, b}, b lands at key 3.
    for (std::size_t i = 0; i < m_Value.size(); ++i)
        LuaInjection<>::Inject(sequence, static_cast<lua_Integer>(i + 1), m_Value[i].Get());
    target.RawSet(m_Name, sequence);
}

template <typename T>
void LuaMapInjection<T>::Inject(LuaTable& target) const {
    if (m_Name.empty()) return;
    LuaTable map = NewLuaTable();
    // Members without a name are skipped by the string overload of Inject. When two members share
    // a name, the later one overwrites the earlier.
    for (const auto& item : m_Value) item.Inject(map);
    target.RawSet(m_Name, map);
}

// The Inject bodies of these templates are defined in this source file, so other sources can link
// only against the element types instantiated here.
template class LuaArrayInjection<engine::Object>;
template class LuaMapInjection<engine::Object>;

void LuaInjectionSets::InjectAll(LuaTable& target) const {
    // The lists write to the same table, so on a shared name the last writer wins: a single and an
    // array both called "items" leave the array there.
    if (!target) return;
    for (const auto& i : objectInjections) i.Inject(target);
    for (const auto& i : objectArrayInjections) i.Inject(target);
    for (const auto& i : objectMapInjections) i.Inject(target);
}

void LuaInjectionSets::Read(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    if (!data.is_object()) return Warn("the injection sets", data);
    // A list is replaced only when its key is present and holds an array; otherwise the current
    // contents stay. Within a list, a malformed entry is logged and skipped while the rest still
    // load.
    if (auto it = data.find("objectInjections"); it != data.end() && it->is_array()) {
        objectInjections.clear();
        for (const auto& entry : *it) {
            LuaInjection<engine::Object> single;
            if (ReadSingle(entry, resolver, single)) objectInjections.push_back(std::move(single));
            else Warn("an object injection", entry);
        }
    }
    if (auto it = data.find("objectArrayInjections"); it != data.end() && it->is_array()) {
        objectArrayInjections.clear();
        for (const auto& entry : *it) {
            auto values = entry.is_object() ? entry.find("m_Value") : entry.end();
            // A missing m_Value is accepted and gives an empty array, which is still injected as
            // an empty table. An m_Value of any other type than array rejects the whole entry.
            if (!entry.is_object() || (values != entry.end() && !values->is_array())) {
                Warn("an array injection", entry);
                continue;
            }
            LuaArrayInjection<engine::Object> array;
            array.set_Name(NameOf(entry));
            if (values != entry.end())
                for (const auto& v : *values) array.m_Value.push_back(resolver.Get<engine::Object>(v));
            objectArrayInjections.push_back(std::move(array));
        }
    }
    if (auto it = data.find("objectMapInjections"); it != data.end() && it->is_array()) {
        objectMapInjections.clear();
        for (const auto& entry : *it) {
            auto values = entry.is_object() ? entry.find("m_Value") : entry.end();
            if (!entry.is_object() || (values != entry.end() && !values->is_array())) {
                Warn("a map injection", entry);
                continue;
            }
            LuaMapInjection<engine::Object> map;
            map.set_Name(NameOf(entry));
            if (values != entry.end())
                for (const auto& v : *values) {
                    LuaInjection<engine::Object> single;
                    // A bad member costs only itself; the map keeps its other members and is still
                    // added.
                    if (ReadSingle(v, resolver, single)) map.m_Value.push_back(std::move(single));
                    else Warn("a map entry", v);
                }
            objectMapInjections.push_back(std::move(map));
        }
    }
}

void LuaInjectionSets::CopyFrom(const LuaInjectionSets& source, const engine::content::CloneMap& map) {
    *this = source;
    // After the plain copy the references still point at the source's objects, so each one has to
    // go through the clone map. Names need no change.
    for (auto& i : objectInjections) i.m_Value = map.Map(i.m_Value);
    for (auto& a : objectArrayInjections)
        for (auto& v : a.m_Value) v = map.Map(v);
    for (auto& m : objectMapInjections)
        for (auto& i : m.m_Value) i.m_Value = map.Map(i.m_Value);
}

}  // namespace CV::Lua
