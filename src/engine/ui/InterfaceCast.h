#pragma once
// dynamic_cast with the answer cached per concrete type: the layout and event passes cast
// every component of every rect several times a frame, and the plain cast dominated them.
#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine::ui {

template <typename T>
T* InterfaceCast(Object* object) {
    if (!object) return nullptr;
    struct Entry {
        std::ptrdiff_t offset;
        bool ok;
    };
    // Keyed by the type_info's address: one object per type in a statically linked program;
    // a duplicate would only cost a second entry, never a wrong answer.
    thread_local std::unordered_map<const std::type_info*, Entry> s_Cache;
    const std::type_info* type = &typeid(*object);
    char* complete = static_cast<char*>(dynamic_cast<void*>(object));
    auto it = s_Cache.find(type);
    if (it == s_Cache.end()) {
        T* t = dynamic_cast<T*>(object);
        it = s_Cache.emplace(type, Entry{t ? reinterpret_cast<char*>(t) - complete : 0, t != nullptr}).first;
    }
    return it->second.ok ? reinterpret_cast<T*>(complete + it->second.offset) : nullptr;
}

template <typename T>
const T* InterfaceCast(const Object* object) {
    return InterfaceCast<T>(const_cast<Object*>(object));
}

}  // namespace engine::ui
