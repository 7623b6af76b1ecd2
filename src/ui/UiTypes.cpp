#include "ui/UiTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/ui/UiComponentTypes.h"
#include "startup/pool/PooledInstanceTypes.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/adapt/AspectFullFitterSettings.h"
#include "ui/adapt/AspectRatioFitter.h"
#include "ui/adapt/AspectScaleFitter.h"
#include "ui/adapt/SafeLayout.h"
#include "ui/adapt/ScreenAdapter.h"
#include "ui/adapt/UICanvasMatchScaler.h"
#include "ui/camera/Camera.h"
#include "ui/camera/CullingMaskManager.h"
#include "ui/view/EmptyGraphic.h"
#include "ui/view/UICanvasLayer.h"
#include "ui/view/UIMask.h"
#include "ui/view/UIPanel.h"
#include "ui/view/UIRoot.h"
#include "ui/view/UIView.h"

namespace CV::UISystem {

namespace {

template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

void ReadCamera(Camera& camera, const nlohmann::json& data, const engine::content::TemplateResolver&) {
    std::int32_t mask = camera.cullingMask();
    float depth = camera.depth();
    if (engine::serialized::Read(data, "m_CullingMask", mask)) camera.set_cullingMask(mask);
    if (engine::serialized::Read(data, "m_Depth", depth)) camera.set_depth(depth);
}

}  // namespace

void RegisterUiTypes() {
    engine::ui::RegisterUiComponentTypes();
    Corvane::Addressable::RegisterPooledInstanceTypes();

    Component<UIView>();
    Component<UIPanel>();
    Component<UICanvasLayer>();
    Component<UIRoot>();
    Component<UIMask>();
    Component<EmptyGraphic>();
    Component<AspectFullFitter>();
    Component<AspectRatioFitter>();
    Component<AspectScaleFitter>();
    Component<SafeLayout>();
    Component<UICanvasMatchScaler>();
    Component<CullingMaskManager>();
    engine::content::ComponentTypes::Register<Camera>(Camera::kTypeName, &ReadCamera);
    engine::content::ComponentTypes::Register<ScreenAdapter>(ScreenAdapter::kTypeName);

    if (!engine::AssetTypes::IsKnown(AspectFullFitterSettings::kTypeName))
        engine::AssetTypes::Register<AspectFullFitterSettings>();
}

}  // namespace CV::UISystem
