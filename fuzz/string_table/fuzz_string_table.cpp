// A localisation table as it arrives in a "json" data asset: read from the asset's bytes,
// then every entry formatted.
#include <span>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/ContentObject.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/StringTable.h"
#include "support/FuzzSupport.h"

// Each input becomes the bytes of a JSON asset; once a StringTable has been built from it, each
// key under "entries" that the table finds is formatted with no arguments. Anything refused on the
// way ends the run early with 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string error;
    auto bytes = std::as_bytes(std::span(data, size));
    auto asset = std::dynamic_pointer_cast<engine::content::DataAsset>(engine::content::ReadAsset("UI_en", "json", bytes, error));
    if (!asset) return 0;
    const nlohmann::json& json = asset->data();
    auto table = engine::localization::StringTable::FromJson(json, "UI", "en", error);
    if (!table || !json.is_object()) return 0;
    auto entries = json.find("entries");
    if (entries == json.end() || !entries->is_object()) return 0;
    // The keys come from the parsed JSON, so lookups use names the input really holds.
    for (const auto& item : entries->items())
        if (const std::string* entry = table->GetEntry(item.key()))
            engine::localization::LocalizationSettings::GetSmartFormatter().Format(*entry, {});
    return 0;
}
