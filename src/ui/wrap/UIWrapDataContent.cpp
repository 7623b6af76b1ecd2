/*
 * Holds the parts of a list's content that do not depend on the data type: finding the layout
 * group, making items from the template and measuring that template. A new template marks the
 * layout group dirty, so sizes are asked for again. Both measuring functions zero their outputs
 * first, so a caller may use them even when nothing was found. The typed content tries
 * DetectLayoutElement first and turns to MeasureTemplateLayout only for auto sizing.
 */
#include "ui/wrap/UIWrapDataContent.h"

#include <climits>

#include "engine/content/ComponentTypes.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Debug.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "ui/wrap/UIWrapLayoutGroup.h"

namespace CV {

UIWrapLayoutGroup* UIWrapDataContent<>::uiWrapLayoutGroup() const {
    // While no group is found the lookup repeats on each call, so a group added later is still
    // picked up.
    if (!m_UIWrapLayoutGroup) m_UIWrapLayoutGroup = engine::ObjRef<UIWrapLayoutGroup>(GetComponent<UIWrapLayoutGroup>());
    return m_UIWrapLayoutGroup.Get();
}

void UIWrapDataContent<>::SetDirty() {
    if (UIWrapLayoutGroup* group = uiWrapLayoutGroup()) group->SetDirty();
}

void UIWrapDataContent<>::SetTemplate(UIWrapItem<>* item) {
    // Setting the same template again costs no new layout.
    if (m_UIWrapItem.Get() == item) return;
    m_UIWrapItem = engine::ObjRef<UIWrapItem<>>(item);
    SetDirty();
}

UIWrapItem<>* UIWrapDataContent<>::GenerateItem() {
    UIWrapItem<>* source = m_UIWrapItem.Get();
    if (!source) return nullptr;
    engine::GameObject* copy = engine::content::Instantiate(*source->gameObject(), transform(), false);
    if (!copy) return nullptr;
    // The typed content's Awake switches the template object off, so the copy is activated
    // explicitly.
    copy->SetActive(true);
    UIWrapItem<>* item = copy->GetComponent<UIWrapItem<>>();
    // Listeners get the item before the typed content stores it under an index or fills it with
    // data.
    if (item) m_OnItemGenerated.Invoke(item);
    return item;
}

void UIWrapDataContent<>::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::ObjRef<UIWrapItem<>> item;
    if (resolver.Read(data, "m_UIWrapItem", item)) SetTemplate(item.Get());
    m_OnItemGenerated.Read(data, "m_OnItemGenerated", resolver);
}

void UIWrapDataContent<>::CopyBase(const UIWrapDataContent<>& source, const engine::content::CloneMap& map) {
    SetTemplate(map.Map(source.m_UIWrapItem).Get());
    m_OnItemGenerated.CopyPersistentFrom(source.m_OnItemGenerated, map);
}

bool DetectLayoutElement(engine::GameObject* templateObject, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    if (!templateObject) return false;
    bool found = false;
    int best = INT_MIN;
    for (engine::Component* c : templateObject->components()) {
        auto* element = engine::ui::InterfaceCast<engine::ui::LayoutElement>(c);
        if (!element || c->IsDestroying() || !element->enabled()) continue;
        const int priority = element->layoutPriority();
        // With priorities 1, 1 and 0 and minimum widths 50, 80 and 200, the first gives 50, the
        // second raises it to 80 and the third is skipped.
        if (found && priority < best) continue;
        // A negative size counts as 0. An element of the highest priority that reports -1
        // therefore yields 0; lower priorities do not fill the gap.
        const float m = std::max(0.0f, axis == 0 ? element->minWidth() : element->minHeight());
        const float p = std::max(0.0f, axis == 0 ? element->preferredWidth() : element->preferredHeight());
        const float f = std::max(0.0f, axis == 0 ? element->flexibleWidth() : element->flexibleHeight());
        if (!found || priority > best) {
            min = m;
            preferred = p;
            flexible = f;
            best = priority;
        } else {
            min = std::max(min, m);
            preferred = std::max(preferred, p);
            flexible = std::max(flexible, f);
        }
        found = true;
    }
    return found;
}

void MeasureTemplateLayout(engine::GameObject* templateObject, int axis, float& min, float& preferred, float& flexible) {
    min = preferred = flexible = 0;
    if (!templateObject) return;
    using engine::ui::ILayoutElement;
    using engine::ui::ILayoutGroup;
    // Collected as references before any layout code runs, because that code may destroy
    // components; the loop below skips those that are gone.
    std::vector<engine::ObjRef<engine::Component>> elements;
    for (engine::Component* c : templateObject->components())
        if (engine::ui::InterfaceCast<ILayoutElement>(c)) elements.emplace_back(c);
    for (auto& ref : elements) {
        engine::Component* c = ref.Get();
        if (!c) continue;
        auto* element = engine::ui::InterfaceCast<ILayoutElement>(c);
        auto* group = engine::ui::InterfaceCast<ILayoutGroup>(c);
        // Both axes run whichever one was asked for, and the horizontal pass comes first, because
        // a height can depend on the width just set, as with wrapped text.
        element->CalculateLayoutInputHorizontal();
        if (group) group->SetLayoutHorizontal();
        element->CalculateLayoutInputVertical();
        if (group) group->SetLayoutVertical();
    }
    auto* rect = engine::ui::InterfaceCast<engine::ui::RectTransform>(templateObject->transform());
    if (rect) engine::ui::LayoutUtility::GetLayoutSizes(rect, axis, min, preferred, flexible);
}

engine::GameObject* MakeHiddenSample(engine::GameObject* templateObject, engine::Transform* parent) {
    if (!templateObject) return nullptr;
    return engine::content::Instantiate(*templateObject, parent, true);
}

void ReportSetDataFailure(const engine::Object& content, int index, const std::exception& error) {
    engine::Debug::LogFormat(engine::LogType::Exception, "{0}: filling the item of index {1} failed: {2}", content.GetTypeName(), index,
                             error.what());
}

}  // namespace CV
