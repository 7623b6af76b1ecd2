#pragma once
// A filled polygon outlined by the object's children, drawn as a fan around the first child;
// clicks count only inside its 2D polygon collider.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class UIPolygonMesh final : public engine::ui::MaskableGraphic, public engine::ui::ICanvasRaycastFilter {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UIPolygonMesh")

    engine::ObjRef<engine::PolygonCollider2D> Polygon2D;
    bool needUpdateColliderWhenPosChanged = false;

    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, engine::ui::ICanvasCamera* eventCamera) override;
    void SyncCollider();
    engine::Vector3 lastColliderPos() const { return m_lastColliderPos; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void Update() override;
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    engine::Vector3 m_lastColliderPos;
};

}  // namespace CV::UISystem
