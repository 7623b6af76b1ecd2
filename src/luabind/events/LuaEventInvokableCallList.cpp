/*
 * Merges stored and runtime calls, stored first, into the snapshot that invokes walk. Changes only
 * set bits in m_Pending, so several edits between two invokes cost one rebuild.
 */
#include "luabind/events/LuaEventInvokableCallList.h"

#include <algorithm>

namespace CV::Lua {

void LuaEventInvokableCallList::AddPersistentInvokableCall(CallPtr call) {
    if (!call) return;
    // Asked before the move below, which leaves call empty.
    if (call->IsDynamic()) m_Pending |= kDynamic;
    m_PersistentCalls.push_back(std::move(call));
    m_Pending |= kRebuild;
}

void LuaEventInvokableCallList::AddListener(CallPtr call) {
    if (!call) return;
    m_RuntimeCalls.push_back(std::move(call));
    m_Pending |= kRebuild;
}

void LuaEventInvokableCallList::RemoveListener(const LuaTable& target, const engine::lua::Ref& function) {
    auto removed = std::remove_if(m_RuntimeCalls.begin(), m_RuntimeCalls.end(),
                                  [&](const CallPtr& call) { return call->Find(target, function); });
    if (removed == m_RuntimeCalls.end()) return;
    m_RuntimeCalls.erase(removed, m_RuntimeCalls.end());
    m_Pending |= kRebuild;
}

void LuaEventInvokableCallList::Clear() {
    m_RuntimeCalls.clear();
    m_Pending |= kRebuild;
}

void LuaEventInvokableCallList::ClearPersistent() {
    m_PersistentCalls.clear();
    // Assigned rather than or-ed: with no stored calls left, kDynamic must go too.
    m_Pending = kRebuild;
}

void LuaEventInvokableCallList::Rebuild() {
    std::vector<CallPtr> next;
    next.reserve(Count());
    next.insert(next.end(), m_PersistentCalls.begin(), m_PersistentCalls.end());
    next.insert(next.end(), m_RuntimeCalls.begin(), m_RuntimeCalls.end());
    m_ExecutingCalls = Snapshot(std::move(next));
    // Only kRebuild is cleared: 3 becomes 2, so a list with a dynamic call stays unready and its
    // calls get validated again.
    m_Pending &= static_cast<std::uint8_t>(~kRebuild);
}

}  // namespace CV::Lua
