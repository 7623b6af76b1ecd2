/*
 * Holds the bus's shared tables and the parts of adding, removing and broadcasting that do not
 * depend on argument types. The templates in the header look up an entry here, have its signature
 * checked, build a new chain and hand it to SetChain. Chains are replaced, not edited, and during
 * a broadcast the old ones are parked until the outermost broadcast ends. Cleanup erases entries
 * by the same route.
 */
#include "framework/events/Messenger.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Debug.h"

namespace CV {

// The transparent hash and comparison let FindEntry search by string_view without building a
// std::string.
std::unordered_map<std::string, Messenger::Entry, Messenger::NameHash, std::equal_to<>> Messenger::s_EventTable;
std::pair<const std::string, Messenger::Entry>* Messenger::s_LastFound = nullptr;
int Messenger::s_BroadcastDepth = 0;
std::vector<std::shared_ptr<const void>> Messenger::s_RetiredChains;

// Moves the list into a local first: destroying a handler can run code that uses the bus again,
// and s_RetiredChains must not change while its own elements are being destroyed.
void Messenger::ReleaseRetiredChains() {
    std::vector<std::shared_ptr<const void>> retired;
    retired.swap(s_RetiredChains);
}

// Outside a broadcast the assignment drops the old chain at once. Inside one, the old chain may be
// the one being walked, so it is parked first; a handler added there is first called by the next
// broadcast.
void Messenger::SetChain(Entry& entry, std::shared_ptr<const void> chain) {
    if (s_BroadcastDepth > 0 && entry.handlers) s_RetiredChains.push_back(std::move(entry.handlers));
    entry.handlers = std::move(chain);
}
std::vector<std::string> Messenger::s_PermanentMessages;
std::vector<std::string> Messenger::s_MessagesToRemove;

namespace {

// Room for "0x", two digits per byte and the terminator: 2 + 16 + 1 = 19 characters for an 8-byte
// value.
std::string Hex(std::uintptr_t value) {
    char buffer[2 + 2 * sizeof(value) + 1];
    std::snprintf(buffer, sizeof buffer, "0x%zx", static_cast<std::size_t>(value));
    return buffer;
}

std::string DescribeTarget(const engine::DelegateKey& key) {
    return key.target ? Hex(reinterpret_cast<std::uintptr_t>(key.target)) : std::string("null");
}

// A callable without a target carries a process-unique id; a bound method its address words.
std::string DescribeMethod(const engine::DelegateKey& key) {
    if (!key.target && key.b == 0) return "callable#" + std::to_string(key.a);
    return key.b == 0 ? Hex(key.a) : Hex(key.a) + ":" + Hex(key.b);
}

}  // namespace

Messenger::Entry* Messenger::FindEntry(std::string_view eventType) {
    // The same event is often sent several times in a row: the last one found is tried first.
    if (s_LastFound && s_LastFound->first == eventType) return &s_LastFound->second;
    auto it = s_EventTable.find(eventType);
    if (it == s_EventTable.end()) return nullptr;
    // The address stays valid when the table grows, since rehashing an unordered_map does not move
    // its elements. Only erasing ends it, which EraseEntry handles.
    s_LastFound = &*it;
    return &it->second;
}

Messenger::Entry& Messenger::CreateEntry(std::string_view eventType) {
    return s_EventTable.emplace(std::string(eventType), Entry{}).first->second;
}

void Messenger::EraseEntry(std::string_view eventType) {
    auto it = s_EventTable.find(eventType);
    if (it == s_EventTable.end()) return;
    // The chain must be retired before the entry is destroyed, or a handler that removes itself as
    // the last one would free the chain its broadcast is still walking.
    SetChain(it->second, nullptr);
    // Must come before the erase; FindEntry would otherwise read a destroyed element.
    if (s_LastFound == &*it) s_LastFound = nullptr;
    s_EventTable.erase(it);
}

void Messenger::RequireHandler(bool present) {
    if (!present) throw std::invalid_argument("Messenger handler is null.");
}

void Messenger::LogHandlerLine(std::string_view operation, std::string_view eventType, const engine::DelegateKey& key) {
    // Checked first so that addresses are not formatted when nobody will see the line.
    if (!engine::Debug::Enabled(engine::LogType::Log)) return;
    auto handler = engine::Debug::GetLogHandler();
    if (!handler || !handler->IsEnabled(engine::LogType::Log)) return;
    handler->LogMessage(engine::LogType::Log,
                        engine::Format("[Message] {0} - event: <color=#ffffff>{1}</color>, {2} -> {3}", operation,
                                       eventType, DescribeTarget(key), DescribeMethod(key)));
}

void Messenger::LogDispatch(std::string_view eventType) {
    engine::Debug::LogFormat(engine::LogType::Log, "[Message] dispatch() - event: {0}", eventType);
}

// An event without an entry or a chain accepts any signature, and AddListener then records the new
// one. After its last handler is removed, an event can therefore start again with other argument
// types.
void Messenger::CheckAdding(const Entry* entry, std::string_view eventType, const Signature& signature) {
    if (!entry || !entry->handlers || SameSignature(*entry->signature, signature)) return;
    throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                            std::string(eventType) + ". Current listeners have type " + entry->signature->name() +
                            " and listener being added has type " + signature.name() + ".");
}

// Returns only an entry that has a chain of exactly this signature; RemoveListener relies on that
// when it casts the untyped chain pointer.
const Messenger::Entry& Messenger::CheckRemoving(std::string_view eventType, const Signature& signature) {
    const Entry* entry = FindEntry(eventType);
    if (!entry) {
        throw ListenerException("Attempting to remove listener for type " + std::string(eventType) +
                                " but Messenger doesn't know about this event type.");
    }
    if (!entry->handlers) {
        throw ListenerException("Attempting to remove listener with for event type " + std::string(eventType) +
                                " but current listener is null.");
    }
    if (!SameSignature(*entry->signature, signature)) {
        throw ListenerException("Attempting to remove listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " +
                                entry->signature->name() + " and listener being removed has type " +
                                signature.name() + ".");
    }
    return *entry;
}

// The name need not have listeners yet, and marking it twice changes nothing, since Cleanup only
// asks whether it is in the list.
void Messenger::MarkAsPermanent(std::string_view eventType) {
    engine::Debug::LogFormat(engine::LogType::Log, "[Message] MarkAsPermanent [{0}]", eventType);
    s_PermanentMessages.emplace_back(eventType);
}

void Messenger::Cleanup() {
    engine::Debug::Log("[Message] Cleanup()");
    // Names are copied out first because erasing inside the loop would invalidate its iterator.
    // The copies also keep the string_view given to EraseEntry valid after the table's key is
    // gone.
    s_MessagesToRemove.clear();
    for (const auto& [name, entry] : s_EventTable) {
        bool permanent = std::find(s_PermanentMessages.begin(), s_PermanentMessages.end(), name) !=
                         s_PermanentMessages.end();
        if (!permanent) s_MessagesToRemove.push_back(name);
    }
    for (const auto& name : s_MessagesToRemove) EraseEntry(name);
}

}  // namespace CV
