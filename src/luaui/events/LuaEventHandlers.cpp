#include "luaui/events/LuaEventHandlers.h"

#include "engine/core/PersistentMethods.h"
#include "lua/LuaSystem.h"

namespace CV::UILuaEvents {

// One stored event field: the template reader and the clone copy.
#define CV_ONE_FIELD_IO(Class, field, name)                                                                        \
    void Class::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {      \
        ReadEventField(data, name, resolver, field);                                                               \
    }                                                                                                              \
    void Class::CopyFrom(const Class& source, const engine::content::CloneMap& map) { CopyEventField(source.field, field, map); }

CV_ONE_FIELD_IO(LuaButtonEventHandler, m_OnClick, "m_OnClick")
CV_ONE_FIELD_IO(LuaPanelMaskEventHandler, m_OnClick, "m_OnClick")
CV_ONE_FIELD_IO(LuaVisibleChangedEventHandler, m_VisibleChanged, "m_VisibleChanged")
CV_ONE_FIELD_IO(LuaAspectStateEventHandler, m_StateChangeEvent, "m_StateChangeEvent")
CV_ONE_FIELD_IO(LuaAssetInstantiatorEventHandler, m_OnCompleteEvent, "m_OnCompleteEvent")
CV_ONE_FIELD_IO(LuaImageLoaderEventHandler, m_OnCompleteEvent, "m_OnCompleteEvent")
CV_ONE_FIELD_IO(LuaSpriteRendererLoaderEventHandler, m_OnCompleteEvent, "m_OnCompleteEvent")
CV_ONE_FIELD_IO(LuaDropdownEventHandler, m_OnValueChanged, "m_OnValueChanged")
CV_ONE_FIELD_IO(LuaSliderEventHandler, m_OnValueChanged, "m_OnValueChanged")
CV_ONE_FIELD_IO(LuaScrollRectEventHandler, m_OnValueChanged, "m_OnValueChanged")
CV_ONE_FIELD_IO(LuaToggleEventHandler, m_OnValueChanged, "m_OnValueChanged")
#undef CV_ONE_FIELD_IO

void LuaButtonEventHandler::OnEnable() { m_Subscription.Subscribe(Button(), WeakHandler(this, &LuaButtonEventHandler::OnButtonClick)); }
void LuaPanelMaskEventHandler::OnEnable() { m_Subscription.Subscribe(Panel(), WeakHandler(this, &LuaPanelMaskEventHandler::OnMaskClick)); }
void LuaVisibleChangedEventHandler::OnEnable() {
    m_Subscription.Subscribe(View(), WeakHandler(this, &LuaVisibleChangedEventHandler::OnVisibleChanged));
}
void LuaAspectStateEventHandler::OnEnable() {
    m_Subscription.Subscribe(Fitter(), WeakHandler(this, &LuaAspectStateEventHandler::OnStateChange));
}
void LuaAssetInstantiatorEventHandler::OnEnable() {
    m_Subscription.Subscribe(AssetInstantiator(), WeakHandler(this, &LuaAssetInstantiatorEventHandler::OnComplete));
}
void LuaImageLoaderEventHandler::OnEnable() {
    m_Subscription.Subscribe(ImageLoader(), WeakHandler(this, &LuaImageLoaderEventHandler::OnComplete));
}
void LuaSpriteRendererLoaderEventHandler::OnEnable() {
    m_Subscription.Subscribe(AtlasLoader(), WeakHandler(this, &LuaSpriteRendererLoaderEventHandler::OnComplete));
}
void LuaDropdownEventHandler::OnEnable() {
    m_Subscription.Subscribe(Dropdown(), WeakHandler(this, &LuaDropdownEventHandler::OnDropdownValueChanged));
}
void LuaSliderEventHandler::OnEnable() { m_Subscription.Subscribe(Slider(), WeakHandler(this, &LuaSliderEventHandler::OnSliderValueChanged)); }
void LuaScrollRectEventHandler::OnEnable() {
    m_Subscription.Subscribe(ScrollRect(), WeakHandler(this, &LuaScrollRectEventHandler::OnScrollRectValueChanged));
}
void LuaScrollRectEventHandler::set_ScrollRect(engine::ui::ScrollRect* view) {
    m_Source = engine::ObjRef<engine::ui::ScrollRect>(view);
    if (isActiveAndEnabled()) OnEnable();
}
void LuaToggleEventHandler::OnEnable() { m_Subscription.Subscribe(Toggle(), WeakHandler(this, &LuaToggleEventHandler::OnToggleValueChanged)); }
void LuaToggleEventHandlerWithIndex::OnEnable() {
    m_Subscription.Subscribe(Toggle(), WeakHandler(this, &LuaToggleEventHandlerWithIndex::OnToggleValueChanged));
}

void LuaToggleEventHandlerWithIndex::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    ReadEventField(data, "m_OnValueChanged", resolver, m_OnValueChanged);
    if (auto it = data.find("m_index"); it != data.end()) {
        if (it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX)
            m_index = it->get<std::int32_t>();
        else
            engine::Debug::LogFormat(engine::LogType::Error, "LuaToggleEventHandlerWithIndex: m_index is no 32-bit integer: {0}", it->dump());
    }
}
void LuaToggleEventHandlerWithIndex::CopyFrom(const LuaToggleEventHandlerWithIndex& source, const engine::content::CloneMap& map) {
    CopyEventField(source.m_OnValueChanged, m_OnValueChanged, map);
    m_index = source.m_index;
}

void LuaInputFieldEventHandler::OnEnable() {
    auto* field = InputField();
    m_ValueChanged.Subscribe(field, WeakHandler(this, &LuaInputFieldEventHandler::OnInputFieldValueChanged));
    m_EndEdit.Subscribe(field, WeakHandler(this, &LuaInputFieldEventHandler::OnInputFieldEndEdit));
}
void LuaInputFieldEventHandler::OnDisable() {
    m_ValueChanged.Unsubscribe();
    m_EndEdit.Unsubscribe();
}

void LuaGLXInputFieldEventHandler::OnEnable() {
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
    InputFieldHandlerBase::OnDestroy();
    m_OnSelect.reset();
    m_OnDeselect.reset();
}
void LuaGLXInputFieldEventHandler::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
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
    engine::PersistentMethods::Register<LuaDispatchEventHandler>("Execute", &LuaDispatchEventHandler::Execute);
}

}  // namespace CV::UILuaEvents
