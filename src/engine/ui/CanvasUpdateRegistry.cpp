/*
 * Collects elements that need a layout or graphic rebuild and runs them in phases when
 * PerformUpdate is called. Each queue pairs an ordered list of entries with a hash set of
 * identities, which turns away duplicates without scanning the list. The static register calls
 * feed the queues of one shared instance, and the two performing flags decide whether an element
 * may join and how it is taken out. Layout is finished before graphics start, so a graphic rebuild
 * queued by a layout step still runs in the same update.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"

namespace engine::ui {

CanvasUpdateRegistry& CanvasUpdateRegistry::instance() {
    // Built on the first call and shared by all the static functions.
    static CanvasUpdateRegistry s_Instance;
    return s_Instance;
}

namespace {
// Marks an erased slot so that probes run past it.
const char kErasedKey = 0;
// The address of a private constant cannot equal the address of another live object, so it never
// collides with an element's identity.
const void* const kErased = &kErasedKey;

// Aligned pointers share their low bits, so the key is multiplied and higher bits are taken to
// spread it. The mask must be a power of two minus one, which Grow ensures with sizes 64, 128, 256
// and so on.
std::size_t SlotOf(const void* key, std::size_t mask) {
    const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 32) & mask;
}
}  // namespace

// Linear probing that wraps at the end. An erased slot does not end the search, because the key
// may lie beyond it, but the first one passed is returned if a null slot shows the key is absent.
// The table must not be empty and must hold a null slot, or an absent key would loop forever.
std::size_t CanvasUpdateRegistry::KeySet::Find(const void* key) const {
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t free = m_Slots.size();
    for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        const void* k = m_Slots[i];
        if (k == key) return i;
        if (k == kErased) {
            if (free == m_Slots.size()) free = i;
        } else if (!k) {
            return free == m_Slots.size() ? i : free;
        }
    }
}

void CanvasUpdateRegistry::KeySet::Grow() {
    std::vector<const void*> old(std::max<std::size_t>(64, m_Slots.size() * 2), nullptr);
    old.swap(m_Slots);
    // Erased markers are not carried over, so the count starts again from the live keys: 32 used
    // slots with 12 erased come back as 20.
    m_Used = 0;
    for (const void* k : old)
        if (k && k != kErased) {
            m_Slots[Find(k)] = k;
            ++m_Used;
        }
}

bool CanvasUpdateRegistry::KeySet::insert(const void* key) {
    // At most half full, so every probe meets a free slot.
    if ((m_Used + 1) * 2 > m_Slots.size()) Grow();
    const std::size_t i = Find(key);
    if (m_Slots[i] == key) return false;
    // A reused erased slot was counted when it was first filled, so just a null slot raises the
    // count.
    if (!m_Slots[i]) ++m_Used;
    m_Slots[i] = key;
    return true;
}

bool CanvasUpdateRegistry::KeySet::erase(const void* key) {
    // Find would compute its mask from a size of zero here.
    if (m_Slots.empty()) return false;
    const std::size_t i = Find(key);
    if (m_Slots[i] != key) return false;
    // Writing null instead would cut the probe path of keys stored further along. m_Used stays as
    // it is, because the slot is not free.
    m_Slots[i] = kErased;
    return true;
}

void CanvasUpdateRegistry::KeySet::clear() {
    if (m_Used == 0) return;
    std::fill(m_Slots.begin(), m_Slots.end(), nullptr);
    m_Used = 0;
}

bool CanvasUpdateRegistry::Queue::Add(ICanvasElement* element) {
    const void* key = element->canvasElementIdentity();
    if (!keys.insert(key)) {
        // The same identity may belong to a dead element whose memory was reused.
        for (Entry& old : items) {
            if (old.identity != key || Valid(old)) continue;
            // The entry is about to be overwritten and will not reach the completion pass, so an
            // element without an owner is told now. One with an owner is not called, as it may
            // have died with that owner.
            if (old.element && !old.owned) old.element->LayoutComplete();
            old = Entry{};
            old.identity = key;
            old.element = element;
            if (Object* o = element->canvasElementOwner()) {
                old.owner = ObjRef<Object>(o);
                old.owned = true;
            }
            return true;
        }
        // A live entry already stands for this identity.
        return false;
    }
    Entry e;
    e.element = element;
    if (Object* o = element->canvasElementOwner()) {
        e.owner = ObjRef<Object>(o);
        e.owned = true;
    }
    e.identity = key;
    items.push_back(e);
    return true;
}

void CanvasUpdateRegistry::Queue::Remove(ICanvasElement* element, bool tombstone) {
    const void* key = element->canvasElementIdentity();
    if (!keys.erase(key)) return;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->identity != key) continue;
        if (tombstone) {
            it->element = nullptr;
        } else {
            items.erase(it);
        }
        return;
    }
}

bool CanvasUpdateRegistry::Valid(const Entry& e) {
    if (!e.element) return false;
    // The owner is tested before the element is called, because the element pointer may dangle
    // once its owner is dead.
    if (e.owned && !e.owner) return false;
    return !e.element->IsDestroyed();
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    TryRegisterCanvasElementForLayoutRebuild(element);
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    if (!element) return false;
    // Unlike graphics, layout accepts elements at any time. One queued while graphics are being
    // rebuilt waits for the next PerformUpdate.
    return instance().m_Layout.Add(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    TryRegisterCanvasElementForGraphicRebuild(element);
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    if (!element) return false;
    auto& self = instance();
    if (self.m_PerformingGraphicUpdate) {
        Debug::LogError("Trying to add an element for graphic rebuild while already inside a graphic rebuild loop. This is not supported.");
        return false;
    }
    return self.m_Graphic.Add(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
    if (!element) return;
    auto& self = instance();
    // Inside a loop the entry stays in place, emptied, so indexes hold.
    self.m_Layout.Remove(element, self.m_PerformingLayoutUpdate);
    // Each queue looks at its own flag: during the layout loop a graphic entry can be erased
    // outright, as nothing is walking that list.
    self.m_Graphic.Remove(element, self.m_PerformingGraphicUpdate);
}

namespace {
constexpr std::size_t kPrefetchAhead = 4;

// Depth in the hierarchy: 0 for a root or for null, 2 for a grandchild of the root.
int ParentCount(Transform* t) {
    int n = 0;
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++n;
    return n;
}
}  // namespace

void CanvasUpdateRegistry::PerformUpdate() {
    if (m_PerformingLayoutUpdate || m_PerformingGraphicUpdate) return;

    m_PerformingLayoutUpdate = true;
    // Must come before the sort, whose comparison calls into each element. Being stable, the sort
    // keeps the queue order among elements of equal depth.
    std::erase_if(m_Layout.items, [](const Entry& e) { return !Valid(e); });
    std::stable_sort(m_Layout.items.begin(), m_Layout.items.end(), [](const Entry& a, const Entry& b) {
        return ParentCount(a.element->canvasElementTransform()) < ParentCount(b.element->canvasElementTransform());
    });
    // Elements queued during the loop join it (the count is read again each step).
    for (int phase = 0; phase <= static_cast<int>(CanvasUpdate::PostLayout); ++phase) {
        // An element appended during the Layout phase still gets Layout and PostLayout, but not
        // Prelayout, and it stays at the end, unsorted.
        for (std::size_t j = 0; j < m_Layout.items.size(); ++j) {
            // A copy, because Rebuild may queue more elements and make the vector move its
            // storage.
            Entry e = m_Layout.items[j];
            if (Valid(e)) Guarded([&] { e.element->Rebuild(static_cast<CanvasUpdate>(phase)); });
        }
    }
    std::vector<Entry>& done = m_Done;
    done.clear();
    // Emptying the queue before the completion calls lets LayoutComplete queue its element again
    // for the next update without disturbing the list being walked.
    done.swap(m_Layout.items);
    m_Layout.keys.clear();
    for (Entry& e : done)
        if (e.element && (!e.owned || e.owner)) Guarded([&] { e.element->LayoutComplete(); });
    m_PerformingLayoutUpdate = false;

    m_PerformingGraphicUpdate = true;
    for (int phase = static_cast<int>(CanvasUpdate::PreRender); phase < static_cast<int>(CanvasUpdate::MaxUpdateValue);
         ++phase) {
        for (std::size_t k = 0; k < m_Graphic.items.size(); ++k) {
            // The elements lie scattered in memory: ask for one a few steps ahead.
            if (k + kPrefetchAhead < m_Graphic.items.size()) __builtin_prefetch(m_Graphic.items[k + kPrefetchAhead].element);
            Entry e = m_Graphic.items[k];
            if (Valid(e)) Guarded([&] { e.element->Rebuild(static_cast<CanvasUpdate>(phase)); });
        }
    }
    done.clear();
    done.swap(m_Graphic.items);
    m_Graphic.keys.clear();
    for (Entry& e : done)
        if (e.element && (!e.owned || e.owner)) Guarded([&] { e.element->GraphicUpdateComplete(); });
    done.clear();
    // Cleared after the completion calls, so a graphic registration made from
    // GraphicUpdateComplete is refused as well.
    m_PerformingGraphicUpdate = false;
}

void CanvasUpdateRegistry::Clear() {
    m_Layout.items.clear();
    m_Layout.keys.clear();
    m_Graphic.items.clear();
    m_Graphic.keys.clear();
}

}  // namespace engine::ui
