/*
 * Answers how large a rect wants to be by asking the layout elements on its object and keeping one
 * winning answer per property. A walk over the rect's cached layout parts feeds each active
 * element into a small picker, which applies the priority rule as the answers arrive.
 * Single-property queries make one walk per property, while the combined query fills three pickers
 * in one walk. No result is stored here, so each call asks the elements again.
 */
#include "engine/ui/LayoutUtility.h"

#include <climits>

namespace engine::ui {

namespace {

// The winner of one property: the highest priority, and among equals the largest value.
struct PropertyPick {
    // Starts as the caller's default and stays so until an element gives an acceptable answer.
    float value;
    int maxPriority = INT_MIN;
    ILayoutElement* source = nullptr;

    template <typename Get>
    void Offer(ILayoutElement* e, int priority, Get get) {
        if (priority < maxPriority) return;
        const float prop = get(e);
        // A negative answer leaves maxPriority untouched, so a lower priority can still win. With
        // priority 1 answering -1 and priority 0 answering 30, in either order, the result is 30.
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

// Calls fn(element, priority) for each live, enabled layout element of the rect. The list is
// read again after each call: an element's answer may change the components.
template <typename Fn>
void ForEachLayoutElement(RectTransform* rect, Fn&& fn) {
    // Held as a pointer so it can be pointed at the list again after fn; the index, unlike an
    // iterator, survives a rebuilt list.
    const std::vector<LayoutPart>* parts = &rect->layoutParts();
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const LayoutPart& part = (*parts)[i];
        ILayoutElement* e = part.element;
        if (!e || !part.Live() || !part.ActiveOrPlain()) continue;
        fn(e, e->layoutPriority());
        parts = &rect->layoutParts();
    }
}

}  // namespace

// A missing rect or object gives 0, not defaultValue. The source is cleared first, so it is null
// on that path and also when no element gave a non-negative value.
float LayoutUtility::GetLayoutProperty(RectTransform* rect, float (ILayoutElement::*property)() const,
                                       float defaultValue, ILayoutElement** source) {
    if (source) *source = nullptr;
    if (!rect || !rect->gameObject()) return 0.0f;
    PropertyPick pick{defaultValue};
    ForEachLayoutElement(rect, [&](ILayoutElement* e, int priority) {
        pick.Offer(e, priority, [property](ILayoutElement* x) { return (x->*property)(); });
    });
    if (source) *source = pick.source;
    return pick.value;
}

namespace {
// Direct calls rather than member pointers: the layout pass asks every child twice per axis.
template <int Axis>
void LayoutSizesOnAxis(RectTransform* rect, float& min, float& preferred, float& flexible) {
    // Each property has its own winner: the minimum may come from one element and the preferred
    // size from another.
    PropertyPick pickMin{0}, pickPreferred{0}, pickFlexible{0};
    ForEachLayoutElement(rect, [&](ILayoutElement* e, int priority) {
        if constexpr (Axis == 0) {
            pickMin.Offer(e, priority, [](ILayoutElement* x) { return x->minWidth(); });
            pickPreferred.Offer(e, priority, [](ILayoutElement* x) { return x->preferredWidth(); });
            pickFlexible.Offer(e, priority, [](ILayoutElement* x) { return x->flexibleWidth(); });
        } else {
            pickMin.Offer(e, priority, [](ILayoutElement* x) { return x->minHeight(); });
            pickPreferred.Offer(e, priority, [](ILayoutElement* x) { return x->preferredHeight(); });
            pickFlexible.Offer(e, priority, [](ILayoutElement* x) { return x->flexibleHeight(); });
        }
    });
    min = pickMin.value;
    // Raised to the minimum after both picks are final: a minimum of 50 and a preferred size of 30
    // give 50.
    preferred = Mathf::Max(pickMin.value, pickPreferred.value);
    flexible = pickFlexible.value;
}
}  // namespace

// The three outputs are written on each path; an axis other than 0 counts as vertical.
void LayoutUtility::GetLayoutSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    if (!rect || !rect->gameObject()) {
        min = preferred = flexible = 0.0f;
        return;
    }
    if (axis == 0) {
        LayoutSizesOnAxis<0>(rect, min, preferred, flexible);
    } else {
        LayoutSizesOnAxis<1>(rect, min, preferred, flexible);
    }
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
