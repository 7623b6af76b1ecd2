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

void PerformLayoutCalculation(RectTransform* rect, void (*action)(ILayoutElement*)) {
    if (!rect) return;
    GameObject* go = rect->gameObject();
    auto elements = ActiveComponents<ILayoutElement>(go);
    // Without elements or a group this subtree has no layout of its own here; deeper
    // controllers are their own roots.
    if (elements.empty() && !HasComponent(go, [](Component* c) { return InterfaceCast<ILayoutGroup>(c) != nullptr; }))
        return;
    std::vector<ObjRef<Transform>> kids(rect->children().begin(), rect->children().end());
    for (auto& k : kids) PerformLayoutCalculation(InterfaceCast<RectTransform>(k.Get()), action);
    for (ILayoutElement* e : elements) action(e);
}

void PerformLayoutControl(RectTransform* rect, void (*action)(ILayoutController*)) {
    if (!rect) return;
    GameObject* go = rect->gameObject();
    std::vector<Component*> controllers;
    for (Component* c : go->components())
        if (!c->IsDestroying() && InterfaceCast<ILayoutController>(c) && ActiveBehaviourOrPlain(c)) controllers.push_back(c);
    if (controllers.empty()) return;
    // Self controllers first (they size their own rect), then groups (they use it).
    for (Component* c : controllers)
        if (InterfaceCast<ILayoutSelfController>(c)) action(InterfaceCast<ILayoutController>(c));
    for (Component* c : controllers) {
        if (InterfaceCast<ILayoutSelfController>(c)) continue;
        if (auto* scroll = InterfaceCast<ScrollRect>(c); scroll && scroll->content() == rect) continue;
        action(InterfaceCast<ILayoutController>(c));
    }
    std::vector<ObjRef<Transform>> kids(rect->children().begin(), rect->children().end());
    for (auto& k : kids) PerformLayoutControl(InterfaceCast<RectTransform>(k.Get()), action);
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
