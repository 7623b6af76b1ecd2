#pragma once
// The innermost stage and the releaser: both read the current chunk store through `source`
// at every call (the host passes a reader of `LuaManager::luaCustomLoader`).
#include <functional>
#include <string>

#include "lua/loader/ILuaCustomLoader.h"
#include "lua/loader/LuaLoader.h"

namespace CV::Lua {

using LuaCustomLoaderSource = std::function<ILuaCustomLoader*()>;

inline constexpr const char* kLuaCustomLoaderIsNull = "LuaManager.luaCustomLoader is null.";

// `GetLuaData` of the store; throws LuaLoaderException when there is no store.
LuaLoader MakeLuaBaseLoader(LuaCustomLoaderSource source);

// `RemoveLuaData` of the store, for the releaser hook; throws when there is no store.
std::function<void(const std::string& modulePath)> MakeLuaByteReleaser(LuaCustomLoaderSource source);

}  // namespace CV::Lua
