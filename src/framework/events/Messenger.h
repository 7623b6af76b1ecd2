#pragma once
// The client's in-process event bus: handlers keyed by event name, each name with one
// fixed list of 0 to 4 argument types. Delivery is synchronous, in the order of adding.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <typeinfo>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Delegate.h"
#include "framework/events/HandlerTypeName.h"
#include "framework/events/MessengerExceptions.h"
#include "framework/events/MessengerType.h"

namespace CV {

// A handler with an identity: Bind(object, &Class::Method) twice gives equal handlers,
// and a copy of a handler made from a callable equals the original.
template <typename... Args>
    requires(sizeof...(Args) <= 4)
using MessengerCallback = engine::Delegate<void(Args...)>;

class Messenger {
public:
    // The argument types are always named explicitly (AddListener<std::string, bool>);
    // they, not the handler's parameters, fix the event's signature.
    template <typename... Args>
    static void AddListener(std::string_view eventType, const std::type_identity_t<MessengerCallback<Args...>>& handler);
    template <typename... Args>
    static void RemoveListener(std::string_view eventType,
                               const std::type_identity_t<MessengerCallback<Args...>>& handler);
    // Reaches the chain only when its signature is exactly Args...; otherwise nobody.
    // A handler's exception ends the broadcast and reaches the sender.
    template <typename... Args>
    static void Broadcast(std::string_view eventType, const std::type_identity_t<Args>&... args);

    static void MarkAsPermanent(std::string_view eventType);
    // Removes every event not marked permanent, with all its handlers.
    static void Cleanup();

private:
    struct Signature {
        const std::type_info& type;
        std::string (*name)();
    };
    // One chain per event. The chain is shared and replaced on change, so a broadcast
    // walks the chain as it was when it started even if handlers add or remove handlers.
    struct Entry {
        const Signature* signature = nullptr;
        std::shared_ptr<const void> handlers;
    };
    template <typename... Args>
    using Chain = std::vector<MessengerCallback<Args...>>;

    template <typename... Args>
    static const Signature& SignatureOf() {
        static const Signature s_Signature{typeid(Chain<Args...>), &detail::CallbackTypeName<Args...>};
        return s_Signature;
    }
    static bool SameSignature(const Signature& a, const Signature& b) { return &a == &b || a.type == b.type; }

    static Entry* FindEntry(std::string_view eventType);
    static Entry& CreateEntry(std::string_view eventType);
    static void EraseEntry(std::string_view eventType);

    static void RequireHandler(bool present);
    static void LogHandlerLine(std::string_view operation, std::string_view eventType, const engine::DelegateKey& key);
    static void LogDispatch(std::string_view eventType);
    static void CheckAdding(const Entry* entry, std::string_view eventType, const Signature& signature);
    static const Entry& CheckRemoving(std::string_view eventType, const Signature& signature);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    // While a broadcast walks a chain, a replaced or erased chain is kept here instead of
    // freed, until the outermost broadcast ends: no reference count moves per broadcast.
    struct BroadcastScope {
        BroadcastScope() { ++s_BroadcastDepth; }
        ~BroadcastScope() {
            if (--s_BroadcastDepth == 0 && !s_RetiredChains.empty()) ReleaseRetiredChains();
        }
        BroadcastScope(const BroadcastScope&) = delete;
        BroadcastScope& operator=(const BroadcastScope&) = delete;
    };
    static void SetChain(Entry& entry, std::shared_ptr<const void> chain);
    static void ReleaseRetiredChains();

    static std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> s_EventTable;
    static std::pair<const std::string, Entry>* s_LastFound;  // an element of s_EventTable, or null
    static int s_BroadcastDepth;
    static std::vector<std::shared_ptr<const void>> s_RetiredChains;
    static std::vector<std::string> s_PermanentMessages;
    static std::vector<std::string> s_MessagesToRemove;
};

template <typename... Args>
void Messenger::AddListener(std::string_view eventType, const std::type_identity_t<MessengerCallback<Args...>>& handler) {
    RequireHandler(static_cast<bool>(handler));
    LogHandlerLine("AddListener", eventType, handler.key());
    const Signature& signature = SignatureOf<Args...>();
    Entry* entry = FindEntry(eventType);
    CheckAdding(entry, eventType, signature);
    auto next = std::make_shared<Chain<Args...>>();
    if (entry && entry->handlers) *next = *static_cast<const Chain<Args...>*>(entry->handlers.get());
    next->push_back(handler);
    if (!entry) entry = &CreateEntry(eventType);
    entry->signature = &signature;
    SetChain(*entry, std::move(next));
}

template <typename... Args>
void Messenger::RemoveListener(std::string_view eventType,
                               const std::type_identity_t<MessengerCallback<Args...>>& handler) {
    RequireHandler(static_cast<bool>(handler));
    LogHandlerLine("RemoveListener", eventType, handler.key());
    const Entry& entry = CheckRemoving(eventType, SignatureOf<Args...>());
    const auto& chain = *static_cast<const Chain<Args...>*>(entry.handlers.get());
    for (std::size_t i = chain.size(); i-- > 0;) {
        if (!(chain[i] == handler)) continue;
        if (chain.size() == 1) {
            EraseEntry(eventType);
            return;
        }
        auto next = std::make_shared<Chain<Args...>>(chain);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        SetChain(*FindEntry(eventType), std::move(next));
        return;
    }
}

template <typename... Args>
void Messenger::Broadcast(std::string_view eventType, const std::type_identity_t<Args>&... args) {
    if (engine::Debug::Enabled(engine::LogType::Log)) [[unlikely]] LogDispatch(eventType);
    const Entry* entry = FindEntry(eventType);
    if (!entry || !entry->handlers || !SameSignature(*entry->signature, SignatureOf<Args...>())) return;
    // The scope keeps the chain alive while handlers change the bus.
    const auto& chain = *static_cast<const Chain<Args...>*>(entry->handlers.get());
    BroadcastScope scope;
    for (const auto& handler : chain) handler(args...);
}

}  // namespace CV
