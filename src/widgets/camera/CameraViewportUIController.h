#pragma once
// The minimap frame: draws the orthographic camera's current view as a rectangle outline,
// scaled from the camera's limit box into this element's own rectangle, through the line
// modifier on the same object.
#include <array>

#include "camera/VirtualCameraController.h"
#include "engine/core/Delegate.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "widgets/mesh/LineMeshModifier.h"

namespace CV {

class CameraViewportUIController : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("CV.CameraViewportUIController")
    CameraViewportUIController();

    // The cached controller; looked up again on the main camera once it fails the usable test.
    VirtualCameraController* CameraController();
    void OnViewportChanged(engine::Bounds box);
    void CalculateLimitRect();
    void RefreshModifier();
    engine::Vector3 ViewportToPoint(engine::render::Camera* camera, const engine::Vector3& targetPosition,
                                    const engine::Vector3& viewport);

    const std::array<engine::Vector3, 4>& CornerPoints() const { return s_CornerPoints; }
    const engine::Rect& LimitRect() const { return m_LimitRect; }
    const engine::Vector2& ScaleRatio() const { return m_ScaleRatio; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ::LineMeshModifier* Modifier();
    engine::ui::RectTransform* OwnRect();

    std::array<engine::Vector3, 4> s_CornerPoints{};
    engine::Rect m_LimitRect;
    engine::Vector2 m_ScaleRatio;
    engine::ObjRef<VirtualCameraController> m_CameraController;
    engine::ObjRef<::LineMeshModifier> m_Modifier;
    engine::ObjRef<engine::ui::RectTransform> m_Rect;
    // The controller the handler was added to, so it is removed from that very one.
    engine::ObjRef<VirtualCameraController> m_Subscribed;
    engine::Delegate<void(engine::Bounds)> m_Handler;
};

}  // namespace CV
