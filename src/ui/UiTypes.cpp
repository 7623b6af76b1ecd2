#include "ui/UiTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/StartupHooks.h"
#include "engine/ui/UiComponentTypes.h"
#include "startup/pool/PooledInstanceTypes.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/adapt/AspectFullFitterSettings.h"
#include "ui/adapt/AspectRatioFitter.h"
#include "ui/adapt/AspectScaleFitter.h"
#include "ui/adapt/SafeLayout.h"
#include "ui/adapt/ScreenAdapter.h"
#include "ui/adapt/UICanvasMatchScaler.h"
#include "engine/render/RenderTypes.h"
#include "ui/camera/CullingMaskManager.h"
#include "ui/line/UILineRenderer.h"
#include "ui/mesh/ImageFilledWithSliced.h"
#include "ui/mesh/UIPolygonMesh.h"
#include "ui/view/EmptyGraphic.h"
#include "ui/view/UICanvasLayer.h"
#include "ui/view/UIMask.h"
#include "ui/view/UIPanel.h"
#include "ui/view/UIRoot.h"
#include "ui/view/UIView.h"
#include "ui/view/UIManager.h"
#include "ui/mixloop/MixLoopDataContent.h"
#include "ui/wrap/UIWrapGridLayoutGroup.h"
#include "ui/wrap/UIWrapHorizontalLayoutGroup.h"
#include "ui/wrap/UIWrapItemFollow.h"
#include "ui/wrap/UIWrapVerticalLayoutGroup.h"

namespace CV::UISystem {

namespace {

template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

}  // namespace

void RegisterUiTypes() {
    engine::ui::RegisterUiComponentTypes();
    engine::anim::RegisterLegacyAnimationType();
    Corvane::Addressable::RegisterPooledInstanceTypes();

    Component<UIView>();
    Component<UIPanel>();
    Component<UICanvasLayer>();
    Component<UIRoot>();
    Component<UIMask>();
    Component<EmptyGraphic>();
    Component<UILineRenderer>();
    Component<ImageFilledWithSliced>();
    Component<UIPolygonMesh>();
    Component<AspectFullFitter>();
    Component<AspectRatioFitter>();
    Component<AspectScaleFitter>();
    Component<SafeLayout>();
    Component<UICanvasMatchScaler>();
    Component<CullingMaskManager>();
    engine::content::ComponentTypes::Register<CV::UIWrapHorizontalLayoutGroup>(CV::UIWrapHorizontalLayoutGroup::kTypeName);
    engine::content::ComponentTypes::Register<CV::UIWrapVerticalLayoutGroup>(CV::UIWrapVerticalLayoutGroup::kTypeName);
    engine::content::ComponentTypes::Register<CV::UIWrapGridLayoutGroup>(CV::UIWrapGridLayoutGroup::kTypeName);
    engine::content::ComponentTypes::Register<CV::UIWrapItemFollow>(CV::UIWrapItemFollow::kTypeName);
    engine::content::ComponentTypes::Register<CV::MixLoopDataContent>(CV::MixLoopDataContent::kTypeName);
    engine::content::ComponentTypes::Register<CV::MixLoopItem>(CV::MixLoopItem::kTypeName);
    engine::render::RegisterRenderTypes();
    engine::render::RegisterCameraTypeAs("CV.Camera");  // the UI's earlier camera
    engine::content::ComponentTypes::Register<ScreenAdapter>(ScreenAdapter::kTypeName);

    if (!engine::AssetTypes::IsKnown(AspectFullFitterSettings::kTypeName))
        engine::AssetTypes::Register<AspectFullFitterSettings>();

    engine::StartupHooks::AfterFirstSceneLoad("AspectFullFitter.Init", &AspectFullFitter::Init);
    engine::StartupHooks::AfterFirstSceneLoad("UIManager.UpdateDefaultMaterial", &UIManager::UpdateDefaultMaterial);
}

}  // namespace CV::UISystem
