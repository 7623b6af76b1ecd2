#pragma once
// The plain 3D text: a string in a font, colour and character size, laid out by the text
// generator from its object's origin rightwards and downwards (one unit per font pixel times
// the character size) into a mesh of its own, which its object's MeshFilter holds and its
// MeshRenderer draws with the font's material.
#include <string>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"

#include <nlohmann/json.hpp>

namespace engine::content {
class TemplateResolver;
}

namespace engine::text {

class Text3D : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.text.Text3D")

    const std::string& text() const { return m_Text; }
    void set_text(const std::string& v);
    Font* font() const { return m_Font.Get(); }
    // The renderer takes the new font's material.
    void set_font(Font* f);
    Color color() const { return m_Color; }
    void set_color(const Color& c);
    float characterSize() const { return m_CharacterSize; }
    void set_characterSize(float v);

    // The glyph mesh of the current text (empty without a font), rebuilt when it is out of date.
    render::Mesh* mesh();
    // The laid-out size in the object's units: the widest line and all lines.
    float preferredWidth();
    float preferredHeight();

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void LateUpdate() override { mesh(); }
    void OnDestroy() override;

private:
    void ApplyMaterial();
    TextGenerationSettings Settings() const;
    std::string m_Text;
    ObjRef<Font> m_Font;
    Color m_Color = Color::white;
    float m_CharacterSize = 1.0f;
    ObjRef<render::Mesh> m_Mesh;
    TextGenerator m_Generator;
    int m_BuiltGeneration = -1;
    float m_BuiltScale = 0;
};

}  // namespace engine::text
