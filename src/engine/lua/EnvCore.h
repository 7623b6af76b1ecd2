#pragma once
// The state behind an Env that outlives it: Refs keep it so they can tell that the Lua
// state is gone, and queue their release when they die on another thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/lua/Lua.h"
#include "engine/lua/TypeRegistry.h"

namespace engine::lua {

struct Chunk {
    std::string bytes;
    std::string chunkName;  // empty: "@" followed by the module name
};

using Loader = std::function<std::optional<Chunk>(std::string_view moduleName)>;
using Releaser = std::function<void(std::string_view moduleName)>;

class EnvCore : public std::enable_shared_from_this<EnvCore> {
public:
    static EnvCore* From(lua_State* L) { return *static_cast<EnvCore**>(lua_getextraspace(L)); }

    // Main thread only, except where noted.
    lua_State* L = nullptr;
    bool alive = false;
    std::thread::id owner;
    TypeRegistry types;
    std::map<std::string, lua_CFunction, std::less<>> nativeModules;
    std::vector<Loader> loaders;
    Releaser releaser;

    // Registry refs of the environment's own tables.
    int identityCache = LUA_NOREF;  // weak-valued: object key -> userdata
    int handleCaches = LUA_NOREF;   // handle domain -> weak-valued id -> userdata
    int eventProxyMeta = LUA_NOREF;
    // Lua heap bytes after the last frame's collection step.
    std::size_t gcBaseline = 0;

    bool OnOwnerThread() const { return std::this_thread::get_id() == owner; }

    // Any thread: drops a registry ref now on the main thread, else at the next Tick.
    void Release(int ref);
    // Main thread: releases what other threads queued.
    void DrainReleases();
    // Main thread: no release is queued or done from now on.
    void Close();

private:
    std::mutex m_Mutex;
    std::vector<int> m_Pending;
    bool m_Accepting = true;
};

}  // namespace engine::lua
