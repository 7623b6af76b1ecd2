#pragma once
// The libraries scripts get: no file, process or bytecode access; modules come only from
// native openers and custom loaders.
#include "engine/lua/Lua.h"

namespace engine::lua {

// Both run inside a protected call during Env setup.
void OpenSafeLibraries(lua_State* L);
void InstallSearchers(lua_State* L);

}  // namespace engine::lua
