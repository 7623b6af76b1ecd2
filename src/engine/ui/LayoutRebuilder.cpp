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

bool ActiveBehaviourOrPlain(Component* c) {
    auto* b = InterfaceCast<Behaviour>(c);
    return !b || b->isActiveAndEnabled();
}

template <typename T>
std::vector<T*> ActiveComponents(GameObject* go) {
    std::vector<T*> out;
    for (Component* c : go->components()) {
        if (c->IsDestroying()) continue;
        auto* t = InterfaceCast<T>(c);
        if (t && ActiveBehaviourOrPlain(c)) out.push_back(t);
    }
    return out;
}

bool HasComponent(GameObject* go, bool (*test)(Component*)) {
    for (Component* c : go->components())
        if (!c->IsDestroying() && test(c)) return true;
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

// The children of a big group lie scattered in memory: while one child is walked, the
// objects and component lists of the next few are asked for.
void PrefetchChild(const std::vector<ObjRef<Transform>>& kids, std::size_t i, std::size_t end) {
    constexpr std::size_t kObjectAhead = 4, kComponentsAhead = 2;
    if (i + kObjectAhead < end)
        if (Transform* t = kids[i + kObjectAhead].Get()) __builtin_prefetch(t->gameObject());
    if (i + kComponentsAhead < end)
        if (Transform* t = kids[i + kComponentsAhead].Get(); t && t->gameObject()) {
            const auto& components = t->gameObject()->components();
            if (!components.empty()) __builtin_prefetch(components.data());
        }
}

void PerformLayoutCalculation(RectTransform* rect, void (*action)(ILayoutElement*)) {
    if (!rect) return;
    GameObject* go = rect->gameObject();
    ScratchFrame<ILayoutElement*> elements;
    for (Component* c : go->components()) {
        if (c->IsDestroying()) continue;
        auto* t = InterfaceCast<ILayoutElement>(c);
        if (t && ActiveBehaviourOrPlain(c)) elements.list.push_back(t);
    }
    const std::size_t elementsEnd = elements.list.size();
    // Without elements or a group this subtree has no layout of its own here; deeper
    // controllers are their own roots.
    if (elementsEnd == elements.base &&
        !HasComponent(go, [](Component* c) { return InterfaceCast<ILayoutGroup>(c) != nullptr; }))
        return;
    ScratchFrame<ObjRef<Transform>> kids;
    for (Transform* k : rect->children()) kids.list.emplace_back(k);
    const std::size_t kidsEnd = kids.list.size();
    for (std::size_t i = kids.base; i < kidsEnd; ++i) {
        PrefetchChild(kids.list, i, kidsEnd);
        PerformLayoutCalculation(InterfaceCast<RectTransform>(kids.list[i].Get()), action);
    }
    for (std::size_t i = elements.base; i < elementsEnd; ++i) action(elements.list[i]);
}

void PerformLayoutControl(RectTransform* rect, void (*action)(ILayoutController*)) {
    if (!rect) return;
    GameObject* go = rect->gameObject();
    ScratchFrame<Component*> controllers;
    for (Component* c : go->components())
        if (!c->IsDestroying() && InterfaceCast<ILayoutController>(c) && ActiveBehaviourOrPlain(c))
            controllers.list.push_back(c);
    const std::size_t controllersEnd = controllers.list.size();
    if (controllersEnd == controllers.base) return;
    // Self controllers first (they size their own rect), then groups (they use it).
    for (std::size_t i = controllers.base; i < controllersEnd; ++i) {
        Component* c = controllers.list[i];
        if (InterfaceCast<ILayoutSelfController>(c)) action(InterfaceCast<ILayoutController>(c));
    }
    for (std::size_t i = controllers.base; i < controllersEnd; ++i) {
        Component* c = controllers.list[i];
        if (InterfaceCast<ILayoutSelfController>(c)) continue;
        if (auto* scroll = InterfaceCast<ScrollRect>(c); scroll && scroll->content() == rect) continue;
        action(InterfaceCast<ILayoutController>(c));
    }
    ScratchFrame<ObjRef<Transform>> kids;
    for (Transform* k : rect->children()) kids.list.emplace_back(k);
    const std::size_t kidsEnd = kids.list.size();
    for (std::size_t i = kids.base; i < kidsEnd; ++i) {
        PrefetchChild(kids.list, i, kidsEnd);
        PerformLayoutControl(InterfaceCast<RectTransform>(kids.list[i].Get()), action);
    }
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
    return !ActiveComponents<ILayoutController>(layoutRoot->gameObject()).empty();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || rect->IsDestroying()) return;
    RectTransform* layoutRoot = rect;
    bool validGroup = true;
    auto* parent = InterfaceCast<RectTransform>(layoutRoot->parent());
    while (validGroup && parent) {
        validGroup = !ActiveComponents<ILayoutGroup>(parent->gameObject()).empty();
        if (validGroup) layoutRoot = parent;
        parent = InterfaceCast<RectTransform>(parent->parent());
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
