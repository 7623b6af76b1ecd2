#include "engine/core/Object.h"

#include <atomic>
#include <vector>

#include "engine/core/DestroyQueue.h"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Slot 0 is never used, so a default handle never resolves.
std::vector<Slot>& Slots() {
    static std::vector<Slot> s_Slots(1);
    return s_Slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> s_Free;
    return s_Free;
}
// The table as Resolve reads it, without the guard of a function-local static: resolving
// runs far more often than registering. Empty until the first object registers.
struct SlotView {
    const Slot* data = nullptr;
    std::size_t size = 0;
};
constinit SlotView s_View;
std::size_t s_Live = 0;
std::atomic<std::int64_t> s_NextId{1};
}  // namespace

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        s_View = {slots.data(), slots.size()};
    }
    slots[index].object = object;
    ++s_Live;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    auto& slots = Slots();
    if (handle.slot == 0 || handle.slot >= slots.size()) return;
    Slot& slot = slots[handle.slot];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    FreeSlots().push_back(handle.slot);
    --s_Live;
}

Object* ObjectRegistry::Resolve(Handle handle) {
    // Slot 0 holds no object, so it needs no test of its own.
    if (handle.slot >= s_View.size) return nullptr;
    const Slot& slot = s_View.data[handle.slot];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() { return s_Live; }

Object::Object() : m_InstanceId(s_NextId.fetch_add(1)), m_Handle(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(m_Handle); }

void Object::Destroy(Object* object) {
    if (!object || object->m_Destroying) return;
    object->m_Destroying = true;
    DestroyQueue::Enqueue(object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    object->m_Destroying = true;
    DestroyQueue::DestroyNow(object);
}

}  // namespace engine
