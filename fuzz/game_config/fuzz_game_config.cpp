// persistent/GameConfig.json, read when the game manager wakes up.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/GameConfig.h"
#include "framework/GameManager.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    fuzz::WriteFile(engine::Application::persistentDataPath() / CV::GameConfig::kExternalFileName, fuzz::Text(data, size));
    auto* object = engine::GameObject::Create("GameManager");
    // A settings folder with nothing in it: only the config file is read.
    object->AddComponent<CV::GameManager>("FuzzNothing");
    engine::Object::DestroyImmediate(object);
    return 0;
}
