/*
 * Gives registry refs back to Lua: the owner thread unrefs at once, while other threads queue
 * theirs under the mutex for a later drain.
 */
#include "engine/lua/EnvCore.h"

namespace engine::lua {

void EnvCore::Release(int ref) {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    if (OnOwnerThread()) {
        if (alive) luaL_unref(L, LUA_REGISTRYINDEX, ref);
        return;
    }
    std::lock_guard lock(m_Mutex);
    if (m_Accepting) m_Pending.push_back(ref);
}

void EnvCore::DrainReleases() {
    std::vector<int> pending;
    {
        std::lock_guard lock(m_Mutex);
        // Swapping empties the queue, so luaL_unref runs without the lock held.
        pending.swap(m_Pending);
    }
    if (!alive) return;
    for (int ref : pending) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

void EnvCore::Close() {
    std::lock_guard lock(m_Mutex);
    m_Accepting = false;
    m_Pending.clear();
    alive = false;
}

}  // namespace engine::lua
