/*
 * Holds objects whose destruction is deferred until Flush, through references that yield null once
 * the object is gone.
 */
#include "engine/core/DestroyQueue.h"

namespace engine {

namespace {
std::vector<ObjRef<Object>>& Pending() {
    static std::vector<ObjRef<Object>> s_Pending;
    return s_Pending;
}
}  // namespace

void DestroyQueue::Enqueue(Object* object) { Pending().emplace_back(object); }

void DestroyQueue::DestroyNow(Object* object) {
    if (object) object->DestroyInternal();
}

void DestroyQueue::Flush() {
    auto& pending = Pending();
    while (!pending.empty()) {
        std::vector<ObjRef<Object>> batch;
        // DestroyInternal may enqueue more objects; they land in the emptied queue, and the outer
        // loop takes them next.
        batch.swap(pending);
        for (auto& ref : batch) {
            if (Object* o = ref.Get()) o->DestroyInternal();
        }
    }
}

bool DestroyQueue::Empty() { return Pending().empty(); }

}  // namespace engine
