// The scripts reach the fog of war by its public Unlock.
#include "engine/lua/Env.h"
#include "environment/fogofwar/FogManager.h"

namespace CV {

void BindFogManagerLua(engine::lua::Env& env) {
    auto fog = env.Class<FogManager>("CV.FogManager");
    if (env.Types().Of<engine::Behaviour>()) fog.Base<engine::Behaviour>();
    fog.Method("Unlock", &FogManager::Unlock);
}

}  // namespace CV
