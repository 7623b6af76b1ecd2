#include "engine/ui/UIBehaviour.h"
#include "engine/ui/InterfaceCast.h"

#include <vector>

#include "engine/core/Guard.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const { return InterfaceCast<RectTransform>(transform()); }

namespace {
template <typename F>
void ForEachOn(GameObject* go, F&& call) {
    if (!go) return;
    // A callback may add or remove components: walk a copy, skip the dead.
    std::vector<ObjRef<UIBehaviour>> list;
    for (Component* c : go->components())
        if (auto* b = InterfaceCast<UIBehaviour>(c); b && !b->IsDestroying()) list.emplace_back(b);
    for (auto& ref : list)
        if (UIBehaviour* b = ref.Get()) Guarded([&] { call(b); });
}

template <typename F>
void ForEachBelow(GameObject* go, F&& call) {
    if (!go) return;
    ForEachOn(go, call);
    std::vector<ObjRef<Transform>> children(go->transform()->children().begin(), go->transform()->children().end());
    for (auto& c : children)
        if (Transform* t = c.Get()) ForEachBelow(t->gameObject(), call);
}
}  // namespace

struct UIBehaviourAccess {
    static void Dimensions(UIBehaviour* b) { b->OnRectTransformDimensionsChange(); }
    static void Group(UIBehaviour* b) { b->OnCanvasGroupChanged(); }
    static void Hierarchy(UIBehaviour* b) { b->OnCanvasHierarchyChanged(); }
};

void UIBehaviour::SendDimensionsChanged(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    ForEachOn(go, &UIBehaviourAccess::Dimensions);
    std::vector<ObjRef<Component>> listeners;
    for (Component* c : go->components())
        if (!c->IsDestroying() && !InterfaceCast<UIBehaviour>(c) && dynamic_cast<IRectTransformDimensionsListener*>(c))
            listeners.emplace_back(c);
    for (auto& ref : listeners)
        if (auto* l = dynamic_cast<IRectTransformDimensionsListener*>(ref.Get())) Guarded([&] { l->OnRectTransformDimensionsChange(); });
}
void UIBehaviour::SendCanvasGroupChanged(GameObject* root) { ForEachBelow(root, &UIBehaviourAccess::Group); }
void UIBehaviour::SendCanvasHierarchyChanged(GameObject* root) { ForEachBelow(root, &UIBehaviourAccess::Hierarchy); }

}  // namespace engine::ui
