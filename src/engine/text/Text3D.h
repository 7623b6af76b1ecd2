#pragma once
// The plain 3D text: a string in a font, colour and character size, drawn by the object's
// MeshRenderer with the font's material.
#include <string>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"
#include "engine/text/Font.h"

#include <nlohmann/json.hpp>

namespace engine::content {
class TemplateResolver;
}

namespace engine::text {

class Text3D : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.text.Text3D")

    const std::string& text() const { return m_Text; }
    void set_text(const std::string& v) { m_Text = v; }
    Font* font() const { return m_Font.Get(); }
    // The renderer takes the new font's material.
    void set_font(Font* f);
    Color color() const { return m_Color; }
    void set_color(const Color& c) { m_Color = c; }
    float characterSize() const { return m_CharacterSize; }
    void set_characterSize(float v) { m_CharacterSize = v; }

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

protected:
    void Awake() override { ApplyMaterial(); }

private:
    void ApplyMaterial();
    std::string m_Text;
    ObjRef<Font> m_Font;
    Color m_Color = Color::white;
    float m_CharacterSize = 1.0f;
};

}  // namespace engine::text
