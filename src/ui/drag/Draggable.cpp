/*
 * Lets the left button drag an item, or in Link mode a clone of it, across its canvas, and reports
 * the drag through events that also feed the Lua events. UpdateContext finds the canvas, the
 * parent's drag handlers and the layout element. Under a parent that handles drags, a non-zero
 * threshold leaves the gesture with the parent until OnDrag sees an axis pass it; then
 * OnBeginDragInternal takes over. SetLocalCursor places the item and stores the target in
 * m_CurrentPosition, towards which LateUpdate eases. OnEndDrag decides between a drop and a return
 * to the container.
 */
#include "ui/drag/Draggable.h"

#include <algorithm>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "luabind/events/LuaEventStoredForm.h"

ENGINE_ENUM_NAMES(CV::UISystem::DragMode, {"None", 0}, {"Link", 1}, {"Copy", 2});

namespace CV::UISystem {

using engine::Vector2;
using engine::Vector3;
using engine::ui::ExecuteEvents;
using engine::ui::RectTransform;
using engine::ui::RectTransformUtility;

namespace {

bool IsPrimary(const engine::ui::PointerEventData& e) { return e.button == engine::ui::PointerEventData::InputButton::Left; }

// The event system's own shared record; a record made by hand reaches the scripts as a copy,
// so nothing they keep outlives it.
std::shared_ptr<engine::ui::PointerEventData> SharedRecord(engine::ui::PointerEventData& e) {
    // The lock is empty for a record that no shared_ptr owns, and the cast then gives null as
    // well.
    if (auto owned = std::dynamic_pointer_cast<engine::ui::PointerEventData>(e.weak_from_this().lock())) return owned;
    return std::make_shared<engine::ui::PointerEventData>(e);
}

// An axis with threshold 0 never counts. With threshold 10 and a press at 100, positions above 110
// or below 90 count, while exactly 110 doesn't; the sign of the threshold is ignored.
bool AxisCounts(float threshold, float position, float press) {
    return !engine::Mathf::Approximately(threshold, 0.0f) && std::abs(position - press) > std::abs(threshold);
}

}  // namespace

RectTransform* Draggable::viewRect() {
    if (!m_ViewRect.Get()) m_ViewRect = dynamic_cast<RectTransform*>(transform());
    return m_ViewRect.Get();
}

// Adds a CanvasGroup on first use when the object has none, so callers use the result unchecked.
engine::ui::CanvasGroup* Draggable::canvasGroup() {
    if (!m_CanvasGroup.Get()) {
        auto* group = GetComponent<engine::ui::CanvasGroup>();
        m_CanvasGroup = group ? group : gameObject()->AddComponent<engine::ui::CanvasGroup>();
    }
    return m_CanvasGroup.Get();
}

void Draggable::set_insideDetection(bool value) {
    // OnDrag calls this on every move; only a change may fade the item and raise the event.
    if (m_InsideDetection == value) return;
    m_InsideDetection = value;
    if (m_DetectionHide) canvasGroup()->set_alpha(value ? 1.0f : 0.0f);
    // The local reference keeps the event alive while its handlers run, even if one of them
    // replaces the member. The drag events are raised the same way.
    auto event = m_OnDetectionChanged;
    event->Invoke(value);
}

bool Draggable::HasCanvas() const {
    if (m_RootCanvas.Get()) return true;
    engine::Debug::LogFormat(engine::LogType::Error, "Draggable {0} has no canvas", gameObject()->name());
    return false;
}

// Converts a distance rather than a point, so only the scale and rotation of canvas and parent
// matter, not where they are.
Vector2 Draggable::CanvasDeltaToParent(const Vector2& delta) const {
    engine::ui::Canvas* canvas = m_RootCanvas.Get();
    if (!canvas) return delta;
    Vector3 world = canvas->transform()->TransformVector(Vector3(delta.x, delta.y, 0));
    if (engine::Transform* parent = transform()->parent()) world = parent->InverseTransformVector(world);
    return {world.x, world.y};
}

void Draggable::UpdateContext() {
    RectTransform* rect = viewRect();
    if (!rect) return;
    if (m_Dragging) {
        // The parent changed in mid-drag, so the start is rebased: start 10, current 30 and 130
        // under the new parent give 130 - (30 - 10) = 110, which keeps the 20 already dragged.
        // Canvas and parent handlers stay those from before the drag.
        m_ContentStartPosition = rect->anchoredPosition() - (m_CurrentPosition - m_ContentStartPosition);
    } else if (engine::Transform* parent = transform()->parent()) {
        // The search begins at the parent because the item handles drags too and would otherwise
        // be found as its own forwarding target.
        engine::GameObject* parentObject = parent->gameObject();
        m_RootCanvas = parentObject->GetComponentInParent<engine::ui::Canvas>();
        m_ParentBeginDragHandler = ExecuteEvents::GetEventHandler<engine::ui::IBeginDragHandler>(parentObject);
        m_ParentDragHandler = ExecuteEvents::GetEventHandler<engine::ui::IDragHandler>(parentObject);
        m_ParentEndDragHandler = ExecuteEvents::GetEventHandler<engine::ui::IEndDragHandler>(parentObject);
        // A layout group controls its children's positions; the element's ignoreLayout is what
        // later frees the item for the drag.
        if (parentObject->GetComponent<engine::ui::LayoutGroup>()) {
            auto* element = GetComponent<engine::ui::LayoutElement>();
            m_LayoutElement = element ? element : gameObject()->AddComponent<engine::ui::LayoutElement>();
        }
    } else {
        m_RootCanvas.Reset();
        m_ParentBeginDragHandler.Reset();
        m_ParentDragHandler.Reset();
        m_ParentEndDragHandler.Reset();
    }
    // Makes the present place the target, so that LateUpdate doesn't ease the item back to
    // coordinates of an earlier parent.
    m_CurrentPosition = rect->anchoredPosition();
}

void Draggable::OnEnable() {
    UpdateContext();
    AddForwarders();
}

void Draggable::OnDisable() { RemoveForwarders(); }

void Draggable::OnTransformParentChanged() { UpdateContext(); }

void Draggable::AddForwarders() {
    m_OnStartDrag->Add(DraggableEvent::Handler::Bind(this, &Draggable::ForwardStartDrag));
    m_OnDragging->Add(DraggingEvent::Handler::Bind(this, &Draggable::ForwardDragging));
    m_OnEndDrag->Add(DragEndEvent::Handler::Bind(this, &Draggable::ForwardEndDrag));
    m_OnDetectionChanged->Add(DetectionEvent::Handler::Bind(this, &Draggable::ForwardDetection));
}

// Binds the same object and methods as AddForwarders, so that each handler added there is matched
// here; the two lists must change together.
void Draggable::RemoveForwarders() {
    m_OnStartDrag->Remove(DraggableEvent::Handler::Bind(this, &Draggable::ForwardStartDrag));
    m_OnDragging->Remove(DraggingEvent::Handler::Bind(this, &Draggable::ForwardDragging));
    m_OnEndDrag->Remove(DragEndEvent::Handler::Bind(this, &Draggable::ForwardEndDrag));
    m_OnDetectionChanged->Remove(DetectionEvent::Handler::Bind(this, &Draggable::ForwardDetection));
}

void Draggable::ForwardStartDrag(Draggable* item) { m_StartDragLuaEvent.Invoke(engine::ObjRef<Draggable>(item)); }
void Draggable::ForwardDragging(PointerEventData& e) { m_DraggingLuaEvent.Invoke(SharedRecord(e)); }
void Draggable::ForwardEndDrag(bool attached, Draggable* item) { m_EndDragLuaEvent.Invoke(attached, engine::ObjRef<Draggable>(item)); }
void Draggable::ForwardDetection(bool inside) { m_DetectionLuaEvent.Invoke(inside); }

void Draggable::OnBeginDrag(PointerEventData& e) {
    if (!IsPrimary(e) || !isActiveAndEnabled()) return;
    if (!HasCanvas()) return;
    RectTransform* rect = viewRect();
    m_PointerStartLocalCursor = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(m_RootCanvas->rectTransform(), e.position, e.pressEventCamera(),
                                                             m_PointerStartLocalCursor);
    // Both positions are taken before the parent may receive the gesture, since a scrolling parent
    // can move the item before its own drag starts.
    m_ContentStartPosition = rect->anchoredPosition();
    m_WorldPosition = rect->position();
    // With a zero threshold the item's drag starts at once, even under a parent that handles
    // drags.
    if (m_ParentBeginDragHandler.Get() && m_DragThreshold != Vector2::zero) {
        ExecuteEvents::Execute<engine::ui::IBeginDragHandler>(m_ParentBeginDragHandler.Get(), e);
        return;
    }
    OnBeginDragInternal(e);
}

void Draggable::OnBeginDragInternal(PointerEventData& e) {
    if (!HasCanvas()) return;
    RectTransform* rect = viewRect();
    // Modes other than Link drag this very object. A Link item's clone comes through here too, as
    // it is switched to Copy.
    if (m_DragMode != DragMode::Link) {
        // Set before SetParent, so that the UpdateContext following the parent change rebases the
        // start position. SetLocalCursor comes after both because it adds to that start.
        m_Dragging = true;
        if (auto* element = m_LayoutElement.Get()) element->set_ignoreLayout(true);
        SetParent(m_DraggingParent.Get());
        // The item lies under the pointer; it must let raycasts through so that pointerEnter can
        // name the drop target behind it.
        canvasGroup()->set_blocksRaycasts(false);
        SetLocalCursor(e, true);
        auto event = m_OnStartDrag;
        event->Invoke(this);
        return;
    }

    // The clone first gets the item's own parent, where the size and anchors copied below mean the
    // same as on the item; only then does it move to the dragging parent with its world placement
    // kept.
    engine::GameObject* copyObject = engine::content::Instantiate(*gameObject(), transform()->parent(), false);
    auto* copy = copyObject ? copyObject->GetComponent<Draggable>() : nullptr;
    auto* copyRect = copy ? copy->viewRect() : nullptr;
    // A clone that can't be dragged is removed again, and the item stays where it was.
    if (!copyRect) {
        engine::Debug::LogFormat(engine::LogType::Error, "Draggable {0} could not make its copy", gameObject()->name());
        if (copyObject) engine::Object::Destroy(copyObject);
        return;
    }
    copyRect->set_sizeDelta(rect->sizeDelta());
    copyRect->set_anchorMin(rect->anchorMin());
    copyRect->set_anchorMax(rect->anchorMax());
    copyRect->SetParent(m_DraggingParent.Get(), true);
    copyRect->set_position(rect->position());
    // The copy measures the pointer in the item's canvas, from where the item is now.
    copy->m_RootCanvas = m_RootCanvas;
    // If the parent scrolled the item 30 canvas units down since the press, moved is (0, -30).
    // Shifting the start cursor by it keeps the pointer over the spot of the copy that was pressed
    // on the item.
    const Vector3 moved = m_RootCanvas->transform()->InverseTransformVector(rect->position() - m_WorldPosition);
    copy->m_PointerStartLocalCursor = m_PointerStartLocalCursor + Vector2(moved.x, moved.y);
    copy->m_ContentStartPosition = copyRect->anchoredPosition();
    copy->m_CurrentPosition = copyRect->anchoredPosition();
    // Sharing the item's events lets its listeners, its Lua forwarders included, hear the copy's
    // drag.
    copy->m_OnStartDrag = m_OnStartDrag;
    copy->m_OnDragging = m_OnDragging;
    copy->m_OnEndDrag = m_OnEndDrag;
    copy->m_OnDetectionChanged = m_OnDetectionChanged;
    // Must precede the next call: in Link mode the copy would clone itself again. It also makes
    // OnEndDrag destroy a copy that no target takes.
    copy->m_DragMode = DragMode::Copy;
    copy->OnBeginDragInternal(e);
    // Makes the clone the pointer's drag target; the item itself doesn't set m_Dragging on this
    // path.
    e.pointerDrag = copyObject;
}

// A null parent leaves the item where it is; otherwise its world placement is kept, so it doesn't
// jump.
void Draggable::SetParent(RectTransform* parent) {
    if (parent) transform()->SetParent(parent, true);
}

void Draggable::SetLocalCursor(PointerEventData& e, bool reset) {
    if (reset) m_CurrentDelta = m_DeltaMove;
    engine::ui::Canvas* canvas = m_RootCanvas.Get();
    if (!canvas) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas->rectTransform(), e.position, e.pressEventCamera(), local))
        return;
    // With equal scales, a press at 100, a pointer now at 140 and a start position of 10 give 50.
    // Rectangle and target get the same value, so LateUpdate has nothing to ease after a plain
    // move.
    const Vector2 p = CanvasDeltaToParent(local - m_PointerStartLocalCursor) + m_ContentStartPosition;
    viewRect()->set_anchoredPosition(p);
    m_CurrentPosition = p;
}

void Draggable::OnDrag(PointerEventData& e) {
    if (!IsPrimary(e) || !isActiveAndEnabled()) return;
    if (!m_Dragging && m_ParentDragHandler.Get()) {
        // Each axis has its own threshold, measured from the press. With (10, 0) in a vertical
        // list, a sideways pull takes the item out while an up or down pull goes on scrolling.
        const bool counts = AxisCounts(m_DragThreshold.x, e.position.x, e.pressPosition.x) ||
                            AxisCounts(m_DragThreshold.y, e.position.y, e.pressPosition.y);
        if (!counts) {
            ExecuteEvents::Execute<engine::ui::IDragHandler>(m_ParentDragHandler.Get(), e);
            return;
        }
        // The parent has been following the gesture, so it gets its end before the item takes
        // over; otherwise it would stay in its own drag.
        if (m_ParentEndDragHandler.Get()) ExecuteEvents::Execute<engine::ui::IEndDragHandler>(m_ParentEndDragHandler.Get(), e);
        OnBeginDragInternal(e);
        return;
    }
    if (!m_RootCanvas.Get()) return;
    SetLocalCursor(e, false);
    RectTransform* detection = m_TransformDetection.Get();
    // Without a detection rectangle the item counts as outside.
    set_insideDetection(detection && RectTransformUtility::RectangleContainsScreenPoint(detection, e.position, e.pressEventCamera()));
    auto event = m_OnDragging;
    event->Invoke(e);
}

void Draggable::OnEndDrag(PointerEventData& e) {
    // Activity isn't tested, so an item disabled during its drag can still get its layout and
    // raycasts back.
    if (!IsPrimary(e)) return;
    // The item's own drag never began, so the end belongs to the parent.
    if (!m_Dragging) {
        if (m_ParentEndDragHandler.Get()) ExecuteEvents::Execute<engine::ui::IEndDragHandler>(m_ParentEndDragHandler.Get(), e);
        return;
    }
    // Cleared before any parent change below, so that UpdateContext looks up canvas, handlers and
    // layout element anew instead of rebasing a drag.
    m_Dragging = false;
    if (auto* element = m_LayoutElement.Get()) element->set_ignoreLayout(false);
    canvasGroup()->set_blocksRaycasts(true);

    engine::GameObject* over = e.pointerEnter.Get();
    // Only a drop handler on the object under the pointer or above it makes a drop; other objects
    // count as a miss.
    const bool dropped = over && ExecuteEvents::GetEventHandler<engine::ui::IDropHandler>(over);
    auto endEvent = m_OnEndDrag;
    if (dropped) {
        UpdateContext();  // the target may have taken the item under itself
        endEvent->Invoke(true, this);
        // Only this item's own events go; a Link item's copy leaves the item's alone.
        m_OnStartDrag = std::make_shared<DraggableEvent>();
        m_OnDragging = std::make_shared<DraggingEvent>();
        m_OnEndDrag = std::make_shared<DragEndEvent>();
        if (m_DropDestroy) engine::Object::Destroy(gameObject());
        return;
    }
    // Nothing took the item: a copy goes away, while the item itself returns to its container or,
    // without one, stays under its present parent.
    if (m_DragMode == DragMode::Copy) engine::Object::Destroy(gameObject());
    else SetParent(m_Container.Get());
    endEvent->Invoke(false, this);
    if (m_DropDestroy) engine::Object::Destroy(gameObject());
}

void Draggable::LateUpdate() {
    RectTransform* rect = viewRect();
    if (!rect) return;
    const Vector2 anchored = rect->anchoredPosition();
    auto* element = m_LayoutElement.Get();
    // While a layout controls the item, its position is accepted as the new target; easing against
    // it would fight the layout each frame.
    if ((element && !element->ignoreLayout()) || anchored == m_CurrentPosition) {
        m_CurrentPosition = anchored;
        return;
    }
    // Covers the share c of the remaining way, and the share grows by m_DeltaAdd up to 1, so the
    // last step lands on the target. From 0 to 100 with 0.5 and an addition of 0.25 the positions
    // are 50, 87.5 and 100.
    const float c = std::clamp(m_CurrentDelta, 0.0f, 1.0f);
    rect->set_anchoredPosition(anchored + (m_CurrentPosition - anchored) * c);
    if (m_CurrentDelta < 1) m_CurrentDelta = std::min(1.0f, m_CurrentDelta + m_DeltaAdd);
}

void Draggable::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "m_DragMode", m_DragMode);
    resolver.Read(data, "m_Container", m_Container);
    resolver.Read(data, "m_DraggingParent", m_DraggingParent);
    resolver.Read(data, "m_TransformDetection", m_TransformDetection);
    Read(data, "m_DragThreshold", m_DragThreshold);
    Read(data, "m_DeltaMove", m_DeltaMove);
    Read(data, "m_DeltaAdd", m_DeltaAdd);
    Read(data, "m_DropDestroy", m_DropDestroy);
    Read(data, "m_DetectionHide", m_DetectionHide);
    CV::Lua::ReadLuaEvent(data, "m_StartDragLuaEvent", resolver, m_StartDragLuaEvent);
    CV::Lua::ReadLuaEvent(data, "m_DraggingLuaEvent", resolver, m_DraggingLuaEvent);
    CV::Lua::ReadLuaEvent(data, "m_EndDragLuaEvent", resolver, m_EndDragLuaEvent);
    CV::Lua::ReadLuaEvent(data, "m_DetectionLuaEvent", resolver, m_DetectionLuaEvent);
}

// References go through the clone map, so that those into the cloned hierarchy can lead to the
// clone's own objects. Canvas, parent handlers and drag state aren't copied; UpdateContext finds
// the first two for the clone itself.
void Draggable::CopyFrom(const Draggable& s, const engine::content::CloneMap& map) {
    m_DragMode = s.m_DragMode;
    m_Container = map.Map(s.m_Container);
    m_DraggingParent = map.Map(s.m_DraggingParent);
    m_TransformDetection = map.Map(s.m_TransformDetection);
    m_DragThreshold = s.m_DragThreshold;
    m_DeltaMove = s.m_DeltaMove;
    m_DeltaAdd = s.m_DeltaAdd;
    m_DropDestroy = s.m_DropDestroy;
    m_DetectionHide = s.m_DetectionHide;
    CV::Lua::CopyLuaEvent(s.m_StartDragLuaEvent, m_StartDragLuaEvent, map);
    CV::Lua::CopyLuaEvent(s.m_DraggingLuaEvent, m_DraggingLuaEvent, map);
    CV::Lua::CopyLuaEvent(s.m_EndDragLuaEvent, m_EndDragLuaEvent, map);
    CV::Lua::CopyLuaEvent(s.m_DetectionLuaEvent, m_DetectionLuaEvent, map);
}

}  // namespace CV::UISystem
