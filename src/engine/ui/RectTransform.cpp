/*
 * Derives a rect and a local position from anchors, pivot, size delta and anchored position, and
 * keeps them consistent with the parent's rect. Setters store their input and call Refresh, which
 * recomputes the cached rect, writes the local position and passes a changed rect down to the
 * children before listeners hear of it. Changes made directly to the local position travel the
 * other way, into the anchored position. The file also caches which components matter to layout
 * and records which object drives a rect.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/InterfaceCast.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

namespace {
// Compares without tolerance, so even a tiny direct move counts as a change.
bool SameExactly(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

RectTransform* AsRect(Transform* t) { return RectTransform::Of(t); }
}  // namespace

RectTransform::RectTransform() {
    // Inside this constructor the dynamic type is RectTransform itself, so the vtable recorded is
    // the one of this class.
    s_Vtable.store(detail::VtableOf(this), std::memory_order_relaxed);
    m_Rect = ComputeRect();
}

// Reads the parent's cached rect, so a parent must be recomputed before its children. Without a
// rect parent the size is zero and the size delta alone sets the size.
Vector2 RectTransform::parentSize() const {
    if (auto* p = AsRect(parent())) return p->m_Rect.size();
    return Vector2::zero;
}

// The point in the parent's space from which the anchored position is measured. For a parent
// running from x -100 with width 200, anchors 0.25 to 0.75 and pivot 0 give -100 + 200 * 0.25 =
// -50.
Vector2 RectTransform::AnchorReference() const {
    auto* p = AsRect(parent());
    if (!p) return Vector2::zero;
    const Rect pr = p->m_Rect;
    const float fx = m_AnchorMin.x + (m_AnchorMax.x - m_AnchorMin.x) * m_Pivot.x;
    const float fy = m_AnchorMin.y + (m_AnchorMax.y - m_AnchorMin.y) * m_Pivot.y;
    return {pr.x() + pr.width() * fx, pr.y() + pr.height() * fy};
}

// The local origin is the pivot, hence the negative start. A parent width of 200, anchors 0 to 1,
// a size delta of -20 and pivot 0.5 give a width of 180 starting at -90.
Rect RectTransform::ComputeRect() const {
    const Vector2 ps = parentSize();
    const float w = ps.x * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x;
    const float h = ps.y * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y;
    return Rect(-m_Pivot.x * w, -m_Pivot.y * h, w, h);
}

void RectTransform::ApplyLocalPosition() {
    const Vector2 ref = AnchorReference();
    const Vector3 lp = localPosition();
    const Vector3 target(ref.x + m_AnchoredPosition.x, ref.y + m_AnchoredPosition.y, lp.z);
    // Recorded before the write, so OnTransformChanged can tell this position from one set
    // elsewhere.
    m_SyncedLocal = target;
    if (SameExactly(target, lp)) return;
    // While this is set, OnTransformChanged ignores the write instead of deriving the anchored
    // position back from it.
    m_Syncing = true;
    set_localPosition(target);
    m_Syncing = false;
}

void RectTransform::Refresh() {
    const Rect old = m_Rect;
    m_Rect = ComputeRect();
    ApplyLocalPosition();
    // Children depend on this rect's size and origin, not on its position, so a pure move stops
    // here.
    if (m_Rect == old) return;
    // Children first: a callback below may read the whole subtree.
    std::vector<ObjRef<RectTransform>> kids;
    for (Transform* c : children())
        if (auto* r = AsRect(c)) kids.emplace_back(r);
    // The children are held by reference because a callback may destroy one; those that are gone
    // resolve to null and are skipped.
    for (auto& k : kids)
        if (RectTransform* r = k.Get()) r->OnParentRectChanged();
    UIBehaviour::SendDimensionsChanged(gameObject());
}

void RectTransform::OnParentRectChanged() { Refresh(); }

void RectTransform::OnTransformChanged() {
    if (m_Syncing) return;
    const Vector3 lp = localPosition();
    // An unchanged local position means that something else in the transform changed, or that the
    // value came from here.
    if (SameExactly(lp, m_SyncedLocal)) return;
    // The local position was written directly: the anchored position follows it.
    const Vector2 ref = AnchorReference();
    m_AnchoredPosition = Vector2(lp.x - ref.x, lp.y - ref.y);
    m_SyncedLocal = lp;
}

// Has to run before OnParentChanged, which reads the flag and then resets it.
void RectTransform::OnBeforeParentChange(Transform* /*newParent*/, bool worldPositionStays) {
    m_KeepAnchoredOnReparent = !worldPositionStays;
}

void RectTransform::OnParentChanged() {
    const Rect old = m_Rect;
    m_Rect = ComputeRect();
    // Either the anchored position is kept and the local position follows the new parent, or the
    // local position is kept and the anchored one is worked out from it.
    if (m_KeepAnchoredOnReparent) {
        ApplyLocalPosition();
    } else {
        const Vector3 lp = localPosition();
        const Vector2 ref = AnchorReference();
        m_AnchoredPosition = Vector2(lp.x - ref.x, lp.y - ref.y);
        m_SyncedLocal = lp;
    }
    m_KeepAnchoredOnReparent = false;
    if (m_Rect == old) return;
    std::vector<ObjRef<RectTransform>> kids;
    for (Transform* c : children())
        if (auto* r = AsRect(c)) kids.emplace_back(r);
    for (auto& k : kids)
        if (RectTransform* r = k.Get()) r->OnParentRectChanged();
    UIBehaviour::SendDimensionsChanged(gameObject());
}

// Recomputes the subtree without moving anything or notifying listeners. The own rect comes first
// because the children's calculations read it.
void RectTransform::RebaseKeepingLocal() {
    m_Rect = ComputeRect();
    const Vector3 lp = localPosition();
    const Vector2 ref = AnchorReference();
    m_AnchoredPosition = Vector2(lp.x - ref.x, lp.y - ref.y);
    m_SyncedLocal = lp;
    for (Transform* c : children())
        if (auto* r = AsRect(c)) r->RebaseKeepingLocal();
}

// A plain transform became a rect transform: the pose and the children's poses stay.
void RectTransform::CopyFrom(Transform& other) {
    Transform::CopyFrom(other);
    RebaseKeepingLocal();
}

void RectTransform::set_anchorMin(const Vector2& value) {
    m_AnchorMin = value;
    Refresh();
}
void RectTransform::set_anchorMax(const Vector2& value) {
    m_AnchorMax = value;
    Refresh();
}
void RectTransform::set_anchoredPosition(const Vector2& value) {
    m_AnchoredPosition = value;
    Refresh();
}
// The z value is written first because Refresh carries the current z along. The guard keeps that
// write, still with the old x and y, from replacing the anchored position just stored.
void RectTransform::set_anchoredPosition3D(const Vector3& value) {
    m_AnchoredPosition = Vector2(value.x, value.y);
    const Vector3 lp = localPosition();
    if (lp.z != value.z) {
        m_Syncing = true;
        set_localPosition(Vector3(lp.x, lp.y, value.z));
        m_Syncing = false;
        m_SyncedLocal = localPosition();
    }
    Refresh();
}
void RectTransform::set_sizeDelta(const Vector2& value) {
    m_SizeDelta = value;
    Refresh();
}
// The anchored position is kept, so the rect itself shifts: with fixed anchors and width 100,
// going from pivot 0.5 to 0 moves the start from -50 to 0 around the pivot.
void RectTransform::set_pivot(const Vector2& value) {
    m_Pivot = value;
    Refresh();
}

// Distances of the lower left and upper right corners from their anchors. Anchored position 10,
// size delta 100 and pivot 0.5 give -40 and 60.
Vector2 RectTransform::offsetMin() const { return m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot); }
Vector2 RectTransform::offsetMax() const {
    return m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::one - m_Pivot);
}

// Moves one corner and leaves offsetMax alone. From -40 and 60 with pivot 0.5, setting -20 makes
// the size delta 80 and the anchored position 20, and 20 + 40 is still 60.
void RectTransform::set_offsetMin(const Vector2& value) {
    const Vector2 offset = value - (m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot));
    m_SizeDelta -= offset;
    m_AnchoredPosition += Vector2::Scale(offset, Vector2::one - m_Pivot);
    Refresh();
}

void RectTransform::set_offsetMax(const Vector2& value) {
    const Vector2 offset = value - (m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::one - m_Pivot));
    m_SizeDelta += offset;
    m_AnchoredPosition += Vector2::Scale(offset, m_Pivot);
    Refresh();
}

// All five values are stored before the single Refresh, so no callback sees a half-applied layout.
void RectTransform::SetLayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& anchoredPosition,
                              const Vector2& sizeDelta, const Vector2& pivot) {
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_AnchoredPosition = anchoredPosition;
    m_SizeDelta = sizeDelta;
    m_Pivot = pivot;
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 ps = parentSize();
    Vector2 sd = m_SizeDelta;
    // Solves ComputeRect for the size delta: for size 150 in a parent of 200 with anchors 0 to 1
    // it is -50.
    sd[i] = size - ps[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    m_SizeDelta = sd;
    Refresh();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    m_AnchorMin[axis] = anchor;
    m_AnchorMax[axis] = anchor;
    m_SizeDelta[axis] = size;
    // The inset counts inwards from the edge. With size 100, pivot 0.5 and inset 10, the left edge
    // gives 60 and the right edge -60. The other axis keeps its values.
    m_AnchoredPosition[axis] = end ? -inset - size * (1.0f - m_Pivot[axis]) : inset + size * m_Pivot[axis];
    Refresh();
}

// Order: lower left, upper left, upper right, lower right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = m_Rect;
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    auto c = GetLocalCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<std::size_t>(i)];
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<std::size_t>(i)];
}

void RectTransform::RefreshLayoutParts(std::uint32_t version) {
    m_LayoutParts.clear();
    // Stored even when there is no object, so the empty list also counts as current for this
    // version.
    m_LayoutPartsVersion = version;
    const GameObject* go = gameObject();
    if (!go) return;
    for (Component* c : go->components()) {
        LayoutPart part{c,
                        InterfaceCast<Behaviour>(c),
                        InterfaceCast<ILayoutElement>(c),
                        InterfaceCast<ILayoutIgnorer>(c),
                        InterfaceCast<ILayoutController>(c),
                        InterfaceCast<ILayoutGroup>(c) != nullptr,
                        InterfaceCast<ILayoutSelfController>(c) != nullptr};
        // Groups and self controllers need no test of their own, as both are controllers.
        if (part.element || part.ignorer || part.controller) m_LayoutParts.push_back(part);
    }
}

Object* RectTransform::drivenByObject() const { return ObjectRegistry::Resolve(m_DrivenBy); }

// Properties add up over repeated calls, while the latest non-null driver replaces the earlier
// one.
void DrivenRectTransformTracker::Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties properties) {
    if (!rectTransform) return;
    m_Entries.push_back({ObjRef<RectTransform>(rectTransform), properties});
    rectTransform->m_Driven = rectTransform->m_Driven | properties;
    if (driver) rectTransform->m_DrivenBy = driver->handle();
}

// Each rect that still exists goes back to undriven, whichever properties its entry listed.
void DrivenRectTransformTracker::Clear() {
    for (auto& e : m_Entries)
        if (RectTransform* r = e.rect.Get()) {
            r->m_Driven = DrivenTransformProperties::None;
            r->m_DrivenBy = {};
        }
    m_Entries.clear();
}

// One rect may have several entries, so their properties are merged.
DrivenTransformProperties DrivenRectTransformTracker::PropertiesOf(const RectTransform* rectTransform) const {
    DrivenTransformProperties p = DrivenTransformProperties::None;
    for (auto& e : m_Entries)
        if (e.rect.Get() == rectTransform) p = p | e.properties;
    return p;
}

}  // namespace engine::ui
