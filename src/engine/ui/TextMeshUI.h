#pragma once
// The canvas form of the text-mesh text: a maskable graphic laid out inside its rectangle by
// the base it shares with the world TextMesh (one rich-text parse and line layout), drawn
// with the font's material or its own, with the vertex gradient multiplied into each glyph.
// It sits in the UI library because it is a graphic; its name belongs to the text module.
#include "engine/text/TextMeshBase.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::text {

class TextMeshUI : public ui::MaskableGraphic, public TextMeshBase, public ui::ILayoutElement {
public:
    ui::Material* defaultMaterial() const override { return fontSharedMaterial(); }
    ui::Texture* mainTexture() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override { return TextMeshBase::preferredWidth(); }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return TextMeshBase::preferredHeight(); }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    // The link under a screen point seen through the camera (none for an overlay canvas); -1 for none.
    int FindIntersectingLink(const Vector2& screenPoint, ui::ICanvasCamera* camera) const;

    // Puts textInfo's vertices, edited or not, into the canvas mesh without a new layout.
    void UpdateVertexData() override;

    const char* GetTypeName() const override { return "engine.text.TextMeshUI"; }

protected:
    void OnPopulateMesh(ui::VertexHelper& vh) override;
    void OnRectTransformDimensionsChange() override;

    Vector2 layoutExtents() const override { return GetPixelAdjustedRect().size(); }
    Vector2 layoutPivot() const override;
    Color textColor() const override { return color(); }
    void OnTextLayoutChanged() override;
    void OnTextColorChanged() override;

private:
    Vector3 LayoutOffset() const;
};

}  // namespace engine::text
