#pragma once
// Makes the canvas scaler match the screen's height on screens wider than its reference and
// its width otherwise; on devices of the low performance tier it also lowers the screen
// resolution to the reference stretched to the device's aspect.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Vector2Int.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class UICanvasMatchScaler final : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UICanvasMatchScaler")

    void UpdateScalerMatch();
    // At the end of the frame: the screen resolution becomes width x height, full screen.
    engine::Routine ResetResolution(int width, int height);

    // The whole-pixel size a low-tier device is asked to run at; (0, 0) without a usable screen.
    engine::Vector2Int TargetResolution() const;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { UpdateScalerMatch(); }
    void OnRectTransformDimensionsChange() override;

private:
    engine::ui::CanvasScaler* Scaler();

    engine::ObjRef<engine::ui::CanvasScaler> m_CanvasScaler;
    engine::Vector2Int m_Requested;
};

}  // namespace CV::UISystem
