// A scene asset as the scene provider reads it from a bundle.
#include <string>

#include "engine/content/SceneAsset.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string error;
    engine::content::SceneAsset::Parse(fuzz::Text(data, size), "Fuzz", error);
    return 0;
}
