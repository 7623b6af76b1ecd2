#pragma once
// Tells clicks on pickable objects from pans: a tap or a long press on a CamrigRTSPickable
// picks it, and while the finger rests on the picked object the camera does not pan.
#include "camera/rts/CamrigRTSFrameStateUtility.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace Camrig::RTS {

class CamrigRTSFreeLook;

// Marks an object that the pick provider can pick.
class CamrigRTSPickable : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("Camrig.RTS.CamrigRTSPickable")
};

class CamrigRTSPickableProvider : public engine::Behaviour, public ICamrigRTSMovableProvider {
public:
    ENGINE_TYPE_NAME("Camrig.RTS.CamrigRTSPickableProvider")

    float m_HoldTime = 0.7f;
    float m_DragThreshold = 0.1f;  // squared screen pixels
    engine::ObjRef<CamrigRTSPickable> current;

    bool isClickDown() const { return m_IsClickDown; }
    bool IsMovable(FramePressState state, engine::Vector2 position) override;
    void SetClicked(bool) override {}
    CamrigRTSPickable* PickTarget(const engine::Vector2& position);
    bool IsMoved(const engine::Vector2& position) const { return (position - m_CachedPosition).sqrMagnitude() > m_DragThreshold; }

private:
    CamrigRTSFreeLook* Vcam();
    void set_isClickDown(bool value);

    engine::ObjRef<CamrigRTSFreeLook> m_Vcam;
    bool m_IsClickDown = false;
    float m_ClickTime = 0;
    engine::ObjRef<CamrigRTSPickable> m_ClickTarget;
    bool m_Dragging = false;
    engine::Vector2 m_CachedPosition;
};

// Stops pans while the pointer starts on a draggable UI element (unless forced movable), and
// lets scripts switch panning off.
class CamrigRTSForceMovableProvider : public engine::Behaviour, public ICamrigRTSMovableProvider, public ICamrigRTSRollableProvider {
public:
    ENGINE_TYPE_NAME("Camrig.RTS.CamrigRTSForceMovableProvider")

    float m_DragThreshold = 0.1f;  // squared screen pixels
    bool movable = true;

    bool IsMovable(FramePressState state, engine::Vector2 position) override;
    void SetClicked(bool clicked) override { m_Clicked = clicked; }
    bool IsRollable(FramePressState state) override;
    CamrigRTSFreeLook* vcam();
    bool dragging() const;
    bool IsMoved(const engine::Vector2& position) const { return (position - m_CachedPosition).sqrMagnitude() > m_DragThreshold; }

private:
    engine::ObjRef<CamrigRTSFreeLook> m_Vcam;
    bool m_Clicked = false;
    engine::Vector2 m_CachedPosition;
    bool m_Dragging = false;
};

}  // namespace Camrig::RTS
