#pragma once
// One stage of the loader chain: module path in, chunk bytes (embedded zeros kept) or
// nothing out. Nothing means "not here": the next loader or Lua's own search goes on.
// A stage that finds bytes it must refuse throws; the binding layer turns that into the
// Lua error of the `require`.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace CV::Lua {

using LuaLoader = std::function<std::optional<std::string>(const std::string& modulePath)>;

// A chunk that a stage refused, or no chunk store to read from.
class LuaLoaderException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace CV::Lua
