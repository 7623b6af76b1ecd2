/*
 * Keeps one process-wide table from class name to factory, base name and flags. The registration
 * templates fill it through Add, and the queries look entries up by name. Bases are stored as
 * plain names, so ancestry is worked out at query time by walking from entry to entry.
 */
#include "engine/assets/AssetTypes.h"

#include <map>
#include <mutex>
#include <set>

namespace engine {

namespace {
struct Entry {
    std::string base;
    AssetTypes::Factory factory;
    std::map<std::string, bool, std::less<>> flags;
};
std::map<std::string, Entry, std::less<>>& Types() {
    static std::map<std::string, Entry, std::less<>> s_Types;
    return s_Types;
}
}  // namespace

void AssetTypes::Add(std::string_view name, const char* base, Factory factory, bool abstract) {
    // Indexing reuses an existing entry, so adding a name again replaces its base and factory but
    // keeps flags that were set earlier.
    Entry& e = Types()[std::string(name)];
    e.base = base ? base : "";
    e.factory = abstract ? nullptr : std::move(factory);
}

Object* AssetTypes::Create(std::string_view typeName) {
    auto it = Types().find(typeName);
    if (it == Types().end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

bool AssetTypes::IsKnown(std::string_view typeName) { return Types().count(typeName) > 0; }

std::string AssetTypes::BaseOf(std::string_view typeName) {
    auto it = Types().find(typeName);
    return it == Types().end() ? std::string() : it->second.base;
}

bool AssetTypes::DerivesFrom(std::string_view typeName, std::string_view baseName) {
    std::string current(typeName);
    // The depth limit ends a cyclic chain such as A to B to A after 64 names instead of looping
    // forever.
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        if (current == baseName) return true;
        current = BaseOf(current);
    }
    return false;
}

void AssetTypes::SetFlag(std::string_view typeName, std::string_view flag, bool value) {
    Types()[std::string(typeName)].flags[std::string(flag)] = value;
}

bool AssetTypes::HasFlag(std::string_view typeName, std::string_view flag) {
    std::string current(typeName);
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        auto it = Types().find(current);
        if (it == Types().end()) return false;
        auto f = it->second.flags.find(flag);
        // The nearest class that stores the flag decides, so false on a subclass hides true on its
        // base.
        if (f != it->second.flags.end()) return f->second;
        current = it->second.base;
    }
    return false;
}

}  // namespace engine
