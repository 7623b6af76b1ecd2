#include "engine/luamodules/LuaBox.h"

namespace engine::luamodules {
namespace {

constexpr const char* kBoxMetatable = "engine.luamodules.Box";

int CollectBox(lua_State* L) {
    ReleaseBox(L, 1);
    return 0;
}

}  // namespace

void PushBoxMetatable(lua_State* L) {
    if (luaL_newmetatable(L, kBoxMetatable)) {
        lua_pushcfunction(L, CollectBox);
        lua_setfield(L, -2, "__gc");
        // Scripts never see a box, but keep the metatable closed anyway.
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
    }
}

void ReleaseBox(lua_State* L, int index) {
    auto* header = static_cast<BoxHeader*>(lua_touserdata(L, index));
    if (!header || !header->object) return;
    void* object = header->object;
    header->object = nullptr;
    header->destroy(object);
}

}  // namespace engine::luamodules
