#include "luaui/trigger/LuaEventTrigger.h"

#include <array>

#include "engine/core/Debug.h"
#include "luabind/events/LuaEventStoredForm.h"

namespace CV::Lua {

namespace {

constexpr std::array<const char*, kLuaEventTriggerTypeCount> kNames = {
    "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "Drag", "Drop",
    "Scroll", "UpdateSelected", "Select", "Deselect", "Move", "InitializePotentialDrag", "BeginDrag",
    "EndDrag", "Submit", "Cancel", "InitializePotentialPinch", "BeginPinch", "Pinch", "EndPinch"};

std::optional<LuaEventTriggerType> ReadType(const nlohmann::json& value) {
    if (value.is_string()) return ParseLuaEventTriggerType(value.get_ref<const std::string&>());
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= 0 && n < kLuaEventTriggerTypeCount) return static_cast<LuaEventTriggerType>(n);
    }
    return std::nullopt;
}

}  // namespace

const char* LuaEventTriggerTypeName(LuaEventTriggerType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < kLuaEventTriggerTypeCount ? kNames[static_cast<std::size_t>(i)] : nullptr;
}

std::optional<LuaEventTriggerType> ParseLuaEventTriggerType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<LuaEventTriggerType>(i);
    return std::nullopt;
}

LuaEventTrigger::EntryList& LuaEventTrigger::Triggers() {
    if (!m_Delegates) m_Delegates = std::make_unique<EntryList>();
    return *m_Delegates;
}

void LuaEventTrigger::Execute(LuaEventTriggerType id, engine::ui::BaseEventData& eventData) {
    if (!m_Delegates) return;
    std::shared_ptr<TriggerEvent> callback;
    bool found = false;
    for (const auto& entry : *m_Delegates) {
        if (entry && entry->eventID == id) {
            callback = entry->callback;
            found = true;
            break;
        }
    }
    if (!found || !callback) return;
    // Records are held by shared pointers while they are sent; the callback may outlive this frame.
    callback->Invoke(eventData.weak_from_this().lock());
}

bool LuaEventTrigger::HasTrigger(LuaEventTriggerType id) const {
    if (!m_Delegates) return false;
    for (const auto& entry : *m_Delegates)
        if (entry && entry->eventID == id) return true;
    return false;
}

const std::unordered_map<std::type_index, LuaEventTriggerType>& LuaEventTrigger::s_TriggerTypeMappings() {
    using namespace engine::ui;
    using T = LuaEventTriggerType;
    static const std::unordered_map<std::type_index, LuaEventTriggerType> s_Map = {
        {typeid(IPointerEnterHandler), T::PointerEnter},
        {typeid(IPointerExitHandler), T::PointerExit},
        {typeid(IPointerDownHandler), T::PointerDown},
        {typeid(IPointerUpHandler), T::PointerUp},
        {typeid(IPointerClickHandler), T::PointerClick},
        {typeid(IDragHandler), T::Drag},
        {typeid(IDropHandler), T::Drop},
        {typeid(IScrollHandler), T::Scroll},
        {typeid(IUpdateSelectedHandler), T::UpdateSelected},
        {typeid(ISelectHandler), T::Select},
        {typeid(IDeselectHandler), T::Deselect},
        {typeid(IMoveHandler), T::Move},
        {typeid(IInitializePotentialDragHandler), T::InitializePotentialDrag},
        {typeid(IBeginDragHandler), T::BeginDrag},
        {typeid(IEndDragHandler), T::EndDrag},
        {typeid(ISubmitHandler), T::Submit},
        {typeid(ICancelHandler), T::Cancel},
        {typeid(IInitializePotentialPinchHandler), T::InitializePotentialPinch},
        {typeid(IBeginPinchHandler), T::BeginPinch},
        {typeid(IPinchHandler), T::Pinch},
        {typeid(IEndPinchHandler), T::EndPinch},
    };
    return s_Map;
}

bool LuaEventTrigger::CanIgnore(const std::type_info& handlerType) const {
    const auto& map = s_TriggerTypeMappings();
    auto it = map.find(std::type_index(handlerType));
    return it == map.end() || !HasTrigger(it->second);
}

void LuaEventTrigger::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    auto it = data.find("m_Delegates");
    if (it == data.end()) return;
    EntryList& entries = Triggers();
    entries.clear();
    if (!it->is_array()) {
        engine::Debug::LogFormat(engine::LogType::Error, "LuaEventTrigger: m_Delegates is not a list: {0}", it->dump());
        return;
    }
    for (const nlohmann::json& item : *it) {
        if (!item.is_object()) {
            engine::Debug::LogFormat(engine::LogType::Error, "LuaEventTrigger: an entry is not an object: {0}", item.dump());
            continue;
        }
        auto entry = std::make_shared<Entry>();
        if (auto id = item.find("eventID"); id != item.end()) {
            auto type = ReadType(*id);
            if (!type) {
                engine::Debug::LogFormat(engine::LogType::Error, "LuaEventTrigger: unknown eventID {0}, entry skipped", id->dump());
                continue;
            }
            entry->eventID = *type;
        }
        ReadLuaEvent(item, "callback", resolver, *entry->callback);
        entries.push_back(std::move(entry));
    }
}

void LuaEventTrigger::CopyFrom(const LuaEventTrigger& source, const engine::content::CloneMap& map) {
    if (!source.m_Delegates) {
        m_Delegates.reset();
        return;
    }
    EntryList entries;
    for (const auto& from : *source.m_Delegates) {
        if (!from) continue;
        auto entry = std::make_shared<Entry>();
        entry->eventID = from->eventID;
        if (from->callback) CopyLuaEvent(*from->callback, *entry->callback, map);
        else entry->callback.reset();
        entries.push_back(std::move(entry));
    }
    set_Triggers(std::move(entries));
}

}  // namespace CV::Lua
