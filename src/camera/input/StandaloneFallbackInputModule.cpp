/*
 * Turns each frame's touches, or the mouse when there are none, into pointer, click, drag, scroll
 * and pinch events. Every finger's press, release and hover is handled first, then the pinch, then
 * the finger drags. The handler lookups read m_RaycastResultCache, which holds the hits of the
 * pointer being processed and is cleared after it. m_InputPointerEvent remembers a recent pointer,
 * so that UpdateModule can finish its drag when focus is lost.
 */
#include "camera/input/StandaloneFallbackInputModule.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace CV {

using engine::GameObject;
using engine::Vector2;
using engine::ui::EventSystem;
using engine::ui::ExecuteEvents;
using namespace engine::ui;

void StandaloneFallbackInputModule::OnEnable() {
    StandaloneInputModule::OnEnable();
    // Made anew on each enable, so no pair or target outlives a disable; ProcessTouchEvents
    // dereferences it unchecked.
    m_PinchEventData = std::make_shared<PinchEventData>(eventSystem());
}

std::shared_ptr<PointerEventData> StandaloneFallbackInputModule::CreatePointerEventData(int id) {
    // Finger ids start at 0 and mouse ids are negative. Finger records must be TouchEventData,
    // because the touch methods static_cast to that type.
    if (id >= 0) return std::make_shared<TouchEventData>(eventSystem());
    return StandaloneInputModule::CreatePointerEventData(id);
}

bool StandaloneFallbackInputModule::CursorLocked() const {
    return input()->cursorLockState() == engine::CursorLockMode::Locked;
}

float StandaloneFallbackInputModule::DragThreshold() const {
    EventSystem* es = eventSystem();
    return static_cast<float>(es ? es->pixelDragThreshold() : 10);
}

bool StandaloneFallbackInputModule::IsPointerOverGameObjectDraggable(int pointerId) const {
    PointerEventData* data = GetPointerEventData(pointerId);
    GameObject* hovered = data ? data->pointerEnter.Get() : nullptr;
    return hovered && ExecuteEvents::GetEventHandler<IDragHandler>(hovered) != nullptr;
}

GameObject* StandaloneFallbackInputModule::GetLastRaycastResult(int pointerId) const {
    PointerEventData* data = GetPointerEventData(pointerId);
    return data ? data->pointerEnter.Get() : nullptr;
}

bool StandaloneFallbackInputModule::ShouldActivateModule() const {
    if (!isActiveAndEnabled()) return false;
    // Mouse movement alone is enough to activate. ActivateModule makes both positions equal, so a
    // difference comes from a later UpdateModule.
    return StandaloneInputModule::ShouldActivateModule() || (m_MousePosition - m_LastMousePosition).sqrMagnitude() > 0.0f;
}

void StandaloneFallbackInputModule::ActivateModule() {
    EventSystem* es = eventSystem();
    if (!es || !es->isFocused()) return;
    StandaloneInputModule::ActivateModule();
    m_MousePosition = input()->mousePosition();
    m_LastMousePosition = m_MousePosition;
}

void StandaloneFallbackInputModule::UpdateModule() {
    EventSystem* es = eventSystem();
    if (es && es->isFocused()) {
        m_LastMousePosition = m_MousePosition;
        m_MousePosition = input()->mousePosition();
        return;
    }
    // Focus lost: a drag in progress ends now.
    if (std::shared_ptr<PointerEventData> last = m_InputPointerEvent; last && last->pointerDrag.Get() && last->dragging)
        ReleaseMouse(*last, last->pointerCurrentRaycast.gameObject.Get());
    // ReleaseMouse stores the record again, so the reset has to follow it; later unfocused frames
    // then find nothing to end.
    m_InputPointerEvent.reset();
}

void StandaloneFallbackInputModule::Process() {
    EventSystem* es = eventSystem();
    if (!es || !es->isFocused()) return;
    SendUpdateEventToSelectedObject();
    // Any touch, even an indirect one that sends no events, keeps the mouse out for this frame.
    if (!ProcessTouchEvents() && input()->mousePresent()) ProcessMouseEvent();
}

void StandaloneFallbackInputModule::DeselectIfSelectionChangedOrFallback(PointerEventData& pointer) {
    EventSystem* es = eventSystem();
    if (!es) return;
    // The selection stays when it is the select handler under the pointer or one of its parents,
    // so pressing a child of a selected panel keeps the panel. With no handler the loop is skipped
    // and the selection is cleared.
    GameObject* selectHandler = GetEventHandlerOrFallback<ISelectHandler>();
    for (engine::Transform* t = selectHandler ? selectHandler->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == es->currentSelectedGameObject()) return;
    es->SetSelectedGameObject(nullptr, &pointer);
}

void StandaloneFallbackInputModule::Press(PointerEventData& pe) {
    GameObject* newPressed = ExecuteHierarchyOrFallback<IPointerDownHandler>(pe);
    GameObject* newClick = GetEventHandlerOrFallback<IPointerClickHandler>();
    // Without a pointer-down handler the click handler counts as the pressed object, so repeated
    // clicks on it can still be counted.
    if (!newPressed) newPressed = newClick;
    const float time = engine::Time::unscaledTime();
    // Compared before clickTime is overwritten below. Presses on one object at 1.0, 1.2 and 1.6 s
    // count 1, 2 and 1, since the last gap of 0.4 s is too long.
    if (newPressed == pe.lastPress()) pe.clickCount = time - pe.clickTime < 0.3f ? pe.clickCount + 1 : 1;
    else pe.clickCount = 1;
    pe.set_pointerPress(newPressed);
    pe.rawPointerPress = pe.pointerCurrentRaycast.gameObject;
    pe.pointerClick = engine::ObjRef<GameObject>(newClick);
    pe.clickTime = time;
    pe.pointerDrag = engine::ObjRef<GameObject>(GetEventHandlerOrFallback<IDragHandler>());
    if (pe.pointerDrag.Get()) ExecuteEvents::Execute<IInitializePotentialDragHandler>(pe.pointerDrag.Get(), pe);
}

bool StandaloneFallbackInputModule::ProcessTouchEvents() {
    PinchEventData& pinch = *m_PinchEventData;
    pinch.touches.clear();
    BaseInput* in = input();
    const int count = in->touchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = in->GetTouch(i);
        if (touch.type == engine::TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* pointer = GetTouchPointerEventData(touch, pressed, released);
        std::shared_ptr<PointerEventData> held = GetPointerEventDataShared(touch.fingerId);
        ProcessTouchPress(*pointer, pressed, released);
        // A released finger stays out of pinch.touches, which is how Prepare learns that a pair
        // has lost it.
        if (released) {
            RemovePointerData(pointer);
        } else {
            ProcessMove(*pointer);
            pinch.touches.push_back(std::static_pointer_cast<TouchEventData>(held));
        }
        m_RaycastResultCache.clear();
    }
    // Runs before the drags because it ends those of the paired fingers and sets the pinching flag
    // that ProcessTouchDrag tests.
    ProcessPinch(pinch);
    for (const std::shared_ptr<TouchEventData>& t : pinch.touches) ProcessTouchDrag(*t);
    return count > 0;
}

void StandaloneFallbackInputModule::ProcessTouchPress(PointerEventData& pointer, bool pressed, bool released) {
    auto& pe = static_cast<TouchEventData&>(pointer);
    if (pressed) {
        pe.eligibleForClick = true;
        pe.delta = Vector2::zero;
        pe.dragging = false;
        pe.useDragThreshold = true;
        pe.pressPosition = pe.position;
        pe.pointerPressRaycast = pe.pointerCurrentRaycast;
        DeselectIfSelectionChangedOrFallback(pe);
        GameObject* currentOverGo = pe.pointerCurrentRaycast.gameObject.Get();
        if (pe.pointerEnter.Get() != currentOverGo) {
            HandlePointerExitAndEnter(pe, currentOverGo);
            pe.pointerEnter = engine::ObjRef<GameObject>(currentOverGo);
        }
        Press(pe);
        // Fixed at the press, and Prepare pairs fingers by it: two fingers landing on different
        // children of one pinch handler both find that parent and pair up.
        pe.pointerPinch = engine::ObjRef<GameObject>(GetEventHandlerOrFallback<IPinchHandler>());
        if (pe.pointerPinch.Get())
            ExecuteEvents::Execute<IInitializePotentialPinchHandler>(pe.pointerPinch.Get(), pe,
                                                                     PinchExecuteEvents::initializePotentialPinchHandler);
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(pe.pointerPress(), pe);
        GameObject* clickHandler = GetEventHandlerOrFallback<IPointerClickHandler>();
        // The handler under the finger now must be the one recorded at the press, so sliding from
        // one button to another and lifting there clicks neither.
        if (pe.pointerClick.Get() == clickHandler && pe.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(pe.pointerClick.Get(), pe);
        // Drop goes out while dragging and pointerDrag are still set, so the receiver can tell
        // what was dropped on it.
        if (pe.pointerDrag.Get() && pe.dragging) ExecuteHierarchyOrFallback<IDropHandler>(pe);
        pe.eligibleForClick = false;
        pe.set_pointerPress(nullptr);
        pe.rawPointerPress.Reset();
        pe.pointerClick.Reset();
        if (pe.pointerDrag.Get() && pe.dragging) ExecuteEvents::Execute<IEndDragHandler>(pe.pointerDrag.Get(), pe);
        pe.dragging = false;
        pe.pointerDrag.Reset();
        // Must clear the pinching flag before this frame's Prepare, which leaves a running pair
        // untouched and would hold on to the lifted finger.
        EndPinchIfPairReleased(pe);
        // Only the hovered object hears the lifted finger leave.
        ExecuteEvents::Execute<IPointerExitHandler>(pe.pointerEnter.Get(), pe);
        pe.pointerEnter.Reset();
    }
    m_InputPointerEvent = GetPointerEventDataShared(pe.pointerId);
}

void StandaloneFallbackInputModule::EndPinchIfPairReleased(TouchEventData& touch) {
    PinchEventData& pinch = *m_PinchEventData;
    if (pinch.pinchStart.get() != &touch && pinch.pinchEnd.get() != &touch) return;
    // A pair that never passed the start threshold gets no end event, as it got no begin event.
    if (!pinch.pointerPinch.Get() || !pinch.pinching()) return;
    ExecuteEvents::Execute<IEndPinchHandler>(pinch.pointerPinch.Get(), pinch, PinchExecuteEvents::endPinchHandler);
    pinch.set_pinching(false);
}

void StandaloneFallbackInputModule::ProcessPinch(PinchEventData& pinch) {
    if (pinch.Prepare()) {
        // The start threshold counts from the moment the pair formed.
        if (pinch.pinchStart) pinch.pinchStart->pressPosition = pinch.pinchStart->position;
        if (pinch.pinchEnd) pinch.pinchEnd->pressPosition = pinch.pinchEnd->position;
    }
    bool moved = false;
    for (const auto& t : pinch.touches) moved = moved || t->IsPointerMoving();
    GameObject* target = pinch.pointerPinch.Get();
    if (!moved || CursorLocked() || !target) return;
    // A paired finger's own drag gets its end event before the pinch can begin. pointerDrag stays
    // set, so the finger can drag again after the pinch.
    for (TouchEventData* t : {pinch.pinchStart.get(), pinch.pinchEnd.get()}) {
        if (t && t->pointerDrag.Get() && t->dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(t->pointerDrag.Get(), *t);
            t->dragging = false;
        }
    }
    if (!pinch.pinching() && pinch.pinchStart && pinch.pinchEnd) {
        const float threshold = DragThreshold();
        // One finger's travel is enough, compared in squares: with a threshold of 10, a move of
        // (6, 8) gives 36 + 64 = 100 and starts the pinch.
        bool start = false;
        for (TouchEventData* t : {pinch.pinchStart.get(), pinch.pinchEnd.get()})
            start = start || !t->useDragThreshold || (t->pressPosition - t->position).sqrMagnitude() >= threshold * threshold;
        if (start) {
            ExecuteEvents::Execute<IBeginPinchHandler>(target, pinch, PinchExecuteEvents::beginPinchHandler);
            // Set after the begin event, whose receiver still sees pinching() false; this also
            // seeds pinchDelta for the copy below.
            pinch.set_pinching(true);
        }
    }
    // Past this test both fingers exist, so the code below uses them without null checks.
    if (!pinch.pinching()) return;
    for (TouchEventData* t : {pinch.pinchStart.get(), pinch.pinchEnd.get()}) {
        // A press on the pinch target itself survives; a press on another object is given up and
        // can no longer click.
        if (t->pointerPress() == target) continue;
        ExecuteEvents::Execute<IPointerUpHandler>(t->pointerPress(), *t);
        t->eligibleForClick = false;
        t->set_pointerPress(nullptr);
        t->rawPointerPress.Reset();
    }
    // Saved before the overwrite so a handler can compare the two offsets: (200, 0) followed by
    // (220, 0) is a spread of 20.
    pinch.lastPinchDelta = pinch.pinchDelta;
    pinch.pinchDelta = pinch.pinchEnd->position - pinch.pinchStart->position;
    ExecuteEvents::Execute<IPinchHandler>(target, pinch, PinchExecuteEvents::pinchHandler);
}

void StandaloneFallbackInputModule::ProcessTouchDrag(TouchEventData& pe) {
    GameObject* drag = pe.pointerDrag.Get();
    // An object that takes both drags and pinches gets no drags while it is the pair's target,
    // even before the pinch starts; a lone finger can still drag it.
    if (!pe.IsPointerMoving() || CursorLocked() || !drag || pe.pinching || drag == m_PinchEventData->pointerPinch.Get()) return;
    if (!pe.dragging) {
        const float threshold = DragThreshold();
        if (pe.useDragThreshold && (pe.pressPosition - pe.position).sqrMagnitude() < threshold * threshold) {
            // Below the threshold the target still hears the movement, and the press stays.
            ExecuteEvents::Execute<IDragHandler>(drag, pe);
            return;
        }
        ExecuteEvents::Execute<IBeginDragHandler>(drag, pe);
        pe.dragging = true;
    }
    // When the press belongs to another object, such as a button inside a scrolling list, it is
    // given up, so lifting the finger after the drag does not click the button.
    if (pe.pointerPress() != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(pe.pointerPress(), pe);
        pe.eligibleForClick = false;
        pe.set_pointerPress(nullptr);
        pe.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(pe.pointerDrag.Get(), pe);
}

void StandaloneFallbackInputModule::ProcessMouseEvent(int id) {
    MouseState& mouse = GetMousePointerEventData(id);
    ButtonState& left = mouse.Get(PointerEventData::InputButton::Left);
    m_CurrentFocusedGameObject = left.buttonData->pointerCurrentRaycast.gameObject;
    ProcessMousePress(left);
    // Hover follows the left button's record alone; the loop below adds only press and drag for
    // the others.
    ProcessMove(*left.buttonData);
    PointerInputModule::ProcessDrag(*left.buttonData);
    for (auto button : {PointerEventData::InputButton::Right, PointerEventData::InputButton::Middle}) {
        ButtonState& state = mouse.Get(button);
        ProcessMousePress(state);
        PointerInputModule::ProcessDrag(*state.buttonData);
    }
    PointerEventData& pe = *left.buttonData;
    // The edges count as inside: at a width of 1920, x from 0 to 1920 passes.
    const bool inside = pe.position.x >= 0 && pe.position.y >= 0 && pe.position.x <= static_cast<float>(engine::Screen::width()) &&
                        pe.position.y <= static_cast<float>(engine::Screen::height());
    if (!engine::Mathf::Approximately(pe.scrollDelta.sqrMagnitude(), 0.0f) && inside) ExecuteHierarchyOrFallback<IScrollHandler>(pe);
    m_RaycastResultCache.clear();
}

void StandaloneFallbackInputModule::ProcessMousePress(ButtonState& data) {
    PointerEventData& pe = *data.buttonData;
    if (data.PressedThisFrame()) {
        pe.eligibleForClick = true;
        pe.delta = Vector2::zero;
        pe.dragging = false;
        pe.useDragThreshold = true;
        pe.pressPosition = pe.position;
        pe.pointerPressRaycast = pe.pointerCurrentRaycast;
        DeselectIfSelectionChangedOrFallback(pe);
        Press(pe);
        m_InputPointerEvent = GetPointerEventDataShared(pe.pointerId);
    }
    // Tested separately because press and release can fall in one frame; the press then runs first
    // and sets the targets the release uses.
    if (data.ReleasedThisFrame()) ReleaseMouse(pe, pe.pointerCurrentRaycast.gameObject.Get());
}

void StandaloneFallbackInputModule::ReleaseMouse(PointerEventData& pe, GameObject* currentOverGo) {
    ExecuteEvents::Execute<IPointerUpHandler>(pe.pointerPress(), pe);
    if (pe.eligibleForClick) ExecuteEvents::Execute<IPointerClickHandler>(pe.pointerClick.Get(), pe);
    if (pe.pointerDrag.Get() && pe.dragging) ExecuteHierarchyOrFallback<IDropHandler>(pe);
    pe.eligibleForClick = false;
    pe.set_pointerPress(nullptr);
    pe.rawPointerPress.Reset();
    pe.pointerClick.Reset();
    if (pe.pointerDrag.Get() && pe.dragging) ExecuteEvents::Execute<IEndDragHandler>(pe.pointerDrag.Get(), pe);
    pe.dragging = false;
    pe.pointerDrag.Reset();
    if (currentOverGo != pe.pointerEnter.Get()) {
        // The null call leaves the whole old hover chain first, so the second enters the new
        // object and its parents afresh, even parents common to both.
        HandlePointerExitAndEnter(pe, nullptr);
        HandlePointerExitAndEnter(pe, currentOverGo);
    }
    m_InputPointerEvent = GetPointerEventDataShared(pe.pointerId);
}

}  // namespace CV
