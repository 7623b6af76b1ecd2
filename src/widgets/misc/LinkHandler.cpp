/*
 * Resolves a pointer click against the links of the active texts in this object's hierarchy: the
 * first link hit is sent to Lua and ends the search, and only a miss may be passed on to another
 * object. Start finds the camera that the hit test uses.
 */
#include "widgets/misc/LinkHandler.h"

#include "engine/assets/Serialized.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "lua/LuaSystem.h"

std::vector<engine::text::TextMeshUI*> GLX_LinkHandler::s_GlyxMeshs;

void GLX_LinkHandler::Start() {
    engine::ui::Canvas* canvas = GetComponentInParent<engine::ui::Canvas>();
    if (!canvas) return;
    // A nested canvas is swapped for its root, whose camera is used; without one the hit test gets
    // a null camera.
    if (!canvas->isRootCanvas()) canvas = canvas->rootCanvas();
    m_UICamera = engine::ObjRef<engine::Component>(canvas ? canvas->worldCameraComponent() : nullptr);
}

void GLX_LinkHandler::OnPointerClick(engine::ui::PointerEventData& eventData) {
    engine::GameObject* self = gameObject();
    if (!self) return;
    auto* camera = engine::ui::InterfaceCast<engine::ui::ICanvasCamera>(m_UICamera.Get());
    s_GlyxMeshs.clear();
    self->GetComponentsInChildren<engine::text::TextMeshUI>(true, s_GlyxMeshs);
    for (engine::text::TextMeshUI* text : s_GlyxMeshs) {
        if (!text->isActiveAndEnabled()) continue;
        const int link = text->FindIntersectingLink(eventData.position, camera);
        if (link < 0) continue;
        const auto& links = text->textInfo().linkInfo;
        const std::string id = static_cast<std::size_t>(link) < links.size() ? links[static_cast<std::size_t>(link)].linkId : std::string();
        // The id is copied and the shared list emptied before Lua runs, because a listener may
        // change the text or cause another click that refills the list.
        s_GlyxMeshs.clear();
        CV::Lua::LuaManager::DispatchMessage(m_MessageEvent, id, text);
        return;
    }
    s_GlyxMeshs.clear();
    if (!m_Propagation) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events) return;
    std::vector<engine::ui::RaycastResult> hits;
    events->RaycastAll(eventData, hits);
    if (hits.size() < 2) return;
    engine::GameObject* under = hits[1].gameObject.Get();
    // Passing the click to this object would run this handler again.
    if (!under || under == self) return;
    engine::ui::ExecuteEvents::ExecuteHierarchy<engine::ui::IPointerClickHandler>(under, eventData);
}

void GLX_LinkHandler::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_MessageEvent", m_MessageEvent);
    engine::serialized::Read(data, "m_Propagation", m_Propagation);
}
