#include "engine/text/Text3D.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine::text {

void Text3D::set_font(Font* f) {
    m_Font = f;
    ApplyMaterial();
}

void Text3D::ApplyMaterial() {
    if (!m_Font || !gameObject()) return;
    if (auto* r = gameObject()->GetComponent<render::MeshRenderer>()) r->set_sharedMaterial(m_Font->material());
}

void Text3D::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    serialized::Read(data, "m_Text", m_Text);
    Font* f = nullptr;
    if (resolver.ReadAsset(data, "m_Font", f)) m_Font = f;
    serialized::Read(data, "m_Color", m_Color);
    serialized::Read(data, "m_CharacterSize", m_CharacterSize);
}

}  // namespace engine::text
