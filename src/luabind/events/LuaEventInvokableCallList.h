#pragma once
// The bound calls of one event: the resolved stored calls, then the runtime ones. Invokes walk
// an immutable snapshot of the executing list, rebuilt only after a change, so a listener
// added, removed or invoked again during an invoke cannot disturb the walk in progress.
#include <cstdint>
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
        if (m_Block && --m_Block->refs == 0) [[unlikely]] Free(m_Block);
    }

    const std::vector<CallPtr>& operator*() const { return m_Block ? m_Block->calls : Empty(); }
    const std::vector<CallPtr>* operator->() const { return &**this; }

    // A copy of a built snapshot (one that holds a list, empty or not): no test for none.
    static LuaEventCallSnapshot HoldBuilt(const LuaEventCallSnapshot& built) {
        LuaEventCallSnapshot held;
        held.m_Block = built.m_Block;
        ++held.m_Block->refs;
        return held;
    }

private:
    struct Block {
        std::vector<CallPtr> calls;
        int refs;
    };
    // Out of line: the release of the last hold is rare and long.
    [[gnu::noinline]] static void Free(Block* block) { delete block; }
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
    // A stored call follows its owner's controller and must be validated before each invoke.
    bool HasDynamicCalls() const { return (m_Pending & kDynamic) != 0; }

    // Nothing to rebuild and no call to re-target: an invoke may take the snapshot as it is.
    // False until the first rebuild, and after every change.
    bool Ready() const { return m_Pending == 0; }
    void RebuildIfNeeded() {
        if (m_Pending & kRebuild) Rebuild();
    }
    // The list invokes walk, held for the walk; the same snapshot until the next change.
    // After RebuildIfNeeded() or while Ready().
    Snapshot Hold() const { return Snapshot::HoldBuilt(m_ExecutingCalls); }

private:
    static constexpr std::uint8_t kRebuild = 1;  // the snapshot is stale (or was never built)
    static constexpr std::uint8_t kDynamic = 2;  // some stored call follows a controller
    void Rebuild();
    std::vector<CallPtr> m_PersistentCalls;
    std::vector<CallPtr> m_RuntimeCalls;
    Snapshot m_ExecutingCalls;
    std::uint8_t m_Pending = kRebuild;
};

}  // namespace CV::Lua
