#pragma once
// A marker that stays over one item of a recycling list inside its scroll view, and waits at
// the near or far edge of the view while that item is not shown.
#include <nlohmann/json.hpp>

#include "engine/core/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/wrap/UIWrapFwd.h"
#include "ui/wrap/UIWrapItem.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

class UIWrapItemFollow final : public engine::ui::UIBehaviour {
public:
    static constexpr const char* kTypeName = "CV.UIWrapItemFollow";
    const char* GetTypeName() const override { return kTypeName; }

    int FollowIndex() const { return m_FollowIndex; }
    void set_FollowIndex(int value) { m_FollowIndex = value; }
    bool IsValid() const;

    engine::ui::ScrollRect* scrollRect() const { return m_ScrollRect.Get(); }
    void set_scrollRect(engine::ui::ScrollRect* value) { m_ScrollRect = engine::ObjRef<engine::ui::ScrollRect>(value); }
    void set_viewRect(engine::ui::RectTransform* value) { m_ViewRect = engine::ObjRef<engine::ui::RectTransform>(value); }
    void set_wrapDataContent(UIWrapDataContent<>* value);
    // x to y: the allowed anchored x; z to w: the allowed anchored y.
    engine::Vector4 xyBounds() const { return m_XYBounds; }

    void UpdateScrollRectSize();
    void UpdateScrollRectChanged();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void Start() override { UpdateScrollRectSize(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { UpdateScrollRectChanged(); }

private:
    void Subscribe(bool on);
    void OnValueChanged(engine::Vector2) { UpdateScrollRectChanged(); }
    void OnItemGenerated(UIWrapItem<>*) { UpdateScrollRectSize(); }
    engine::ui::RectTransform* ownRect() const;

    engine::ObjRef<engine::ui::ScrollRect> m_ScrollRect;
    engine::ObjRef<engine::ui::RectTransform> m_ViewRect;
    engine::ObjRef<UIWrapDataContent<>> m_WrapDataContent;
    engine::Vector4 m_XYBounds;
    int m_FollowIndex = 0;
    bool m_Subscribed = false;
};

}  // namespace CV
