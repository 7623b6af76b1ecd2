#pragma once
// Keeps a rectangle inside the screen's safe area, shrunk by a padding in canvas units. The
// layout system calls it when the rectangle is rebuilt.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class SafeLayout final : public engine::ui::UIBehaviour, public engine::ui::ILayoutSelfController {
public:
    ENGINE_TYPE_NAME("CV.UISystem.SafeLayout")

    const engine::ui::RectOffset& Padding() const { return m_Padding; }
    void set_Padding(const engine::ui::RectOffset& value);

    void SetDirty();
    // Reads the nearest canvas on the object or above again.
    void ResetCanvas();
    engine::Rect GetSafeArea() const;

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void OnTransformParentChanged() override;

private:
    engine::ui::RectOffset m_Padding;
    engine::ObjRef<engine::ui::Canvas> m_Canvas;
};

}  // namespace CV::UISystem
