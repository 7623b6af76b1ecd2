#include "engine/ui/LayoutUtility.h"
#include "engine/ui/InterfaceCast.h"

#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

float LayoutUtility::GetLayoutProperty(RectTransform* rect, const std::function<float(ILayoutElement*)>& property,
                                       float defaultValue, ILayoutElement** source) {
    if (source) *source = nullptr;
    if (!rect || !rect->gameObject()) return 0.0f;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (Component* c : rect->gameObject()->components()) {
        if (c->IsDestroying()) continue;
        auto* e = InterfaceCast<ILayoutElement>(c);
        if (!e) continue;
        if (auto* b = InterfaceCast<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
        const int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        const float prop = property(e);
        if (prop < 0) continue;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
            if (source) *source = e;
        } else if (prop > value) {
            value = prop;
            if (source) *source = e;
        }
    }
    return value;
}

float LayoutUtility::GetMinWidth(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement* e) { return e->minWidth(); }, 0);
}
float LayoutUtility::GetPreferredWidth(RectTransform* rect) {
    return Mathf::Max(GetLayoutProperty(rect, [](ILayoutElement* e) { return e->minWidth(); }, 0),
                      GetLayoutProperty(rect, [](ILayoutElement* e) { return e->preferredWidth(); }, 0));
}
float LayoutUtility::GetFlexibleWidth(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement* e) { return e->flexibleWidth(); }, 0);
}
float LayoutUtility::GetMinHeight(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement* e) { return e->minHeight(); }, 0);
}
float LayoutUtility::GetPreferredHeight(RectTransform* rect) {
    return Mathf::Max(GetLayoutProperty(rect, [](ILayoutElement* e) { return e->minHeight(); }, 0),
                      GetLayoutProperty(rect, [](ILayoutElement* e) { return e->preferredHeight(); }, 0));
}
float LayoutUtility::GetFlexibleHeight(RectTransform* rect) {
    return GetLayoutProperty(rect, [](ILayoutElement* e) { return e->flexibleHeight(); }, 0);
}

}  // namespace engine::ui
