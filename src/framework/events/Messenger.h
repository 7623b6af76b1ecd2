#pragma once
// The client's in-process event bus: handlers keyed by event name, each name with one
// fixed list of 0 to 4 argument types. Delivery is synchronous, in the order of adding.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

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

    static std::map<std::string, Entry, std::less<>> s_EventTable;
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
    entry->handlers = std::move(next);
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
        FindEntry(eventType)->handlers = std::move(next);
        return;
    }
}

template <typename... Args>
void Messenger::Broadcast(std::string_view eventType, const std::type_identity_t<Args>&... args) {
    LogDispatch(eventType);
    const Entry* entry = FindEntry(eventType);
    if (!entry || !entry->handlers || !SameSignature(*entry->signature, SignatureOf<Args...>())) return;
    // Holding the chain keeps it alive while handlers change the bus.
    std::shared_ptr<const void> handlers = entry->handlers;
    for (const auto& handler : *static_cast<const Chain<Args...>*>(handlers.get())) handler(args...);
}

}  // namespace CV
