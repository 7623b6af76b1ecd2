/*
 * Declares a UI component that takes the begin, move and end calls of a pointer drag and announces
 * the drag through four events. Each event exists twice, as a C++ event held by shared pointer and
 * as a Lua event with corresponding arguments. Settings that can be read from data sit beside the
 * state kept between callbacks, such as the dragging flag. Other scene objects are held as ObjRef
 * handles, so code that uses them has to expect null.
 */
#pragma once
// An item the player picks up and drops on a drop target. Inside a scroll view it shares
// the gesture with it (a threshold decides who takes it); it drags itself or a copy of
// itself, reports whether the pointer is over a detection area and tells how the drop went.
// The events are shared objects: a Link item's copy raises the item's own events.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Event.h"
#include "engine/core/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "luabind/events/LuaEvent.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content
namespace engine::ui {
class Canvas;
class CanvasGroup;
class LayoutElement;
class RectTransform;
}  // namespace engine::ui

namespace CV::UISystem {

// The values and the 32-bit type are spelled out, so an enumerator can be moved in the list
// without changing its number. A new item starts with None.
enum class DragMode : std::int32_t { None = 0, Link = 1, Copy = 2 };

// Declared ahead because the event aliases name Draggable* before the class is complete; a pointer
// needs no more than that.
class Draggable;
using DraggableEvent = engine::Event<Draggable*>;
using DraggingEvent = engine::Event<engine::ui::PointerEventData&>;
using DragEndEvent = engine::Event<bool, Draggable*>;
using DetectionEvent = engine::Event<bool>;

class Draggable : public engine::ui::UIBehaviour,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IEndDragHandler {
public:
    ENGINE_TYPE_NAME("CV.UISystem.Draggable")
    using PointerEventData = engine::ui::PointerEventData;

    // The inline setters only store their value: they raise no event and check no range.
    // set_insideDetection is the exception, being defined out of line.
    DragMode dragMode() const { return m_DragMode; }
    void set_dragMode(DragMode value) { m_DragMode = value; }
    // The getter resolves the handle on each call and gives null when nothing is set or the object
    // is gone, so test the result before using it.
    engine::ui::RectTransform* container() const { return m_Container.Get(); }
    void set_container(engine::ui::RectTransform* value) { m_Container = value; }
    engine::ui::RectTransform* draggingParent() const { return m_DraggingParent.Get(); }
    void set_draggingParent(engine::ui::RectTransform* value) { m_DraggingParent = value; }
    engine::ui::RectTransform* transformDetenction() const { return m_TransformDetection.Get(); }
    void set_transformDetenction(engine::ui::RectTransform* value) { m_TransformDetection = value; }
    engine::Vector2 dragThreshold() const { return m_DragThreshold; }
    void set_dragThreshold(const engine::Vector2& value) { m_DragThreshold = value; }
    float deltaMove() const { return m_DeltaMove; }
    void set_deltaMove(float value) { m_DeltaMove = value; }
    float deltaAdd() const { return m_DeltaAdd; }
    void set_deltaAdd(float value) { m_DeltaAdd = value; }
    bool dropDestroy() const { return m_DropDestroy; }
    void set_dropDestroy(bool value) { m_DropDestroy = value; }
    bool detectionHide() const { return m_DetectionHide; }
    void set_detectionHide(bool value) { m_DetectionHide = value; }
    bool insideDetection() const { return m_InsideDetection; }
    void set_insideDetection(bool value);
    bool dragging() const { return m_Dragging; }

    // These accessors dereference the shared pointers without a check, so the four members must
    // never be left empty.
    DraggableEvent& onStartDrag() { return *m_OnStartDrag; }
    DraggingEvent& onDragging() { return *m_OnDragging; }
    DragEndEvent& onEndDrag() { return *m_OnEndDrag; }
    DetectionEvent& onDetectionChanged() { return *m_OnDetectionChanged; }

    // The item travels to Lua as an ObjRef, not as a raw pointer: a script that keeps it past the
    // item's life holds a handle that resolves to null.
    CV::Lua::LuaEvent<engine::ObjRef<Draggable>>& startDragLuaEvent() { return m_StartDragLuaEvent; }
    // The pointer data goes out as a shared pointer here, while the C++ event passes a plain
    // reference. A holder of the shared pointer keeps its data alive after the call; a C++
    // listener must not keep the reference.
    CV::Lua::LuaEvent<std::shared_ptr<PointerEventData>>& draggingLuaEvent() { return m_DraggingLuaEvent; }
    CV::Lua::LuaEvent<bool, engine::ObjRef<Draggable>>& endDragLuaEvent() { return m_EndDragLuaEvent; }
    CV::Lua::LuaEvent<bool>& detectionLuaEvent() { return m_DetectionLuaEvent; }

    engine::ui::RectTransform* viewRect();
    // Adds one when the item has none.
    engine::ui::CanvasGroup* canvasGroup();

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnBeginDragInternal(PointerEventData& eventData);
    // Moves the item under `parent`, keeping its world position; nothing without a parent.
    void SetParent(engine::ui::RectTransform* parent);
    // Besides the overrides of base class methods, this is the one method declared virtual here,
    // so a derived item can replace how the cursor is handled.
    virtual void SetLocalCursor(PointerEventData& eventData, bool reset);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    // The map turns a reference held by the source into the one the copy should hold, as
    // UIFollow::CopyFrom does for its target and camera.
    void CopyFrom(const Draggable& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    // The easing step, after every update of the frame.
    void LateUpdate() override;

private:
    void UpdateContext();
    bool HasCanvas() const;
    // A pointer delta of the canvas' space in the moved rectangle's parent space.
    engine::Vector2 CanvasDeltaToParent(const engine::Vector2& delta) const;
    void AddForwarders();
    void RemoveForwarders();
    // The four Forward methods take the argument lists of the four C++ events, one each, so a
    // change to an event alias has to be repeated here.
    void ForwardStartDrag(Draggable* item);
    void ForwardDragging(PointerEventData& eventData);
    void ForwardEndDrag(bool attached, Draggable* item);
    void ForwardDetection(bool inside);

    DragMode m_DragMode = DragMode::None;
    engine::ObjRef<engine::ui::RectTransform> m_Container;
    engine::ObjRef<engine::ui::RectTransform> m_DraggingParent;
    engine::ObjRef<engine::ui::RectTransform> m_TransformDetection;
    engine::Vector2 m_DragThreshold;
    float m_DeltaMove = 0.5f;
    float m_DeltaAdd = 0.1f;
    bool m_DropDestroy = true;
    bool m_DetectionHide = false;

    // Each new item gets event objects of its own. Sharing a pointer makes two items use one
    // listener list, so a listener added through either is heard for both.
    std::shared_ptr<DraggableEvent> m_OnStartDrag = std::make_shared<DraggableEvent>();
    std::shared_ptr<DraggingEvent> m_OnDragging = std::make_shared<DraggingEvent>();
    std::shared_ptr<DragEndEvent> m_OnEndDrag = std::make_shared<DragEndEvent>();
    std::shared_ptr<DetectionEvent> m_OnDetectionChanged = std::make_shared<DetectionEvent>();

    CV::Lua::LuaEvent<engine::ObjRef<Draggable>> m_StartDragLuaEvent;
    CV::Lua::LuaEvent<std::shared_ptr<PointerEventData>> m_DraggingLuaEvent;
    CV::Lua::LuaEvent<bool, engine::ObjRef<Draggable>> m_EndDragLuaEvent;
    CV::Lua::LuaEvent<bool> m_DetectionLuaEvent;

    engine::ObjRef<engine::ui::Canvas> m_RootCanvas;
    // Three separate handles, since the objects that handle the begin, drag and end phases need
    // not be the same one.
    engine::ObjRef<engine::GameObject> m_ParentBeginDragHandler;
    engine::ObjRef<engine::GameObject> m_ParentDragHandler;
    engine::ObjRef<engine::GameObject> m_ParentEndDragHandler;
    engine::ObjRef<engine::ui::LayoutElement> m_LayoutElement;

    bool m_Dragging = false;
    engine::Vector2 m_PointerStartLocalCursor;
    engine::Vector2 m_ContentStartPosition;
    engine::Vector3 m_WorldPosition;
    engine::Vector2 m_CurrentPosition;
    float m_CurrentDelta = 1;

    engine::ObjRef<engine::ui::RectTransform> m_ViewRect;
    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
    // Starts as true, so an item counts as inside until something sets it otherwise.
    bool m_InsideDetection = true;
};

}  // namespace CV::UISystem
