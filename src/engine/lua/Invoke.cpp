/*
 * Builds the Lua error text for failed bound calls and picks which overload runs. The push
 * functions leave a message on the stack and raise nothing themselves; OverloadSet::Run passes on
 * the winner's result count.
 */
#include "engine/lua/Invoke.h"

namespace engine::lua {

void PushArgError(lua_State* L, const FunctionEntry& entry, const ArgError& error) {
    const char* name = entry.name.c_str();
    const char* detail = error.what();
    bool hasSelf = entry.kind != CallKind::Function;
    if (hasSelf && error.index == 1) {
        lua_pushfstring(L, "bad self to '%s' (%s)", name, detail);
    } else if (entry.kind == CallKind::Setter) {
        lua_pushfstring(L, "bad value for '%s' (%s)", name, detail);
    } else {
        // Self fills stack index 1, so a method's bad value at index 3 is reported as argument #2.
        int position = hasSelf ? error.index - 1 : error.index;
        lua_pushfstring(L, "bad argument #%d to '%s' (%s)", position, name, detail);
    }
}

void PushCallError(lua_State* L, const FunctionEntry& entry, const char* what) {
    if (what) lua_pushstring(L, what);
    else lua_pushfstring(L, "%s: unknown C++ exception", entry.name.c_str());
}

namespace detail {

[[noreturn]] void ThrowTooManyArguments(lua_State*, int firstExtra) {
    throw ArgError(firstExtra, "no value expected");
}

}  // namespace detail

int OverloadSet::Run(lua_State* L, OverloadSet* self) {
    FunctionEntry* best = nullptr;
    int bestScore = 0;
    for (FunctionEntry* candidate : self->candidates) {
        int score = candidate->score(L, candidate);
        // Strictly greater: on a tie the earlier candidate stays, and a score of 0 is no match.
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    if (best) return best->run(L, best);
    luaL_Buffer buffer;
    int top = lua_gettop(L);
    luaL_buffinit(L, &buffer);
    for (int i = 1; i <= top; ++i) {
        if (i > 1) luaL_addstring(&buffer, ", ");
        luaL_addstring(&buffer, ValueTypeName(L, i));
    }
    luaL_pushresult(&buffer);
    lua_pushfstring(L, "no overload of '%s' takes (%s)", self->name.c_str(), lua_tostring(L, -1));
    // The -1 makes Thunk raise the text now on top of the stack.
    return -1;
}

}  // namespace engine::lua
