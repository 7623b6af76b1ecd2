/*
 * Moves a rectangle with the left pointer button and pushes it back where its box would leave the
 * view. OnBeginDrag records the pointer in view space and the rectangle's anchored position;
 * OnDrag derives the wanted position from these two starts, not from the previous step, so
 * corrections don't add up. Clamping works in view space while anchored positions live in parent
 * space, so the two conversions are wrapped around CalculateOffset.
 */
#include "ui/drag/DragEdgeDetection.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace CV::UISystem {

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;
using engine::ui::RectTransformUtility;

namespace {
bool Usable(const engine::ui::PointerEventData& e, const engine::Behaviour& b) {
    return e.button == engine::ui::PointerEventData::InputButton::Left && b.isActiveAndEnabled();
}
}  // namespace

RectTransform* DragEdgeDetection::OwnRect() {
    if (!m_RectTransform.Get()) m_RectTransform = dynamic_cast<RectTransform*>(transform());
    return m_RectTransform.Get();
}

// The viewport comes first, then the parent, then the rectangle itself; the choice is cached and
// made again only once the cached reference is empty.
RectTransform* DragEdgeDetection::ViewRect() {
    if (!m_ViewRect.Get()) {
        if (m_Viewport.Get()) m_ViewRect = m_Viewport;
        else if (auto* parent = dynamic_cast<RectTransform*>(transform()->parent())) m_ViewRect = parent;
        else m_ViewRect = OwnRect();
    }
    return m_ViewRect.Get();
}

Vector2 DragEdgeDetection::ViewToParent(const Vector2& v) {
    // Converted as a vector, so scale and rotation count but the positions of the two spaces
    // don't.
    Vector3 world = ViewRect()->TransformVector(Vector3(v.x, v.y, 0));
    if (engine::Transform* parent = transform()->parent()) world = parent->InverseTransformVector(world);
    return {world.x, world.y};
}

Vector2 DragEdgeDetection::ParentToView(const Vector2& v) {
    Vector3 world(v.x, v.y, 0);
    if (engine::Transform* parent = transform()->parent()) world = parent->TransformVector(world);
    const Vector3 view = ViewRect()->InverseTransformVector(world);
    return {view.x, view.y};
}

engine::Bounds DragEdgeDetection::GetBounds() {
    RectTransform* view = ViewRect();
    OwnRect()->GetWorldCorners(m_Corners);
    const Vector3 first = view->InverseTransformPoint(m_Corners[0]);
    // Starts from a real corner, since an empty box at the origin would pull the origin into the
    // result. The other three are needed because rotation can put the extremes at any corner.
    engine::Bounds bounds(first, Vector3::zero);
    for (int i = 1; i < 4; ++i) bounds.Encapsulate(view->InverseTransformPoint(m_Corners[i]));
    return bounds;
}

void DragEdgeDetection::UpdateBounds() {
    const engine::Rect r = ViewRect()->rect();
    m_ViewBounds = engine::Bounds(Vector3(r.center().x, r.center().y, 0), Vector3(r.width(), r.height(), 0));
    m_ContentBounds = GetBounds();
}

Vector2 DragEdgeDetection::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    const Vector3 min = m_ContentBounds.min() + Vector3(delta.x, delta.y, 0);
    const Vector3 max = m_ContentBounds.max() + Vector3(delta.x, delta.y, 0);
    const Vector3 viewMin = m_ViewBounds.min();
    const Vector3 viewMax = m_ViewBounds.max();
    // With a view from 0 to 100, a box from 80 to 95 moved by 10 reaches 105, so offset.x is -5.
    // When both sides stick out, the left edge wins here and the top edge below.
    if (min.x < viewMin.x) offset.x = viewMin.x - min.x;
    else if (max.x > viewMax.x) offset.x = viewMax.x - max.x;
    if (max.y > viewMax.y) offset.y = viewMax.y - max.y;
    else if (min.y < viewMin.y) offset.y = viewMin.y - min.y;
    return offset;
}

void DragEdgeDetection::OnBeginDrag(engine::ui::PointerEventData& e) {
    if (!Usable(e, *this)) return;
    UpdateBounds();
    m_PointerStartLocalCursor = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, e.pressEventCamera(), m_PointerStartLocalCursor);
    m_ContentStartPosition = OwnRect()->anchoredPosition();
    m_Dragging = true;
}

void DragEdgeDetection::OnDrag(engine::ui::PointerEventData& e) {
    if (!Usable(e, *this)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, e.pressEventCamera(), local)) return;
    // CalculateOffset adds its delta to the box as it is now, so the bounds must be fresh and the
    // delta is taken from the current anchored position.
    UpdateBounds();
    RectTransform* rect = OwnRect();
    // The pointer moves in the view's units; the rectangle in its parent's.
    const Vector2 wanted = m_ContentStartPosition + ViewToParent(local - m_PointerStartLocalCursor);
    const Vector2 offset = ViewToParent(CalculateOffset(ParentToView(wanted - rect->anchoredPosition())));
    rect->set_anchoredPosition(wanted + offset);
}

void DragEdgeDetection::OnEndDrag(engine::ui::PointerEventData& e) {
    // Activity isn't tested here, so a component disabled during the drag can still clear its
    // flag.
    if (e.button != engine::ui::PointerEventData::InputButton::Left) return;
    m_Dragging = false;
}

void DragEdgeDetection::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_Viewport", m_Viewport);
}

void DragEdgeDetection::CopyFrom(const DragEdgeDetection& source, const engine::content::CloneMap& map) {
    m_Viewport = map.Map(source.m_Viewport);
}

}  // namespace CV::UISystem
