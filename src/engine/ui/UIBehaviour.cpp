#include "engine/ui/UIBehaviour.h"
#include "engine/ui/InterfaceCast.h"

#include <vector>

#include "engine/core/Guard.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const { return RectTransform::Of(transform()); }

namespace {
// Scratch lists shared by the nested walks (a rect change fans out on every layout step):
// each call appends its entries and cuts them off on return, so a walk allocates only while
// the lists grow. Entries are reached by index: a nested call may move the storage.
template <typename T>
struct ScratchFrame {
    static std::vector<T>& List() {
        thread_local std::vector<T> s_List;
        return s_List;
    }
    std::vector<T>& list = List();
    const std::size_t base = list.size();
    ~ScratchFrame() { list.erase(list.begin() + static_cast<std::ptrdiff_t>(base), list.end()); }
};

template <typename F>
void ForEachOn(GameObject* go, F&& call) {
    if (!go) return;
    // A callback may add or remove components: walk a copy, skip the dead.
    ScratchFrame<ObjRef<UIBehaviour>> frame;
    for (Component* c : go->components())
        if (auto* b = InterfaceCast<UIBehaviour>(c); b && !b->IsDestroying()) frame.list.emplace_back(b);
    const std::size_t end = frame.list.size();
    for (std::size_t i = frame.base; i < end; ++i)
        if (UIBehaviour* b = frame.list[i].Get()) Guarded([&] { call(b); });
}

template <typename F>
void ForEachBelow(GameObject* go, F&& call) {
    if (!go) return;
    ForEachOn(go, call);
    ScratchFrame<ObjRef<Transform>> children;
    for (Transform* t : go->transform()->children()) children.list.emplace_back(t);
    const std::size_t end = children.list.size();
    for (std::size_t i = children.base; i < end; ++i)
        if (Transform* t = children.list[i].Get()) ForEachBelow(t->gameObject(), call);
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
