// The scripts' face of the animation helpers and the flip-book players.
#include "engine/anim/Animator.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "render/animation/AnimationHelpers.h"
#include "render/animation/FrameAnimations.h"

namespace CV {

namespace {

// Adds the behaviour base to a binding if that type is already known to the environment. When it
// isn't, the class is still bound, just without the base, so the order of the binders decides what
// scripts can reach through it.
template <typename B>
void AsBehaviour(engine::lua::Env& env, B& builder) {
    // Seen as a behaviour when the scene types are bound first.
    if (env.Types().Of<engine::Behaviour>()) builder.template Base<engine::Behaviour>();
}

// Binds Animator ahead of AnimatorController, whose Animator property hands one out and takes one
// in.
void BindHelpers(engine::lua::Env& env) {
    using engine::anim::Animator;
    auto animator = env.Class<Animator>("engine.anim.Animator");
    AsBehaviour(env, animator);
    // The lambdas fix the parameter to a name given as a string. SetFloat, for one, is also called
    // with a hashed id by AnimatorController, so its bare address would not tell which form is
    // meant.
    animator.Method("SetTrigger", [](Animator& a, const std::string& n) { a.SetTrigger(n); })
        .Method("ResetTrigger", [](Animator& a, const std::string& n) { a.ResetTrigger(n); })
        .Method("SetFloat", [](Animator& a, const std::string& n, float v) { a.SetFloat(n, v); })
        .Method("GetFloat", [](Animator& a, const std::string& n) { return a.GetFloat(n); })
        .Method("SetInteger", [](Animator& a, const std::string& n, int v) { a.SetInteger(n, v); })
        .Method("GetInteger", [](Animator& a, const std::string& n) { return a.GetInteger(n); })
        .Method("SetBool", [](Animator& a, const std::string& n, bool v) { a.SetBool(n, v); })
        .Method("GetBool", [](Animator& a, const std::string& n) { return a.GetBool(n); })
        .Method("Play", [](Animator& a, const std::string& n) { a.Play(n); })
        .Method("Rebind", &Animator::Rebind)
        .Property("speed", &Animator::speed, &Animator::set_speed);

    auto controller = env.Class<AnimationController>("CV.AnimationController");
    AsBehaviour(env, controller);
    // A script calling EventDispatch takes the same route as a clip's event: the hub's listeners
    // hear it first, then those of this component.
    controller.Method("EventDispatch", &AnimationController::EventDispatch)
        .Method("PauseAnimation", &AnimationController::PauseAnimation)
        .Method("ResumeAnimation", &AnimationController::ResumeAnimation)
        .Method("ResetToFirst", &AnimationController::ResetToFirst)
        .Event("animationClipEvent", &AnimationController::animationClipEvent);

    // The hub's event is static, so a listener added here hears the events of all controllers and
    // isn't tied to the life of one component.
    env.Class<AnimationManager>("CV.AnimationManager")
        .Function("OnEventLister", &AnimationManager::OnEventLister)
        .StaticEvent("EventLister", &AnimationManager::EventLister);

    auto animatorController = env.Class<AnimatorController>("CV.AnimatorController");
    AsBehaviour(env, animatorController);
    // SetAnim is bound twice under one name, with and without a speed; the short form leaves the
    // walk speed parameter as it is. Assigning an empty Animator drops the stored reference, and
    // the next read looks the component up again.
    animatorController
        .Property("Animator", [](AnimatorController& c) { return c.Animator(); },
                  [](AnimatorController& c, Animator* a) { c.set_Animator(a); })
        .Method("SetAnim", [](AnimatorController& c, const std::string& name) { c.SetAnim(name); })
        .Method("SetAnim", [](AnimatorController& c, const std::string& name, float speed) { c.SetAnim(name, speed); })
        .Method("SetAnimSpeed", &AnimatorController::SetAnimSpeed)
        .Method("SetAnimatorEnable", &AnimatorController::SetAnimatorEnable)
        .Method("SetAnimatorIsEnable", &AnimatorController::SetAnimatorIsEnable)
        .Method("AddAnimationEvent", &AnimatorController::AddAnimationEvent);
}

void BindFrameAnimations(engine::lua::Env& env) {
    using namespace Animations;
    using engine::render::Mesh;
    // The constructors return an ObjRef instead of a bare pointer, for the sprite clip here and
    // the mesh clip below.
    env.Class<SpriteAnimationClip>("CV.Animations.SpriteAnimationClip").Constructor([] {
        return engine::ObjRef(engine::Object::Create<SpriteAnimationClip>());
    });
    env.Class<MeshAnimationClip>("CV.Animations.MeshAnimationClip").Constructor([] {
        return engine::ObjRef(engine::Object::Create<MeshAnimationClip>());
    });

    auto image = env.Class<ImageAnimation>("CV.Animations.ImageAnimation");
    AsBehaviour(env, image);
    // The two ModifyMesh overloads get separate script names: ModifyMesh takes the vertex helper
    // and ModifyMeshOf takes the finished UI mesh.
    image.Property("Image", [](ImageAnimation& a) -> engine::Component* { return a.Image(); })
        .Property("Resizable", &ImageAnimation::Resizable, &ImageAnimation::set_Resizable)
        .Method("ModifyMesh", [](ImageAnimation& a, engine::ui::VertexHelper& vh) { a.ModifyMesh(vh); })
        .Method("ModifyMeshOf", [](ImageAnimation& a, engine::ui::UIMesh& mesh) { a.ModifyMesh(mesh); });

    auto sprite = env.Class<SpriteAnimation>("CV.Animations.SpriteAnimation");
    AsBehaviour(env, sprite);
    // The renderer is returned as its Component base, as are the other target components bound in
    // this function.
    sprite.Property("SpriteRenderer", [](SpriteAnimation& a) -> engine::Component* { return a.SpriteRenderer(); });

    auto mesh = env.Class<MeshAnimation>("CV.Animations.MeshAnimation");
    AsBehaviour(env, mesh);
    mesh.Property("MeshFilter", [](MeshAnimation& a) -> engine::Component* { return a.MeshFilter(); })
        .Property("MeshRenderer", [](MeshAnimation& a) -> engine::Component* { return a.MeshRenderer(); });

    auto setter = env.Class<MeshSetter>("CV.Animations.MeshSetter");
    AsBehaviour(env, setter);
    // Reading Meshes builds a new list, so changing that list has no effect on the setter.
    // Assigning a list does, since set_Meshes also rebuilds the name map that SetMesh searches.
    setter.Method("SetMesh", &MeshSetter::SetMesh)
        .Property("MeshFilter", [](MeshSetter& s) -> engine::Component* { return s.MeshFilter(); })
        .Property("Meshes", [](MeshSetter& s) { return s.Meshes(); },
                  [](MeshSetter& s, const std::vector<Mesh*>& meshes) { s.set_Meshes(meshes); });
}

}  // namespace

// Passes on the function's address without running it, as binding needs an Env that doesn't exist
// at this point.
void RegisterAnimationHelperLua() { engine::lua::Binders::Add(&BindHelpers); }

namespace Animations {
void RegisterFrameAnimationLua() { engine::lua::Binders::Add(&BindFrameAnimations); }
}  // namespace Animations

}  // namespace CV
