#include "lua/debug/LuaDebugTool.h"

#include <stdexcept>

#include "engine/lua/Box.h"
#include "engine/lua/EnvCore.h"

namespace CV {

namespace {

using engine::lua::Box;
using engine::lua::MemberKind;
using engine::lua::Ref;
using engine::lua::ShapeKind;
using engine::lua::TypeInfo;
using MemberMap = LuaDebugTool::MemberMap;

constexpr const char* kNull = "Null";
constexpr const char* kNoType = " ";

// Puts the stack back to where it was, also when an error leaves the scope.
class StackTop {
public:
    explicit StackTop(lua_State* L) : m_L(L), m_Top(lua_gettop(L)) {}
    ~StackTop() { lua_settop(m_L, m_Top); }
    StackTop(const StackTop&) = delete;
    StackTop& operator=(const StackTop&) = delete;

private:
    lua_State* m_L;
    int m_Top;
};

// Protected bodies: every read runs the scripts' own getters, which may raise.
int GetIndexed(lua_State* L) {  // (object, key) -> object[key]
    lua_gettable(L, 1);
    return 1;
}
int CallElement(lua_State* L) {  // (object, method, index) -> object:method(index)
    lua_pushvalue(L, 2);
    lua_gettable(L, 1);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 1);
    return 1;
}
int ToText(lua_State* L) {
    luaL_tolstring(L, 1, nullptr);
    return 1;
}
int Length(lua_State* L) {
    lua_pushinteger(L, luaL_len(L, 1));
    return 1;
}

// Runs fn over the nargs values on top; on success leaves its one result there.
bool Protect(lua_State* L, lua_CFunction fn, int nargs) {
    lua_pushcfunction(L, fn);
    lua_insert(L, -nargs - 1);
    if (lua_pcall(L, nargs, 1, 0) == LUA_OK) return true;
    lua_pop(L, 1);
    return false;
}

// object[key] as a Ref; false when the getter failed.
bool Read(lua_State* L, int object, const std::string& key, Ref& out) {
    lua_pushvalue(L, object);
    lua_pushlstring(L, key.data(), key.size());
    if (!Protect(L, GetIndexed, 2)) return false;
    out = Ref::Pop(L);
    return true;
}

bool OwnToString(const TypeInfo* type) {
    for (const auto& m : type->members)
        if (m.kind == MemberKind::Operator && m.name == "__tostring") return true;
    return false;
}

std::string TextOf(lua_State* L, int index, const std::string& fallback) {
    lua_pushvalue(L, index);
    if (!Protect(L, ToText, 1)) return fallback;
    std::size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    std::string out = text ? std::string(text, size) : fallback;
    lua_pop(L, 1);
    return out;
}

std::string TypeNameOf(lua_State* L, int index) {
    if (Box* box = engine::lua::ToBox(L, index)) return box->type->name;
    if (lua_type(L, index) == LUA_TNUMBER) return lua_isinteger(L, index) ? "integer" : "number";
    return luaL_typename(L, index);
}

// The entry for the value on top of the stack (popped).
SearchValueInfo Entry(lua_State* L, const std::string& name, bool keyOnFailure = true) {
    SearchValueInfo entry;
    entry.luaValueInfo.name = name;
    const int type = lua_type(L, -1);
    if (type == LUA_TNIL || type == LUA_TNONE) {
        lua_pop(L, 1);
        entry.luaValueInfo.valueStr = kNull;
        entry.luaValueInfo.valueType = kNoType;
        entry.missing = true;
        if (keyOnFailure) entry.key = name;
        return entry;
    }
    entry.key = name;
    entry.luaValueInfo.valueType = TypeNameOf(L, -1);
    Box* box = engine::lua::ToBox(L, -1);
    entry.luaValueInfo.valueStr = box && !OwnToString(box->type) ? box->type->name : TextOf(L, -1, entry.luaValueInfo.valueType);
    entry.luaValueInfo.isValue = LuaDebugTool::checkIsValue(type);
    entry.value = std::make_shared<const Ref>(Ref::Pop(L));
    return entry;
}

SearchValueInfo FailedEntry(const std::string& name, bool keyOnFailure) {
    SearchValueInfo entry;
    entry.luaValueInfo = {name, kNoType, kNull, false};
    entry.missing = true;
    if (keyOnFailure) entry.key = name;
    return entry;
}

const engine::lua::ContainerShape* ShapeOf(const TypeInfo* type) {
    if (!type) return nullptr;
    if (type->shape.kind != ShapeKind::None) return &type->shape;
    for (const auto& link : type->bases)
        if (const auto* shape = ShapeOf(link.base)) return shape;
    return nullptr;
}

// The object pushed, with its state; throws on nil.
lua_State* StateOf(const Ref& object, const char* operation) {
    lua_State* L = object.State();
    if (!L || object.IsNil())
        throw std::runtime_error(std::string("LuaDebugTool.") + operation + ": null reference (the object is nil)");
    if (!lua_checkstack(L, 16)) throw std::runtime_error(std::string("LuaDebugTool.") + operation + ": no Lua stack left");
    return L;
}

const TypeInfo* BoundType(lua_State* L, int index) {
    Box* box = engine::lua::ToBox(L, index);
    return box ? box->type : nullptr;
}

[[noreturn]] void Missing(const char* operation, const std::string& what) {
    throw std::runtime_error(std::string("LuaDebugTool.") + operation + ": null reference (" + what + " is nil)");
}

void ListMembers(lua_State* L, int object, const TypeInfo* type, MemberMap& map) {
    // Own instance properties in binding order (never the indexer), then fields, then statics.
    const MemberKind kinds[] = {MemberKind::Property, MemberKind::Field, MemberKind::StaticField};
    for (MemberKind kind : kinds) {
        for (const auto& member : type->members) {
            if (member.kind != kind || (kind == MemberKind::Property && member.name == "Item")) continue;
            const bool property = kind == MemberKind::Property;
            Ref value;
            bool ok;
            if (kind == MemberKind::StaticField) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, type->classTable);
                ok = Read(L, lua_gettop(L), member.name, value);
                lua_pop(L, 1);
            } else {
                ok = Read(L, object, member.name, value);
            }
            if (!ok) {
                map.Add(FailedEntry(member.name, !property), member.name);
                continue;
            }
            value.Push(L);
            map.Add(Entry(L, member.name, !property), member.name);
        }
    }
}

}  // namespace

void LuaDebugTool::MemberMap::Add(SearchValueInfo entry, const std::string& key) {
    auto it = m_Index.find(key);
    if (it != m_Index.end()) {
        m_Entries[it->second] = std::move(entry);
        return;
    }
    m_Index.emplace(key, m_Entries.size());
    m_Entries.push_back(std::move(entry));
    m_Keys.push_back(key);
}

const SearchValueInfo* LuaDebugTool::MemberMap::Find(const std::string& key) const {
    auto it = m_Index.find(key);
    return it == m_Index.end() ? nullptr : &m_Entries[it->second];
}

bool LuaDebugTool::checkIsValue(int luaType) {
    return luaType != LUA_TNIL && luaType != LUA_TNONE && luaType != LUA_TBOOLEAN && luaType != LUA_TNUMBER &&
           luaType != LUA_TSTRING;
}

MemberMap LuaDebugTool::SearchDataInfo(const Ref& object) {
    lua_State* L = StateOf(object, "SearchDataInfo");
    MemberMap map;
    StackTop top(L);
    object.Push(L);
    const TypeInfo* type = BoundType(L, -1);
    if (!type) return map;  // plain values and foreign userdata have no members here
    if (const auto* shape = ShapeOf(type)) {
        return shape->kind == ShapeKind::List ? getListValues(object) : getDictionaryValues(object);
    }
    ListMembers(L, lua_gettop(L), type, map);
    return map;
}

std::vector<LuaValueInfo> LuaDebugTool::getUserDataInfo(const Ref& object) { return convertLuaValueInfos(SearchDataInfo(object)); }

std::vector<LuaValueInfo> LuaDebugTool::convertLuaValueInfos(const MemberMap& map) {
    std::vector<LuaValueInfo> out;
    out.reserve(map.entries().size());
    for (const auto& entry : map.entries()) out.push_back(entry.luaValueInfo);
    return out;
}

Ref LuaDebugTool::getCSharpValue(const Ref& object, const std::string& key) {
    MemberMap map = SearchDataInfo(object);
    const SearchValueInfo* entry = map.Count() > 0 ? map.Find(key) : nullptr;
    if (!entry || entry->missing || !entry->value) return Ref();
    return entry->value->Clone();
}

int LuaDebugTool::getInsType(const Ref& typeArgument) {
    lua_State* L = typeArgument.State();
    if (!L) return 2;
    const auto& registry = engine::lua::EnvCore::From(L)->types;
    const TypeInfo* type = nullptr;
    if (typeArgument.Type() == LUA_TSTRING) {
        type = registry.Find(typeArgument.As<std::string>());
    } else if (typeArgument.Type() == LUA_TTABLE && lua_checkstack(L, 4)) {
        StackTop top(L);
        typeArgument.Push(L);
        for (const TypeInfo* candidate : registry.All()) {
            if (candidate->classTable < 0) continue;
            lua_rawgeti(L, LUA_REGISTRYINDEX, candidate->classTable);
            const bool same = lua_rawequal(L, -1, -2) != 0;
            lua_pop(L, 1);
            if (same) {
                type = candidate;
                break;
            }
        }
    }
    const auto* shape = ShapeOf(type);
    if (!shape) return 2;
    return shape->kind == ShapeKind::Dictionary ? 0 : 1;
}

MemberMap LuaDebugTool::getListValues(const Ref& object) {
    lua_State* L = StateOf(object, "getListValues");
    StackTop top(L);
    object.Push(L);
    const int self = lua_gettop(L);
    const auto* shape = ShapeOf(BoundType(L, self));
    if (!shape || shape->kind != ShapeKind::List)
        throw std::runtime_error("LuaDebugTool.getListValues: " + TypeNameOf(L, self) + " is not a list");
    Ref countValue;
    if (!Read(L, self, shape->first, countValue) || !countValue.TryAs<lua_Integer>())
        throw std::runtime_error("LuaDebugTool.getListValues: the list's " + shape->first + " cannot be read");
    const lua_Integer count = *countValue.TryAs<lua_Integer>();
    MemberMap map;
    for (lua_Integer i = 0; i < count; ++i) {
        const std::string key = "[" + std::to_string(i) + "]";
        lua_pushvalue(L, self);
        lua_pushlstring(L, shape->second.data(), shape->second.size());
        lua_pushinteger(L, i);
        if (!Protect(L, CallElement, 3))
            throw std::runtime_error("LuaDebugTool.getListValues: element " + key + " cannot be read");
        if (lua_isnil(L, -1)) Missing("getListValues", "element " + key);
        map.Add(Entry(L, key), key);
    }
    return map;
}

MemberMap LuaDebugTool::getDictionaryValues(const Ref& object) {
    lua_State* L = StateOf(object, "getDictionaryValues");
    StackTop top(L);
    object.Push(L);
    const int self = lua_gettop(L);
    const auto* shape = ShapeOf(BoundType(L, self));
    if (!shape || shape->kind != ShapeKind::Dictionary)
        throw std::runtime_error("LuaDebugTool.getDictionaryValues: " + TypeNameOf(L, self) + " is not a dictionary");
    Ref keys, values;
    if (!Read(L, self, shape->first, keys) || !Read(L, self, shape->second, values))
        throw std::runtime_error("LuaDebugTool.getDictionaryValues: the dictionary's " + shape->first + " or " +
                                 shape->second + " cannot be read");
    keys.Push(L);
    const int keyList = lua_gettop(L);
    values.Push(L);
    const int valueList = lua_gettop(L);
    lua_pushvalue(L, keyList);
    if (!Protect(L, Length, 1)) throw std::runtime_error("LuaDebugTool.getDictionaryValues: the keys cannot be counted");
    const lua_Integer count = lua_tointeger(L, -1);
    lua_pop(L, 1);
    MemberMap map;
    for (lua_Integer i = 1; i <= count; ++i) {
        lua_pushvalue(L, keyList);
        lua_pushinteger(L, i);
        std::string keyText;
        if (Protect(L, GetIndexed, 2)) {
            keyText = lua_isnil(L, -1) ? std::string() : TextOf(L, -1, "");
            lua_pop(L, 1);
        }
        const std::string key = "[" + keyText + "]";
        lua_pushvalue(L, valueList);
        lua_pushinteger(L, i);
        if (!Protect(L, GetIndexed, 2) || lua_isnil(L, -1)) Missing("getDictionaryValues", "the value of " + key);
        map.Add(Entry(L, key), key);
    }
    return map;
}

}  // namespace CV
