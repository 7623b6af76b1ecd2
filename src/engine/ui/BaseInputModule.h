#pragma once
// Turns input into events. Subclasses keep per-pointer records and decide what to send.
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/BaseInput.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class BaseInputModule : public UIBehaviour {
public:
    virtual void Process() = 0;
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void DeactivateModule() {}
    virtual void ActivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }

    // A module may read another source than its event system's.
    BaseInput* inputOverride() const { return m_InputOverride; }
    void set_inputOverride(BaseInput* v) { m_InputOverride = v; }
    BaseInput* input() const;
    EventSystem* eventSystem() const;

    const char* GetTypeName() const override { return "engine.ui.BaseInputModule"; }

protected:
    BaseInputModule() = default;

    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    static GameObject* FindCommonRoot(GameObject* g1, GameObject* g2);
    // Exit events up from the old target to the common root, enter events down to the new one.
    virtual void HandlePointerExitAndEnter(PointerEventData& currentPointerData, GameObject* newEnterTarget);
    // The module's reused records for selection and navigation events, reset on each call.
    BaseEventData& GetBaseEventData();
    AxisEventData& GetAxisEventData(float x, float y, float moveDeadZone);

    std::vector<RaycastResult> m_RaycastResultCache;

private:
    std::shared_ptr<BaseEventData> m_BaseEventData;
    std::shared_ptr<AxisEventData> m_AxisEventData;
    BaseInput* m_InputOverride = nullptr;
    mutable ObjRef<EventSystem> m_EventSystem;
};

// Per-pointer event records for mouse buttons and touches, and the move and drag steps.
class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr int kFakeTouchesId = -4;

    bool IsPointerOverGameObject(int pointerId) const override;
    // The record of a pointer, or null.
    PointerEventData* GetPointerEventData(int pointerId) const;
    std::shared_ptr<PointerEventData> GetPointerEventDataShared(int pointerId) const;

protected:
    struct ButtonState {
        PointerEventData::InputButton button = PointerEventData::InputButton::Left;
        PointerEventData::FramePressState buttonState = PointerEventData::FramePressState::NotChanged;
        PointerEventData* buttonData = nullptr;
        bool PressedThisFrame() const {
            return buttonState == PointerEventData::FramePressState::Pressed ||
                   buttonState == PointerEventData::FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame() const {
            return buttonState == PointerEventData::FramePressState::Released ||
                   buttonState == PointerEventData::FramePressState::PressedAndReleased;
        }
    };
    struct MouseState {
        ButtonState buttons[3];
        bool AnyPressesThisFrame() const;
        bool AnyReleasesThisFrame() const;
        ButtonState& Get(PointerEventData::InputButton b) { return buttons[static_cast<int>(b)]; }
    };

    // Makes the record of a new pointer; a module with its own record type overrides it.
    virtual std::shared_ptr<PointerEventData> CreatePointerEventData(int id);
    // True when the record was created now.
    bool GetPointerData(int id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData* data);
    virtual PointerEventData* GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released);
    static void CopyFromTo(const PointerEventData& from, PointerEventData& to);
    PointerEventData::FramePressState StateForMouseButton(int buttonId) const;
    virtual MouseState& GetMousePointerEventData(int id = 0);
    PointerEventData* GetLastPointerEventData(int id) const { return GetPointerEventData(id); }
    static bool ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold, bool useDragThreshold);
    virtual void ProcessMove(PointerEventData& pointerEvent);
    virtual void ProcessDrag(PointerEventData& pointerEvent);
    void ClearSelection();
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent);

    std::map<int, std::shared_ptr<PointerEventData>> m_PointerData;
    MouseState m_MouseState;
};

// Mouse and touch driver: press, release, click, drag with threshold, drop, enter and
// exit, scroll, and the update event to the selected object.
class StandaloneInputModule : public PointerInputModule {
public:
    void Process() override;
    void UpdateModule() override;
    void ActivateModule() override;
    void DeactivateModule() override { ClearSelection(); }
    bool ShouldActivateModule() const override;

    const char* GetTypeName() const override { return "engine.ui.StandaloneInputModule"; }

protected:
    virtual bool ProcessTouchEvents();
    virtual void ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released);
    virtual void ProcessMouseEvent(int id = 0);
    virtual void ProcessMousePress(ButtonState& data);
    virtual void ReleaseMouse(PointerEventData& pointerEvent, GameObject* currentOverGo);
    bool SendUpdateEventToSelectedObject();
    // The steps mouse buttons and touches share: a new press's reset state (dropping the
    // selection when it moved), the down handler with click counting and the drag candidate,
    // and the release with up, click, drop and end of drag.
    void StartPress(PointerEventData& pointerEvent, GameObject* currentOverGo);
    void PressOn(PointerEventData& pointerEvent, GameObject* currentOverGo);
    void ReleaseOn(PointerEventData& pointerEvent, GameObject* currentOverGo);

    Vector2 m_LastMousePosition;
    Vector2 m_MousePosition;
    ObjRef<GameObject> m_CurrentFocusedGameObject;
};

}  // namespace engine::ui
