#pragma once
// Turns the pointer, drag, selection, navigation and pinch events that reach its object into
// Lua calls: each entry names an event type and holds the Lua event it invokes with the record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera/input/PinchEvents.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"
#include "luabind/events/LuaEvent.h"
#include "luabind/events/LuaEventTypeName.h"

namespace CV::Lua {

using EventDataRef = std::shared_ptr<engine::ui::BaseEventData>;

template <>
struct LuaEventTypeName<EventDataRef> {
    static std::string Get() { return "engine.ui.BaseEventData"; }
};

enum class LuaEventTriggerType : std::int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
    InitializePotentialPinch = 17,
    BeginPinch = 18,
    Pinch = 19,
    EndPinch = 20,
};
inline constexpr int kLuaEventTriggerTypeCount = 21;

// The type's name ("Drag"); null outside the range.
const char* LuaEventTriggerTypeName(LuaEventTriggerType type);
std::optional<LuaEventTriggerType> ParseLuaEventTriggerType(std::string_view name);

class LuaEventTrigger final : public engine::Behaviour,
                              public engine::ui::IPointerEnterHandler,
                              public engine::ui::IPointerExitHandler,
                              public engine::ui::IPointerDownHandler,
                              public engine::ui::IPointerUpHandler,
                              public engine::ui::IPointerClickHandler,
                              public engine::ui::IDragHandler,
                              public engine::ui::IDropHandler,
                              public engine::ui::IScrollHandler,
                              public engine::ui::IUpdateSelectedHandler,
                              public engine::ui::ISelectHandler,
                              public engine::ui::IDeselectHandler,
                              public engine::ui::IMoveHandler,
                              public engine::ui::IInitializePotentialDragHandler,
                              public engine::ui::IBeginDragHandler,
                              public engine::ui::IEndDragHandler,
                              public engine::ui::ISubmitHandler,
                              public engine::ui::ICancelHandler,
                              public IInitializePotentialPinchHandler,
                              public IBeginPinchHandler,
                              public IPinchHandler,
                              public IEndPinchHandler,
                              public IEventIgnoreHandler {
public:
    static constexpr const char* kTypeName = "CV.Lua.LuaEventTrigger";
    const char* GetTypeName() const override { return kTypeName; }

    using TriggerEvent = LuaEvent<EventDataRef>;
    struct Entry {
        static constexpr const char* kTypeName = "CV.Lua.LuaEventTrigger.Entry";
        LuaEventTriggerType eventID = LuaEventTriggerType::PointerClick;
        std::shared_ptr<TriggerEvent> callback = std::make_shared<TriggerEvent>();
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    // Made and kept on the first read when there is none.
    EntryList& Triggers();
    void set_Triggers(EntryList entries) { m_Delegates = std::make_unique<EntryList>(std::move(entries)); }

    // Invokes the first entry of that type (an entry without a callback stops the walk too).
    void Execute(LuaEventTriggerType id, engine::ui::BaseEventData& eventData);
    bool HasTrigger(LuaEventTriggerType id) const;

    // Each handler interface to the type its operation raises; built once.
    static const std::unordered_map<std::type_index, LuaEventTriggerType>& s_TriggerTypeMappings();
    using IEventIgnoreHandler::CanIgnore;
    bool CanIgnore(const std::type_info& handlerType) const override;

    void OnPointerEnter(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::PointerEnter, e); }
    void OnPointerExit(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::PointerExit, e); }
    void OnPointerDown(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::PointerDown, e); }
    void OnPointerUp(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::PointerUp, e); }
    void OnPointerClick(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::PointerClick, e); }
    void OnDrag(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::Drag, e); }
    void OnDrop(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::Drop, e); }
    void OnScroll(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::Scroll, e); }
    void OnUpdateSelected(engine::ui::BaseEventData& e) override { Execute(LuaEventTriggerType::UpdateSelected, e); }
    void OnSelect(engine::ui::BaseEventData& e) override { Execute(LuaEventTriggerType::Select, e); }
    void OnDeselect(engine::ui::BaseEventData& e) override { Execute(LuaEventTriggerType::Deselect, e); }
    void OnMove(engine::ui::AxisEventData& e) override { Execute(LuaEventTriggerType::Move, e); }
    void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override {
        Execute(LuaEventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::BeginDrag, e); }
    void OnEndDrag(engine::ui::PointerEventData& e) override { Execute(LuaEventTriggerType::EndDrag, e); }
    void OnSubmit(engine::ui::BaseEventData& e) override { Execute(LuaEventTriggerType::Submit, e); }
    void OnCancel(engine::ui::BaseEventData& e) override { Execute(LuaEventTriggerType::Cancel, e); }
    void OnInitializePotentialPinch(TouchEventData& e) override { Execute(LuaEventTriggerType::InitializePotentialPinch, e); }
    void OnBeginPinch(PinchEventData& e) override { Execute(LuaEventTriggerType::BeginPinch, e); }
    void OnPinch(PinchEventData& e) override { Execute(LuaEventTriggerType::Pinch, e); }
    void OnEndPinch(PinchEventData& e) override { Execute(LuaEventTriggerType::EndPinch, e); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaEventTrigger& source, const engine::content::CloneMap& map);

private:
    std::unique_ptr<EntryList> m_Delegates;
};

}  // namespace CV::Lua
