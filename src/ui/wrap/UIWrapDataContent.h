#pragma once
// The data side of a recycling list: it turns the indexes its layout group asks for into
// items made from one item template, pools the items that leave the viewport (never
// destroying them while the list lives) and fills them with data.
#include <nlohmann/json.hpp>

#include "engine/core/PersistentEvent.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/wrap/IUIWrapDataContent.h"
#include "ui/wrap/UIWrapFwd.h"
#include "ui/wrap/UIWrapItem.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content

namespace CV {

template <>
class UIWrapDataContent<void, void> : public engine::ui::UIBehaviour, public IUIWrapDataContent {
public:
    UIWrapItem<>* uiWrapItemObject() const { return m_UIWrapItem.Get(); }
    engine::PersistentEvent<UIWrapItem<>*>& onItemGenerated() { return m_OnItemGenerated; }
    UIWrapLayoutGroup* uiWrapLayoutGroup() const;

    void SetDirty();

    int Length() const override = 0;
    engine::ui::RectTransform* Show(int index, bool force) override = 0;
    void Release(int index) override = 0;
    bool ContainsItem(int index) const override = 0;
    void GetVisibleIndexes(std::vector<int>& list) const override = 0;
    void BeforeUpdateItems() override {}
    void AfterUpdateItems() override {}
    float GetSize(int, int) override { return 0; }
    void GetSizes(int, int, float& min, float& preferred, float& flexible) override { min = preferred = flexible = 0; }
    virtual engine::ui::RectTransform* GetItemRectTransform(int index) = 0;

    // A new instance of the template under this object, active; raises the generated event.
    UIWrapItem<>* GenerateItem();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    const char* GetTypeName() const override { return "CV.UIWrapDataContent"; }

protected:
    UIWrapDataContent() = default;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    void SetTemplate(UIWrapItem<>* item);
    void CopyBase(const UIWrapDataContent<>& source, const engine::content::CloneMap& map);

    engine::ObjRef<UIWrapItem<>> m_UIWrapItem;
    engine::PersistentEvent<UIWrapItem<>*> m_OnItemGenerated;
    mutable engine::ObjRef<UIWrapLayoutGroup> m_UIWrapLayoutGroup;
};

// Layout-element sizes of the template: the highest priority wins, equal priorities take the
// larger value. False when the template has no enabled layout element.
bool DetectLayoutElement(engine::GameObject* templateObject, int axis, float& min, float& preferred, float& flexible);
// Runs the template's own layout elements and reads the layout system's sizes of its rect.
void MeasureTemplateLayout(engine::GameObject* templateObject, int axis, float& min, float& preferred, float& flexible);
// Makes an inactive copy of a template object under parent and hides it; the hidden sample.
engine::GameObject* MakeHiddenSample(engine::GameObject* templateObject, engine::Transform* parent);
// Logs an item's SetData failure; the list goes on.
void ReportSetDataFailure(const engine::Object& content, int index, const std::exception& error);

}  // namespace CV

#include "ui/wrap/UIWrapDataContentT.h"
