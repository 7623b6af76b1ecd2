/*
 * Holds the plane, the scroll settings and the limiting polygon as public fields, next to matrices
 * and edge vectors derived from them. The derived data does not follow by itself: call UpdatePlane
 * after changing the position or normal, and UpdateBoundsVectors after changing the points.
 * SetVirtualCamera does both.
 */
#pragma once
// Reads one-finger or left-mouse pans of the strategy camera's look point on a ground plane,
// and edge scrolling, and reports the look point's change as axis values 0, 1, 2.
#include <vector>

#include "camera/rts/CamrigRTSFrameStateUtility.h"
#include "engine/core/Component.h"
#include "engine/rig/AxisState.h"

namespace Camrig::RTS {

class CamrigRTSFreeLook;

class CamrigRTSMoveInputProvider : public engine::rig::IInputAxisProvider {
public:
    engine::Vector3 m_Position;
    engine::Vector3 m_Normal = engine::Vector3::up;
    bool m_Scrolling = true;
    // Fractions of the screen size: 0.1 on a width of 1000 pixels is a band of 100.
    engine::Vector4 m_ScrollOffset{0.1f, 0.1f, 0.1f, 0.1f};  // top, right, bottom, left
    float m_InitScrollMultiplier = 3;
    float m_ScrollMultiplier = 3;
    // In the plane's own two coordinates, relative to m_Position.
    std::vector<engine::Vector2> m_BoundsPoints;

    void SetVirtualCamera(CamrigRTSFreeLook* camera);
    void UpdatePlane();
    void UpdateBoundsVectors();
    // True while the user interacts with the camera.
    bool Evaluate();
    float GetAxisValue(int axis) override;
    engine::Vector3 GetWorldPosition(const engine::Vector2& screenPosition);
    engine::Vector3 GetWorldPosition(const engine::Ray& ray);
    engine::Vector3 GetClosestPoint(const engine::Vector3& point) const { return m_Plane.ClosestPointOnPlane(point); }
    engine::Vector3 Clamp(const engine::Vector3& position) const;
    void SetScrollMultiplier(float value) { m_ScrollMultiplier = value; }
    void SetScrollMultiplierToInitValue() { m_ScrollMultiplier = m_InitScrollMultiplier; }

    const engine::Vector3& moveDelta() const { return m_MoveDelta; }
    CamrigInputType currentInput() const { return m_CurrentInput; }
    // Setting New stops Evaluate from reading mouse and touches for the pan.
    void set_currentInput(CamrigInputType v) { m_CurrentInput = v; }
    float lastDistance() const { return m_LastDistance; }
    ICamrigRTSMovableProvider* movableProvider() const;

private:
    void EdgeScroll(const engine::Vector2& position);

    engine::ObjRef<CamrigRTSFreeLook> m_VirtualCamera;
    engine::Plane m_Plane{engine::Vector3::up, engine::Vector3::zero};
    engine::Matrix4x4 m_LocalToWorldMatrix = engine::Matrix4x4::identity;
    engine::Matrix4x4 m_WorldToLocalMatrix = engine::Matrix4x4::identity;
    std::vector<engine::Vector3> m_CachedVectors;
    IMoveInputAxisProvider* m_OverrideProvider = nullptr;  // kept, not used
    engine::ObjRef<engine::Component> m_MovableProvider;
    CamrigInputType m_CurrentInput = CamrigInputType::None;
    int m_FingerId = -1;
    // Lets Evaluate notice that two fingers became one and grab the plane again instead of
    // jumping.
    int m_LastTouchCount = 0;
    engine::Vector2 m_CachedPosition;
    // The plane point grabbed at the press; it stays fixed for the whole pan.
    engine::Vector3 m_WorldPosition;
    // Distance along the ray at the last plane hit; the start value serves until there is one.
    float m_LastDistance = 10;
    engine::Vector3 m_MoveDelta;
};

}  // namespace Camrig::RTS
