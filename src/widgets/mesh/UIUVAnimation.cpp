/*
 * Stands between a graphic and its material: the graphic is marked dirty, asks for a modified
 * material, and gets a private copy with the current offsets and scales on it.
 */
#include "widgets/mesh/UIUVAnimation.h"

#include "engine/content/ComponentTypes.h"

using engine::render::Material;

engine::ui::Graphic* UIUVAnimation::graphic() const {
    if (!m_Graphic && gameObject()) m_Graphic = gameObject()->GetComponent<engine::ui::Graphic>();
    return m_Graphic.Get();
}

void UIUVAnimation::SetMaterialDirty() {
    if (engine::ui::Graphic* g = graphic()) g->SetMaterialDirty();
}

Material* UIUVAnimation::GetModifiedMaterial(Material* baseMaterial) {
    // While inactive the base passes through unchanged, so the dirty mark from OnDisable takes the
    // effect off. The copy is kept for the next enable.
    if (!IsActive() || !baseMaterial) return baseMaterial;
    // The copy is remade only for a different base or when it is gone; otherwise the same one gets
    // the current values, so an animated offset does not create a material per frame.
    if (baseMaterial != m_CachedMaterial.Get() || !m_CurrentMaterial) {
        m_CachedMaterial = baseMaterial;
        if (Material* previous = m_CurrentMaterial.Get()) engine::Object::Destroy(previous);
        m_CurrentMaterial = engine::Object::Create<Material>(*baseMaterial);
    }
    Material* copy = m_CurrentMaterial.Get();
    if (copy->HasProperty(m_TextureName)) {
        copy->SetTextureOffset(m_TextureName, m_Offset);
        copy->SetTextureScale(m_TextureName, m_Scale);
    }
    if (copy->HasProperty(m_Texture2Name)) {
        copy->SetTextureOffset(m_Texture2Name, m_Offset2);
        copy->SetTextureScale(m_Texture2Name, m_Scale2);
    }
    return copy;
}

// The copy is this component's alone; it goes with it.
void UIUVAnimation::OnDestroy() {
    if (Material* copy = m_CurrentMaterial.Get()) engine::Object::Destroy(copy);
    m_CurrentMaterial.Reset();
}

void UIUVAnimation::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "m_TextureName", m_TextureName);
    Read(data, "m_Offset", m_Offset);
    Read(data, "m_Scale", m_Scale);
    Read(data, "m_Texture2Name", m_Texture2Name);
    Read(data, "m_Offset2", m_Offset2);
    Read(data, "m_Scale2", m_Scale2);
    resolver.Read(data, "m_Graphic", m_Graphic);
}
