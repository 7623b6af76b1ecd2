#pragma once
// World-space text: a string laid out in the x-y plane of its own rectangle by the text
// generator (the same rich-text parser and layout as every text), with the font's material
// or its own, and a sprite asset for inline sprites. Whenever its text or layout changes
// while it is enabled, the static textChanged event is raised once with the text; changes
// made while it is disabled are reported when it is enabled again.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/text/TextMeshBase.h"

namespace engine::text {

class TextMesh : public Behaviour, public TextMeshBase {
public:
    Color color() const { return m_Color; }
    void set_color(const Color& c);
    // The layout rectangle (x-y plane, centred on the object); width 0 or less never wraps.
    Vector2 rectSize() const { return m_RectSize; }
    void set_rectSize(const Vector2& size) { SetLayout(m_RectSize, size); }

    // Raised with the text whose text or layout changed.
    static Event<TextMesh*>& textChanged();

    const char* GetTypeName() const override { return "engine.text.TextMesh"; }

protected:
    void OnEnable() override;
    Vector2 layoutExtents() const override { return m_RectSize; }
    Color textColor() const override { return m_Color; }
    void OnTextLayoutChanged() override;
    // Colour moves no glyph: the vertices follow, the layout does not change.
    void OnTextColorChanged() override {}

private:
    Color m_Color = Color::white;
    Vector2 m_RectSize{20, 5};
    bool m_PendingChange = false;
};

}  // namespace engine::text
