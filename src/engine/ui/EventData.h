#pragma once
// Event records handed to the handlers of the pointer and navigation events. Every record the
// event system and its modules send is owned by a std::shared_ptr, so a handler (or a script
// binding) may keep one alive past the call with shared_from_this.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/math/Math.h"

namespace engine::ui {

class BaseRaycaster;
class BaseInputModule;
class EventSystem;
class ICanvasCamera;

struct RaycastResult {
    ObjRef<GameObject> gameObject;
    ObjRef<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData : public std::enable_shared_from_this<BaseEventData> {
public:
    explicit BaseEventData(EventSystem* eventSystem);
    virtual ~BaseEventData() = default;

    bool used() const { return m_Used; }
    void Use() { m_Used = true; }
    void Reset() { m_Used = false; }

    EventSystem* eventSystem() const;
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void set_selectedObject(GameObject* go);

private:
    ObjRef<EventSystem> m_EventSystem;
    bool m_Used = false;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

    using BaseEventData::BaseEventData;

    // The press target; setting a new one remembers the previous as lastPress.
    GameObject* pointerPress() const { return m_PointerPress.Get(); }
    void set_pointerPress(GameObject* go);
    GameObject* lastPress() const { return m_LastPress.Get(); }

    ObjRef<GameObject> pointerEnter;
    ObjRef<GameObject> rawPointerPress;
    ObjRef<GameObject> pointerDrag;
    ObjRef<GameObject> pointerClick;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<ObjRef<GameObject>> hovered;

    bool eligibleForClick = false;
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    float clickTime = 0;
    int clickCount = 0;
    Vector2 scrollDelta;
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
    bool IsHovering(const GameObject* go) const;
    ICanvasCamera* enterEventCamera() const;
    ICanvasCamera* pressEventCamera() const;

private:
    ObjRef<GameObject> m_PointerPress;
    ObjRef<GameObject> m_LastPress;
};

}  // namespace engine::ui
