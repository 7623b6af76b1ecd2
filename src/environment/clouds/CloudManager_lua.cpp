// The scripts' face of the cloud cover.
#include "engine/core/GameObject.h"
#include "engine/lua/Env.h"
#include "engine/render/Renderer.h"
#include "environment/clouds/CloudManager.h"

namespace CV {

void BindCloudManagerLua(engine::lua::Env& env) {
    auto clouds = env.Class<CloudManager>("CV.CloudManager");
    if (env.Types().Of<engine::Behaviour>()) clouds.Base<engine::Behaviour>();
    // A component needs an object to live on: the constructor makes one that carries it.
    clouds.Constructor([] {
              auto* go = engine::GameObject::Create("CloudManager");
              return engine::ObjRef<CloudManager>(go->AddComponent<CloudManager>());
          })
        .StaticProperty("Instance", [] { return engine::ObjRef<CloudManager>(CloudManager::Instance()); })
        .Method("Initialize", &CloudManager::Initialize)
        .Method("Unlock", [](CloudManager& c, int id, bool immediately) { c.Unlock(id, immediately); })
        .Method("Unlock", [](CloudManager& c, std::vector<int> ids, bool immediately) { c.Unlock(ids, immediately); })
        .Method("Lock", &CloudManager::Lock)
        .Method("SetVisible", &CloudManager::SetVisible)
        .Method("IsUnlocked", &CloudManager::IsUnlocked)
        .Property("initializeIds", [](CloudManager& c) { return c.initializeIds(); },
                  [](CloudManager& c, std::vector<int> ids) { c.set_initializeIds(std::move(ids)); });
}

}  // namespace CV
