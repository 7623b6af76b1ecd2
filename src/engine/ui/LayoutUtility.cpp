#include "engine/ui/LayoutUtility.h"
#include "engine/ui/InterfaceCast.h"

#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {

// The winner of one property: the highest priority, and among equals the largest value.
struct PropertyPick {
    float value;
    int maxPriority = INT_MIN;
    ILayoutElement* source = nullptr;

    void Offer(ILayoutElement* e, int priority, float (ILayoutElement::*property)() const) {
        if (priority < maxPriority) return;
        const float prop = (e->*property)();
        if (prop < 0) return;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
            source = e;
        } else if (prop > value) {
            value = prop;
            source = e;
        }
    }
};

// Calls fn(element, priority) for each live, enabled layout element of the rect.
template <typename Fn>
void ForEachLayoutElement(RectTransform* rect, Fn&& fn) {
    for (Component* c : rect->gameObject()->components()) {
        if (c->IsDestroying()) continue;
        auto* e = InterfaceCast<ILayoutElement>(c);
        if (!e) continue;
        if (auto* b = InterfaceCast<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
        fn(e, e->layoutPriority());
    }
}

}  // namespace

float LayoutUtility::GetLayoutProperty(RectTransform* rect, float (ILayoutElement::*property)() const,
                                       float defaultValue, ILayoutElement** source) {
    if (source) *source = nullptr;
    if (!rect || !rect->gameObject()) return 0.0f;
    PropertyPick pick{defaultValue};
    ForEachLayoutElement(rect, [&](ILayoutElement* e, int priority) { pick.Offer(e, priority, property); });
    if (source) *source = pick.source;
    return pick.value;
}

void LayoutUtility::GetLayoutSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    if (!rect || !rect->gameObject()) {
        min = preferred = flexible = 0.0f;
        return;
    }
    const bool x = axis == 0;
    const auto minOf = x ? &ILayoutElement::minWidth : &ILayoutElement::minHeight;
    const auto preferredOf = x ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight;
    const auto flexibleOf = x ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight;
    PropertyPick pickMin{0}, pickPreferred{0}, pickFlexible{0};
    ForEachLayoutElement(rect, [&](ILayoutElement* e, int priority) {
        pickMin.Offer(e, priority, minOf);
        pickPreferred.Offer(e, priority, preferredOf);
        pickFlexible.Offer(e, priority, flexibleOf);
    });
    min = pickMin.value;
    preferred = Mathf::Max(pickMin.value, pickPreferred.value);
    flexible = pickFlexible.value;
}

float LayoutUtility::GetMinWidth(RectTransform* rect) { return GetLayoutProperty(rect, &ILayoutElement::minWidth, 0); }
float LayoutUtility::GetPreferredWidth(RectTransform* rect) {
    return Mathf::Max(GetLayoutProperty(rect, &ILayoutElement::minWidth, 0),
                      GetLayoutProperty(rect, &ILayoutElement::preferredWidth, 0));
}
float LayoutUtility::GetFlexibleWidth(RectTransform* rect) {
    return GetLayoutProperty(rect, &ILayoutElement::flexibleWidth, 0);
}
float LayoutUtility::GetMinHeight(RectTransform* rect) { return GetLayoutProperty(rect, &ILayoutElement::minHeight, 0); }
float LayoutUtility::GetPreferredHeight(RectTransform* rect) {
    return Mathf::Max(GetLayoutProperty(rect, &ILayoutElement::minHeight, 0),
                      GetLayoutProperty(rect, &ILayoutElement::preferredHeight, 0));
}
float LayoutUtility::GetFlexibleHeight(RectTransform* rect) {
    return GetLayoutProperty(rect, &ILayoutElement::flexibleHeight, 0);
}

}  // namespace engine::ui
