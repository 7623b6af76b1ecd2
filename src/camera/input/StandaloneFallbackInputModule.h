#pragma once
// The scene's pointer-input module: the standalone module's events, plus two-finger pinches,
// a fallback receiver for events no object under the pointer handles, and transparent
// handlers (IEventIgnoreHandler) that the handler lookup passes over.
#include <memory>
#include <vector>

#include "camera/input/PinchEvents.h"
#include "engine/ui/BaseInputModule.h"

namespace CV {

class StandaloneFallbackInputModule : public engine::ui::StandaloneInputModule {
public:
    using PointerEventData = engine::ui::PointerEventData;
    using RaycastResult = engine::ui::RaycastResult;
    using GameObject = engine::GameObject;
    template <typename T>
    using Functor = engine::ui::ExecuteEvents::Functor<T>;

    const char* GetTypeName() const override { return "CV.StandaloneFallbackInputModule"; }

    GameObject* FallbackTarget() const { return m_FallbackTarget.Get(); }
    void set_FallbackTarget(GameObject* target) { m_FallbackTarget = engine::ObjRef<GameObject>(target); }
    PinchEventData* pinchEventData() const { return m_PinchEventData.get(); }

    bool ShouldIgnoreEventsOnNoFocus() const { return true; }
    // The pointer's hovered object, or one of its parents, handles drags.
    bool IsPointerOverGameObjectDraggable(int pointerId = -1) const;
    GameObject* GetLastRaycastResult(int pointerId = -1) const;

    // The first hit (front to back) with a handler for T that does not pass over T, else the
    // fallback receiver's handler; hit is the hit that yielded it (empty for the fallback).
    template <typename T>
    GameObject* GetEventHandlerOrFallback(RaycastResult& hit);
    template <typename T>
    GameObject* GetEventHandlerOrFallback() {
        RaycastResult hit;
        return GetEventHandlerOrFallback<T>(hit);
    }
    // Sends to that handler; the object that handled it, or null.
    template <typename T>
    GameObject* ExecuteHierarchyOrFallback(PointerEventData& pointer, Functor<T> functor = &engine::ui::EventFunctor<T>::Call);
    // Every component of the object that handles T passes over it.
    template <typename T>
    static bool IsHandlerCanIgnore(GameObject* go);

    void Process() override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void UpdateModule() override;

protected:
    void OnEnable() override;
    std::shared_ptr<PointerEventData> CreatePointerEventData(int id) override;
    bool ProcessTouchEvents() override;
    void ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) override;
    void ProcessMouseEvent(int id = 0) override;
    void ProcessMousePress(ButtonState& data) override;
    void ReleaseMouse(PointerEventData& pointerEvent, GameObject* currentOverGo) override;
    void ProcessPinch(PinchEventData& pinch);
    void ProcessTouchDrag(TouchEventData& touch);
    void DeselectIfSelectionChangedOrFallback(PointerEventData& pointer);

private:
    // The press steps that touches and mouse buttons share, up to initialize-potential-drag.
    void Press(PointerEventData& pe);
    bool CursorLocked() const;
    float DragThreshold() const;
    void EndPinchIfPairReleased(TouchEventData& touch);

    engine::ObjRef<GameObject> m_FallbackTarget;
    std::shared_ptr<PointerEventData> m_InputPointerEvent;
    std::shared_ptr<PinchEventData> m_PinchEventData;
    static inline std::vector<engine::Component*> s_Components;
};

template <typename T>
bool StandaloneFallbackInputModule::IsHandlerCanIgnore(GameObject* go) {
    if (!go) return false;
    s_Components.assign(go->components().begin(), go->components().end());
    for (engine::Component* c : s_Components) {
        if (!engine::ui::InterfaceCast<T>(c) || !engine::ui::ExecuteEvents::ShouldSendToComponent(c)) continue;
        auto* ignore = engine::ui::InterfaceCast<IEventIgnoreHandler>(c);
        if (!ignore || !ignore->template CanIgnore<T>()) {
            s_Components.clear();
            return false;
        }
    }
    s_Components.clear();
    return true;
}

template <typename T>
engine::GameObject* StandaloneFallbackInputModule::GetEventHandlerOrFallback(RaycastResult& hit) {
    using engine::ui::ExecuteEvents;
    hit.Clear();
    for (const RaycastResult& candidate : m_RaycastResultCache) {
        GameObject* handler = ExecuteEvents::GetEventHandler<T>(candidate.gameObject.Get());
        while (handler && IsHandlerCanIgnore<T>(handler)) {
            engine::Transform* parent = handler->transform()->parent();
            handler = parent ? ExecuteEvents::GetEventHandler<T>(parent->gameObject()) : nullptr;
        }
        if (handler) {
            hit = candidate;
            return handler;
        }
    }
    return ExecuteEvents::GetEventHandler<T>(m_FallbackTarget.Get());
}

template <typename T>
engine::GameObject* StandaloneFallbackInputModule::ExecuteHierarchyOrFallback(PointerEventData& pointer, Functor<T> functor) {
    RaycastResult hit;
    GameObject* handler = GetEventHandlerOrFallback<T>(hit);
    if (hit.isValid()) pointer.pointerCurrentRaycast = hit;
    return engine::ui::ExecuteEvents::Execute<T>(handler, pointer, functor) ? handler : nullptr;
}

}  // namespace CV
