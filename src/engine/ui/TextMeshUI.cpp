/*
 * Draws a laid-out text on a canvas: the owner uploads the vertices of meshInfo entry 0, and
 * hidden child graphics upload those of later entries. Vertices stay in layout space inside
 * textInfo() and are shifted by LayoutOffset() only as they are copied to a mesh. Layout and
 * colour changes mark owner and children dirty together. Missing children are made by
 * SyncSubMeshes, either at once or, when the need arises during a canvas rebuild, from the
 * willRenderCanvases handler.
 */
#include "engine/ui/TextMeshUI.h"

#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace engine::text {

ui::Texture* TextMeshUI::mainTexture() const {
    // A texture set on the material wins over the font's, and the base graphic's texture is the
    // last resort.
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
    // A missing rectangle or a point that can't be mapped into it counts as no link.
    if (!rt || !ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, local)) return -1;
    return FindIntersectingLinkLocal(local);
}

void TextMeshUI::OnTextLayoutChanged() {
    SetVerticesDirty();
    SetLayoutDirty();
    MarkSubMeshesDirty();
}

void TextMeshUI::OnTextColorChanged() {
    SetVerticesDirty();
    // Colour can't move glyphs, so the layout is left alone, but the material is refreshed as
    // well.
    SetMaterialDirty();
    MarkSubMeshesDirty();
}

void TextMeshUI::OnEnable() {
    MaskableGraphic::OnEnable();
    // The handler is listed only while enabled. OnDisable leaves m_SubMeshesPending set, so a
    // waiting request is taken up after the next enable.
    ui::Canvas::willRenderCanvases.Add(m_OnWillRender);
}

void TextMeshUI::OnDisable() {
    ui::Canvas::willRenderCanvases.Remove(m_OnWillRender);
    MaskableGraphic::OnDisable();
}

std::vector<TextMeshUISubMesh*> TextMeshUI::subMeshes() const {
    std::vector<TextMeshUISubMesh*> out;
    for (const auto& ref : m_SubMeshes)
        if (TextMeshUISubMesh* sub = ref.Get()) out.push_back(sub);
    return out;
}

void TextMeshUI::MarkSubMeshesDirty() {
    for (const auto& ref : m_SubMeshes)
        if (TextMeshUISubMesh* sub = ref.Get()) {
            sub->SetVerticesDirty();
            sub->SetMaterialDirty();
        }
}

void TextMeshUI::SyncSubMeshes() {
    m_SubMeshesPending = false;
    // Children destroyed from outside are made again.
    std::erase_if(m_SubMeshes, [](const ObjRef<TextMeshUISubMesh>& ref) { return !ref.Get(); });
    const std::size_t wanted = textInfo().meshInfo.size() - 1;
    ui::RectTransform* rt = rectTransform();
    while (m_SubMeshes.size() < wanted && rt) {
        GameObject* child = GameObject::Create<ui::RectTransform>("TextMeshUISubMesh");
        child->set_hideFlags(HideFlags::HideAndDontSave);
        child->transform()->SetParent(transform(), false);
        auto* sub = child->AddComponent<TextMeshUISubMesh>();
        sub->m_Owner = ObjRef<TextMeshUI>(this);
        sub->m_Index = static_cast<int>(m_SubMeshes.size()) + 1;
        sub->set_raycastTarget(false);
        m_SubMeshes.emplace_back(sub);
    }
    for (TextMeshUISubMesh* sub : subMeshes()) {
        // Over the owner's rectangle with its pivot: the owner's layout space is the child's.
        if (auto* srt = sub->rectTransform()) {
            srt->set_anchorMin(Vector2(0, 0));
            srt->set_anchorMax(Vector2(1, 1));
            srt->set_sizeDelta(Vector2(0, 0));
            srt->set_pivot(rt ? rt->pivot() : Vector2(0.5f, 0.5f));
            srt->set_anchoredPosition(Vector2(0, 0));
        }
    }
    MarkSubMeshesDirty();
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
    const TextInfo& info = textInfo();
    AddQuads(vh, info.meshInfo[0].vertices, LayoutOffset());
    if (info.meshInfo.size() - 1 > subMeshes().size()) {
        if (ui::CanvasUpdateRegistry::IsRebuildingGraphics() || ui::CanvasUpdateRegistry::IsRebuildingLayout())
            m_SubMeshesPending = true;
        else
            SyncSubMeshes();
    }
}

void TextMeshUI::UpdateVertexData() {
    const TextInfo& info = textInfo();
    ui::VertexHelper vh;
    AddQuads(vh, info.meshInfo[0].vertices, LayoutOffset());
    vh.SwapIntoMesh(canvasRenderer().EditMesh());
    for (TextMeshUISubMesh* sub : subMeshes()) {
        ui::VertexHelper subVh;
        if (const TextMeshInfo* mesh = sub->Info()) AddQuads(subVh, mesh->vertices, LayoutOffset());
        subVh.SwapIntoMesh(sub->canvasRenderer().EditMesh());
    }
}

const TextMeshInfo* TextMeshUISubMesh::Info() const {
    TextMeshUI* owner = m_Owner.Get();
    if (!owner) return nullptr;
    const TextInfo& info = owner->textInfo();
    return static_cast<std::size_t>(m_Index) < info.meshInfo.size() ? &info.meshInfo[static_cast<std::size_t>(m_Index)] : nullptr;
}

ui::Material* TextMeshUISubMesh::defaultMaterial() const {
    const TextMeshInfo* mesh = Info();
    return mesh && mesh->material ? mesh->material : MaskableGraphic::defaultMaterial();
}

ui::Texture* TextMeshUISubMesh::mainTexture() const {
    if (ui::Material* m = material(); m && m->mainTexture()) return m->mainTexture();
    return MaskableGraphic::mainTexture();
}

void TextMeshUISubMesh::OnPopulateMesh(ui::VertexHelper& vh) {
    vh.Clear();
    TextMeshUI* owner = m_Owner.Get();
    if (const TextMeshInfo* mesh = Info(); mesh && owner) AddQuads(vh, mesh->vertices, owner->LayoutOffset());
}

}  // namespace engine::text
