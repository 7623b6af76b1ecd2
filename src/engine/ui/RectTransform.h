#pragma once
// A transform with a rectangle laid out against the parent rectangle: anchors, pivot,
// anchored position and size delta. The anchored position is the stored value; the
// local position follows it whenever the parent rectangle changes.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Math.h"
#include "engine/ui/InterfaceCast.h"

namespace engine::ui {

class ILayoutElement;
class ILayoutIgnorer;
class ILayoutController;

// One component of a rect's object that takes part in layout, with its layout interfaces
// looked up once. Whether it is live and enabled is asked at each use, as before.
struct LayoutPart {
    Component* component;
    Behaviour* behaviour;  // null for a component without an enabled switch
    ILayoutElement* element;
    ILayoutIgnorer* ignorer;
    ILayoutController* controller;
    bool group;           // an ILayoutGroup
    bool selfController;  // an ILayoutSelfController

    bool Live() const { return !component->IsDestroying(); }
    bool ActiveOrPlain() const { return !behaviour || behaviour->isActiveAndEnabled(); }
};

// Which rect properties a layout controller drives (a record; nothing is locked).
enum class DrivenTransformProperties : std::uint32_t {
    None = 0,
    AnchoredPositionX = 1 << 1,
    AnchoredPositionY = 1 << 2,
    AnchoredPositionZ = 1 << 3,
    Rotation = 1 << 4,
    ScaleX = 1 << 5,
    ScaleY = 1 << 6,
    ScaleZ = 1 << 7,
    AnchorMinX = 1 << 8,
    AnchorMinY = 1 << 9,
    AnchorMaxX = 1 << 10,
    AnchorMaxY = 1 << 11,
    SizeDeltaX = 1 << 12,
    SizeDeltaY = 1 << 13,
    PivotX = 1 << 14,
    PivotY = 1 << 15,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    AnchoredPosition3D = AnchoredPosition | AnchoredPositionZ,
    Scale = ScaleX | ScaleY | ScaleZ,
    AnchorMin = AnchorMinX | AnchorMinY,
    AnchorMax = AnchorMaxX | AnchorMaxY,
    Anchors = AnchorMin | AnchorMax,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    Pivot = PivotX | PivotY,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return static_cast<DrivenTransformProperties>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr DrivenTransformProperties operator&(DrivenTransformProperties a, DrivenTransformProperties b) {
    return static_cast<DrivenTransformProperties>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(DrivenTransformProperties a, DrivenTransformProperties b) {
    return (static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b)) != 0;
}

class RectTransform final : public Transform {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();

    // The object as a rect transform, or null: InterfaceCast<RectTransform> with the answer for
    // a finished rect transform inline (the class is final, so all of them share one vtable);
    // layout steps make this cast many times per child.
    static RectTransform* Of(Object* object) {
        if (object && detail::VtableOf(object) == s_Vtable.load(std::memory_order_relaxed))
            return static_cast<RectTransform*>(object);
        return InterfaceCast<RectTransform>(object);
    }
    static const RectTransform* Of(const Object* object) { return Of(const_cast<Object*>(object)); }

    Rect rect() const { return m_Rect; }

    Vector2 anchorMin() const { return m_AnchorMin; }
    void set_anchorMin(const Vector2& value);
    Vector2 anchorMax() const { return m_AnchorMax; }
    void set_anchorMax(const Vector2& value);
    Vector2 anchoredPosition() const { return m_AnchoredPosition; }
    void set_anchoredPosition(const Vector2& value);
    Vector3 anchoredPosition3D() const { return {m_AnchoredPosition.x, m_AnchoredPosition.y, localPosition().z}; }
    void set_anchoredPosition3D(const Vector3& value);
    Vector2 sizeDelta() const { return m_SizeDelta; }
    void set_sizeDelta(const Vector2& value);
    Vector2 pivot() const { return m_Pivot; }
    void set_pivot(const Vector2& value);

    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right one.
    Vector2 offsetMin() const;
    void set_offsetMin(const Vector2& value);
    Vector2 offsetMax() const;
    void set_offsetMax(const Vector2& value);

    // Sets every layout property at once; one dimension check at the end.
    void SetLayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& anchoredPosition,
                   const Vector2& sizeDelta, const Vector2& pivot);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // The parent's rect size, zero when the parent is not a rect transform.
    Vector2 parentSize() const;

    // Driven-property record, kept by DrivenRectTransformTracker.
    DrivenTransformProperties drivenProperties() const { return m_Driven; }
    Object* drivenByObject() const;

    // The layout parts of this object's components, in component order. The layout pass walks
    // every child's components several times a frame; the casts are redone only after the
    // component list changed. A callback may change it: re-read it after calling out.
    const std::vector<LayoutPart>& layoutParts() {
        const GameObject* go = gameObject();
        const std::uint32_t version = go ? go->componentsVersion() : 0;
        if (version != m_LayoutPartsVersion) RefreshLayoutParts(version);
        return m_LayoutParts;
    }

    const char* GetTypeName() const override { return "engine.ui.RectTransform"; }

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;
    void OnBeforeParentChange(Transform* newParent, bool worldPositionStays) override;
    void CopyFrom(Transform& other) override;

private:
    friend class DrivenRectTransformTracker;
    Vector2 AnchorReference() const;
    Rect ComputeRect() const;
    // Re-derives rect and local position; fires the dimension callback when the rect changed.
    void Refresh();
    void ApplyLocalPosition();
    void OnParentRectChanged();
    void RebaseKeepingLocal();
    void RefreshLayoutParts(std::uint32_t version);

    static inline std::atomic<std::uintptr_t> s_Vtable{0};

    std::vector<LayoutPart> m_LayoutParts;
    std::uint32_t m_LayoutPartsVersion = 0;  // an object's component versions start above it
    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_AnchoredPosition{0.0f, 0.0f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Rect m_Rect{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector3 m_SyncedLocal;
    bool m_Syncing = false;
    bool m_KeepAnchoredOnReparent = false;
    DrivenTransformProperties m_Driven = DrivenTransformProperties::None;
    ObjectRegistry::Handle m_DrivenBy;
};

// Records which controller drives which properties of which rects; Clear forgets them.
class DrivenRectTransformTracker {
public:
    DrivenRectTransformTracker() = default;
    ~DrivenRectTransformTracker() { Clear(); }
    DrivenRectTransformTracker(const DrivenRectTransformTracker&) = delete;
    DrivenRectTransformTracker& operator=(const DrivenRectTransformTracker&) = delete;

    void Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties properties);
    void Clear();
    std::size_t count() const { return m_Entries.size(); }
    // The properties this tracker drives on the rect (None when it holds no entry for it).
    DrivenTransformProperties PropertiesOf(const RectTransform* rectTransform) const;

private:
    struct Entry {
        ObjRef<RectTransform> rect;
        DrivenTransformProperties properties;
    };
    std::vector<Entry> m_Entries;
};

}  // namespace engine::ui
