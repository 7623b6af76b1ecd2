#pragma once
// Turns a click on a link of the texts under it into a Lua message with the link's id and
// the text; a click beside every link can pass on to the click handler under this object.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

class GLX_LinkHandler : public engine::ui::UIBehaviour,
                        public engine::ui::IPointerClickHandler,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler {
public:
    ENGINE_TYPE_NAME("GLX_LinkHandler")

    const std::string& MessageEvent() const { return m_MessageEvent; }
    void set_MessageEvent(const std::string& v) { m_MessageEvent = v; }
    bool Propagation() const { return m_Propagation; }
    void set_Propagation(bool v) { m_Propagation = v; }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData&) override {}
    void OnPointerUp(engine::ui::PointerEventData&) override {}
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Start() override;

private:
    std::string m_MessageEvent = "ON_GLX_LINK_CLICK";
    bool m_Propagation = false;
    engine::ObjRef<engine::Component> m_UICamera;
    // Reused by every handler (main thread only).
    static std::vector<engine::text::TextMeshUI*> s_GlyxMeshs;
};
