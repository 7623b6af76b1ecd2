#pragma once
// Serialized injections: scene objects put into a binding's instance table under a name, as
// one value, as a sequence from 1, or as a table of named values. A binding with an instance
// table is stored as that table.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Object.h"
#include "engine/lua/Table.h"

namespace CV::Lua {

using LuaTable = engine::lua::Table;

template <typename T = void>
class LuaInjection;

// The abstract injection.
template <>
class LuaInjection<void> {
public:
    virtual ~LuaInjection() = default;
    const std::string& Name() const { return m_Name; }
    void set_Name(std::string name) { m_Name = std::move(name); }
    virtual void Inject(LuaTable& target) const = 0;

    static void Inject(LuaTable& table, lua_Integer key, engine::Object* value);
    static void Inject(LuaTable& table, const std::string& key, engine::Object* value);

protected:
    std::string m_Name;
};

template <typename T>
class LuaInjection : public LuaInjection<void> {
public:
    engine::ObjRef<T> m_Value;
    void Inject(LuaTable& target) const override { LuaInjection<>::Inject(target, m_Name, m_Value.Get()); }
};

template <typename T>
class LuaArrayInjection : public LuaInjection<void> {
public:
    std::vector<engine::ObjRef<T>> m_Value;
    void Inject(LuaTable& target) const override;
};

template <typename T>
class LuaMapInjection : public LuaInjection<void> {
public:
    std::vector<LuaInjection<T>> m_Value;
    void Inject(LuaTable& target) const override;
};

struct LuaInjectionSets {
    std::vector<LuaInjection<engine::Object>> objectInjections;
    std::vector<LuaArrayInjection<engine::Object>> objectArrayInjections;
    std::vector<LuaMapInjection<engine::Object>> objectMapInjections;

    // Singles first, then arrays, then maps.
    void InjectAll(LuaTable& target) const;

    // {"objectInjections": [{"m_Name", "m_Value": {"$ref"}}], "objectArrayInjections":
    // [{"m_Name", "m_Value": [refs]}], "objectMapInjections": [{"m_Name", "m_Value": [singles]}]}
    void Read(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaInjectionSets& source, const engine::content::CloneMap& map);
};

}  // namespace CV::Lua
