#include "engine/ui/TextMeshUI.h"

#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace engine::text {

ui::Texture* TextMeshUI::mainTexture() const {
    if (ui::Material* m = material(); m && m->mainTexture()) return m->mainTexture();
    if (ui::Texture* t = font()->texture()) return t;
    return MaskableGraphic::mainTexture();
}

Vector2 TextMeshUI::layoutPivot() const {
    ui::RectTransform* rt = rectTransform();
    return rt ? rt->pivot() : Vector2(0.5f, 0.5f);
}

int TextMeshUI::FindIntersectingLink(const Vector2& screenPoint, ui::ICanvasCamera* camera) const {
    ui::RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, local)) return -1;
    return FindIntersectingLinkLocal(local);
}

void TextMeshUI::OnTextLayoutChanged() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void TextMeshUI::OnTextColorChanged() {
    SetVerticesDirty();
    SetMaterialDirty();
}

void TextMeshUI::OnRectTransformDimensionsChange() {
    InvalidateTextLayout();
    MaskableGraphic::OnRectTransformDimensionsChange();
}

namespace {
// Quads in layout space into the rectangle's space (the generator places relative to the pivot).
void AddQuads(ui::VertexHelper& vh, const std::vector<ui::UIVertex>& verts, const Vector3& offset) {
    for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
        ui::UIVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            quad[k] = verts[i + static_cast<std::size_t>(k)];
            quad[k].position = quad[k].position + offset;
        }
        vh.AddUIVertexQuad(quad);
    }
}
}  // namespace

Vector3 TextMeshUI::LayoutOffset() const {
    const Rect r = GetPixelAdjustedRect();
    const Vector2 pivot = layoutPivot();
    return Vector3(r.xMin() + pivot.x * r.width(), r.yMin() + pivot.y * r.height(), 0);
}

void TextMeshUI::OnPopulateMesh(ui::VertexHelper& vh) {
    vh.Clear();
    AddQuads(vh, textInfo().meshInfo[0].vertices, LayoutOffset());
}

void TextMeshUI::UpdateVertexData() {
    const TextInfo& info = textInfo();
    ui::VertexHelper vh;
    AddQuads(vh, info.meshInfo[0].vertices, LayoutOffset());
    vh.SwapIntoMesh(canvasRenderer().EditMesh());
}

}  // namespace engine::text
