#include "engine/text/Text3D.h"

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

}  // namespace engine::text
