#pragma once
// The queues of layout and graphic rebuilds that run once per frame before the canvases
// render: layout first (Prelayout, Layout, PostLayout, parents before children), then
// graphics (PreRender, LatePreRender).
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace engine::ui {

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4, MaxUpdateValue = 5 };

class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate executing) = 0;
    virtual Transform* canvasElementTransform() const = 0;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
    virtual bool IsDestroyed() const { return false; }
    // The object whose death ends this element (a component); null for elements that own
    // themselves. Two elements with the same identity are one queue entry.
    virtual Object* canvasElementOwner() const = 0;
    virtual const void* canvasElementIdentity() const { return this; }
};

class CanvasUpdateRegistry {
public:
    static CanvasUpdateRegistry& instance();

    static void RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static bool TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static void RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static bool TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static bool IsRebuildingLayout() { return instance().m_PerformingLayoutUpdate; }
    static bool IsRebuildingGraphics() { return instance().m_PerformingGraphicUpdate; }

    // Runs both queues. A call from inside a rebuild returns at once.
    void PerformUpdate();

    std::size_t layoutQueueCount() const { return m_Layout.items.size(); }
    std::size_t graphicQueueCount() const { return m_Graphic.items.size(); }
    // Drops every queued element (tests, shutdown).
    void Clear();

private:
    // The queued identities: open addressing in one array, emptied every frame without
    // freeing (a node-based set allocated once per queued element).
    class KeySet {
    public:
        bool insert(const void* key);  // false when present
        bool erase(const void* key);   // false when absent
        void clear();

    private:
        std::size_t Find(const void* key) const;  // its slot, or the first free one on its path
        void Grow();
        std::vector<const void*> m_Slots;  // null: free
        std::size_t m_Used = 0;            // live keys and tombstones
    };

    struct Entry {
        ICanvasElement* element = nullptr;  // null once removed
        ObjRef<Object> owner;
        bool owned = false;
        const void* identity = nullptr;
    };
    struct Queue {
        std::vector<Entry> items;
        KeySet keys;
        bool Add(ICanvasElement* element);
        void Remove(ICanvasElement* element, bool tombstone);
    };
    static bool Valid(const Entry& e);

    Queue m_Layout;
    Queue m_Graphic;
    // The queue being completed; kept so its storage passes back to the queues.
    std::vector<Entry> m_Done;
    bool m_PerformingLayoutUpdate = false;
    bool m_PerformingGraphicUpdate = false;
};

}  // namespace engine::ui
