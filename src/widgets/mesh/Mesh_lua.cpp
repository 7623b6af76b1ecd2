// The mesh widgets' face to the scripts.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"
#include "engine/ui/UiLua.h"
#include "widgets/mesh/LineMeshModifier.h"
#include "widgets/mesh/MeshTypes.h"

namespace CV::Widgets {

namespace {

void BindMesh(engine::lua::Env& env) {
    engine::lua::BindScene(env);
    // Positions goes through lambdas whose getter returns a copy: changing that list leaves the
    // line alone until it is assigned back, which runs set_Positions and marks the mesh dirty.
    // Graphic has no setter and is read-only here.
    env.Class<LineMeshModifier>("LineMeshModifier")
        .Base<engine::ui::UIBehaviour>()
        .Property("Positions", [](const LineMeshModifier& l) { return l.Positions(); },
                  [](LineMeshModifier& l, std::vector<engine::Vector3> p) { l.set_Positions(std::move(p)); })
        .Property("Width", &LineMeshModifier::Width, &LineMeshModifier::set_Width)
        .Property("ClosePath", &LineMeshModifier::ClosePath, &LineMeshModifier::set_ClosePath)
        .Property("Graphic", &LineMeshModifier::Graphic)
        .Method("SetDirty", &LineMeshModifier::SetDirty)
        .Method("IsValid", &LineMeshModifier::IsValid);
}

}  // namespace

void RegisterMeshLua() {
    engine::ui::RegisterUiLua();  // the UI bases first
    // Only hands over the function; the binding itself happens when BindMesh is called with an
    // environment.
    engine::lua::Binders::Add(&BindMesh);
}

}  // namespace CV::Widgets
