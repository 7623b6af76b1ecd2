/*
 * Draws a filled polygon whose corners are the object's children and takes clicks through a
 * separate 2D collider. The mesh and the collider path are independent: moving a child does not
 * change the collider here. Update watches only the object's own world position and refreshes the
 * collider when it has moved.
 */
#include "ui/mesh/UIPolygonMesh.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace CV::UISystem {

using engine::Vector2;
using engine::Vector3;

void UIPolygonMesh::Awake() {
    engine::ui::MaskableGraphic::Awake();
    // Sets the baseline, so the first Update doesn't count the starting position as a move.
    m_lastColliderPos = transform()->position();
}

void UIPolygonMesh::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    engine::Transform* t = transform();
    const int count = t ? static_cast<int>(t->childCount()) : 0;
    // The mesh is already cleared, so with fewer than three children nothing is drawn.
    if (count < 3) return;
    const engine::Color32 c(color());
    for (int i = 0; i < count; ++i) vh.AddVert(t->GetChild(i)->localPosition(), c, engine::Vector4());
    // A fan around the first child: five children give 0-1-2, 0-2-3 and 0-3-4. Child order is the
    // outline order, and the fan fits shapes wholly visible from that first corner, such as convex
    // ones.
    for (int i = 0; i + 2 < count; ++i) vh.AddTriangle(0, i + 1, i + 2);
}

bool UIPolygonMesh::IsRaycastLocationValid(const Vector2& screenPoint, engine::ui::ICanvasCamera* eventCamera) {
    engine::PolygonCollider2D* collider = Polygon2D.Get();
    if (!collider || !raycastTarget()) return false;
    Vector3 world;
    if (!engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(rectTransform(), screenPoint, eventCamera,
                                                                              world))
        return false;
    return collider->OverlapPoint(Vector2(world.x, world.y));
}

void UIPolygonMesh::Update() {
    if (!needUpdateColliderWhenPosChanged || !Polygon2D) return;
    const Vector3 pos = transform()->position();
    const Vector3 d = pos - m_lastColliderPos;
    // Compares squared length, so the limit is about 0.00001 units. The stored position is kept on
    // this return, so slow drift adds up until it counts.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 9.9999994e-11f) return;
    SyncCollider();
    m_lastColliderPos = pos;
}

void UIPolygonMesh::SyncCollider() {
    engine::PolygonCollider2D* collider = Polygon2D.Get();
    if (!collider) return;
    // Writing the path back makes the collider take its shape from where the object is now.
    collider->SetPath(0, collider->GetPath(0));
}

void UIPolygonMesh::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "m_Color", m_Color);
    Read(data, "m_RaycastTarget", m_RaycastTarget);
    resolver.Read(data, "Polygon2D", Polygon2D);
    Read(data, "needUpdateColliderWhenPosChanged", needUpdateColliderWhenPosChanged);
    SetAllDirty();
}

}  // namespace CV::UISystem
