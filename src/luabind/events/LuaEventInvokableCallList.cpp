#include "luabind/events/LuaEventInvokableCallList.h"

#include <algorithm>

namespace CV::Lua {

void LuaEventInvokableCallList::AddPersistentInvokableCall(CallPtr call) {
    if (!call) return;
    m_PersistentCalls.push_back(std::move(call));
    m_NeedsUpdate = true;
}

void LuaEventInvokableCallList::AddListener(CallPtr call) {
    if (!call) return;
    m_RuntimeCalls.push_back(std::move(call));
    m_NeedsUpdate = true;
}

void LuaEventInvokableCallList::RemoveListener(const LuaTable& target, const engine::lua::Ref& function) {
    auto removed = std::remove_if(m_RuntimeCalls.begin(), m_RuntimeCalls.end(),
                                  [&](const CallPtr& call) { return call->Find(target, function); });
    if (removed == m_RuntimeCalls.end()) return;
    m_RuntimeCalls.erase(removed, m_RuntimeCalls.end());
    m_NeedsUpdate = true;
}

void LuaEventInvokableCallList::Clear() {
    m_RuntimeCalls.clear();
    m_NeedsUpdate = true;
}

void LuaEventInvokableCallList::ClearPersistent() {
    m_PersistentCalls.clear();
    m_NeedsUpdate = true;
}

const LuaEventInvokableCallList::Snapshot& LuaEventInvokableCallList::Rebuild() {
    std::vector<CallPtr> next;
    next.reserve(Count());
    next.insert(next.end(), m_PersistentCalls.begin(), m_PersistentCalls.end());
    next.insert(next.end(), m_RuntimeCalls.begin(), m_RuntimeCalls.end());
    m_ExecutingCalls = Snapshot(std::move(next));
    m_NeedsUpdate = false;
    return m_ExecutingCalls;
}

}  // namespace CV::Lua
