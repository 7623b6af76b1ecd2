#pragma once
// A C++ object owned by a Lua userdata. A Lua error is a longjmp that skips C++
// destructors, so objects that must live while the Lua API is called sit in a
// box: if an error unwinds past the call, the collector still destroys them.
#include <lua.hpp>

#include <memory>
#include <new>
#include <utility>

namespace engine::luamodules {

struct BoxHeader {
    void (*destroy)(void*) = nullptr;
    void* object = nullptr;
};

// Pushes the metatable shared by all boxes, creating it on first use.
void PushBoxMetatable(lua_State* L);

// Pushes a userdata holding a new T built from args and returns the object.
// A throwing constructor leaves an empty box on the stack and rethrows.
template <typename T, typename... Args>
T* PushBox(lua_State* L, Args&&... args) {
    std::size_t space = sizeof(BoxHeader) + sizeof(T) + alignof(T);
    void* block = lua_newuserdatauv(L, space, 0);
    auto* header = new (block) BoxHeader{};
    PushBoxMetatable(L);
    lua_setmetatable(L, -2);
    void* storage = static_cast<char*>(block) + sizeof(BoxHeader);
    space -= sizeof(BoxHeader);
    storage = std::align(alignof(T), sizeof(T), storage, space);
    T* object = new (storage) T(std::forward<Args>(args)...);
    header->destroy = [](void* p) { static_cast<T*>(p)->~T(); };
    header->object = object;
    return object;
}

// The object in the box at index, or null once released.
template <typename T>
T* BoxObject(lua_State* L, int index) {
    auto* header = static_cast<BoxHeader*>(lua_touserdata(L, index));
    return header ? static_cast<T*>(header->object) : nullptr;
}

// Destroys the boxed object now; the userdata stays until it is collected.
void ReleaseBox(lua_State* L, int index);

}  // namespace engine::luamodules
