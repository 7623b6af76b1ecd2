/*
 * Two relays with the same build: a cached source component, a subscription to its int event and a
 * shared event that scripts listen to. The source calls the relay's handler, which raises the
 * shared event with a number that counts from 1. Enabling and disabling governs the subscription,
 * while the shared event lives on until the relay is destroyed or the event is replaced.
 */
#pragma once
// The Lua relays of the carousel's centred item and the pager's page, on the adapter pattern
// of the other widget relays: subscribed while enabled, events dropped when destroyed.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "luaui/events/LuaEventHandlers.h"
#include "widgets/scroll/LoopSnapToCenter.h"
#include "widgets/scroll/PageSwiper.h"

namespace CV::UILuaEvents {

class LoopSnapToCenterLuaEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, UIExtension::LoopSnapToCenter> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LoopSnapToCenterLuaEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    UIExtension::LoopSnapToCenter* LoopSnapToCenter() { return CachedSource(); }
    // Returns the shared pointer itself, so a script adds its listeners to the event that
    // OnSelectItem raises.
    const std::shared_ptr<IntEvent>& OnSelect() const { return m_OnSelect; }
    void set_OnSelect(std::shared_ptr<IntEvent> value) { m_OnSelect = std::move(value); }
    // Lua counts from 1.
    void OnSelectItem(int dataIndex) { Raise(m_OnSelect, static_cast<std::int32_t>(dataIndex + 1)); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LoopSnapToCenterLuaEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    // Gives up this relay's share only; whoever else holds the pointer keeps the event alive.
    void OnDestroy() override { m_OnSelect.reset(); }

private:
    // Starts as a real, empty event, so listeners can be added even when no template was read.
    std::shared_ptr<IntEvent> m_OnSelect = std::make_shared<IntEvent>();
    // The accessor spells out its reference return type: a deduced one would drop the reference
    // and yield a copy, and the subscription would not reach the component's own event.
    SourceSubscription<UIExtension::LoopSnapToCenter, engine::PersistentEvent<int>> m_Subscription{
        [](UIExtension::LoopSnapToCenter& s) -> engine::PersistentEvent<int>& { return s.OnSelectItem(); }};
};

class LuaPageSwiperEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, UIExtension::PageSwiper> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaPageSwiperEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    UIExtension::PageSwiper* PageSwiper() { return CachedSource(); }
    const std::shared_ptr<IntEvent>& OnPageChg() const { return m_OnPageChg; }
    void set_OnPageChg(std::shared_ptr<IntEvent> value) { m_OnPageChg = std::move(value); }
    // The pager already counts from 1, so the page goes on unchanged: page 3 arrives as 3, while
    // index 3 in the carousel relay arrives as 4.
    void OnSwiperPageChg(int page) { Raise(m_OnPageChg, static_cast<std::int32_t>(page)); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaPageSwiperEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnPageChg.reset(); }

private:
    std::shared_ptr<IntEvent> m_OnPageChg = std::make_shared<IntEvent>();
    SourceSubscription<UIExtension::PageSwiper, engine::PersistentEvent<int>> m_Subscription{
        [](UIExtension::PageSwiper& s) -> engine::PersistentEvent<int>& { return s.OnPageChg(); }};
};

}  // namespace CV::UILuaEvents
