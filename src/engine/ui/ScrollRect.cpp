/*
 * Moves a content rectangle behind a view rectangle in response to wheel, drag and programmatic
 * scrolling. Input handlers set the anchored position at once, while LateUpdate adds spring-back
 * and inertia, then reports changes to listeners. Both rectangles are compared as bounds in the
 * view's local space, and these cached bounds must be refreshed before an offset or normalized
 * position is computed from them. The first use after enabling may force a canvas update, so that
 * sizes come from a finished layout.
 */
#include "engine/ui/ScrollRect.h"

#include <cfloat>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
// Compares without tolerance, so even a tiny creep of the content counts as a change and reaches
// the listeners.
bool BoundsEqualExactly(const Bounds& a, const Bounds& b) {
    const Vector3 ac = a.center(), bc = b.center(), ae = a.extents(), be = b.extents();
    return ac.x == bc.x && ac.y == bc.y && ac.z == bc.z && ae.x == be.x && ae.y == be.y && ae.z == be.z;
}
bool SameExactly(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
}  // namespace

// Missing content makes the component inactive, which is why handlers that pass this test use
// m_Content without a null check.
bool ScrollRect::IsActive() const { return UIBehaviour::IsActive() && m_Content.Get() != nullptr; }

// Caches the choice between the assigned viewport and the component's own rect. SetDirtyCaching
// resets the cache so that the choice is made again.
RectTransform* ScrollRect::viewRect() const {
    if (!m_ViewRect) m_ViewRect = m_Viewport;
    if (!m_ViewRect) m_ViewRect = ObjRef<RectTransform>(rectTransform());
    return m_ViewRect.Get();
}

void ScrollRect::Rebuild(CanvasUpdate executing) {
    // Sizes are final only after layout. Taking the previous-frame snapshot here too keeps a pure
    // layout change from being reported as a scroll by LateUpdate.
    if (executing == CanvasUpdate::PostLayout) {
        UpdateBounds();
        UpdatePrevData();
        m_HasRebuiltLayout = true;
    }
}

void ScrollRect::OnEnable() {
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    SetDirty();
}

void ScrollRect::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    m_Dragging = false;
    m_Scrolling = false;
    m_HasRebuiltLayout = false;
    m_Tracker.Clear();
    m_Velocity = Vector2::zero;
    // Called directly because SetDirty returns early when IsActive is false, for instance without
    // content.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ScrollRect::EnsureLayoutHasRebuilt() {
    // Skipped during a running layout rebuild, which would otherwise be re-entered from inside
    // itself.
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // Wheel up means content down.
    delta.y *= -1;
    // With one free axis, the stronger wheel component drives it. In a horizontal-only view, a
    // wheel delta of (0, 3) is flipped to (0, -3) and ends as (-3, 0).
    if (m_Vertical && !m_Horizontal) {
        if (Mathf::Abs(delta.x) > Mathf::Abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical) {
        if (Mathf::Abs(delta.y) > Mathf::Abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Remembered until the end of LateUpdate, where it makes the elastic return slower.
    if (data.IsScrolling()) m_Scrolling = true;
    RectTransform* content = m_Content.Get();
    Vector2 position = content->anchoredPosition();
    position += delta * m_ScrollSensitivity;
    // The cached bounds describe the current position, so the offset is asked for the planned
    // move, not for the absolute position. Elastic content may overshoot here and is pulled back
    // in LateUpdate.
    if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Pressing stops content that is still gliding, even if no drag follows.
    m_Velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!IsActive()) return;
    UpdateBounds();
    m_PointerStartLocalCursor = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             m_PointerStartLocalCursor);
    // The drag is measured from this position and the starting cursor, so rounding and rubber-band
    // corrections do not accumulate between events.
    m_ContentStartPosition = m_Content->anchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The velocity is kept, so LateUpdate can carry on the movement as inertia.
    m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging) return;
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!IsActive()) return;
    Vector2 localCursor;
    // A pointer ray that misses the view's plane leaves the content where it is.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), localCursor))
        return;
    UpdateBounds();
    const Vector2 pointerDelta = localCursor - m_PointerStartLocalCursor;
    Vector2 position = m_ContentStartPosition + pointerDelta;
    const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    // Position is now clamped to the view's edge; the elastic branch gives back a damped part of
    // the overshoot. If the content is 100 too far right, offset.x is -100, and in a view 200 wide
    // about 43 is added back.
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        if (offset.x != 0) position.x = position.x - RubberDelta(offset.x, m_ViewBounds.size().x);
        if (offset.y != 0) position.y = position.y - RubberDelta(offset.y, m_ViewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    // A locked axis keeps its current value, whatever the caller computed for it.
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (!SameExactly(position, current)) {
        content->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Unscaled time keeps scrolling alive while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero);
    if (dt > 0.0f) {
        if (!m_Dragging && (!SameExactly(offset, Vector2::zero) || !SameExactly(m_Velocity, Vector2::zero))) {
            Vector2 position = content->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Each axis is handled separately: one can spring back while the other still
                // glides.
                if (m_MovementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = m_Velocity[axis];
                    float smoothTime = m_Elasticity;
                    if (m_Scrolling) smoothTime *= 3.0f;
                    const float cur = content->anchoredPosition()[axis];
                    position[axis] = Mathf::SmoothDamp(cur, cur + offset[axis], speed, smoothTime, Mathf::Infinity, dt);
                    // Cuts off the slow tail, so that the axis comes to rest.
                    if (Mathf::Abs(speed) < 1) speed = 0;
                    m_Velocity[axis] = speed;
                } else if (m_Inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: a rate of
                    // 0.1 leaves a tenth of the speed after one second, however many frames that
                    // took.
                    m_Velocity[axis] *= Mathf::Pow(m_DecelerationRate, dt);
                    if (Mathf::Abs(m_Velocity[axis]) < 1) m_Velocity[axis] = 0;
                    position[axis] += m_Velocity[axis] * dt;
                } else {
                    m_Velocity[axis] = 0;
                }
            }
            if (m_MovementType == MovementType::Clamped) {
                // Inertia may have carried the content past an edge, so the new position is cut
                // back before it is applied.
                offset = CalculateOffset(position - content->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (m_Dragging && m_Inertia) {
            // Derives the speed from the actual movement since the last snapshot and blends it in
            // to smooth pointer jitter. At dt = 0.02 the new value has a weight of 0.2.
            const Vector2 newVelocity = (content->anchoredPosition() - m_PrevPosition) / dt;
            m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, dt * 10);
        }
    }
    if (!BoundsEqualExactly(m_ViewBounds, m_PrevViewBounds) || !BoundsEqualExactly(m_ContentBounds, m_PrevContentBounds) ||
        !SameExactly(content->anchoredPosition(), m_PrevPosition)) {
        m_OnValueChanged.Invoke(normalizedPosition());
        // Taken after the callback, so a scroll made by a listener is already in the snapshot and
        // does not by itself raise another event next frame.
        UpdatePrevData();
    }
    m_Scrolling = false;
}

void ScrollRect::UpdatePrevData() {
    RectTransform* content = m_Content.Get();
    m_PrevPosition = content ? content->anchoredPosition() : Vector2::zero;
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::set_normalizedPosition(const Vector2& v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    const float cs = m_ContentBounds.size().x, vs = m_ViewBounds.size().x;
    // There is no hidden length to divide by, so the answer is just one end or the other.
    if (cs <= vs || Mathf::Approximately(cs, vs)) return m_ViewBounds.min().x > m_ContentBounds.min().x ? 1.0f : 0.0f;
    // With content 300 wide starting at -50 and a view 100 wide starting at 0, this gives 50 / 200
    // = 0.25.
    return (m_ViewBounds.min().x - m_ContentBounds.min().x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    const float cs = m_ContentBounds.size().y, vs = m_ViewBounds.size().y;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return m_ViewBounds.min().y > m_ContentBounds.min().y ? 1.0f : 0.0f;
    // Zero means the bottom edges meet, one means the top edges meet.
    return (m_ViewBounds.min().y - m_ContentBounds.min().y) / (cs - vs);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const float hidden = m_ContentBounds.size()[axis] - m_ViewBounds.size()[axis];
    // Inverse of the getters: for a value of 0.25 and 200 hidden units, the content's minimum must
    // lie 50 below the view's minimum.
    const float contentMin = m_ViewBounds.min()[axis] - value * hidden;
    Vector3 local = content->localPosition();
    const float target = local[axis] + contentMin - m_ContentBounds.min()[axis];
    // Differences up to 0.01 are ignored, which also leaves the velocity untouched.
    if (Mathf::Abs(local[axis] - target) > 0.01f) {
        local[axis] = target;
        content->set_localPosition(local);
        m_Velocity[axis] = 0;
        UpdateBounds();
    }
}

// Gives growing resistance: the result rises with the overshoot but stays below viewSize. The sign
// of the overshoot is preserved.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    return (1 - (1 / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(overStretching);
}

void ScrollRect::SetLayoutHorizontal() { m_Tracker.Clear(); }

void ScrollRect::SetLayoutVertical() {
    RectTransform* view = viewRect();
    // These bounds are raw; UpdateBounds later widens content smaller than the view.
    m_ViewBounds = Bounds(view->rect().center(), view->rect().size());
    m_ContentBounds = GetBounds();
}

void ScrollRect::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ScrollRect::SetDirtyCaching() {
    if (!IsActive()) return;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    // Reset last, so the next viewRect call picks up a changed viewport.
    m_ViewRect.Reset();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    m_ViewBounds = Bounds(view->rect().center(), view->rect().size());
    m_ContentBounds = GetBounds();
    RectTransform* content = m_Content.Get();
    if (!content) return;
    Vector3 contentSize = m_ContentBounds.size();
    Vector3 contentPos = m_ContentBounds.center();
    // Must precede offset and position calculations, which rely on the content being at least as
    // large as the view in x and y.
    AdjustBounds(m_ViewBounds, content->pivot(), contentSize, contentPos);
    m_ContentBounds.set_size(contentSize);
    m_ContentBounds.set_center(contentPos);
}

void ScrollRect::AdjustBounds(const Bounds& viewBounds, const Vector2& contentPivot, Vector3& contentSize,
                              Vector3& contentPos) {
    // Content smaller than the view is treated as filling it, kept where its pivot puts it.
    const Vector3 excess = viewBounds.size() - contentSize;
    if (excess.x > 0) {
        // Shifts the centre so that the pivot's side stays put. Content from 0 to 60 with pivot 0
        // in a view 100 wide has an excess of 40; its centre moves from 30 to 50, giving 0 to 100.
        contentPos.x -= excess.x * (contentPivot.x - 0.5f);
        contentSize.x = viewBounds.size().x;
    }
    if (excess.y > 0) {
        contentPos.y -= excess.y * (contentPivot.y - 0.5f);
        contentSize.y = viewBounds.size().y;
    }
}

Bounds ScrollRect::GetBounds() const {
    RectTransform* content = m_Content.Get();
    if (!content) return Bounds();
    // Going through world space includes the content's rotation and scale; the result is the
    // axis-aligned box around its corners as the view sees them.
    const auto corners = content->GetWorldCorners();
    const Matrix4x4 toView = viewRect()->worldToLocalMatrix();
    Vector3 vMin(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 vMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const Vector3& c : corners) {
        const Vector3 v = toView.MultiplyPoint3x4(c);
        vMin = Vector3::Min(v, vMin);
        vMax = Vector3::Max(v, vMax);
    }
    Bounds b(vMin, Vector3::zero);
    b.Encapsulate(vMax);
    return b;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    return InternalCalculateOffset(m_ViewBounds, m_ContentBounds, m_Horizontal, m_Vertical, m_MovementType, delta);
}

// Returns the correction that brings the content back over the view after moving by delta, or zero
// if no gap opens. For a view from 0 to 100 and content from -10 to 190, a delta of 30 puts the
// left edge at 20, so offset.x is -20. Gaps within 0.001 are ignored as rounding noise.
Vector2 ScrollRect::InternalCalculateOffset(const Bounds& viewBounds, const Bounds& contentBounds, bool horizontal,
                                            bool vertical, MovementType movementType, const Vector2& delta) {
    Vector2 offset = Vector2::zero;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min(contentBounds.min().x, contentBounds.min().y);
    Vector2 max(contentBounds.max().x, contentBounds.max().y);
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = viewBounds.max().x - max.x;
        const float minOffset = viewBounds.min().x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = viewBounds.max().y - max.y;
        const float minOffset = viewBounds.min().y - min.y;
        // The top gap is tested first, so it takes precedence over one at the bottom.
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

}  // namespace engine::ui
