/*
 * Replaces package.searchers, so that require asks the native openers first and the custom loaders
 * second. Each searcher answers with a function and an extra value, or with a text that require
 * adds to its "not found" message.
 */
#include <exception>
#include <string>

#include "engine/lua/EnvCore.h"
#include "engine/lua/Sandbox.h"

namespace engine::lua {

namespace {

// Searcher 1: native module openers registered by name.
int SearchNative(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    EnvCore* core = EnvCore::From(L);
    auto it = core->nativeModules.find(std::string_view(name));
    if (it == core->nativeModules.end()) {
        lua_pushfstring(L, "no native module '%s'", name);
        return 1;
    }
    lua_pushcfunction(L, it->second);
    lua_pushliteral(L, ":native:");
    return 2;
}

// Asks the custom loaders in order; pushes a loader function and its chunk name, or a
// "not found" text. Returns -1 with the error text pushed when loading failed.
int FindInLoaders(lua_State* L) noexcept {
    const int top = lua_gettop(L);
    try {
        std::size_t size = 0;
        const char* raw = lua_tolstring(L, 1, &size);
        std::string name(raw, size);
        EnvCore* core = EnvCore::From(L);
        for (std::size_t i = 0; i < core->loaders.size(); ++i) {
            auto chunk = core->loaders[i](name);
            if (!chunk) continue;
            // Lua reads a leading "@" as a file name: module ui.menu gets "@ui.menu", and its
            // errors start with "ui.menu:3:".
            std::string chunkName = chunk->chunkName.empty() ? "@" + name : chunk->chunkName;
            if (luaL_loadbufferx(L, chunk->bytes.data(), chunk->bytes.size(), chunkName.c_str(), "t") != LUA_OK) {
                lua_pushfstring(L, "error loading module '%s' from custom loader:\n\t%s", name.c_str(),
                                lua_tostring(L, -1));
                // The new message was built from the original below it, so that one can be removed
                // only now.
                lua_remove(L, -2);
                return -1;
            }
            if (core->releaser) core->releaser(name);
            lua_pushlstring(L, chunkName.data(), chunkName.size());
            return 2;
        }
        lua_pushfstring(L, "no custom loader supplied '%s'", name.c_str());
        return 1;
    } catch (const std::exception& e) {
        // Drops whatever was left above the arguments, so the message is the top value.
        lua_settop(L, top);
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_settop(L, top);
        lua_pushliteral(L, "custom loader failed");
    }
    return -1;
}

// Searcher 2: the custom loaders.
int SearchLoaders(lua_State* L) {
    luaL_checkstring(L, 1);
    int n = FindInLoaders(L);
    // lua_error may jump past destructors, so it is raised here, after FindInLoaders has destroyed
    // its strings and chunk.
    return n >= 0 ? n : lua_error(L);
}

}  // namespace

// A fresh table takes the place of the standard searchers; their order here is the order of
// lookup.
void InstallSearchers(lua_State* L) {
    lua_getglobal(L, "package");
    lua_createtable(L, 2, 0);
    lua_pushcfunction(L, SearchNative);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, SearchLoaders);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -2, "searchers");
    lua_pop(L, 1);
}

}  // namespace engine::lua
