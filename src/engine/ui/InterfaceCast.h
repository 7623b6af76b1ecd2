#pragma once
// dynamic_cast with the answer cached per concrete type: the layout and event passes cast
// every component of every rect several times a frame, and the plain cast dominated them.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine::ui {

namespace detail {
// One direct-mapped slot table per target type and thread: a hit costs a vtable read and a
// compare. A collision only evicts the other type's answer, which is worked out again.
struct InterfaceCastSlot {
    const std::type_info* type;
    std::ptrdiff_t offset;  // from the complete object; kInterfaceCastNone when the cast fails
};
inline constexpr std::ptrdiff_t kInterfaceCastNone = PTRDIFF_MIN;
inline constexpr std::size_t kInterfaceCastSlots = 64;
}  // namespace detail

template <typename T>
T* InterfaceCast(Object* object) {
    if (!object) return nullptr;
    // Trivially constructed, so the thread-local needs no guard on access.
    thread_local detail::InterfaceCastSlot s_Slots[detail::kInterfaceCastSlots];
    const std::type_info* type = &typeid(*object);
    char* complete = static_cast<char*>(dynamic_cast<void*>(object));
    // type_info objects sit a few words apart: the low bits above the alignment spread them.
    auto& slot = s_Slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % detail::kInterfaceCastSlots];
    if (slot.type != type) {
        T* t = dynamic_cast<T*>(object);
        slot.offset = t ? reinterpret_cast<char*>(t) - complete : detail::kInterfaceCastNone;
        slot.type = type;
    }
    return slot.offset != detail::kInterfaceCastNone ? reinterpret_cast<T*>(complete + slot.offset) : nullptr;
}

template <typename T>
const T* InterfaceCast(const Object* object) {
    return InterfaceCast<T>(const_cast<Object*>(object));
}

}  // namespace engine::ui
