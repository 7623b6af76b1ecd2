/*
 * Declares the component that sits beside a wrap list and republishes its generated items to
 * scripts. The event is shared with whoever asks for it and can be replaced at any time, while the
 * list is held through object references, which do not own it.
 */
#pragma once
// Hands the Lua table of every item its list generates to a Lua event.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ui/UIBehaviour.h"
#include "luabind/events/LuaEvent.h"
#include "ui/wrap/UIWrapDataContent.h"

namespace CV::Lua {

class LuaWrapDataContentEventHandler final : public engine::ui::UIBehaviour {
public:
    using RequiredComponents = engine::RequireComponent<UIWrapDataContent<>>;
    using ItemEvent = LuaEvent<LuaTable>;
    static constexpr const char* kTypeName = "CV.Lua.LuaWrapDataContentEventHandler";
    const char* GetTypeName() const override { return kTypeName; }

    const std::shared_ptr<ItemEvent>& OnItemGenerated() const { return m_OnItemGenerated; }
    void set_OnItemGenerated(std::shared_ptr<ItemEvent> value) { m_OnItemGenerated = std::move(value); }
    // Looked up on first use and again whenever the cached reference is empty; null when no list
    // is found.
    UIWrapDataContent<>* Content();

    void OnWrapItemGenerated(UIWrapItem<>* item);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaWrapDataContentEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Drops this component's share of the event; a holder elsewhere keeps it alive.
    void OnDestroy() override { m_OnItemGenerated.reset(); }

private:
    engine::Delegate<void(UIWrapItem<>*)> Handler();

    std::shared_ptr<ItemEvent> m_OnItemGenerated = std::make_shared<ItemEvent>();
    engine::ObjRef<UIWrapDataContent<>> m_Content;
    // The list the handler was added to, set from OnEnable to OnDisable and empty otherwise.
    engine::ObjRef<UIWrapDataContent<>> m_Subscribed;
};

}  // namespace CV::Lua
