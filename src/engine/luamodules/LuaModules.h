#pragma once
// Openers of the native Lua modules the scripts `require`: register them as
// "rapidjson" and "protobuf.c". Each pushes and returns the module table.
struct lua_State;

namespace engine::luamodules {

// JSON: decode, encode, null, object, array. See docs/lua-modules.md.
int luaopen_rapidjson(lua_State* L);

// Protocol buffers over schemas loaded at run time: load, encode, decode,
// exists, enum_value, enum_name. The schema pool lives and dies with the state.
int luaopen_protobuf_c(lua_State* L);

}  // namespace engine::luamodules
