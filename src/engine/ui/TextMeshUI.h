#pragma once
// The canvas form of the text-mesh text: a maskable graphic laid out inside its rectangle by
// the base it shares with the world TextMesh (one rich-text parse and line layout), drawn
// with the font's material or its own, with the vertex gradient multiplied into each glyph.
// Glyphs of another font (<font> tags) draw in hidden sub-mesh children, one per material.
// It sits in the UI library because it is a graphic; its name belongs to the text module.
#include <vector>

#include "engine/core/Event.h"
#include "engine/text/TextMeshBase.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::text {

class TextMeshUISubMesh;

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

    // The hidden children drawing the glyphs of the extra materials (<font> tags), the
    // first for material 1; one past the materials in use draws nothing.
    std::vector<TextMeshUISubMesh*> subMeshes() const;

    const char* GetTypeName() const override { return "engine.text.TextMeshUI"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPopulateMesh(ui::VertexHelper& vh) override;
    void OnRectTransformDimensionsChange() override;

    Vector2 layoutExtents() const override { return GetPixelAdjustedRect().size(); }
    Vector2 layoutPivot() const override;
    Color textColor() const override { return color(); }
    void OnTextLayoutChanged() override;
    void OnTextColorChanged() override;

private:
    friend class TextMeshUISubMesh;
    Vector3 LayoutOffset() const;
    // Makes a child per extra material and marks every child's mesh dirty. The hierarchy
    // does not change inside a canvas rebuild: a need found there waits for willRenderCanvases.
    void SyncSubMeshes();
    void MarkSubMeshesDirty();

    std::vector<ObjRef<TextMeshUISubMesh>> m_SubMeshes;
    bool m_SubMeshesPending = false;
    Event<>::Handler m_OnWillRender{[this] {
        if (m_SubMeshesPending) SyncSubMeshes();
    }};
};

// The glyphs of one extra material of a TextMeshUI: a hidden child graphic over its owner's
// rectangle that draws that material's vertices.
class TextMeshUISubMesh : public ui::MaskableGraphic {
public:
    TextMeshUI* textComponent() const { return m_Owner.Get(); }
    int materialReferenceIndex() const { return m_Index; }
    ui::Material* defaultMaterial() const override;
    ui::Texture* mainTexture() const override;

    const char* GetTypeName() const override { return "engine.text.TextMeshUISubMesh"; }

protected:
    void OnPopulateMesh(ui::VertexHelper& vh) override;

private:
    friend class TextMeshUI;
    const TextMeshInfo* Info() const;

    ObjRef<TextMeshUI> m_Owner;
    int m_Index = 1;
};

}  // namespace engine::text
