#pragma once
// A key for an object that stays unique after the object died (slot and generation of its
// handle), so maps keyed by it can still find an entry of a destroyed object.
#include <cstdint>

#include "engine/core/Object.h"

namespace Corvane::Addressable {

inline std::uint64_t ObjectKey(engine::ObjectRegistry::Handle handle) {
    return (static_cast<std::uint64_t>(handle.slot) << 32) | handle.generation;
}
inline std::uint64_t ObjectKey(const engine::Object* object) { return object ? ObjectKey(object->handle()) : 0; }

}  // namespace Corvane::Addressable
