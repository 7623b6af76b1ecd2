#pragma once
// Placed beside a text-mesh text (canvas or world), it shapes the text's raw string with
// RTLSupport at every parse and tells the text whether to lay its lines out right to left.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/text/TextMeshBase.h"

namespace RTLGlyxMesh {

class RTLTextPreprocessor : public engine::Behaviour, public engine::text::ITextPreprocessor {
public:
    // The rich-text tag names of the text mesh, kept whole by the shaper.
    static const std::array<std::string_view, 35> s_GLXTags;
    // Registers s_GLXTags with the shaper (the after-first-scene hook runs it).
    static void InitGLXTags();
    // Adds InitGLXTags to the hooks run after the first scene.
    static void RegisterStartupHook();

    engine::text::HorizontalAlignmentOptions horizontalAlignment() const { return m_HorizontalAlignment; }
    void set_horizontalAlignment(engine::text::HorizontalAlignmentOptions value);
    // The text-mesh text on the same object, found on first use.
    engine::text::TextMeshBase* textComponent();

    std::string PreprocessText(const std::string& text) override;

    const char* GetTypeName() const override { return "RTLGlyxMesh.RTLTextPreprocessor"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::text::HorizontalAlignmentOptions m_HorizontalAlignment = engine::text::HorizontalAlignmentOptions::Left;
    // The text as a component (to notice its destruction) and as a text.
    engine::ObjRef<engine::Component> m_TextObject;
    engine::text::TextMeshBase* m_TextComponent = nullptr;
};

}  // namespace RTLGlyxMesh
