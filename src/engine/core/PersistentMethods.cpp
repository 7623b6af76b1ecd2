/*
 * Keeps the process-wide table of methods that stored event calls can bind to, grouped by method
 * name. Register feeds Add, and PersistentEventBase::Prepare queries Find and then Has, each under
 * the table's lock. Entries are immutable and shared, so one that was handed out stays usable
 * after it is replaced or unregistered.
 */
#include "engine/core/PersistentMethods.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Registration happens at start, lookups on the main thread; the lock keeps a late
// registration from another thread safe.
struct Table {
    std::mutex lock;
    std::unordered_map<std::string, std::vector<std::shared_ptr<const PersistentMethods::Entry>>> byName;
};

Table& Methods() {
    static Table s_Table;
    return s_Table;
}

}  // namespace

void PersistentMethods::Add(Entry entry) {
    auto& t = Methods();
    std::lock_guard guard(t.lock);
    auto& list = t.byName[entry.name];
    // Owner and signature identify an entry within a name, so registering the same pair again
    // replaces it, while overloads sit side by side.
    auto same = std::find_if(list.begin(), list.end(), [&](const auto& e) {
        return e->owner == entry.owner && e->signature == entry.signature;
    });
    auto shared = std::make_shared<const Entry>(std::move(entry));
    if (same != list.end())
        *same = std::move(shared);
    else
        list.push_back(std::move(shared));
}

std::shared_ptr<const PersistentMethods::Entry> PersistentMethods::Find(const Object& target, std::string_view name, std::type_index signature) {
    auto& t = Methods();
    std::lock_guard guard(t.lock);
    auto it = t.byName.find(std::string(name));
    if (it == t.byName.end()) return nullptr;
    std::shared_ptr<const Entry> found;
    for (const auto& e : it->second) {
        if (e->signature != signature || !e->accepts(target)) continue;
        if (e->owner == std::type_index(typeid(target))) return e;
        // Without an entry for the exact type, the first accepted one in registration order is
        // kept, which need not be the closest base.
        if (!found) found = e;
    }
    return found;
}

// Ignores the signature, which lets Prepare tell a method with unsuitable parameters from an
// unknown name.
bool PersistentMethods::Has(const Object& target, std::string_view name) {
    auto& t = Methods();
    std::lock_guard guard(t.lock);
    auto it = t.byName.find(std::string(name));
    if (it == t.byName.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const auto& e) { return e->accepts(target); });
}

void PersistentMethods::Unregister(std::type_index owner, std::string_view name) {
    auto& t = Methods();
    std::lock_guard guard(t.lock);
    auto it = t.byName.find(std::string(name));
    if (it == t.byName.end()) return;
    // Drops all overloads of this owner but leaves entries registered for its bases, which Find
    // can still return.
    std::erase_if(it->second, [&](const auto& e) { return e->owner == owner; });
}

}  // namespace engine
