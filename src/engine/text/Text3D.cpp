/*
 * Turns a string into a glyph mesh that the object's MeshFilter holds. The setters store values
 * without rebuilding; the mesh catches up at the next call of mesh(), which LateUpdate makes.
 * There the generator decides whether its layout is still current, and its generation number
 * together with the character size tells whether the vertices must be refilled. The font's
 * material takes a separate path to the MeshRenderer, through ApplyMaterial in Awake and set_font.
 */
#include "engine/text/Text3D.h"

#include <cmath>
#include <vector>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine::text {

void Text3D::Awake() {
    ApplyMaterial();
    mesh();
}

void Text3D::OnDestroy() {
    if (render::Mesh* m = m_Mesh.Get()) Object::Destroy(m);
}

void Text3D::set_text(const std::string& v) { m_Text = v; }
void Text3D::set_color(const Color& c) { m_Color = c; }
// A size that is not a number draws nothing rather than garbage.
void Text3D::set_characterSize(float v) { m_CharacterSize = std::isfinite(v) ? v : 0.0f; }

void Text3D::set_font(Font* f) {
    m_Font = f;
    ApplyMaterial();
}

void Text3D::ApplyMaterial() {
    if (!m_Font || !gameObject()) return;
    if (auto* r = gameObject()->GetComponent<render::MeshRenderer>()) r->set_sharedMaterial(m_Font->material());
}

TextGenerationSettings Text3D::Settings() const {
    TextGenerationSettings s;
    s.font = m_Font.Get();
    s.fontSize = s.font ? s.font->fontSize() : 0;
    s.color = m_Color;
    s.textAnchor = TextAnchor::UpperLeft;
    // With this pivot and zero extents the text's top left corner lies at the origin; overflow
    // both ways keeps the zero extents from wrapping or hiding lines.
    s.pivot = {0, 1};
    s.generationExtents = {0, 0};
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return s;
}

render::Mesh* Text3D::mesh() {
    if (!m_Mesh) {
        m_Mesh = Object::Create<render::Mesh>("Text3D Mesh");
        m_Mesh->MarkDynamic();
    }
    if (GameObject* go = gameObject()) {
        auto* filter = go->GetComponent<render::MeshFilter>();
        if (!filter) filter = go->AddComponent<render::MeshFilter>();
        if (filter->sharedMesh() != m_Mesh.Get()) filter->set_sharedMesh(m_Mesh.Get());
    }
    // The generator keeps its result (and generation) while nothing changed, font texture included.
    if (!m_Font || !m_Generator.Populate(m_Text, Settings())) {
        // -2 marks a mesh that is already cleared, so a text without a layout does not clear it
        // every frame. No generation equals it, so the next good layout refills the mesh.
        if (m_BuiltGeneration != -2) m_Mesh->Clear();
        m_BuiltGeneration = -2;
        return m_Mesh.Get();
    }
    // The character size is not among the generator's settings, so a change of it alone must be
    // caught here.
    if (m_Generator.generation() == m_BuiltGeneration && m_CharacterSize == m_BuiltScale) return m_Mesh.Get();
    m_BuiltGeneration = m_Generator.generation();
    m_BuiltScale = m_CharacterSize;
    const auto& verts = m_Generator.verts();
    const std::size_t n = verts.size() >= 4 ? verts.size() - 4 : 0;  // the end cursor draws nothing
    const float scale = m_CharacterSize;
    m_Mesh->Clear();
    m_Mesh->RefillVertexStreams(n, [&](std::size_t i, Vector3& pos, Vector3& normal, Vector4& tangent, Color32& color, Vector4& uv0,
                                       Vector4& uv1, Vector4& uv2, Vector4& uv3) {
        const ui::UIVertex& v = verts[i];
        pos = Vector3(v.position.x * scale, v.position.y * scale, 0);
        normal = Vector3(0, 0, -1);
        tangent = Vector4(1, 0, 0, -1);
        color = v.color;
        uv0 = v.uv0;
        uv1 = uv2 = uv3 = Vector4(0, 0, 0, 0);
    });
    std::vector<int> triangles;
    triangles.reserve(n / 4 * 6);
    // The second quad (q = 4) gives 4, 5, 6 and 6, 7, 4: two triangles sharing a diagonal.
    for (int q = 0; q + 3 < static_cast<int>(n); q += 4)
        for (int k : {0, 1, 2, 2, 3, 0}) triangles.push_back(q + k);
    m_Mesh->set_triangles(std::move(triangles));
    return m_Mesh.Get();
}

float Text3D::preferredWidth() {
    if (!m_Font) return 0;
    return m_Generator.GetPreferredWidth(m_Text, Settings()) * m_CharacterSize;
}

float Text3D::preferredHeight() {
    if (!m_Font) return 0;
    return m_Generator.GetPreferredHeight(m_Text, Settings()) * m_CharacterSize;
}

void Text3D::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    serialized::Read(data, "m_Text", m_Text);
    Font* f = nullptr;
    if (resolver.ReadAsset(data, "m_Font", f)) m_Font = f;
    serialized::Read(data, "m_Color", m_Color);
    serialized::Read(data, "m_CharacterSize", m_CharacterSize);
    // Passes the loaded value through the finite check; a NaN would never equal m_BuiltScale and
    // would force a refill every frame.
    set_characterSize(m_CharacterSize);
}

}  // namespace engine::text
