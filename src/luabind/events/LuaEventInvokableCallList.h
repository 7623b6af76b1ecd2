#pragma once
// The bound calls of one event: the resolved stored calls, then the runtime ones. Invokes walk
// an immutable snapshot of the executing list, rebuilt only after a change, so a listener
// added, removed or invoked again during an invoke cannot disturb the walk in progress.
#include <memory>
#include <vector>

#include "luabind/events/LuaEventInvokableCall.h"

namespace CV::Lua {

class LuaEventInvokableCallList {
public:
    using CallPtr = std::shared_ptr<LuaEventBaseInvokableCall>;
    using Snapshot = std::shared_ptr<const std::vector<CallPtr>>;

    void AddPersistentInvokableCall(CallPtr call);
    void AddListener(CallPtr call);
    // Removes every runtime call matching target and function.
    void RemoveListener(const LuaTable& target, const engine::lua::Ref& function);
    void Clear();  // runtime calls only
    void ClearPersistent();

    std::size_t Count() const { return m_PersistentCalls.size() + m_RuntimeCalls.size(); }
    const std::vector<CallPtr>& persistentCalls() const { return m_PersistentCalls; }

    // The list invokes walk; the same snapshot until the next change.
    const Snapshot& PrepareInvoke();

private:
    std::vector<CallPtr> m_PersistentCalls;
    std::vector<CallPtr> m_RuntimeCalls;
    Snapshot m_ExecutingCalls;
    bool m_NeedsUpdate = true;
};

}  // namespace CV::Lua
