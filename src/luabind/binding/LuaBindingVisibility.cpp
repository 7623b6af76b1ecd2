// Hiding an instance that is not ready to be seen: by its canvas group when the root has one,
// else by moving the whole tree to the "Hidden" layer and back to the root's former layer.
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "luabind/binding/HiddenLayer.h"
#include "luabind/binding/LuaBinding.h"

namespace CV::Lua {

int HiddenLayer() {
    static const int s_HiddenLayer = [] {
        int layer = engine::content::GameObjectTemplate::LayerFromName(kHiddenLayerName);
        if (layer >= 0) return layer;
        engine::content::GameObjectTemplate::SetLayerName(std::string(kHiddenLayerName), kHiddenLayer);
        return kHiddenLayer;
    }();
    return s_HiddenLayer;
}

namespace {

void Collect(engine::Transform* t, std::vector<engine::Transform*>& out) {
    out.push_back(t);
    for (engine::Transform* child : t->children()) Collect(child, out);
}

}  // namespace

void LuaBinding::SwitchVisible(engine::GameObject* instance, bool visible) {
    if (!instance || instance->IsDestroying()) return;
    if (auto* group = instance->GetComponent<engine::ui::CanvasGroup>()) {
        group->set_alpha(visible ? 1.0f : 0.0f);
        group->set_blocksRaycasts(visible);
        return;
    }
    int layer = 0;
    if (visible) {
        auto it = s_InstanceLayer.find(instance->GetInstanceID());
        if (it == s_InstanceLayer.end()) return;
        layer = it->second;
        s_InstanceLayer.erase(it);
    } else {
        // A second hide keeps the layer recorded first.
        s_InstanceLayer.emplace(instance->GetInstanceID(), instance->layer());
        layer = HiddenLayer();
    }
    s_Transforms.clear();
    Collect(instance->transform(), s_Transforms);
    for (engine::Transform* t : s_Transforms) t->gameObject()->set_layer(layer);
    s_Transforms.clear();
}

}  // namespace CV::Lua
