#pragma once
// The bound calls of one event: the resolved stored calls, then the runtime ones. Invokes walk
// an immutable snapshot of the executing list, rebuilt only after a change, so a listener
// added, removed or invoked again during an invoke cannot disturb the walk in progress.
#include <memory>
#include <utility>
#include <vector>

#include "luabind/events/LuaEventInvokableCall.h"

namespace CV::Lua {

// An immutable list of calls shared by the invokes walking it. Events belong to the main
// thread, so its count is a plain integer: the two atomic operations of a shared pointer's copy
// were most of what an invoke cost beyond its calls.
class LuaEventCallSnapshot {
public:
    using CallPtr = std::shared_ptr<LuaEventBaseInvokableCall>;

    LuaEventCallSnapshot() = default;
    explicit LuaEventCallSnapshot(std::vector<CallPtr> calls) : m_Block(new Block{std::move(calls), 1}) {}
    LuaEventCallSnapshot(const LuaEventCallSnapshot& other) : m_Block(other.m_Block) {
        if (m_Block) ++m_Block->refs;
    }
    LuaEventCallSnapshot(LuaEventCallSnapshot&& other) noexcept : m_Block(std::exchange(other.m_Block, nullptr)) {}
    LuaEventCallSnapshot& operator=(LuaEventCallSnapshot other) noexcept {
        std::swap(m_Block, other.m_Block);
        return *this;
    }
    ~LuaEventCallSnapshot() {
        if (m_Block && --m_Block->refs == 0) delete m_Block;
    }

    const std::vector<CallPtr>& operator*() const { return m_Block ? m_Block->calls : Empty(); }
    const std::vector<CallPtr>* operator->() const { return &**this; }

private:
    struct Block {
        std::vector<CallPtr> calls;
        int refs;
    };
    static const std::vector<CallPtr>& Empty() {
        static const std::vector<CallPtr> s_Empty;
        return s_Empty;
    }
    Block* m_Block = nullptr;
};

class LuaEventInvokableCallList {
public:
    using CallPtr = std::shared_ptr<LuaEventBaseInvokableCall>;
    using Snapshot = LuaEventCallSnapshot;

    void AddPersistentInvokableCall(CallPtr call);
    void AddListener(CallPtr call);
    // Removes every runtime call matching target and function.
    void RemoveListener(const LuaTable& target, const engine::lua::Ref& function);
    void Clear();  // runtime calls only
    void ClearPersistent();

    std::size_t Count() const { return m_PersistentCalls.size() + m_RuntimeCalls.size(); }
    const std::vector<CallPtr>& persistentCalls() const { return m_PersistentCalls; }

    // The list invokes walk; the same snapshot until the next change.
    const Snapshot& PrepareInvoke() { return m_NeedsUpdate ? Rebuild() : m_ExecutingCalls; }

private:
    const Snapshot& Rebuild();
    std::vector<CallPtr> m_PersistentCalls;
    std::vector<CallPtr> m_RuntimeCalls;
    Snapshot m_ExecutingCalls;
    bool m_NeedsUpdate = true;
};

}  // namespace CV::Lua
