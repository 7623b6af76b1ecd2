/*
 * Declares a component with three roles: handler of drag and scroll events, canvas element that
 * takes part in rebuilds, and layout group that also answers as a layout element. The inline
 * setters mostly just store their value; set_viewport also calls SetDirtyCaching, and the
 * single-axis position setters pass through the virtual SetNormalizedPosition. Velocity, drag
 * state and the content and view bounds are kept in protected fields, so they are shared by the
 * methods here and open to subclasses. The resolved view rectangle alone is private and is read
 * through viewRect().
 */
#pragma once
// A scroll view: drags move the content inside the viewport; on release the content
// glides on (inertia, decelerating by decelerationRate per second) and, when Elastic,
// springs back inside the bounds with a critically damped step; Clamped stops at the edges.
#include "engine/core/PersistentEvent.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IDragHandler,
                   public IScrollHandler,
                   public ICanvasElement,
                   public ILayoutElement,
                   public ILayoutGroup {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return m_Content.Get(); }
    // Swaps the reference and nothing else: velocity, drag state and stored bounds stay as they
    // were, and nothing is marked dirty by this call.
    void set_content(RectTransform* v) { m_Content = ObjRef<RectTransform>(v); }
    bool horizontal() const { return m_Horizontal; }
    void set_horizontal(bool v) { m_Horizontal = v; }
    bool vertical() const { return m_Vertical; }
    void set_vertical(bool v) { m_Vertical = v; }
    MovementType movementType() const { return m_MovementType; }
    void set_movementType(MovementType v) { m_MovementType = v; }
    float elasticity() const { return m_Elasticity; }
    // Stored as given, with no range check, like the other number setters here; a caller that
    // needs a limit must apply it first.
    void set_elasticity(float v) { m_Elasticity = v; }
    bool inertia() const { return m_Inertia; }
    void set_inertia(bool v) { m_Inertia = v; }
    float decelerationRate() const { return m_DecelerationRate; }
    void set_decelerationRate(float v) { m_DecelerationRate = v; }
    float scrollSensitivity() const { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float v) { m_ScrollSensitivity = v; }
    RectTransform* viewport() const { return m_Viewport.Get(); }
    void set_viewport(RectTransform* v) {
        // The new reference has to be in place before SetDirtyCaching runs, so that whatever
        // reacts to the call already sees the new viewport.
        m_Viewport = ObjRef<RectTransform>(v);
        SetDirtyCaching();
    }
    // Hands out the event itself, not a copy, so listeners added through the reference stay on
    // this component.
    PersistentEvent<Vector2>& onValueChanged() { return m_OnValueChanged; }

    Vector2 velocity() const { return m_Velocity; }
    void set_velocity(const Vector2& v) { m_Velocity = v; }
    bool dragging() const { return m_Dragging; }

    // Not const, unlike the plain getters above, so it can't be called through a const ScrollRect.
    Vector2 normalizedPosition();
    void set_normalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition();
    // Axis 0 is horizontal and axis 1 vertical: passing 0.25 here becomes
    // SetNormalizedPosition(0.25, 0). An override of that method therefore sees both single-axis
    // setters.
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // Clears the velocity only; a drag in progress stays flagged in m_Dragging, and the content is
    // not moved.
    virtual void StopMovement() { m_Velocity = Vector2::zero; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void Rebuild(CanvasUpdate executing) override;
    Transform* canvasElementTransform() const override { return transform(); }
    // The interface asks a const method for a non-const Object, hence the cast; it changes nothing
    // on the component.
    Object* canvasElementOwner() const override { return const_cast<ScrollRect*>(this); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    // All six sizes are the constant -1 and the two calculate steps above are empty, so the size
    // of the content never alters what this element reports.
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    // Lower than the 0 that Text and TextMeshUI report.
    int layoutPriority() const override { return -1; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    bool IsActive() const override;
    RectTransform* viewRect() const;

    const char* GetTypeName() const override { return "engine.ui.ScrollRect"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Replaces the base handler without calling it; a size change only leads to SetDirty here.
    void OnRectTransformDimensionsChange() override { SetDirty(); }

    void EnsureLayoutHasRebuilt();
    virtual void SetContentAnchoredPosition(Vector2 position);
    // The value is for one axis per call, numbered as in the setters above; an override must
    // handle both 0 and 1.
    virtual void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    void UpdatePrevData();
    Bounds GetBounds() const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    static float RubberDelta(float overStretching, float viewSize);
    // Static, so the view and pivot must be passed in; the results come back through contentSize
    // and contentPos, which overwrites the caller's variables.
    static void AdjustBounds(const Bounds& viewBounds, const Vector2& contentPivot, Vector3& contentSize, Vector3& contentPos);
    // Takes the bounds, axis switches and movement type as arguments because a static method can't
    // read the fields; callers must pass values that belong to the same moment.
    static Vector2 InternalCalculateOffset(const Bounds& viewBounds, const Bounds& contentBounds, bool horizontal,
                                           bool vertical, MovementType movementType, const Vector2& delta);
    void SetDirty();
    void SetDirtyCaching();

    ObjRef<RectTransform> m_Content;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    ObjRef<RectTransform> m_Viewport;
    PersistentEvent<Vector2> m_OnValueChanged;

    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    Bounds m_ContentBounds;
    Bounds m_ViewBounds;
    Vector2 m_Velocity;
    bool m_Dragging = false;
    bool m_Scrolling = false;
    Vector2 m_PrevPosition;
    Bounds m_PrevContentBounds;
    Bounds m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    DrivenRectTransformTracker m_Tracker;

private:
    // Mutable so that the const viewRect() can store its result here.
    mutable ObjRef<RectTransform> m_ViewRect;
};

}  // namespace engine::ui
