/*
 * Turns polled mouse and touch state into handler calls on game objects.
 * StandaloneInputModule::Process first updates the selected object, then handles touches, and
 * turns to the mouse only when there are none. Each pointer has a record in m_PointerData that is
 * refreshed with its position and raycast hit and then taken through the press, move and drag
 * steps. A press stores its targets in the record, and the drag and release steps read them back
 * later. A touch's record is removed on release, while mouse records stay until ClearSelection.
 */
#include "engine/ui/BaseInputModule.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

// ---- event data ----

bool RaycastResult::isValid() const { return module.Get() != nullptr && gameObject.Get() != nullptr; }

BaseEventData::BaseEventData(EventSystem* eventSystem) : m_EventSystem(eventSystem) {}
EventSystem* BaseEventData::eventSystem() const { return m_EventSystem.Get(); }
// The module and the selection are read through the event system on each call rather than stored,
// so they are current; without an event system both are null.
BaseInputModule* BaseEventData::currentInputModule() const {
    EventSystem* es = m_EventSystem.Get();
    return es ? es->currentInputModule() : nullptr;
}
GameObject* BaseEventData::selectedObject() const {
    EventSystem* es = m_EventSystem.Get();
    return es ? es->currentSelectedGameObject() : nullptr;
}
void BaseEventData::set_selectedObject(GameObject* go) {
    if (EventSystem* es = m_EventSystem.Get()) es->SetSelectedGameObject(go, this);
}

void PointerEventData::set_pointerPress(GameObject* go) {
    // Setting the same target again leaves the last press alone. Clearing the press on release
    // moves the released object into m_LastPress, where PressOn looks for it when counting clicks.
    if (m_PointerPress.Get() == go) return;
    m_LastPress = m_PointerPress;
    m_PointerPress = ObjRef<GameObject>(go);
}

bool PointerEventData::IsHovering(const GameObject* go) const {
    return std::any_of(hovered.begin(), hovered.end(), [go](const ObjRef<GameObject>& h) { return h.Get() == go; });
}

ICanvasCamera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = pointerCurrentRaycast.module.Get();
    return m ? m->eventCamera() : nullptr;
}

ICanvasCamera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pointerPressRaycast.module.Get();
    return m ? m->eventCamera() : nullptr;
}

// ---- base module ----

BaseInput* BaseInputModule::input() const {
    // The override wins over the event system's source, and the shared default serves a module
    // that has no event system.
    if (m_InputOverride) return m_InputOverride;
    EventSystem* es = eventSystem();
    return es ? es->input() : &EventSystem::defaultInput();
}

EventSystem* BaseInputModule::eventSystem() const {
    // The lookup is cached on first use, which is why the member is mutable; an empty reference is
    // looked up again.
    if (!m_EventSystem) m_EventSystem = ObjRef<EventSystem>(GetComponent<EventSystem>());
    return m_EventSystem.Get();
}

// The order of the candidates decides: the first one whose object still exists wins, and an empty
// result means no hit.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const RaycastResult& r : candidates)
        if (r.gameObject.Get()) return r;
    return RaycastResult{};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    // The dead zone is a circle, compared in squares. With 0.6, (0.5, 0.3) gives 0.34 against 0.36
    // and counts as no move, while (0.5, 0.5) passes and, as a tie between the axes, goes to Up.
    if (Vector2(x, y).sqrMagnitude() < deadZone * deadZone) return MoveDirection::None;
    if (Mathf::Abs(x) > Mathf::Abs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// Checks each ancestor of g1, starting with g1 itself, against the whole chain of g2, so the first
// match is the deepest shared one. If g2 lies below g1 the result is g1; separate hierarchies give
// null.
GameObject* BaseInputModule::FindCommonRoot(GameObject* g1, GameObject* g2) {
    if (!g1 || !g2) return nullptr;
    for (Transform* t1 = g1->transform(); t1; t1 = t1->parent())
        for (Transform* t2 = g2->transform(); t2; t2 = t2->parent())
            if (t1 == t2) return t1->gameObject();
    return nullptr;
}

// Moves the hover from the entered object to a new one and sends events only to objects whose
// state changes. Going from A/B/C to A/D sends exit to C and then B, and enter to D; A stays
// hovered and hears nothing.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    // With no old or no new target there is no shared ancestor to spare, so everything on the
    // hover list gets an exit. A null new target ends here; otherwise the code goes on to enter
    // the whole new chain.
    if (!newEnterTarget || !data.pointerEnter.Get()) {
        // Walk the list taken out of the record, then hand its storage back empty.
        std::vector<ObjRef<GameObject>> hovered;
        // The loop runs over a local list, so an exit handler that changes data.hovered cannot
        // invalidate it.
        hovered.swap(data.hovered);
        for (auto& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data);
        hovered.clear();
        // Handing the storage back keeps its capacity for the next hover; entries that handlers
        // added in the meantime are dropped instead.
        if (data.hovered.empty()) data.hovered.swap(hovered);
        else data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnterTarget && newEnterTarget) return;
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.Get(), newEnterTarget);
    if (GameObject* old = data.pointerEnter.Get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), data);
            GameObject* go = t->gameObject();
            // Removed by identity, so the entries of the shared ancestors stay on the list.
            std::erase_if(data.hovered, [go](const ObjRef<GameObject>& h) { return h.Get() == go; });
        }
    }
    // Set between the two walks: exit handlers still see the old target in the record, enter
    // handlers the new one.
    data.pointerEnter = ObjRef<GameObject>(newEnterTarget);
    // The walk goes upwards from the new target, so a child gets its enter event before its
    // parent. Without a common root it runs to the top of the hierarchy.
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), data);
        data.hovered.emplace_back(t->gameObject());
    }
}

BaseEventData& BaseInputModule::GetBaseEventData() {
    // A record is bound to the event system it was built with, so a change of event system needs a
    // new one.
    if (!m_BaseEventData || m_BaseEventData->eventSystem() != eventSystem())
        m_BaseEventData = std::make_shared<BaseEventData>(eventSystem());
    // Callers share this one record, so a caller must be done with its contents before the next
    // call resets them.
    m_BaseEventData->Reset();
    return *m_BaseEventData;
}

AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    if (!m_AxisEventData || m_AxisEventData->eventSystem() != eventSystem())
        m_AxisEventData = std::make_shared<AxisEventData>(eventSystem());
    m_AxisEventData->Reset();
    m_AxisEventData->moveVector = Vector2(x, y);
    m_AxisEventData->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return *m_AxisEventData;
}

// ---- pointer module ----

bool PointerInputModule::MouseState::AnyPressesThisFrame() const {
    return std::any_of(std::begin(buttons), std::end(buttons), [](const ButtonState& b) { return b.PressedThisFrame(); });
}
bool PointerInputModule::MouseState::AnyReleasesThisFrame() const {
    return std::any_of(std::begin(buttons), std::end(buttons), [](const ButtonState& b) { return b.ReleasedThisFrame(); });
}

PointerEventData* PointerInputModule::GetPointerEventData(int pointerId) const {
    auto it = m_PointerData.find(pointerId);
    return it == m_PointerData.end() ? nullptr : it->second.get();
}

// Shared ownership lets a caller keep the record alive after it has been removed from the map.
std::shared_ptr<PointerEventData> PointerInputModule::GetPointerEventDataShared(int pointerId) const {
    auto it = m_PointerData.find(pointerId);
    return it == m_PointerData.end() ? nullptr : it->second;
}

std::shared_ptr<PointerEventData> PointerInputModule::CreatePointerEventData(int /*id*/) {
    return std::make_shared<PointerEventData>(eventSystem());
}

// The result tells only whether a record was made. For an unknown id with create false it is false
// and data is null, so callers that do not create must check data.
bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
    auto it = m_PointerData.find(id);
    if (it != m_PointerData.end()) {
        data = it->second.get();
        return false;
    }
    if (!create) {
        data = nullptr;
        return false;
    }
    std::shared_ptr<PointerEventData> record = CreatePointerEventData(id);
    // RemovePointerData finds the map entry through this id, so it has to match the key used
    // below.
    record->pointerId = id;
    record->hovered.reserve(8);  // a pointer that later enters nested objects grows no list
    data = record.get();
    m_PointerData.emplace(id, std::move(record));
    return true;
}

void PointerInputModule::RemovePointerData(PointerEventData* data) {
    if (!data) return;
    // The id is copied because erasing may destroy the record it is read from; the caller's
    // pointer must not be used afterwards.
    const int id = data->pointerId;
    m_PointerData.erase(id);
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released) {
    PointerEventData* data = nullptr;
    const bool created = GetPointerData(input.fingerId, data, true);
    data->Reset();
    // A finger without a record counts as pressed whatever its phase, so each touch record starts
    // with a press.
    pressed = created || input.phase == TouchPhase::Began;
    released = input.phase == TouchPhase::Canceled || input.phase == TouchPhase::Ended;
    if (created) data->position = input.position;
    // Needs the previous position, so it comes before the update: from (100, 50) to (110, 50)
    // gives (10, 0). A new press starts with no movement.
    data->delta = pressed ? Vector2::zero : input.position - data->position;
    data->position = input.position;
    data->button = PointerEventData::InputButton::Left;
    if (input.phase == TouchPhase::Canceled) {
        // A cancelled touch gets an empty hit, so its release is handled as being over no object.
        data->pointerCurrentRaycast = RaycastResult{};
    } else if (EventSystem* es = eventSystem()) {
        // The hits stay until the pointer is processed, for lookups behind the first one.
        es->RaycastAll(*data, m_RaycastResultCache);
        data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
    }
    return data;
}

// Copies only what the buttons of one mouse have in common. Press targets, click counts and drag
// state stay with each button's own record.
void PointerInputModule::CopyFromTo(const PointerEventData& from, PointerEventData& to) {
    to.position = from.position;
    to.delta = from.delta;
    to.scrollDelta = from.scrollDelta;
    to.pointerCurrentRaycast = from.pointerCurrentRaycast;
    to.pointerEnter = from.pointerEnter;
}

PointerEventData::FramePressState PointerInputModule::StateForMouseButton(int buttonId) const {
    BaseInput* in = input();
    const bool pressed = in->GetMouseButtonDown(buttonId);
    const bool released = in->GetMouseButtonUp(buttonId);
    // Both flags can be set in one frame, so this case is tested first; otherwise a quick click
    // would lose its release.
    if (pressed && released) return PointerEventData::FramePressState::PressedAndReleased;
    if (pressed) return PointerEventData::FramePressState::Pressed;
    if (released) return PointerEventData::FramePressState::Released;
    return PointerEventData::FramePressState::NotChanged;
}

// Refreshes the left record from the input and a raycast, then derives the right and middle ones
// from it. Separate records let each button press and drag independently.
PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData(int /*id*/) {
    PointerEventData* left = nullptr;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector2 pos = input()->mousePosition();
    // Makes the first delta zero instead of a jump from the record's default position.
    if (created) left->position = pos;
    if (input()->cursorLockState() == CursorLockMode::Locked) {
        // A locked cursor points nowhere.
        left->position = Vector2(-1, -1);
        left->delta = Vector2::zero;
    } else {
        left->delta = pos - left->position;
        left->position = pos;
    }
    left->scrollDelta = input()->mouseScrollDelta();
    left->button = PointerEventData::InputButton::Left;
    if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*left, m_RaycastResultCache);
        left->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
    }
    PointerEventData* right = nullptr;
    GetPointerData(kMouseRightId, right, true);
    right->Reset();
    // The copy has to follow the raycast, since the hit is among the copied fields; one raycast
    // thus serves all three buttons.
    CopyFromTo(*left, *right);
    right->button = PointerEventData::InputButton::Right;
    PointerEventData* middle = nullptr;
    GetPointerData(kMouseMiddleId, middle, true);
    middle->Reset();
    CopyFromTo(*left, *middle);
    middle->button = PointerEventData::InputButton::Middle;

    // MouseState::Get indexes this array by the InputButton value, so the slots must keep that
    // order. The record pointers are borrowed from m_PointerData.
    m_MouseState.buttons[0] = {PointerEventData::InputButton::Left, StateForMouseButton(0), left};
    m_MouseState.buttons[1] = {PointerEventData::InputButton::Right, StateForMouseButton(1), right};
    m_MouseState.buttons[2] = {PointerEventData::InputButton::Middle, StateForMouseButton(2), middle};
    return m_MouseState;
}

bool PointerInputModule::ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold) return true;
    // Comparing squares avoids a root, and reaching the threshold exactly is enough: from (0, 0)
    // to (6, 8) with threshold 10 compares 100 with 100 and starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessMove(PointerEventData& pointerEvent) {
    HandlePointerExitAndEnter(pointerEvent, pointerEvent.pointerCurrentRaycast.gameObject.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& pointerEvent) {
    // A pointer that is not moving sends no drag event, even in the middle of a drag.
    if (!pointerEvent.IsPointerMoving() || !pointerEvent.pointerDrag.Get()) return;
    EventSystem* es = eventSystem();
    const float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    if (!pointerEvent.dragging &&
        ShouldStartDrag(pointerEvent.pressPosition, pointerEvent.position, threshold, pointerEvent.useDragThreshold)) {
        // The begin handler runs while dragging is still false, and the first drag event follows
        // in this same call.
        ExecuteEvents::Execute<IBeginDragHandler>(pointerEvent.pointerDrag.Get(), pointerEvent);
        pointerEvent.dragging = true;
    }
    if (pointerEvent.dragging) {
        // A drag takes the press away from a press target that is not the drag target.
        if (pointerEvent.pointerPress() != pointerEvent.pointerDrag.Get()) {
            ExecuteEvents::Execute<IPointerUpHandler>(pointerEvent.pointerPress(), pointerEvent);
            // Keeps ReleaseOn from sending a click after the drag. When the press target is itself
            // the drag target this block is skipped, and a click can still follow.
            pointerEvent.eligibleForClick = false;
            pointerEvent.set_pointerPress(nullptr);
            pointerEvent.rawPointerPress.Reset();
        }
        ExecuteEvents::Execute<IDragHandler>(pointerEvent.pointerDrag.Get(), pointerEvent);
    }
}

// Answers from the target entered when the pointer was last processed and does no new raycast; an
// unknown pointer is over nothing.
bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* data = GetPointerEventData(pointerId);
    return data && data->pointerEnter.Get() != nullptr;
}

void PointerInputModule::ClearSelection() {
    BaseEventData& base = GetBaseEventData();
    // The exits must be sent before the records are dropped, because the hover lists that name
    // their receivers live in the records.
    for (auto& [id, data] : m_PointerData) HandlePointerExitAndEnter(*data, nullptr);
    m_PointerData.clear();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &base);
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent) {
    // Compares the select handler found for the object, not the object itself, so pressing a part
    // whose handler is the current selection keeps it. This only deselects; selecting something
    // new is left to the handlers.
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    EventSystem* es = eventSystem();
    if (es && selectHandler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &pointerEvent);
}

// ---- standalone module ----

bool StandaloneInputModule::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    return true;
}

void StandaloneInputModule::UpdateModule() {
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = input()->mousePosition();
}

void StandaloneInputModule::ActivateModule() {
    m_MousePosition = input()->mousePosition();
    // Both positions start out equal, so they show no movement before the first UpdateModule.
    m_LastMousePosition = m_MousePosition;
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* toSelect = es->currentSelectedGameObject();
    // An existing selection survives activation; the event system's first selected object is only
    // the fallback.
    if (!toSelect) toSelect = es->firstSelectedGameObject();
    es->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::Process() {
    SendUpdateEventToSelectedObject();
    // Touches are processed first on each call, and the mouse is read only when there were none,
    // so a touch is not handled a second time as a mouse press.
    if (!ProcessTouchEvents() && input()->mousePresent()) ProcessMouseEvent();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    if (!es || !es->currentSelectedGameObject()) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(es->currentSelectedGameObject(), data);
    // Tells whether a handler marked the event as used.
    return data.used();
}

bool StandaloneInputModule::ProcessTouchEvents() {
    BaseInput* in = input();
    const int count = in->touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = in->GetTouch(i);
        if (touch.type == TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* pointer = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*pointer, pressed, released);
        if (!released) {
            ProcessMove(*pointer);
            ProcessDrag(*pointer);
        } else {
            // Dropping the record makes the next touch with this finger id start afresh, and so
            // count as a press. A released touch skips the move and drag steps, since its press
            // state is already cleared.
            RemovePointerData(pointer);
        }
        m_RaycastResultCache.clear();
    }
    // Indirect touches are skipped above but still counted here, so they hold back the mouse as
    // well.
    return count > 0;
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& pe, bool pressed, bool released) {
    GameObject* currentOverGo = pe.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        StartPress(pe, currentOverGo);
        // A finger does not hover before it lands, so the enter events are sent here, ahead of the
        // down event in PressOn.
        if (pe.pointerEnter.Get() != currentOverGo) {
            HandlePointerExitAndEnter(pe, currentOverGo);
            pe.pointerEnter = ObjRef<GameObject>(currentOverGo);
        }
        PressOn(pe, currentOverGo);
    }
    if (released) {
        ReleaseOn(pe, currentOverGo);
        // A lifted finger leaves whatever it was over.
        ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(pe.pointerEnter.Get(), pe);
        pe.pointerEnter.Reset();
    }
}

// Runs the buttons in the order left, right, middle. Only the left record takes the move step and
// the scroll, so one mouse does not send its enter, exit and scroll events three times.
void StandaloneInputModule::ProcessMouseEvent(int id) {
    MouseState& mouse = GetMousePointerEventData(id);
    ButtonState& left = mouse.Get(PointerEventData::InputButton::Left);
    m_CurrentFocusedGameObject = left.buttonData->pointerCurrentRaycast.gameObject;
    // Press and release come before the move step, so at this point pointerEnter still names the
    // target from earlier processing.
    ProcessMousePress(left);
    ProcessMove(*left.buttonData);
    ProcessDrag(*left.buttonData);
    ButtonState& right = mouse.Get(PointerEventData::InputButton::Right);
    ProcessMousePress(right);
    ProcessDrag(*right.buttonData);
    ButtonState& middle = mouse.Get(PointerEventData::InputButton::Middle);
    ProcessMousePress(middle);
    ProcessDrag(*middle.buttonData);
    if (!Mathf::Approximately(left.buttonData->scrollDelta.sqrMagnitude(), 0.0f)) {
        GameObject* scrollHandler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left.buttonData->pointerCurrentRaycast.gameObject.Get());
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scrollHandler, *left.buttonData);
    }
    m_RaycastResultCache.clear();
}

void StandaloneInputModule::ProcessMousePress(ButtonState& data) {
    PointerEventData& pe = *data.buttonData;
    GameObject* currentOverGo = pe.pointerCurrentRaycast.gameObject.Get();
    // Press and release are tested separately and in this order, so a button that did both in one
    // frame goes through both.
    if (data.PressedThisFrame()) {
        StartPress(pe, currentOverGo);
        PressOn(pe, currentOverGo);
    }
    if (data.ReleasedThisFrame()) ReleaseMouse(pe, currentOverGo);
}

void StandaloneInputModule::ReleaseMouse(PointerEventData& pe, GameObject* currentOverGo) {
    ReleaseOn(pe, currentOverGo);
    if (currentOverGo != pe.pointerEnter.Get()) {
        // Leaving everything first and then entering anew means that ancestors shared by the old
        // and new target also get an exit and an enter, unlike in a direct move.
        HandlePointerExitAndEnter(pe, nullptr);
        HandlePointerExitAndEnter(pe, currentOverGo);
    }
}

void StandaloneInputModule::StartPress(PointerEventData& pe, GameObject* currentOverGo) {
    pe.eligibleForClick = true;
    pe.delta = Vector2::zero;
    pe.dragging = false;
    // Restored for each press before the handlers run, so a handler that turns the threshold off
    // in PressOn affects this press alone.
    pe.useDragThreshold = true;
    // The point from which ProcessDrag measures the drag threshold.
    pe.pressPosition = pe.position;
    pe.pointerPressRaycast = pe.pointerCurrentRaycast;
    // Runs before the down handlers, so an object that selects itself on the press is not
    // deselected again.
    DeselectIfSelectionChanged(currentOverGo, pe);
}

void StandaloneInputModule::PressOn(PointerEventData& pe, GameObject* currentOverGo) {
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(currentOverGo, pe);
    GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // An object that handles clicks but not the down event still becomes the press target, so it
    // takes part in the click count.
    if (!newPressed) newPressed = newClick;
    const float time = Time::unscaledTime();
    // Must be read before set_pointerPress below replaces the last press. Clicks on one object
    // pressed at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1, since the gap is measured from the
    // previous press and 0.4 is too long.
    if (newPressed == pe.lastPress()) {
        const float diff = time - pe.clickTime;
        pe.clickCount = diff < 0.3f ? pe.clickCount + 1 : 1;
    } else {
        pe.clickCount = 1;
    }
    pe.set_pointerPress(newPressed);
    pe.rawPointerPress = ObjRef<GameObject>(currentOverGo);
    pe.pointerClick = ObjRef<GameObject>(newClick);
    pe.clickTime = time;
    // This only names a candidate; the drag itself begins in ProcessDrag once the pointer has
    // moved far enough.
    pe.pointerDrag = ObjRef<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
    if (pe.pointerDrag.Get()) ExecuteEvents::Execute<IInitializePotentialDragHandler>(pe.pointerDrag.Get(), pe);
}

// Finishes a press in a fixed order: up, click, drop, end of drag. The record's fields are cleared
// in between, each after the last step that needs it.
void StandaloneInputModule::ReleaseOn(PointerEventData& pe, GameObject* currentOverGo) {
    ExecuteEvents::Execute<IPointerUpHandler>(pe.pointerPress(), pe);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click needs the release to find the same click handler as the press did, and a press that
    // no drag has taken away.
    if (pe.pointerClick.Get() == clickHandler && pe.eligibleForClick && clickHandler)
        ExecuteEvents::Execute<IPointerClickHandler>(pe.pointerClick.Get(), pe);
    // The drop comes before the end of the drag, while pointerDrag still tells the receiver what
    // is being dropped.
    if (pe.pointerDrag.Get() && pe.dragging) ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, pe);
    pe.eligibleForClick = false;
    // Also hands the released object to lastPress, which the next PressOn compares with its
    // target.
    pe.set_pointerPress(nullptr);
    pe.rawPointerPress.Reset();
    pe.pointerClick.Reset();
    if (pe.pointerDrag.Get() && pe.dragging) ExecuteEvents::Execute<IEndDragHandler>(pe.pointerDrag.Get(), pe);
    // Cleared last, because the drop and end-of-drag checks above depend on both fields.
    pe.dragging = false;
    pe.pointerDrag.Reset();
}

}  // namespace engine::ui
