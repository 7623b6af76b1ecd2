#pragma once
// Gives its graphic an own copy of the graphic's material and sets a texture offset and
// scale on one or two of the copy's texture properties; animation clips drive the fields.
// The copy lives as long as the component and follows a change of the base material.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshModifiers.h"

namespace engine::content {
class TemplateResolver;
}

class UIUVAnimation : public engine::ui::UIBehaviour, public engine::ui::IMaterialModifier {
public:
    ENGINE_TYPE_NAME("UIUVAnimation")

    // Writing these does not refresh the material by itself.
    const std::string& textureName() const { return m_TextureName; }
    void set_textureName(std::string v) { m_TextureName = std::move(v); }
    engine::Vector2 offset() const { return m_Offset; }
    void set_offset(const engine::Vector2& v) { m_Offset = v; }
    engine::Vector2 scale() const { return m_Scale; }
    void set_scale(const engine::Vector2& v) { m_Scale = v; }
    const std::string& texture2Name() const { return m_Texture2Name; }
    void set_texture2Name(std::string v) { m_Texture2Name = std::move(v); }
    engine::Vector2 offset2() const { return m_Offset2; }
    void set_offset2(const engine::Vector2& v) { m_Offset2 = v; }
    engine::Vector2 scale2() const { return m_Scale2; }
    void set_scale2(const engine::Vector2& v) { m_Scale2 = v; }

    engine::render::Material* GetModifiedMaterial(engine::render::Material* baseMaterial) override;
    // The copy handed to the canvas (null before the first request).
    engine::render::Material* currentMaterial() const { return m_CurrentMaterial.Get(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { SetMaterialDirty(); }
    void OnDisable() override { SetMaterialDirty(); }
    void OnDidApplyAnimationProperties() override { SetMaterialDirty(); }
    void OnDestroy() override;

private:
    engine::ui::Graphic* graphic() const;
    void SetMaterialDirty();

    std::string m_TextureName;
    engine::Vector2 m_Offset{0, 0};
    engine::Vector2 m_Scale{1, 1};
    std::string m_Texture2Name;
    engine::Vector2 m_Offset2{0, 0};
    engine::Vector2 m_Scale2{1, 1};
    mutable engine::ObjRef<engine::ui::Graphic> m_Graphic;
    engine::ObjRef<engine::render::Material> m_CachedMaterial;
    engine::ObjRef<engine::render::Material> m_CurrentMaterial;
};
