/*
 * Builds the functions that read and release chunk bytes. Each keeps its own copy of the source
 * but does not own the store, which must stay alive during a call.
 */
#include "lua/loader/LuaBaseLoader.h"

#include <utility>

namespace CV::Lua {

namespace {

// An empty source and a source returning null end in the same exception.
ILuaCustomLoader& Require(const LuaCustomLoaderSource& source) {
    ILuaCustomLoader* store = source ? source() : nullptr;
    if (!store) throw LuaLoaderException(kLuaCustomLoaderIsNull);
    return *store;
}

}  // namespace

LuaLoader MakeLuaBaseLoader(LuaCustomLoaderSource source) {
    return [source = std::move(source)](const std::string& modulePath) {
        return Require(source).GetLuaData(modulePath);
    };
}

std::function<void(const std::string&)> MakeLuaByteReleaser(LuaCustomLoaderSource source) {
    return [source = std::move(source)](const std::string& modulePath) { Require(source).RemoveLuaData(modulePath); };
}

}  // namespace CV::Lua
