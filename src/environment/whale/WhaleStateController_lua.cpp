// The scripts start the whale by its public init.
#include "engine/lua/Env.h"
#include "environment/whale/WhaleStateController.h"

void BindWhaleLua(engine::lua::Env& env) {
    auto whale = env.Class<WhaleStateController>("WhaleStateController");
    if (env.Types().Of<engine::Behaviour>()) whale.Base<engine::Behaviour>();
    whale.Method("init", &WhaleStateController::init);
}
