#pragma once
// Two-finger pinch events of the pointer input module: the per-finger record, the module's
// one pinch record, the four handler interfaces and the transparent-handler interface.
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"

namespace CV {

// One per finger id; made on the finger's first frame, dropped when it is released (a pinch
// record naming it keeps it alive until the pair moves on).
class TouchEventData : public engine::ui::PointerEventData {
public:
    using PointerEventData::PointerEventData;
    bool pinching = false;
    engine::ObjRef<engine::GameObject> pointerPinch;
};

class PinchEventData : public engine::ui::BaseEventData {
public:
    explicit PinchEventData(engine::ui::EventSystem* eventSystem) : BaseEventData(eventSystem) { touches.reserve(10); }

    // Down and not released this frame, in the platform's order; refilled every frame.
    std::vector<std::shared_ptr<TouchEventData>> touches;
    engine::ObjRef<engine::GameObject> pointerPinch;
    std::shared_ptr<TouchEventData> pinchStart;
    std::shared_ptr<TouchEventData> pinchEnd;
    engine::Vector2 lastPinchDelta;
    engine::Vector2 pinchDelta;
    engine::Vector2 delta;  // never written

    // Midpoint of the pair (one touch: its own; none: zero).
    engine::Vector2 position() const;
    engine::Vector2 pressPosition() const;
    bool pinching() const;
    void set_pinching(bool value);
    // Keeps a running pinch's pair; otherwise drops touches that left and picks the first two
    // touches with the same pinch target. True when the pair changed.
    bool Prepare();
};

class IInitializePotentialPinchHandler : public virtual engine::ui::IEventSystemHandler {
public:
    virtual void OnInitializePotentialPinch(TouchEventData& eventData) = 0;
};
class IBeginPinchHandler : public virtual engine::ui::IEventSystemHandler {
public:
    virtual void OnBeginPinch(PinchEventData& eventData) = 0;
};
class IPinchHandler : public virtual engine::ui::IEventSystemHandler {
public:
    virtual void OnPinch(PinchEventData& eventData) = 0;
};
class IEndPinchHandler : public virtual engine::ui::IEventSystemHandler {
public:
    virtual void OnEndPinch(PinchEventData& eventData) = 0;
};

// A handler that answers true for an event type is passed over for events of that type.
class IEventIgnoreHandler {
public:
    virtual ~IEventIgnoreHandler() = default;
    template <typename T>
    bool CanIgnore() const {
        return CanIgnore(typeid(T));
    }
    // handlerType is the typeid of a handler interface.
    virtual bool CanIgnore(const std::type_info& handlerType) const = 0;
};

}  // namespace CV

namespace engine::ui {
template <>
struct EventFunctor<CV::IInitializePotentialPinchHandler> {
    static void Call(CV::IInitializePotentialPinchHandler* h, BaseEventData& d) {
        h->OnInitializePotentialPinch(static_cast<CV::TouchEventData&>(d));
    }
};
template <>
struct EventFunctor<CV::IBeginPinchHandler> {
    static void Call(CV::IBeginPinchHandler* h, BaseEventData& d) { h->OnBeginPinch(static_cast<CV::PinchEventData&>(d)); }
};
template <>
struct EventFunctor<CV::IPinchHandler> {
    static void Call(CV::IPinchHandler* h, BaseEventData& d) { h->OnPinch(static_cast<CV::PinchEventData&>(d)); }
};
template <>
struct EventFunctor<CV::IEndPinchHandler> {
    static void Call(CV::IEndPinchHandler* h, BaseEventData& d) { h->OnEndPinch(static_cast<CV::PinchEventData&>(d)); }
};
}  // namespace engine::ui

namespace CV {

// The four "execute this handler" functions of the pinch interfaces.
struct PinchExecuteEvents {
    static constexpr engine::ui::ExecuteEvents::Functor<IInitializePotentialPinchHandler> initializePotentialPinchHandler =
        &engine::ui::EventFunctor<IInitializePotentialPinchHandler>::Call;
    static constexpr engine::ui::ExecuteEvents::Functor<IBeginPinchHandler> beginPinchHandler =
        &engine::ui::EventFunctor<IBeginPinchHandler>::Call;
    static constexpr engine::ui::ExecuteEvents::Functor<IPinchHandler> pinchHandler = &engine::ui::EventFunctor<IPinchHandler>::Call;
    static constexpr engine::ui::ExecuteEvents::Functor<IEndPinchHandler> endPinchHandler =
        &engine::ui::EventFunctor<IEndPinchHandler>::Call;
};

}  // namespace CV
