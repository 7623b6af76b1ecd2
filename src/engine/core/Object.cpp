/*
 * Gives each object an id and a slot in a table, and starts its destruction. The constructor
 * registers the object and the destructor frees the slot for reuse, while both destroy calls mark
 * the object and hand it to DestroyQueue. The table and free list have no lock, so objects must
 * not be created or deleted concurrently.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <vector>

#include "engine/core/DestroyQueue.h"

namespace engine {

// Slot 0 is never used, so a default handle never resolves. Never freed: objects torn down
// during exit still resolve through the view.
std::vector<ObjectRegistry::Slot>& ObjectRegistry::Table() {
    static auto* s_Table = new std::vector<Slot>(1);
    return *s_Table;
}

namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> s_Free;
    return s_Free;
}
std::size_t s_Live = 0;
std::atomic<std::int64_t> s_NextId{1};
}  // namespace

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    auto& slots = Table();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        s_Slots = slots.data();  // the table may have moved
        s_Count = static_cast<std::uint32_t>(slots.size());
    }
    slots[index].object = object;
    ++s_Live;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    auto& slots = Table();
    if (handle.slot == 0 || handle.slot >= slots.size()) return;
    Slot& slot = slots[handle.slot];
    // A handle whose slot has moved on is ignored, so unregistering twice cannot free the slot
    // twice.
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    // Outdates old handles: after slot 5 goes from generation 1 to 2, {5, 1} resolves to null even
    // when a new object holds {5, 2}.
    ++slot.generation;
    FreeSlots().push_back(handle.slot);
    --s_Live;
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
    // Unlike Destroy, this does not stop at an object already marked, so one waiting in the queue
    // can still be destroyed now.
    object->m_Destroying = true;
    DestroyQueue::DestroyNow(object);
}

}  // namespace engine
