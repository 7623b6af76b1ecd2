#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/InterfaceCast.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

namespace {
std::vector<std::unique_ptr<LayoutRebuilder>>& Pool() {
    static std::vector<std::unique_ptr<LayoutRebuilder>> s_Pool;
    return s_Pool;
}
std::vector<std::unique_ptr<LayoutRebuilder>>& Live() {
    static std::vector<std::unique_ptr<LayoutRebuilder>> s_Live;
    return s_Live;
}

LayoutRebuilder* Acquire() {
    auto& pool = Pool();
    std::unique_ptr<LayoutRebuilder> r;
    if (pool.empty()) {
        r = std::make_unique<LayoutRebuilder>();
    } else {
        r = std::move(pool.back());
        pool.pop_back();
    }
    Live().push_back(std::move(r));
    return Live().back().get();
}

void ReleaseRebuilder(LayoutRebuilder* r) {
    auto& live = Live();
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (it->get() != r) continue;
        Pool().push_back(std::move(*it));
        live.erase(it);
        return;
    }
}

// Whether any live, enabled part passes the test (no part is called).
template <typename Test>
bool AnyActivePart(RectTransform* rect, Test&& test) {
    for (const LayoutPart& part : rect->layoutParts())
        if (test(part) && part.Live() && part.ActiveOrPlain()) return true;
    return false;
}

// Scratch lists shared by the recursive walks: each call appends its entries and cuts them
// off on return (also when an action throws), so a pass allocates only while the lists grow.
// Entries are reached by index: a nested call may move the storage.
template <typename T>
std::vector<T>& Scratch() {
    thread_local std::vector<T> s_List;
    return s_List;
}

template <typename T>
struct ScratchFrame {
    std::vector<T>& list = Scratch<T>();
    const std::size_t base = list.size();
    ~ScratchFrame() { list.erase(list.begin() + static_cast<std::ptrdiff_t>(base), list.end()); }
};

// What a walk gathers from one object's parts before it calls anything (a call may change
// the parts): on the stack when it fits, as it does for nearly every object, else in the
// shared scratch list.
template <typename T>
class Gathered {
public:
    explicit Gathered(std::size_t bound) {
        if (bound <= kLocal) return;
        m_Spill = &Scratch<T>();
        m_Base = m_Spill->size();
    }
    ~Gathered() {
        if (m_Spill) m_Spill->erase(m_Spill->begin() + static_cast<std::ptrdiff_t>(m_Base), m_Spill->end());
    }
    Gathered(const Gathered&) = delete;
    Gathered& operator=(const Gathered&) = delete;

    void push_back(const T& value) {
        if (m_Spill) {
            m_Spill->push_back(value);
        } else {
            m_Local[m_Count++] = value;
        }
    }
    std::size_t size() const { return m_Spill ? m_Spill->size() - m_Base : m_Count; }
    T operator[](std::size_t i) const { return m_Spill ? (*m_Spill)[m_Base + i] : m_Local[i]; }

private:
    static constexpr std::size_t kLocal = 4;
    T m_Local[kLocal];
    std::size_t m_Count = 0;
    std::vector<T>* m_Spill = nullptr;
    std::size_t m_Base = 0;
};

// A child seen at the start of a walk: the reference tells whether it still lives when its
// turn comes (a callback may destroy it), the rect is its cast, done once.
struct Kid {
    ObjRef<Transform> ref;
    RectTransform* rect;
};

// Calls visit(child rect or null) for each child of the rect as it was when the walk began.
template <typename Visit>
void ForEachKid(RectTransform* rect, Visit&& visit) {
    if (rect->children().empty()) return;
    ScratchFrame<Kid> kids;
    for (Transform* k : rect->children()) kids.list.push_back({ObjRef<Transform>(k), RectTransform::Of(k)});
    const std::size_t kidsEnd = kids.list.size();
    auto at = [&](std::size_t k) { return kids.list[k].ref.Get() ? kids.list[k].rect : nullptr; };
    for (std::size_t i = kids.base; i < kidsEnd; ++i) visit(at(i));
}

void PerformLayoutCalculation(RectTransform* rect, void (*action)(ILayoutElement*)) {
    if (!rect) return;
    const auto& parts = rect->layoutParts();
    Gathered<ILayoutElement*> elements(parts.size());
    bool group = false;
    for (const LayoutPart& part : parts) {
        if (!part.Live()) continue;
        group = group || part.group;
        if (part.element && part.ActiveOrPlain()) elements.push_back(part.element);
    }
    // Without elements or a group this subtree has no layout of its own here; deeper
    // controllers are their own roots.
    if (elements.size() == 0 && !group) return;
    ForEachKid(rect, [&](RectTransform* kid) { PerformLayoutCalculation(kid, action); });
    for (std::size_t i = 0; i < elements.size(); ++i) action(elements[i]);
}

void PerformLayoutControl(RectTransform* rect, void (*action)(ILayoutController*)) {
    if (!rect) return;
    const auto& parts = rect->layoutParts();
    Gathered<LayoutPart> controllers(parts.size());
    for (const LayoutPart& part : parts)
        if (part.controller && part.Live() && part.ActiveOrPlain()) controllers.push_back(part);
    if (controllers.size() == 0) return;
    // Self controllers first (they size their own rect), then groups (they use it).
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        const LayoutPart part = controllers[i];
        if (part.selfController) action(part.controller);
    }
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        const LayoutPart part = controllers[i];
        if (part.selfController) continue;
        if (auto* scroll = InterfaceCast<ScrollRect>(part.component); scroll && scroll->content() == rect) continue;
        action(part.controller);
    }
    ForEachKid(rect, [&](RectTransform* kid) { PerformLayoutControl(kid, action); });
}
}  // namespace

// One queue entry per root rect. The odd address can never be an element's own address.
const void* LayoutRebuilder::canvasElementIdentity() const { return m_Key; }

void LayoutRebuilder::Initialize(RectTransform* controller) {
    m_ToRebuild = ObjRef<RectTransform>(controller);
    m_Key = reinterpret_cast<const char*>(controller) + 1;
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::Layout) return;
    RectTransform* root = m_ToRebuild.Get();
    if (!root) return;
    PerformLayoutCalculation(root, [](ILayoutElement* e) { e->CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(m_ToRebuild.Get(), [](ILayoutController* c) { c->SetLayoutHorizontal(); });
    PerformLayoutCalculation(m_ToRebuild.Get(), [](ILayoutElement* e) { e->CalculateLayoutInputVertical(); });
    PerformLayoutControl(m_ToRebuild.Get(), [](ILayoutController* c) { c->SetLayoutVertical(); });
}

void LayoutRebuilder::LayoutComplete() {
    m_ToRebuild.Reset();
    ReleaseRebuilder(this);
}

bool LayoutRebuilder::ValidController(RectTransform* layoutRoot) {
    return AnyActivePart(layoutRoot, [](const LayoutPart& part) { return part.controller != nullptr; });
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || rect->IsDestroying()) return;
    RectTransform* layoutRoot = rect;
    bool validGroup = true;
    auto* parent = RectTransform::Of(layoutRoot->parent());
    while (validGroup && parent) {
        validGroup = AnyActivePart(parent, [](const LayoutPart& part) { return part.group; });
        if (validGroup) layoutRoot = parent;
        parent = RectTransform::Of(parent->parent());
    }
    if (layoutRoot == rect && !ValidController(layoutRoot)) return;
    MarkLayoutRootForRebuild(layoutRoot);
}

void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller) {
    if (!controller) return;
    LayoutRebuilder* r = Acquire();
    r->Initialize(controller);
    if (!CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(r)) {
        r->m_ToRebuild.Reset();
        ReleaseRebuilder(r);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot) return;
    LayoutRebuilder r;
    r.Initialize(layoutRoot);
    r.Rebuild(CanvasUpdate::Layout);
}

}  // namespace engine::ui
