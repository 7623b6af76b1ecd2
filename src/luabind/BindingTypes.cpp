#include "luabind/BindingTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/content/ComponentTypes.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "lua/LuaSystem.h"
#include "luabind/binding/HiddenLayer.h"
#include "luabind/binding/LuaBehaviour.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingPool.h"

namespace CV::Lua {

void RegisterBindingTypes() {
    using engine::content::ComponentTypes;
    ComponentTypes::Register<LuaBinding>(LuaBinding::kTypeName);
    ComponentTypes::Register<LuaBehaviour>(LuaBehaviour::kTypeName);
    ComponentTypes::Register<engine::skeleton::SkeletonGraphic>(
        engine::skeleton::SkeletonGraphic::kTypeName,
        [](engine::skeleton::SkeletonGraphic& g, const nlohmann::json& data, const engine::content::TemplateResolver&) { g.Deserialize(data); });
    engine::AssetTypes::Register<engine::skeleton::SkeletonDataAsset>();
    HiddenLayer();
    static bool s_HookAdded = false;
    if (!s_HookAdded) {
        s_HookAdded = true;
        LuaSystem::AddDestroyHook([](LuaSystem&) { LuaBindingPool::Clear(); });
    }
}

}  // namespace CV::Lua
