#pragma once
// Bends the characters of a canvas text-mesh text along an arch: each character is turned by
// the slope of a curve and the characters are laid end to end along the turned directions.
// The bend is part of the text's mesh rebuild, so it survives the canvas' own rebuilds.
#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/ui/AnimationCurve.h"
#include "engine/ui/MeshModifiers.h"
#include "engine/ui/TextMeshUI.h"

namespace engine::content {
class TemplateResolver;
}

class ArchedText : public engine::ui::UIBehaviour, public engine::ui::IMeshModifier {
public:
    ENGINE_TYPE_NAME("ArchedText")
    enum class TextVAlignment { Base = 0, Top = 1, Bottom = 2 };

    TextVAlignment vAlignment = TextVAlignment::Base;
    engine::text::HorizontalAlignmentOptions hAlignment = engine::text::HorizontalAlignmentOptions::Left;
    engine::AnimationCurve vertexCurve{{{0, 0, 0, 0}, {0.5f, 0.25f, 0, 0}, {1, 0, 0, 0}}};
    engine::text::TextMeshUI* textComponent() const;

    // Bends the text now.
    void ForceUpdateCurveMesh() { UpdateCurveMesh(); }

    using engine::ui::IMeshModifier::ModifyMesh;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override { textComponent(); }
    void Update() override;

private:
    void UpdateCurveMesh();
    void Bend(engine::ui::VertexHelper& vh);

    mutable engine::ObjRef<engine::text::TextMeshUI> m_TextComponent;
    bool m_Forcing = false;
};

ENGINE_ENUM_NAMES(ArchedText::TextVAlignment, {"Base", 0}, {"Top", 1}, {"Bottom", 2});
