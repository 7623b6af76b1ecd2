/*
 * Lets the base class handle each canvas event and then undoes the registration through
 * LeaveCanvas, while the sprite asset still supplies the main texture.
 */
#include "widgets/mesh/GraphicText.h"

#include "engine/content/ComponentTypes.h"

engine::ui::Texture* GraphicText::mainTexture() const {
    // An asset without a texture counts like no asset: both fall back to the white texture.
    if (SpriteAsset* asset = m_SpriteAsset.Get(); asset && asset->texSource) return asset->texSource.Get();
    return whiteTexture();
}

// Has to run after the base handler, since an earlier call would be undone by whatever that
// handler registers. The graphic list and the rebuild queue are separate, so both are left.
void GraphicText::LeaveCanvas() {
    engine::ui::GraphicRegistry::UnregisterGraphicForCanvas(canvas(), this);
    engine::ui::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void GraphicText::SetVerticesDirty() {
    MaskableGraphic::SetVerticesDirty();
    LeaveCanvas();
}

void GraphicText::SetMaterialDirty() {
    MaskableGraphic::SetMaterialDirty();
    LeaveCanvas();
}

void GraphicText::OnEnable() {
    MaskableGraphic::OnEnable();
    LeaveCanvas();
}

void GraphicText::OnTransformParentChanged() {
    MaskableGraphic::OnTransformParentChanged();
    LeaveCanvas();
}

void GraphicText::OnCanvasHierarchyChanged() {
    MaskableGraphic::OnCanvasHierarchyChanged();
    LeaveCanvas();
}

void GraphicText::OnCanvasGroupChanged() {
    MaskableGraphic::OnCanvasGroupChanged();
    LeaveCanvas();
}

void GraphicText::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::serialized::Read(data, "m_Color", m_Color);
    engine::serialized::Read(data, "m_RaycastTarget", m_RaycastTarget);
    SpriteAsset* asset = nullptr;
    if (resolver.ReadAsset(data, "spriteAsset", asset)) m_SpriteAsset = asset;
}
