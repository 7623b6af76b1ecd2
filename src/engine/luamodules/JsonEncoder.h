#pragma once
#include <lua.hpp>

namespace engine::luamodules::json {

struct EncodeOptions {
    bool pretty = false;    // two-space indents and line breaks
    bool sortKeys = false;  // object keys in byte order
};

// Encodes the value at index. Pushes the text and returns true, or pushes the
// error message and returns false; the caller raises it once this has returned.
bool Encode(lua_State* L, int index, const EncodeOptions& options);

}  // namespace engine::luamodules::json
