#pragma once
// The scripts' and the views' entry to the view stack: every operation forwards to the one
// registered root and fails with "UIRoot is not initialized." while there is none.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "startup/images/LoadImageMgr.h"
#include "ui/view/UICanvasType.h"

namespace CV::UISystem {

using CV::LoadImageHelper;

class UIRoot;
class UIView;

class UIManager {
public:
    static constexpr const char* kNotInitialized = "UIRoot is not initialized.";

    static UIRoot* root();
    static void set_root(UIRoot* root);
    // The remote-image loader registers itself when it wakes; only the reference is kept.
    static LoadImageHelper* loadImageHelper() { return LoadImageHelper::registered(); }

    static void OpenView(UIView* view);
    static void CloseView(UIView* view);
    static void HideMask(UIView* view);
    static UIView* FindView(const std::string& viewName);
    // The live view list of the first layer of that type, or null.
    static const std::vector<engine::ObjRef<UIView>>* GetAllViews(UICanvasType canvasType);
    static void StoreAllViews();
    static void RestoreAllViews();
    static void ShowAllViews();
    static void HideAllViews();
    static void SetInteractable(bool isInteract);
    static void DestroyAllViews(UICanvasType type);
    static void HideAllLayer();
    static void ShowAllLayer();
    static void HideCanvasLayer(UICanvasType canvasType);
    static void SetCanvasLayerHide(UICanvasType canvasType);
    static void SetCanvasLayerShow(UICanvasType canvasType);
    static void SetVisualBlock(bool isBlock);
    static bool IsMaskOpened();
    // Once at start, after the first scene loaded: the default canvas material takes the
    // shader "UI/Default" when the platform has one.
    static void UpdateDefaultMaterial();

private:
    // The live root, or throws the "not initialized" error.
    static UIRoot& Root();

    static inline engine::ObjRef<UIRoot> s_Root;
};

}  // namespace CV::UISystem
