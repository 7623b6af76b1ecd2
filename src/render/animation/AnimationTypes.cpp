// Template names of the animation components, and the animated fields they expose.
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "render/animation/AnimationHelpers.h"
#include "render/animation/FrameAnimations.h"

namespace CV {

namespace {
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}
}  // namespace

void RegisterAnimationHelperTypes() {
    Component<AnimationController>();
    Component<AnimatorController>();
    Component<AnimatorSpeed>();
    // Writes the field without touching the animator; OnDidApplyAnimationProperties then passes
    // the new value on. Without that second step an animated speed would change m_Speed alone.
    engine::Animation::RegisterProperty("AnimatorSpeed", "m_Speed", [](engine::GameObject* go, float v) {
        if (auto* s = go->GetComponent<AnimatorSpeed>()) s->speedField() = v;
    });
}

namespace Animations {
// SpriteBaseAnimation is left out because it is abstract: UpdateAsset is still pure there, so no
// instance can be created.
void RegisterFrameAnimationTypes() {
    Component<SpriteAnimation>();
    Component<ImageAnimation>();
    Component<MeshAnimation>();
    Component<MeshSetter>();
}
}  // namespace Animations

}  // namespace CV
