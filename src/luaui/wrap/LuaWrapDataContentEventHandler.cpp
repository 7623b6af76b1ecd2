/*
 * Connects a list's native item-generated callback to a Lua event for as long as the component is
 * enabled. OnEnable finds the list and adds the handler, OnDisable takes it off the same list, and
 * in between OnWrapItemGenerated turns each item into its binding's table and invokes the event.
 * Loading and cloning fill the event with stored listeners.
 */
#include "luaui/wrap/LuaWrapDataContentEventHandler.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/events/LuaEventStoredForm.h"

namespace CV::Lua {

UIWrapDataContent<>* LuaWrapDataContentEventHandler::Content() {
    if (!m_Content) m_Content = engine::ObjRef<UIWrapDataContent<>>(GetComponent<UIWrapDataContent<>>());
    return m_Content.Get();
}

// Built anew for adding and for removing; both name the same object and method, which is what lets
// Remove match the one added.
engine::Delegate<void(UIWrapItem<>*)> LuaWrapDataContentEventHandler::Handler() {
    return engine::Delegate<void(UIWrapItem<>*)>::Bind(this, &LuaWrapDataContentEventHandler::OnWrapItemGenerated);
}

void LuaWrapDataContentEventHandler::OnEnable() {
    if (UIWrapDataContent<>* content = Content()) {
        content->onItemGenerated().Add(Handler());
        // Remembered apart from m_Content, so OnDisable removes the handler from the list that
        // really got it.
        m_Subscribed = engine::ObjRef<UIWrapDataContent<>>(content);
    }
}

void LuaWrapDataContentEventHandler::OnDisable() {
    if (UIWrapDataContent<>* content = m_Subscribed.Get()) content->onItemGenerated().Remove(Handler());
    m_Subscribed.Reset();
}

void LuaWrapDataContentEventHandler::OnWrapItemGenerated(UIWrapItem<>* item) {
    if (!item || !item->gameObject()) return;
    LuaBinding* binding = item->gameObject()->GetComponent<LuaBinding>();
    if (!binding) return;
    // Must come before Table() is read, since the event hands that table to its listeners.
    binding->InitBinding(true);
    // Held for the call: a listener may replace the event.
    std::shared_ptr<ItemEvent> event = m_OnItemGenerated;
    if (event) event->Invoke(binding->Table());
}

void LuaWrapDataContentEventHandler::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    // ReadLuaEvent fills an existing event through a reference, so one is made first if it was set
    // to null.
    if (!m_OnItemGenerated) m_OnItemGenerated = std::make_shared<ItemEvent>();
    ReadLuaEvent(data, "m_OnItemGenerated", resolver, *m_OnItemGenerated);
}

void LuaWrapDataContentEventHandler::CopyFrom(const LuaWrapDataContentEventHandler& source, const engine::content::CloneMap& map) {
    if (!source.m_OnItemGenerated) return;
    // The clone gets an event of its own, so listeners added to it later do not reach the source;
    // the map is passed on for the references inside. A source without an event leaves the clone's
    // as it is.
    m_OnItemGenerated = std::make_shared<ItemEvent>();
    CopyLuaEvent(*source.m_OnItemGenerated, *m_OnItemGenerated, map);
}

}  // namespace CV::Lua
