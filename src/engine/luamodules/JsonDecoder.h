#pragma once
#include <lua.hpp>

#include <cstddef>

namespace engine::luamodules::json {

// Decodes JSON text. Pushes the value and returns true, or pushes the error
// message and returns false; the caller raises it once this has returned.
bool Decode(lua_State* L, const char* text, std::size_t size);

}  // namespace engine::luamodules::json
