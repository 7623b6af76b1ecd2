#pragma once
// The inline-sprite table of text meshes: named sprites in one texture, drawn with its material.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::text {

class SpriteAsset final : public Object {
public:
    struct Sprite {
        std::string name;
        Rect uv;
    };
    render::Texture2D* spriteSheet() const { return m_SpriteSheet.Get(); }
    void set_spriteSheet(render::Texture2D* t) { m_SpriteSheet = ObjRef<render::Texture2D>(t); }
    render::Material* material() const { return m_Material.Get(); }
    void set_material(render::Material* m) { m_Material = ObjRef<render::Material>(m); }
    std::vector<Sprite>& sprites() { return m_Sprites; }
    const std::vector<Sprite>& sprites() const { return m_Sprites; }
    // -1 when there is no sprite of that name.
    int IndexOf(const std::string& name) const;
    // A new asset with the same sheet, material and sprites.
    SpriteAsset* Clone() const;

    const char* GetTypeName() const override { return "engine.text.SpriteAsset"; }

private:
    ObjRef<render::Texture2D> m_SpriteSheet;
    ObjRef<render::Material> m_Material;
    std::vector<Sprite> m_Sprites;
};

}  // namespace engine::text
