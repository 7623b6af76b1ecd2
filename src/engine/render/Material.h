#pragma once
// Materials and property blocks: a shader by name and the values a draw hands to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Texture.h"

namespace engine::render {

enum class MaterialGlobalIlluminationFlags : std::uint32_t {
    None = 0,
    RealtimeEmissive = 1,
    BakedEmissive = 2,
    AnyEmissive = 3,
    EmissiveIsBlack = 4,
};

class Material : public Object, public ShaderValueAccess<Material> {
public:
    // A material of the named shader; the name is kept even when no shader of it is known.
    explicit Material(std::string shaderName = Shader::kDefaultUI);
    explicit Material(Shader* shader);
    // A copy of every setting and value; the copy has its own values from then on.
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const std::string& shaderName() const { return m_ShaderName; }
    void set_shaderName(std::string v) { m_ShaderName = std::move(v); }
    // The known shader of the material's name, or null.
    Shader* shader() const { return Shader::Find(m_ShaderName); }
    void set_shader(Shader* shader) {
        if (shader) m_ShaderName = shader->name();
    }

    // "_MainTex" and "_Color".
    Texture* mainTexture() const { return GetTexture(MainTexId()); }
    void set_mainTexture(Texture* t) { SetTexture(MainTexId(), t); }
    Color color() const { return m_Values.Has(ColorId()) ? GetColor(ColorId()) : Color::white; }
    void set_color(const Color& c) { SetColor(ColorId(), c); }

    // Set on the material, or declared by its shader.
    bool HasProperty(int id) const;
    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }

    // Per-texture placement: (offset, scale) by texture property; (0, 0) and (1, 1) unless set.
    Vector2 GetTextureOffset(const std::string& name) const;
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTextureOffset(const std::string& name, const Vector2& offset);
    void SetTextureScale(const std::string& name, const Vector2& scale);
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return m_Keywords; }

    bool enableInstancing() const { return m_EnableInstancing; }
    void set_enableInstancing(bool v) { m_EnableInstancing = v; }
    MaterialGlobalIlluminationFlags globalIlluminationFlags() const { return m_GIFlags; }
    void set_globalIlluminationFlags(MaterialGlobalIlluminationFlags v) { m_GIFlags = v; }
    // -1 takes the shader's queue.
    int renderQueue() const { return m_RenderQueue; }
    void set_renderQueue(int v) { m_RenderQueue = v; }

    // Takes every value and setting of other (the shader too).
    void CopyPropertiesFromMaterial(const Material& other);

    ShaderValues& values() { return m_Values; }
    const ShaderValues& values() const { return m_Values; }
    const char* GetTypeName() const override { return "engine.render.Material"; }

private:
    static int MainTexId();
    static int ColorId();
    struct TextureST {
        int id;
        Vector2 offset;
        Vector2 scale;
    };
    TextureST* FindST(int id);
    const TextureST* FindST(int id) const;

    std::string m_ShaderName;
    ShaderValues m_Values;
    std::vector<TextureST> m_TextureST;
    std::vector<std::string> m_Keywords;
    bool m_EnableInstancing = false;
    MaterialGlobalIlluminationFlags m_GIFlags = MaterialGlobalIlluminationFlags::EmissiveIsBlack;
    int m_RenderQueue = -1;
};

// Per-draw values over a material's. A renderer or a draw request takes a copy, so changing
// the block afterwards leaves what was recorded alone.
class MaterialPropertyBlock : public ShaderValueAccess<MaterialPropertyBlock> {
public:
    bool isEmpty() const { return m_Values.empty(); }
    void Clear() { m_Values.Clear(); }
    ShaderValues& values() { return m_Values; }
    const ShaderValues& values() const { return m_Values; }

private:
    ShaderValues m_Values;
};
using PropertyBlock = MaterialPropertyBlock;

// The frozen copy a renderer or a request keeps; shared by the draw entries that use it.
using PropertyBlockSnapshot = std::shared_ptr<const ShaderValues>;
PropertyBlockSnapshot Snapshot(const MaterialPropertyBlock& block);

}  // namespace engine::render
