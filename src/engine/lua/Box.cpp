/*
 * Tells bound objects from other Lua values, checks their types and manages the tables that let
 * one object keep one userdata. ToBox is the gate: the other functions read a userdata as a Box
 * only after it has found kTypeKey in the metatable. The push templates take a cache table from
 * here, then let PushCachedBox decide whether the cached box can be reused.
 */
#include "engine/lua/Box.h"

#include "engine/lua/Stack.h"

namespace engine::lua {

const char kTypeKey = 0;

void BoxSetMetatable(lua_State* L, const TypeInfo* type) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, type->metatable);
    lua_setmetatable(L, -2);
}

Box* ToBox(lua_State* L, int index) {
    // A light userdata passes the first test, but no metatable of one holds kTypeKey.
    void* memory = lua_touserdata(L, index);
    if (!memory || !lua_getmetatable(L, index)) return nullptr;
    bool ours = lua_rawgetp(L, -1, &kTypeKey) == LUA_TLIGHTUSERDATA;
    // Drops the metatable and the looked-up value; a missing key pushes nil, so there are two in
    // either case.
    lua_pop(L, 2);
    return ours ? static_cast<Box*>(memory) : nullptr;
}

const TypeInfo* RequireType(lua_State*, const TypeInfo* type, const char* cppName) {
    if (!type) throw std::logic_error(std::string("lua: type ") + cppName + " is not bound");
    return type;
}

const TypeInfo* DynamicType(lua_State* L, const TypeInfo* declared, const std::type_info& dynamic) {
    if (declared->cppType == std::type_index(dynamic)) return declared;
    const TypeInfo* found = EnvCore::From(L)->types.Find(std::type_index(dynamic));
    // A bound type not linked below the declared one is refused, since its members could not stand
    // in for those of the declared type.
    return found && found->IsA(declared) ? found : declared;
}

bool PushCachedBox(lua_State* L, const TypeInfo* type) {
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        Box* box = ToBox(L, -1);
        // A box without a holder has been through BoxGc. One of a less derived type is refused as
        // well, and the caller then makes a new box.
        if (box && box->holder && box->type->IsA(type)) {
            lua_remove(L, -2);
            return true;
        }
    }
    lua_pop(L, 1);
    return false;
}

void PushIdentityCache(lua_State* L) { lua_rawgeti(L, LUA_REGISTRYINDEX, EnvCore::From(L)->identityCache); }

void PushHandleCache(lua_State* L, const void* domain) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, EnvCore::From(L)->handleCaches);
    if (lua_rawgetp(L, -1, domain) == LUA_TTABLE) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    // Weak values keep the cache from holding boxes alive after scripts drop them.
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, domain);
    lua_remove(L, -2);
}

[[noreturn]] void ThrowExpected(lua_State* L, int index, std::string_view expected) {
    throw ArgError(index, std::string(expected) + " expected, got " + ValueTypeName(L, index));
}

void Stack<Ref>::PushOther(lua_State* L, const Ref& v) {
    if (v.Valid() && v.Core().get() != EnvCore::From(L)) throw std::logic_error("lua: a Ref of another environment");
    v.Push(L);
}

namespace detail {

int MatchObject(lua_State* L, int index, const TypeInfo* want) {
    if (!want) return 0;
    Box* box = ToBox(L, index);
    if (!box) return 0;
    // An exact type scores above a derived one. Only the type is tested, so a destroyed object
    // still matches and is reported by CheckObject.
    if (box->type == want) return 2;
    return box->type->IsA(want) ? 1 : 0;
}

void* CheckObject(lua_State* L, int index, const TypeInfo* want) {
    Box* box = ToBox(L, index);
    if (!box || !box->type->IsA(want)) ThrowExpected(L, index, want->name);
    void* object = box->Object();
    if (!object) throw ArgError(index, "object destroyed");
    // The holder gives the object as the box's own type; a base part may lie at another address,
    // hence the cast.
    return box->type == want ? object : box->type->CastTo(object, want);
}

}  // namespace detail

}  // namespace engine::lua
