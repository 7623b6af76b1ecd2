// A settings asset file of the built-in asset folder, read into whichever class it names,
// with every class the client knows registered.
#include "Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool s_Registered = (fuzz::Setup(), app::RegisterAllTypes(), true);
    (void)s_Registered;
    auto file = engine::Application::builtinPath() / "Fuzz.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    if (auto* asset = engine::Resources::ReadAssetFile(file)) engine::Object::DestroyImmediate(asset);
    return 0;
}
