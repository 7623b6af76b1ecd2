// An object template, parsed and instantiated with every component type the client knows.
#include <string>

#include "Registration.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "support/FuzzSupport.h"

// Registers the component types once, before the first parse, then builds an object from each
// template that parses. The object is destroyed at once, so that objects do not pile up from one
// input to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool s_Registered = (fuzz::Setup(), app::RegisterAllTypes(), true);
    (void)s_Registered;
    std::string error;
    auto source = engine::content::GameObjectTemplate::Parse(fuzz::Text(data, size), "Fuzz", error);
    if (!source) return 0;
    if (engine::GameObject* object = engine::content::Instantiate(*source)) engine::Object::DestroyImmediate(object);
    return 0;
}
