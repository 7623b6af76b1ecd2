#pragma once
// A marker for editing tools on fields that hold a Lua module path; nothing reads it at run time.
#include <string>

namespace CV::Lua {

struct LuaPathAttribute {
    std::string path;
    std::string extension = ".lua";
};

}  // namespace CV::Lua
