/*
 * Converts injection sets to Lua tables and back. Going out, every list becomes a sequence of
 * {m_Name, m_Value} entries; coming in, EachEntry checks each entry and hands it to a lambda that
 * builds the C++ side. While reading, a text describing the current position is extended at every
 * level so that errors can point at the nested element. The first malformed entry throws, and
 * since the sets are built in a local, the caller never receives a half-read result.
 */
#include "luabind/binding/LuaInjection_lua.h"

#include <stdexcept>
#include <string>

#include "lua/LuaSystem.h"

namespace CV::Lua {

namespace {

using engine::lua::Ref;
using engine::lua::Table;

Table Entry(const std::string& name) {
    Table entry = LuaManager::NewTable();
    entry.RawSet("m_Name", name);
    return entry;
}

// An empty reference leaves the field absent. ObjectOf reads the absent field back as an empty
// reference, so such an entry survives the round trip with its name.
void SetObject(Table& table, const char* key, engine::Object* value) {
    if (value) table.RawSet(key, value);
}

Table Singles(const std::vector<LuaInjection<engine::Object>>& singles) {
    Table list = LuaManager::NewTable();
    lua_Integer i = 1;
    for (const auto& single : singles) {
        Table entry = Entry(single.Name());
        SetObject(entry, "m_Value", single.m_Value.Get());
        // The entry is added even when its object is missing. It is a table and never nil, so the
        // list has no gaps and EachEntry can walk it by length.
        list.RawSet(i++, entry);
    }
    return list;
}

// Each entry of a sequence, in order; `what` names the entry in errors.
template <typename F>
void EachEntry(const Table& list, const std::string& what, F&& fn) {
    // An empty handle counts as an empty list, which is what ListField returns for an absent
    // field.
    if (!list) return;
    const std::size_t count = list.RawLength();
    for (std::size_t i = 1; i <= count; ++i) {
        // A value that is not a table collapses to an empty Table, so a nil and a wrong type meet
        // in the one check below. The reported index is Lua's: a bad second entry reads
        // "objectInjections[2] is not a table".
        Table entry = list.RawGet<Ref>(static_cast<lua_Integer>(i)).TryAs<Table>().value_or(Table());
        if (!entry) throw std::invalid_argument(what + "[" + std::to_string(i) + "] is not a table");
        auto name = entry.RawGet<Ref>("m_Name").TryAs<std::string>();
        if (!name) throw std::invalid_argument(what + "[" + std::to_string(i) + "].m_Name is not a text");
        fn(entry, *name, what + "[" + std::to_string(i) + "]");
    }
}

// Nil is a legitimate missing object and gives an empty reference; a value that is present but
// does not convert to an engine object is an error.
engine::ObjRef<engine::Object> ObjectOf(const Ref& value, const std::string& what) {
    if (value.Type() == LUA_TNIL) return {};
    auto object = value.TryAs<engine::Object*>();
    if (!object) throw std::invalid_argument(what + " is not an object");
    return engine::ObjRef<engine::Object>(*object);
}

std::vector<LuaInjection<engine::Object>> SinglesFrom(const Table& list, const std::string& what) {
    std::vector<LuaInjection<engine::Object>> out;
    EachEntry(list, what, [&](const Table& entry, const std::string& name, const std::string& where) {
        LuaInjection<engine::Object> single;
        single.set_Name(name);
        single.m_Value = ObjectOf(entry.RawGet<Ref>("m_Value"), where + ".m_Value");
        out.push_back(std::move(single));
    });
    return out;
}

// Absent and wrong are kept apart: nil gives an empty Table, meaning no entries, while any other
// value that is not a table throws.
Table ListField(const Table& table, const char* key) {
    Ref value = table.RawGet<Ref>(key);
    if (value.Type() == LUA_TNIL) return Table();
    auto list = value.TryAs<Table>();
    if (!list) throw std::invalid_argument(std::string(key) + " is not a table");
    return std::move(*list);
}

}  // namespace

Table InjectionsToLua(const LuaInjectionSets& sets) {
    Table out = LuaManager::NewTable();
    out.RawSet("objectInjections", Singles(sets.objectInjections));
    Table arrays = LuaManager::NewTable();
    lua_Integer i = 1;
    for (const auto& array : sets.objectArrayInjections) {
        Table entry = Entry(array.Name());
        Table values = LuaManager::NewTable();
        lua_Integer k = 1;
        // Holes stay holes: a missing object is nil at its position.
        for (const auto& value : array.m_Value) {
            if (engine::Object* object = value.Get()) values.RawSet(k, object);
            ++k;
        }
        entry.RawSet("m_Value", values);
        arrays.RawSet(i++, entry);
    }
    out.RawSet("objectArrayInjections", arrays);
    Table maps = LuaManager::NewTable();
    // The maps form a sequence of their own, so the counter shared with the arrays starts again at
    // 1.
    i = 1;
    for (const auto& map : sets.objectMapInjections) {
        Table entry = Entry(map.Name());
        entry.RawSet("m_Value", Singles(map.m_Value));
        maps.RawSet(i++, entry);
    }
    out.RawSet("objectMapInjections", maps);
    return out;
}

LuaInjectionSets InjectionsFromLua(const Table& table) {
    LuaInjectionSets sets;
    sets.objectInjections = SinglesFrom(ListField(table, "objectInjections"), "objectInjections");
    EachEntry(ListField(table, "objectArrayInjections"), "objectArrayInjections",
              [&](const Table& entry, const std::string& name, const std::string& where) {
                  LuaArrayInjection<engine::Object> array;
                  array.set_Name(name);
                  Table values = ListField(entry, "m_Value");
                  if (values) {
                      // A nil within this length becomes an empty reference instead of being
                      // skipped, so the elements after it keep their positions.
                      const std::size_t count = values.RawLength();
                      for (std::size_t k = 1; k <= count; ++k)
                          array.m_Value.push_back(ObjectOf(values.RawGet<Ref>(static_cast<lua_Integer>(k)),
                                                           where + ".m_Value[" + std::to_string(k) + "]"));
                  }
                  sets.objectArrayInjections.push_back(std::move(array));
              });
    EachEntry(ListField(table, "objectMapInjections"), "objectMapInjections",
              [&](const Table& entry, const std::string& name, const std::string& where) {
                  LuaMapInjection<engine::Object> map;
                  map.set_Name(name);
                  // Map members are read like top-level singles, with the longer prefix. A wrong
                  // object in the second member of the first map is reported as
                  // "objectMapInjections[1].m_Value[2].m_Value is not an object".
                  map.m_Value = SinglesFrom(ListField(entry, "m_Value"), where + ".m_Value");
                  sets.objectMapInjections.push_back(std::move(map));
              });
    return sets;
}

}  // namespace CV::Lua
