/*
 * Holds the adapter code that does not fit the shared templates: moving a scroll adapter to
 * another view, reading a toggle's index, and connecting the several events of the input fields.
 * It also registers the adapters for object templates and the two Execute methods that stored
 * calls can name. The input field adapters subscribe in OnEnable and drop the same subscriptions
 * in OnDisable, so the two lists must match.
 */
#include "luaui/events/LuaEventHandlers.h"

#include "engine/core/PersistentMethods.h"
#include "lua/LuaSystem.h"

namespace CV::UILuaEvents {

void LuaScrollRectEventHandler::set_ScrollRect(engine::ui::ScrollRect* view) {
    m_Source = engine::ObjRef<engine::ui::ScrollRect>(view);
    // Running OnEnable again subscribes to the view just stored, which relies on Subscribe
    // replacing its earlier record. A disabled adapter just keeps the view for its next OnEnable.
    // Given null, CachedSource looks for a ScrollRect on the adapter's own object instead.
    if (isActiveAndEnabled()) OnEnable();
}
void LuaToggleEventHandlerWithIndex::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    OneEventHandler::Deserialize(data, resolver);
    if (auto it = data.find("m_index"); it != data.end()) {
        // Read as 64 bits so the range can be tested before narrowing: 2147483648 is logged and
        // m_index keeps its value, which is 1 on a new component.
        if (it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX)
            m_index = it->get<std::int32_t>();
        else
            engine::Debug::LogFormat(engine::LogType::Error, "LuaToggleEventHandlerWithIndex: m_index is no 32-bit integer: {0}", it->dump());
    }
}
void LuaToggleEventHandlerWithIndex::CopyFrom(const LuaToggleEventHandlerWithIndex& source, const engine::content::CloneMap& map) {
    // The base copies the event and knows nothing of the index, which is why it follows
    // separately.
    OneEventHandler::CopyFrom(source, map);
    m_index = source.m_index;
}

void LuaInputFieldEventHandler::OnEnable() {
    // Looked up once, so both subscriptions are made on the same field.
    auto* field = InputField();
    m_ValueChanged.Subscribe(field, WeakHandler(this, &LuaInputFieldEventHandler::OnInputFieldValueChanged));
    m_EndEdit.Subscribe(field, WeakHandler(this, &LuaInputFieldEventHandler::OnInputFieldEndEdit));
}
void LuaInputFieldEventHandler::OnDisable() {
    m_ValueChanged.Unsubscribe();
    m_EndEdit.Unsubscribe();
}

void LuaGLXInputFieldEventHandler::OnEnable() {
    // The same pattern as the plain input field, with selection and deselection added; a further
    // subscription here needs its Unsubscribe in OnDisable.
    auto* field = InputField();
    m_ValueChanged.Subscribe(field, WeakHandler(this, &LuaGLXInputFieldEventHandler::OnInputFieldValueChanged));
    m_EndEdit.Subscribe(field, WeakHandler(this, &LuaGLXInputFieldEventHandler::OnInputFieldEndEdit));
    m_Select.Subscribe(field, WeakHandler(this, &LuaGLXInputFieldEventHandler::OnInputFieldSelect));
    m_Deselect.Subscribe(field, WeakHandler(this, &LuaGLXInputFieldEventHandler::OnInputFieldDeselect));
}
void LuaGLXInputFieldEventHandler::OnDisable() {
    m_ValueChanged.Unsubscribe();
    m_EndEdit.Unsubscribe();
    m_Select.Unsubscribe();
    m_Deselect.Unsubscribe();
}
void LuaGLXInputFieldEventHandler::OnDestroy() {
    // The base releases the text change and end-of-edit events; without this call they would stay
    // held.
    InputFieldHandlerBase::OnDestroy();
    m_OnSelect.reset();
    m_OnDeselect.reset();
}
void LuaGLXInputFieldEventHandler::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    // Reads the pair shared with the plain input field; the two fields below exist for this
    // adapter alone.
    ReadFields(data, resolver);
    ReadEventField(data, "m_OnSelect", resolver, m_OnSelect);
    ReadEventField(data, "m_OnDeselect", resolver, m_OnDeselect);
}
void LuaGLXInputFieldEventHandler::CopyFrom(const LuaGLXInputFieldEventHandler& source, const engine::content::CloneMap& map) {
    CopyFields(source, map);
    CopyEventField(source.m_OnSelect, m_OnSelect, map);
    CopyEventField(source.m_OnDeselect, m_OnDeselect, map);
}

void LuaDispatchEventHandler::Execute(std::string eventName) { Lua::LuaManager::DispatchMessage(eventName); }

namespace {

template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

}  // namespace

// A new adapter must be added here before a template can name it.
void RegisterUILuaEventTypes() {
    Component<LuaButtonEventHandler>();
    Component<LuaPanelMaskEventHandler>();
    Component<LuaVisibleChangedEventHandler>();
    Component<LuaAspectStateEventHandler>();
    Component<LuaAssetInstantiatorEventHandler>();
    Component<LuaImageLoaderEventHandler>();
    Component<LuaSpriteRendererLoaderEventHandler>();
    Component<LuaDropdownEventHandler>();
    Component<LuaSliderEventHandler>();
    Component<LuaScrollRectEventHandler>();
    Component<LuaToggleEventHandler>();
    Component<LuaToggleEventHandlerWithIndex>();
    Component<LuaInputFieldEventHandler>();
    Component<LuaGLXInputFieldEventHandler>();
    Component<LuaStringEventHandler>();
    Component<LuaDispatchEventHandler>();
    // Stored calls of other events may name these, with a stored string.
    engine::PersistentMethods::Register<LuaStringEventHandler>("Execute", &LuaStringEventHandler::Execute);
    // The text "Execute" is what stored data refers to, so it must stay even if the C++ method is
    // renamed.
    engine::PersistentMethods::Register<LuaDispatchEventHandler>("Execute", &LuaDispatchEventHandler::Execute);
}

}  // namespace CV::UILuaEvents
