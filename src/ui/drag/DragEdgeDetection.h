#pragma once
// Drags a rectangle with the pointer while keeping it inside a viewport.
#include <array>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content
namespace engine::ui {
class RectTransform;
}

namespace CV::UISystem {

class DragEdgeDetection : public engine::ui::UIBehaviour,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler {
public:
    ENGINE_TYPE_NAME("CV.UISystem.DragEdgeDetection")

    engine::ui::RectTransform* viewport() const { return m_Viewport.Get(); }
    void set_viewport(engine::ui::RectTransform* value) { m_Viewport = value; }
    bool dragging() const { return m_Dragging; }

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    // The rectangle's box in the view rectangle's space.
    engine::Bounds GetBounds();
    void UpdateBounds();
    // The correction, in the view rectangle's space, that keeps the box moved by delta inside the view.
    engine::Vector2 CalculateOffset(const engine::Vector2& delta) const;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const DragEdgeDetection& source, const engine::content::CloneMap& map);

private:
    engine::ui::RectTransform* ViewRect();
    engine::ui::RectTransform* OwnRect();
    // Between the view rectangle's space and the moved rectangle's parent space.
    engine::Vector2 ViewToParent(const engine::Vector2& v);
    engine::Vector2 ParentToView(const engine::Vector2& v);

    engine::ObjRef<engine::ui::RectTransform> m_Viewport;
    engine::ObjRef<engine::ui::RectTransform> m_ViewRect;
    engine::ObjRef<engine::ui::RectTransform> m_RectTransform;
    engine::Vector2 m_PointerStartLocalCursor;
    engine::Vector2 m_ContentStartPosition;
    engine::Bounds m_ViewBounds;
    engine::Bounds m_ContentBounds;
    bool m_Dragging = false;
    engine::Vector3 m_Corners[4]{};
};

}  // namespace CV::UISystem
