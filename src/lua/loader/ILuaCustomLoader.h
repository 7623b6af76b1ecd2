#pragma once
// The source of chunk bytes behind the loader chain (the chunk store).
#include <optional>
#include <string>

namespace CV::Lua {

class ILuaCustomLoader {
public:
    virtual ~ILuaCustomLoader() = default;
    // The bytes stored for the module path, or nothing.
    virtual std::optional<std::string> GetLuaData(const std::string& modulePath) = 0;
    // Forgets the module's bytes; nothing happens when there are none.
    virtual void RemoveLuaData(const std::string& modulePath) = 0;
};

}  // namespace CV::Lua
