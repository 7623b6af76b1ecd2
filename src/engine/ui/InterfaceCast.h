#pragma once
// dynamic_cast with the answer cached per concrete type: the layout and event passes cast
// every component of every rect several times a frame, and the plain cast dominated them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine::ui {

static_assert(std::is_polymorphic_v<Object>, "the cache keys on the vtable pointer at the start of an Object");

namespace detail {
// One direct-mapped slot table per target type and thread, keyed by the object's vtable
// pointer: every object of one dynamic type shares it (while it is being built or torn
// down too, when dynamic_cast follows the same pointer), so a hit costs one load, a
// compare and an add. A collision only evicts the other type's answer, worked out again.
struct InterfaceCastSlot {
    std::uintptr_t vtable;
    std::ptrdiff_t offset;  // from the Object base; kInterfaceCastNone when the cast fails
};
inline constexpr std::ptrdiff_t kInterfaceCastNone = PTRDIFF_MIN;
inline constexpr unsigned kInterfaceCastSlotBits = 6;

inline std::uintptr_t VtableOf(const Object* object) {
    std::uintptr_t vtable;
    std::memcpy(&vtable, static_cast<const void*>(object), sizeof vtable);
    return vtable;
}
}  // namespace detail

template <typename T>
T* InterfaceCast(Object* object) {
    if (!object) return nullptr;
    // Trivially constructed, so the thread-local needs no guard on access.
    thread_local detail::InterfaceCastSlot s_Slots[std::size_t{1} << detail::kInterfaceCastSlotBits];
    const std::uintptr_t vtable = detail::VtableOf(object);
    // Vtables sit at irregular distances: a multiplicative hash spreads them over the slots.
    auto& slot = s_Slots[(static_cast<std::uint64_t>(vtable) * 0x9E3779B97F4A7C15ull) >>
                         (64 - detail::kInterfaceCastSlotBits)];
    if (slot.vtable != vtable) {
        T* t = dynamic_cast<T*>(object);
        slot.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(object) : detail::kInterfaceCastNone;
        slot.vtable = vtable;
    }
    return slot.offset != detail::kInterfaceCastNone ? reinterpret_cast<T*>(reinterpret_cast<char*>(object) + slot.offset)
                                                     : nullptr;
}

template <typename T>
const T* InterfaceCast(const Object* object) {
    return InterfaceCast<T>(const_cast<Object*>(object));
}

}  // namespace engine::ui
