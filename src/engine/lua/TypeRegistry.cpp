/*
 * Records bound types and answers lookups by name, C++ type or slot. Add enters a record in all
 * three indexes, while m_Types alone owns it. The TypeInfo methods walk the base links depth
 * first, so with several bases the first match in list order wins.
 */
#include "engine/lua/TypeRegistry.h"

#include <atomic>
#include <stdexcept>

namespace engine::lua {

int NextTypeSlot() {
    static std::atomic<int> s_Next{0};
    return s_Next.fetch_add(1);
}

// Each step adjusts the pointer through link.up before asking the base, since a base subobject may
// sit at another address than the derived object.
void* TypeInfo::CastTo(void* object, const TypeInfo* target) const {
    if (this == target) return object;
    for (const BaseLink& link : bases) {
        if (void* cast = link.base->CastTo(link.up(object), target)) return cast;
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* target) const {
    if (this == target) return true;
    for (const BaseLink& link : bases) {
        if (link.base->IsA(target)) return true;
    }
    return false;
}

// A type's own members hide those of its bases. The result points into a `members` vector, so
// adding a member there can invalidate it.
const MemberInfo* TypeInfo::FindMember(std::string_view member) const {
    for (const MemberInfo& m : members) {
        if (m.name == member) return &m;
    }
    for (const BaseLink& link : bases) {
        if (const MemberInfo* m = link.base->FindMember(member)) return m;
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
    auto it = m_ByName.find(std::string(fullName));
    return it == m_ByName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = m_ByType.find(type);
    return it == m_ByType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(m_Types.size());
    for (const auto& t : m_Types) all.push_back(t.get());
    return all;
}

TypeInfo* TypeRegistry::Add(std::string_view fullName, TypeKind kind, std::type_index type, int slot, bool& created) {
    created = false;
    auto byName = m_ByName.find(std::string(fullName));
    auto byType = m_ByType.find(type);
    if (byName != m_ByName.end() || byType != m_ByType.end()) {
        // Binding the same name, type and kind again returns the existing record with `created`
        // false; a partial match throws before anything changes.
        if (byName != m_ByName.end() && byType != m_ByType.end() && byName->second == byType->second &&
            byName->second->kind == kind) {
            return byName->second;
        }
        throw std::logic_error("lua: '" + std::string(fullName) + "' is already bound to another type or name");
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(fullName);
    info->kind = kind;
    info->cppType = type;
    TypeInfo* raw = info.get();
    m_Types.push_back(std::move(info));
    m_ByName.emplace(raw->name, raw);
    m_ByType.emplace(type, raw);
    // Slots are numbered across the process, so gaps are normal: slot 5 in an empty registry grows
    // the vector to 6, with 0 to 4 null.
    if (slot >= static_cast<int>(m_BySlot.size())) m_BySlot.resize(slot + 1, nullptr);
    m_BySlot[slot] = raw;
    created = true;
    return raw;
}

// Frees the records last, after the indexes pointing at them. TypeInfo pointers handed out earlier
// dangle from here on.
void TypeRegistry::Clear() {
    m_BySlot.clear();
    m_ByName.clear();
    m_ByType.clear();
    m_Types.clear();
}

}  // namespace engine::lua
