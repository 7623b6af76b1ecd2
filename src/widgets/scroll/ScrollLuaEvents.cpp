/*
 * Connects two scroll components to the int events that scripts hold. On enable each relay
 * subscribes one of its own methods to its source component, and that method raises the stored
 * event. Reading a template fills the stored event, and CopyFrom carries it over from the relay
 * being cloned.
 */
#include "widgets/scroll/ScrollLuaEvents.h"

namespace CV::UILuaEvents {

void LoopSnapToCenterLuaEventHandler::OnEnable() {
    // Pairs with the Unsubscribe in OnDisable, so each enable makes one subscription.
    m_Subscription.Subscribe(LoopSnapToCenter(), WeakHandler(this, &LoopSnapToCenterLuaEventHandler::OnSelectItem));
}
void LoopSnapToCenterLuaEventHandler::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    ReadEventField(data, "m_OnSelect", resolver, m_OnSelect);
}
void LoopSnapToCenterLuaEventHandler::CopyFrom(const LoopSnapToCenterLuaEventHandler& source, const engine::content::CloneMap& map) {
    CopyEventField(source.m_OnSelect, m_OnSelect, map);
}

void LuaPageSwiperEventHandler::OnEnable() {
    // The page handler is subscribed here and not at construction, because the source is a
    // component looked up through the relay.
    m_Subscription.Subscribe(PageSwiper(), WeakHandler(this, &LuaPageSwiperEventHandler::OnSwiperPageChg));
}
void LuaPageSwiperEventHandler::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    ReadEventField(data, "m_OnPageChg", resolver, m_OnPageChg);
}
void LuaPageSwiperEventHandler::CopyFrom(const LuaPageSwiperEventHandler& source, const engine::content::CloneMap& map) {
    CopyEventField(source.m_OnPageChg, m_OnPageChg, map);
}

}  // namespace CV::UILuaEvents
