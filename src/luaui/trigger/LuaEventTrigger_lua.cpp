// The event trigger, its entries and the pinch records as the scripts see them.
#include "engine/content/ComponentTypes.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/ui/UiLua.h"
#include "luabind/events/LuaEvent_lua.h"
#include "luaui/trigger/LuaEventTrigger.h"
#include "luaui/trigger/LuaEventTriggerTypes.h"

namespace CV::Lua {

namespace {

using engine::GameObject;
using engine::lua::Env;

// Each class is bound only when the type registry has none for that record yet, so a second run on
// the same Env, or a binder that got there first, does not declare it twice. The stored
// pointerPinch is an ObjRef: the getter hands out the object behind it and the setter wraps the
// script's object in a new reference.
void BindPinchRecords(Env& env) {
    if (!env.Types().Of<TouchEventData>())
        env.Class<TouchEventData>("CV.TouchEventData")
            .Base<engine::ui::PointerEventData>()
            .Field("pinching", &TouchEventData::pinching)
            .Property(
                "pointerPinch", [](const TouchEventData& e) { return e.pointerPinch.Get(); },
                [](TouchEventData& e, GameObject* go) { e.pointerPinch = engine::ObjRef<GameObject>(go); });
    // The touches, the start and end flags and the two positions have a getter and no setter.
    // Pinching goes through its accessor pair here, while TouchEventData exposes it as a plain
    // field.
    if (!env.Types().Of<PinchEventData>())
        env.Class<PinchEventData>("CV.PinchEventData")
            .Base<engine::ui::BaseEventData>()
            .Property("touches", [](const PinchEventData& e) { return e.touches; })
            .Property(
                "pointerPinch", [](const PinchEventData& e) { return e.pointerPinch.Get(); },
                [](PinchEventData& e, GameObject* go) { e.pointerPinch = engine::ObjRef<GameObject>(go); })
            .Property("pinchStart", [](const PinchEventData& e) { return e.pinchStart; })
            .Property("pinchEnd", [](const PinchEventData& e) { return e.pinchEnd; })
            .Field("lastPinchDelta", &PinchEventData::lastPinchDelta)
            .Field("pinchDelta", &PinchEventData::pinchDelta)
            .Field("delta", &PinchEventData::delta)
            .Property("position", [](const PinchEventData& e) { return e.position(); })
            .Property("pressPosition", [](const PinchEventData& e) { return e.pressPosition(); })
            .Property("pinching", [](const PinchEventData& e) { return e.pinching(); },
                      [](PinchEventData& e, bool v) { e.set_pinching(v); });
}

// The order follows the dependencies: the records and the event type first, then the enum, then
// the entry and the trigger, whose members take enum values.
void Bind(Env& env) {
    BindPinchRecords(env);
    BindLuaEvent<EventDataRef>(env, "CV.Lua.LuaEvent_BaseEventData");
    auto type = env.Enum<LuaEventTriggerType>("CV.Lua.LuaEventTriggerType");
    // Relies on the enum running without gaps from 0 to kLuaEventTriggerTypeCount - 1, each value
    // having a name; a new value must keep to that.
    for (int i = 0; i < kLuaEventTriggerTypeCount; ++i) {
        const auto value = static_cast<LuaEventTriggerType>(i);
        type.Value(LuaEventTriggerTypeName(value), value);
    }
    using Entry = LuaEventTrigger::Entry;
    env.Class<Entry>(Entry::kTypeName)
        .Constructor([] { return std::make_shared<Entry>(); })
        .Field("eventID", &Entry::eventID)
        .Field("callback", &Entry::callback);
    env.Class<LuaEventTrigger>(LuaEventTrigger::kTypeName)
        .Property("Triggers", [](LuaEventTrigger& t) { return t.Triggers(); },
                  [](LuaEventTrigger& t, std::optional<LuaEventTrigger::EntryList> entries) {
                      // An empty optional becomes an empty list, so set_Triggers gets a real list
                      // either way.
                      t.set_Triggers(entries ? std::move(*entries) : LuaEventTrigger::EntryList());
                  })
        .Method("Execute", [](LuaEventTrigger& t, LuaEventTriggerType id, const EventDataRef& data) {
            // Execute takes the data by reference, so a null one is dropped here and no entry
            // runs.
            if (data) t.Execute(id, *data);
        })
        .Method("HasTrigger", [](const LuaEventTrigger& t, LuaEventTriggerType id) { return t.HasTrigger(id); });
}

}  // namespace

void RegisterLuaEventTriggerTypes() {
    engine::content::ComponentTypes::Register<LuaEventTrigger>(LuaEventTrigger::kTypeName);
}

void RegisterLuaEventTriggerLua() {
    // The records' engine faces come first: the pinch records derive from them.
    engine::ui::RegisterUiLua();
    // Only the function is handed over here; the binding itself needs an Env and happens when Bind
    // is called with one.
    engine::lua::Binders::Add(&Bind);
}

}  // namespace CV::Lua
