/*
 * Implements a material's copying, texture placement and keywords, and the frozen copies of
 * property blocks. A material stores its shader as a name and finds the shader when needed.
 * Placements and keywords sit in small vectors searched linearly, and their setters keep one entry
 * per texture property or keyword.
 */
#include "engine/render/Material.h"

#include "engine/core/RecyclingPool.h"

#include <algorithm>

namespace engine::render {

Material::Material(std::string shaderName) : m_ShaderName(std::move(shaderName)) {}

// Keeps the shader's name, not the pointer; a null shader gives the default UI name.
Material::Material(Shader* shader) : m_ShaderName(shader ? shader->name() : std::string(Shader::kDefaultUI)) {}

// The bases start fresh and are not copied. The name is set separately because
// CopyPropertiesFromMaterial leaves it out.
Material::Material(const Material& source) : Object(), ShaderValueAccess<Material>() {
    set_name(source.name());
    CopyPropertiesFromMaterial(source);
}

// A new material field has to be added here too, or copies will silently miss it.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    m_ShaderName = other.m_ShaderName;
    m_Values = other.m_Values;
    m_TextureST = other.m_TextureST;
    m_Keywords = other.m_Keywords;
    m_EnableInstancing = other.m_EnableInstancing;
    m_GIFlags = other.m_GIFlags;
    m_RenderQueue = other.m_RenderQueue;
}

int Material::MainTexId() {
    // The id is looked up once and then reused by each material.
    static const int s_Id = Shader::PropertyToID("_MainTex");
    return s_Id;
}

int Material::ColorId() {
    static const int s_Id = Shader::PropertyToID("_Color");
    return s_Id;
}

bool Material::HasProperty(int id) const {
    if (m_Values.Has(id)) return true;
    const Shader* s = shader();
    return s && s->DeclaresProperty(id);
}

// The pointer goes stale when a setter adds an entry to m_TextureST, so use it at once.
Material::TextureST* Material::FindST(int id) {
    for (TextureST& st : m_TextureST)
        if (st.id == id) return &st;
    return nullptr;
}

const Material::TextureST* Material::FindST(int id) const { return const_cast<Material*>(this)->FindST(id); }

Vector2 Material::GetTextureOffset(const std::string& name) const {
    const TextureST* st = FindST(Shader::PropertyToID(name));
    return st ? st->offset : Vector2(0, 0);
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    const TextureST* st = FindST(Shader::PropertyToID(name));
    return st ? st->scale : Vector2(1, 1);
}

void Material::SetTextureOffset(const std::string& name, const Vector2& offset) {
    const int id = Shader::PropertyToID(name);
    if (TextureST* st = FindST(id)) {
        st->offset = offset;
        return;
    }
    // A first offset brings the neutral scale (1, 1), so setting one half of the placement leaves
    // the other at its default.
    m_TextureST.push_back({id, offset, Vector2(1, 1)});
}

void Material::SetTextureScale(const std::string& name, const Vector2& scale) {
    const int id = Shader::PropertyToID(name);
    if (TextureST* st = FindST(id)) {
        st->scale = scale;
        return;
    }
    m_TextureST.push_back({id, Vector2(0, 0), scale});
}

void Material::EnableKeyword(const std::string& keyword) {
    // The check keeps keywords unique; they stay in the order they were enabled.
    if (!IsKeywordEnabled(keyword)) m_Keywords.push_back(keyword);
}

void Material::DisableKeyword(const std::string& keyword) { std::erase(m_Keywords, keyword); }

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(m_Keywords.begin(), m_Keywords.end(), keyword) != m_Keywords.end();
}

PropertyBlockSnapshot Snapshot(const MaterialPropertyBlock& block) {
    // An empty block becomes null, so users of a snapshot must accept null as no overrides.
    if (block.isEmpty()) return nullptr;
    // Pooled: a block drawn every frame copies into last frame's buffers.
    std::shared_ptr<ShaderValues> copy = RecyclingPool<ShaderValues>::Acquire();
    *copy = block.values();
    return copy;
}

}  // namespace engine::render
