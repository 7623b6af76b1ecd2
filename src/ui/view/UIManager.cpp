/*
 * Forwards static calls to the one registered UIRoot, which registers itself when it wakes and
 * clears itself when destroyed. The view and layer operations go through Root(), which throws
 * while there is no usable root, whereas root() may return null. UpdateDefaultMaterial stands
 * apart and needs no root.
 */
#include "ui/view/UIManager.h"

#include <stdexcept>

#include "engine/ui/Graphic.h"
#include "engine/ui/Shader.h"
#include "ui/view/UIRoot.h"

namespace CV::UISystem {

UIRoot* UIManager::root() { return s_Root.Get(); }
void UIManager::set_root(UIRoot* root) { s_Root = root; }

// A root whose destruction has begun counts as missing, so a call made during teardown throws
// instead of reaching layers that are going away.
UIRoot& UIManager::Root() {
    UIRoot* root = s_Root.Get();
    if (!root || root->IsDestroying()) throw std::runtime_error(kNotInitialized);
    return *root;
}

void UIManager::OpenView(UIView* view) { Root().ShowView(view); }
void UIManager::CloseView(UIView* view) { Root().HideView(view); }
void UIManager::HideMask(UIView* view) { Root().HideMask(view); }
UIView* UIManager::FindView(const std::string& viewName) { return Root().FindView(viewName); }
// The pointer leads to the layer's own vector, so a caller that opens or closes views while
// walking it should walk a copy.
const std::vector<engine::ObjRef<UIView>>* UIManager::GetAllViews(UICanvasType canvasType) {
    return Root().GetAllViews(canvasType);
}
void UIManager::StoreAllViews() { Root().StoreAllViews(); }
void UIManager::RestoreAllViews() { Root().RestoreAllViews(); }
void UIManager::ShowAllViews() { Root().ShowAllViews(); }
void UIManager::HideAllViews() { Root().HideAllViews(); }
void UIManager::SetInteractable(bool isInteract) { Root().SetInteractable(isInteract); }
void UIManager::DestroyAllViews(UICanvasType type) { Root().DestroyAllViews(type); }
void UIManager::HideAllLayer() { Root().HideAllLayer(); }
void UIManager::ShowAllLayer() { Root().ShowAllLayer(); }
void UIManager::HideCanvasLayer(UICanvasType canvasType) { Root().HideCanvasLayer(canvasType); }
void UIManager::SetCanvasLayerHide(UICanvasType canvasType) { Root().SetCanvasLayerHide(canvasType); }
void UIManager::SetCanvasLayerShow(UICanvasType canvasType) { Root().SetCanvasLayerShow(canvasType); }
void UIManager::SetVisualBlock(bool isBlock) { Root().SetVisualBlock(isBlock); }
bool UIManager::IsMaskOpened() { return Root().IsMaskOpened(); }

// When the shader is not found, the material is left as it is.
void UIManager::UpdateDefaultMaterial() {
    if (!engine::ui::Shader::Find(engine::ui::Shader::kUIDefault)) return;
    if (engine::ui::Material* material = engine::ui::Graphic::defaultGraphicMaterial())
        material->set_shaderName(engine::ui::Shader::kUIDefault);
}

}  // namespace CV::UISystem
